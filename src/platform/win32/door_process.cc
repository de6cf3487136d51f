// Windows side of running a door. The door is started suspended, put in a
// job object of its own and only then let run, so that nothing it starts
// escapes the job; where no job can be made or joined (a process already
// in a job that allows none under some hosts), the door's own process is
// all that is ended. A batch door (.BAT or .CMD) runs through %COMSPEC% /c,
// which reads its line with its own rules: an argument that would mean
// something to it is refused, since a BBS fills the arguments from the
// caller's data. Only the standard handles and -c's handle are passed on,
// by a list of handles; Ctrl+C and Ctrl+Break are ignored by a handler of
// this process's own, which the door does not inherit.
#include "platform/door_process.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/owned.h"
#include "platform/win32/faults.h"
#include "platform/win32/windows_api.h"

namespace varnex {

struct DoorSessionSignals::State {};

namespace {

// The longest one wait lasts before the clock is read again.
constexpr DWORD kLongestWait = 200;
// The exit code of a job ended at its time limit.
constexpr UINT kEndedAtLimit = 1;
// What cmd.exe would take for its own in an argument.
constexpr std::string_view kMeaningfulToCmd = "&|<>^%!\"\r\n";

struct HandleTraits {
  using Value = HANDLE;
  static inline const HANDLE kNone = nullptr;
  static void close(HANDLE handle) { CloseHandle(handle); }
};
using UniqueHandle = Owned<HandleTraits>;

BOOL WINAPI ignore_break(DWORD event) {
  return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? TRUE : FALSE;
}

bool ends_with_ignoring_case(std::string_view text, std::string_view end) {
  if (text.size() < end.size()) return false;
  const std::string_view tail = text.substr(text.size() - end.size());
  return std::equal(tail.begin(), tail.end(), end.begin(), [](char a, char b) {
    return (a >= 'a' && a <= 'z' ? a - 'a' + 'A' : a) == b;
  });
}

bool is_batch(std::string_view program) {
  return ends_with_ignoring_case(program, ".BAT") ||
         ends_with_ignoring_case(program, ".CMD");
}

// `word` quoted as the C runtime's argument parser reads it back:
// backslashes doubled only before a quote, quotes escaped.
void append_quoted(std::string& line, std::string_view word) {
  if (!word.empty() && word.find_first_of(" \t\"") == std::string_view::npos) {
    line.append(word);
    return;
  }
  line.push_back('"');
  std::size_t backslashes = 0;
  for (const char c : word) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    line.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    line.push_back(c);
  }
  line.append(backslashes * 2, '\\');
  line.push_back('"');
}

// The command line: the words as the door reads them; for a batch door,
// cmd.exe's line that runs it. False when a word of a batch door's line
// means something to cmd.exe.
bool command_line(const DoorCommand& command, std::string* application,
                  std::string* line) {
  std::string words;
  for (const std::string_view word : command.argv) {
    if (!words.empty()) words.push_back(' ');
    append_quoted(words, word);
  }
  if (!is_batch(command.argv.front())) {
    application->clear();
    *line = words;
    return true;
  }
  for (const std::string_view word : command.argv) {
    if (word.find_first_of(kMeaningfulToCmd) != std::string_view::npos) {
      return false;
    }
  }
  char comspec[MAX_PATH];
  const DWORD size = GetEnvironmentVariableA("COMSPEC", comspec, MAX_PATH);
  *application = size > 0 && size < MAX_PATH ? comspec : "cmd.exe";
  // /s: cmd.exe takes the line between the first and the last quote as
  // it stands.
  *line = "cmd.exe /s /c \"" + words + "\"";
  return true;
}

// The handles the door inherits: the standard ones and -c's, each once,
// made inheritable for it.
std::vector<HANDLE> inherited_handles(const DoorCommand& command) {
  std::vector<HANDLE> handles;
  const auto add = [&handles](HANDLE handle) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;
    if (std::find(handles.begin(), handles.end(), handle) != handles.end()) {
      return;
    }
    if (SetHandleInformation(handle, HANDLE_FLAG_INHERIT,
                             HANDLE_FLAG_INHERIT)) {
      handles.push_back(handle);
    }
  };
  for (const DWORD which :
       {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
    add(GetStdHandle(which));
  }
  if (command.inherited_handle) {
    add(ULongToHandle(*command.inherited_handle));
  }
  return handles;
}

void not_started(DoorResult* result, FileFault why) {
  *result = {DoorEnd::kNotStarted, 0, why};
}

}  // namespace

DoorSessionSignals::DoorSessionSignals() : state_(new State) {
  SetConsoleCtrlHandler(ignore_break, TRUE);
}

DoorSessionSignals::~DoorSessionSignals() {
  SetConsoleCtrlHandler(ignore_break, FALSE);
}

bool DoorSessionSignals::termination_came() { return false; }

void run_door(const DoorCommand& command, SteadyClock& clock,
              DoorSessionSignals& /*signals*/, DoorResult* result) {
  std::string application;
  std::string line;
  if (!command_line(command, &application, &line)) {
    return not_started(result, {FileError::kNotSafeForCmd, 0});
  }
  std::vector<HANDLE> handles = inherited_handles(command);
  SIZE_T size = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
  std::vector<unsigned char> storage(size);
  auto* attributes =
      reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage.data());
  if (!InitializeProcThreadAttributeList(attributes, 1, 0, &size)) {
    return not_started(result, fault_from_error(GetLastError()));
  }
  const bool listed =
      !handles.empty() &&
      UpdateProcThreadAttribute(
          attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles.data(),
          handles.size() * sizeof(HANDLE), nullptr, nullptr);
  STARTUPINFOEXA startup = {};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.StartupInfo.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.StartupInfo.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  startup.lpAttributeList = listed ? attributes : nullptr;
  PROCESS_INFORMATION process = {};
  const BOOL started = CreateProcessA(
      application.empty() ? nullptr : application.c_str(), line.data(),
      // Without a list (a host that takes none), the handles made
      // inheritable above are passed all the same, with any this process
      // was given as inheritable.
      nullptr, nullptr, handles.empty() ? FALSE : TRUE,
      CREATE_SUSPENDED | (listed ? EXTENDED_STARTUPINFO_PRESENT : 0), nullptr,
      command.directory ? command.directory->c_str() : nullptr,
      &startup.StartupInfo, &process);
  const DWORD start_error = GetLastError();
  DeleteProcThreadAttributeList(attributes);
  if (!started) return not_started(result, fault_from_error(start_error));
  const UniqueHandle door(process.hProcess);
  const UniqueHandle thread(process.hThread);
  UniqueHandle job(CreateJobObjectA(nullptr, nullptr));
  if (job.valid() && !AssignProcessToJobObject(job.get(), door.get())) {
    job.reset();
  }
  ResumeThread(thread.get());
  const std::int64_t start = clock.milliseconds();
  bool timed_out = false;
  for (;;) {
    const std::int64_t now = clock.milliseconds();
    const std::int64_t limit = command.limit_milliseconds;
    if (limit > 0 && now - start >= limit) {
      timed_out = true;
      // The door's own process is ended as well, in case the job could
      // not end it.
      if (job.valid()) TerminateJobObject(job.get(), kEndedAtLimit);
      TerminateProcess(door.get(), kEndedAtLimit);
      WaitForSingleObject(door.get(), INFINITE);
      break;
    }
    DWORD wait = kLongestWait;
    if (limit > 0) {
      wait = static_cast<DWORD>(
          std::clamp<std::int64_t>(start + limit - now, 1, kLongestWait));
    }
    if (WaitForSingleObject(door.get(), wait) == WAIT_OBJECT_0) break;
  }
  // What the door left running in its job goes with it.
  if (job.valid()) TerminateJobObject(job.get(), kEndedAtLimit);
  DWORD code = 0;
  GetExitCodeProcess(door.get(), &code);
  *result = {timed_out ? DoorEnd::kTimedOut : DoorEnd::kExited, code, {}};
}

}  // namespace varnex
