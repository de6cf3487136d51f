// Every Win32 call of real -i and -o runs on a real directory, failed in
// turn with the errors a Windows host gives most (a sharing violation, a
// denied access, a full disk, a path not found) through the layer's table
// of calls. Afterwards there must be no temporary file left; each file the
// run writes is either as it was or wholly new; and the run either reports
// the failure, with its reason in words and a failing status, or, for a
// call whose failure the layer gets past by design, ends exactly as a run
// without the fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/win32/system_calls.h"
#include "sample_system.h"
#include "steps/run.h"
#include "support/fakes.h"
#include "support/scratch_test.h"

namespace varnex {
namespace {

namespace fs = std::filesystem;

// The fault to inject: the `fail_at`th call (from 1) fails with `error`.
struct Injection {
  int fail_at = 0;
  DWORD error = 0;
  int calls = 0;
  std::vector<std::string> log;  // the calls made, by name
};
Injection injection;

// Counts the call `name` and says whether it is the one to fail; the last
// error is then set.
bool fails(const char* name) {
  injection.log.push_back(name);
  if (++injection.calls != injection.fail_at) return false;
  SetLastError(injection.error);
  return true;
}

// Replaces every entry of the table with one that counts and can fail, as
// the call itself fails: its failure value and the last error.
void count_every_call() {
  Win32Calls& calls = win32_calls();
  calls.CreateFileA = [](LPCSTR path, DWORD access, DWORD share,
                         LPSECURITY_ATTRIBUTES security, DWORD disposition,
                         DWORD flags, HANDLE model) -> HANDLE {
    if (fails("CreateFileA")) return INVALID_HANDLE_VALUE;
    return host_win32_calls().CreateFileA(path, access, share, security,
                                          disposition, flags, model);
  };
  calls.ReadFile = [](HANDLE file, LPVOID buffer, DWORD size, LPDWORD got,
                      LPOVERLAPPED at) -> BOOL {
    if (fails("ReadFile")) return FALSE;
    return host_win32_calls().ReadFile(file, buffer, size, got, at);
  };
  calls.WriteFile = [](HANDLE file, LPCVOID data, DWORD size, LPDWORD put,
                       LPOVERLAPPED at) -> BOOL {
    if (fails("WriteFile")) return FALSE;
    return host_win32_calls().WriteFile(file, data, size, put, at);
  };
  calls.FlushFileBuffers = [](HANDLE file) -> BOOL {
    if (fails("FlushFileBuffers")) return FALSE;
    return host_win32_calls().FlushFileBuffers(file);
  };
  calls.CloseHandle = [](HANDLE handle) -> BOOL {
    // The handle is gone whatever the call reports.
    const BOOL closed = host_win32_calls().CloseHandle(handle);
    return fails("CloseHandle") ? FALSE : closed;
  };
  calls.GetFileType = [](HANDLE file) -> DWORD {
    if (fails("GetFileType")) return FILE_TYPE_UNKNOWN;
    return host_win32_calls().GetFileType(file);
  };
  calls.GetFileInformationByHandle =
      [](HANDLE file, LPBY_HANDLE_FILE_INFORMATION info) -> BOOL {
    if (fails("GetFileInformationByHandle")) return FALSE;
    return host_win32_calls().GetFileInformationByHandle(file, info);
  };
  calls.DeviceIoControl = [](HANDLE device, DWORD code, LPVOID in,
                             DWORD in_size, LPVOID out, DWORD out_size,
                             LPDWORD got, LPOVERLAPPED at) -> BOOL {
    if (fails("DeviceIoControl")) return FALSE;
    return host_win32_calls().DeviceIoControl(device, code, in, in_size, out,
                                              out_size, got, at);
  };
  calls.MoveFileExA = [](LPCSTR from, LPCSTR to, DWORD flags) -> BOOL {
    if (fails("MoveFileExA")) return FALSE;
    return host_win32_calls().MoveFileExA(from, to, flags);
  };
  calls.DeleteFileA = [](LPCSTR path) -> BOOL {
    if (fails("DeleteFileA")) return FALSE;
    return host_win32_calls().DeleteFileA(path);
  };
  calls.GetSecurityInfo = [](HANDLE handle, SE_OBJECT_TYPE type,
                             SECURITY_INFORMATION wanted, PSID* owner,
                             PSID* group, PACL* dacl, PACL* sacl,
                             PSECURITY_DESCRIPTOR* descriptor) -> DWORD {
    if (fails("GetSecurityInfo")) return injection.error;
    return host_win32_calls().GetSecurityInfo(handle, type, wanted, owner,
                                              group, dacl, sacl, descriptor);
  };
}

// Calls whose failure the layer may get past by design: closing what was
// only looked at or read (a written file's close is reported), the owner
// of what is no link, and a removal, which is tried twice.
const std::set<std::string> kGotPast = {"CloseHandle", "GetSecurityInfo",
                                        "DeleteFileA"};

// The reason line for an injected error, as the messages show it.
std::string reason_for(DWORD error) {
  switch (error) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_ACCESS_DENIED:
      return "  Permission denied\n";
    case ERROR_DISK_FULL:
      return "  No space left on device\n";
    case ERROR_PATH_NOT_FOUND:
      return "  No such file or directory\n";
    default:
      return "  ?\n";
  }
}

using Tree = std::map<std::string, std::string>;

// The session file of the drop directory, and the line it begins with.
constexpr char kSessionFile[] = "door/VARNEX.SES";
constexpr std::string_view kSessionFirstLine = "Varnex door session 2\n";

class Win32SystemCallSweep : public testing::ScratchTest {
 protected:
  void TearDown() override {
    win32_calls() = host_win32_calls();
    ScratchTest::TearDown();
  }

  void lay_out_system() {
    fs::create_directories(dir_ / "max");
    fs::create_directories(dir_ / "door");
    write("MAX.PRM",
          make_prm_image(sample_prm_fields(program_path("max") + "\\")));
    write("max/LASTUSER.BBS", file_bytes(sample_caller()));
  }

  // Every file below the scratch directory, with its bytes.
  Tree tree() const {
    Tree files;
    for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
      if (entry.is_regular_file()) {
        const std::string name =
            entry.path().lexically_relative(dir_).generic_string();
        files[name] = read(name);
      }
    }
    return files;
  }

  void restore(const Tree& files) {
    for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
      if (entry.is_regular_file() &&
          !files.count(
              entry.path().lexically_relative(dir_).generic_string())) {
        fs::remove(entry.path());
      }
    }
    for (const auto& [name, bytes] : files) write(name, bytes);
  }

  struct Result {
    int status;
    std::string err;
  };

  Result run(const std::vector<std::string>& args) {
    std::vector<std::string_view> views{"varnex"};
    for (const std::string& arg : args) views.push_back(arg);
    testing::StringStream out;
    testing::StringStream err;
    testing::RecordingConsole console;
    testing::FixedClock clock{LocalTime{5, 3, 14, 3, 9}};
    RunEnvironment env{out, err, console, clock, host_file_system()};
    const int status = varnex::run(views, env);
    return {status, err.text()};
  }

  // Runs `args` once without a fault, then once per call and error with
  // that call failed, from the files `before`. Every file ends as it was
  // before or as the run without a fault left it, or is gone where that
  // run removed it. With `later` (an -o run), each faulted run is followed
  // by `later` run twice without a fault, which must end where the run
  // without a fault ended: the door's changes in the record once.
  void sweep(const std::vector<std::string>& args, const Tree& before,
             const std::vector<std::string>& later = {}) {
    restore(before);
    count_every_call();
    injection = {};
    const Result clean = run(args);
    ASSERT_EQ(clean.status, 0) << clean.err;
    const Tree after = tree();
    const std::vector<std::string> calls = injection.log;
    ASSERT_GT(calls.size(), 10u);
    static const DWORD kErrors[] = {ERROR_SHARING_VIOLATION,
                                    ERROR_ACCESS_DENIED, ERROR_DISK_FULL,
                                    ERROR_PATH_NOT_FOUND};
    for (const DWORD error : kErrors) {
      for (std::size_t k = 1; k <= calls.size(); ++k) {
        SCOPED_TRACE("call " + std::to_string(k) + " (" + calls[k - 1] +
                     ") failed with error " + std::to_string(error));
        restore(before);
        injection = {};
        injection.fail_at = static_cast<int>(k);
        injection.error = error;
        const Result result = run(args);
        const Tree now = tree();
        if (!later.empty()) {
          injection = {};
          injection.fail_at = 0;
          run(later);
          run(later);
          // A path not found where the session file is read makes the run
          // carry back without the session, which then stays for the next
          // -i to replace; the record holds the door's changes once all
          // the same.
          if (error == ERROR_PATH_NOT_FOUND) {
            EXPECT_EQ(tree().at("max/LASTUSER.BBS"),
                      after.at("max/LASTUSER.BBS"));
          } else {
            EXPECT_EQ(tree(), after);
          }
        }
        for (const auto& [name, bytes] : now) {
          EXPECT_EQ(name.find(".~"), std::string::npos) << name;
          const bool as_before = before.count(name) && before.at(name) == bytes;
          const bool as_after = after.count(name) && after.at(name) == bytes;
          // A session that could not be ended, or was marked before the
          // record was written, is a whole session file still.
          const bool session_kept = name == kSessionFile &&
                                    bytes.starts_with(kSessionFirstLine) &&
                                    bytes.back() == '\n';
          EXPECT_TRUE(as_before || as_after || session_kept) << name;
        }
        if (result.status == 0) {
          // Only a failure the layer gets past may end as a clean run; so
          // may a look at an entry that its owner may not be read of,
          // which is looked at again without it. A path not found where
          // the session file is looked for means no session: the run goes
          // on without one, its files as before or after.
          const bool got_past =
              kGotPast.count(calls[k - 1]) != 0 ||
              (calls[k - 1] == "CreateFileA" && error == ERROR_ACCESS_DENIED);
          EXPECT_TRUE(got_past || error == ERROR_PATH_NOT_FOUND);
          if (got_past && error != ERROR_PATH_NOT_FOUND) {
            EXPECT_EQ(now, after);
          }
          continue;
        }
        // A file type that cannot be told is no disk file.
        const std::string reason = calls[k - 1] == "GetFileType"
                                       ? "  not a regular file\n"
                                       : reason_for(error);
        EXPECT_NE(result.err.find(reason), std::string::npos) << result.err;
      }
    }
  }
};

TEST_F(Win32SystemCallSweep, EveryCallOfAToExitInfoRun) {
  for (const bool old_outputs : {true, false}) {
    SCOPED_TRACE(old_outputs ? "replacing old drop files" : "new drop files");
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    lay_out_system();
    if (old_outputs) {
      for (const char* name : {"EXITINFO.BBS", "DORINFO1.DEF", "DOOR.SYS"}) {
        write(std::string("door/") + name, std::string("old ") + name);
      }
    }
    sweep({"-p" + program_path("MAX.PRM"), "-d" + program_path("door"), "-i",
           "-fDOOR.SYS"},
          tree());
  }
}

TEST_F(Win32SystemCallSweep, EveryCallOfAToLastUserRun) {
  lay_out_system();
  const std::vector<std::string> args = {"-p" + program_path("MAX.PRM"),
                                         "-d" + program_path("door")};
  std::vector<std::string> with_files = args;
  with_files.push_back("-i");
  with_files.push_back("-fDOOR.SYS");
  ASSERT_EQ(run(with_files).status, 0);
  // A door that changed the minutes on line, at offset 387 of EXITINFO.BBS.
  std::string exit_info = read("door/EXITINFO.BBS");
  exit_info[387] = 99;
  write("door/EXITINFO.BBS", exit_info);
  std::vector<std::string> back = args;
  back.push_back("-o");
  back.push_back("-fDOOR.SYS");
  sweep(back, tree(), back);
}

}  // namespace
}  // namespace varnex
