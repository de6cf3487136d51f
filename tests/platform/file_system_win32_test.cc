// The Windows file layer on a real directory: what may be replaced, and
// writes through symbolic links the running user made. Where the host
// cannot make symbolic links or junctions (Wine says it made a link and
// makes nothing), those cases are skipped.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which they need.
#include <aclapi.h>
#include <winioctl.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/byte_image.h"
#include "platform/file_io.h"
#include "platform/file_system.h"
#include "platform/reparse_point.h"
#include "support/scratch_test.h"

namespace varnex {
namespace {

namespace rp = reparse_point;

// A junction's reparse data: the common header, then
//   OFFSET  SIZE  TYPE  MEANING
//   8       2     u16   substitute name offset, bytes into the path buffer
//   10      2     u16   substitute name length, bytes, without its zero
//   12      2     u16   print name offset
//   14      2     u16   print name length
//   16      ...   u16[] path buffer: both names, each ended by a zero
constexpr std::uint32_t kMountPointTag = 0xA0000003u;
// Eight more bytes for the four u16 fields, two offsets and two lengths, so the path buffer starts
// at byte 16.
constexpr std::size_t kMountPointPathsOffset = rp::kHeaderSize + 8;

// The temporary file's suffix, after the name it will replace.
constexpr const char* kTemporaryMark = ".~";

// Tests describe a directory as text, write into it through the real file layer, and compare the
// whole tree afterwards in nearly the same notation, so a stray temporary file or a replaced link
// fails the comparison too. lay_out builds the entries and tree reads them back. The make
// functions and lay_out record in links_ and read_only_ what needs special removal, and clear
// works from those two lists.
class Win32Files : public testing::ScratchTest {
 protected:
  // The links and read-only marks go first, so the base class does not meet them when it tears
  // down its directory.
  void TearDown() override {
    clear();
    ScratchTest::TearDown();
  }

  // Lays out entries in the test directory, one text each:
  //   "NAME/"           a directory
  //   "NAME=TEXT"       a file holding TEXT
  //   "NAME!=TEXT"      a read-only file holding TEXT
  //   "NAME->TARGET"    a symbolic link, as given ("@" stands for the test
  //                     directory's path)
  //   "NAME=>DIR"       a junction to the directory DIR of the test
  //                     directory
  // Names use "/" between directories; targets use "\".
  // False when an entry could not be made.
  bool lay_out(const std::vector<std::string>& entries) {
    // Starting from nothing lets a table of cases call this once per case. clear removes dir_
    // itself, so it has to be made again.
    clear();
    std::filesystem::create_directories(dir_);
    for (const std::string& entry : entries) {
      // The order of the three checks matters, since "=>" also contains "=". With the plain "="
      // tried first, "EXIT=>d" would become a file EXIT holding ">d". A file's text cannot contain
      // "->" or "=>" for the same reason.
      const std::size_t arrow = entry.find("->");
      const std::size_t junction = entry.find("=>");
      const std::size_t equals = entry.find('=');
      if (arrow != std::string::npos) {
        std::string target = entry.substr(arrow + 2);
        // The target does not go through host(), so a relative one stays relative to the link.
        // "@\abs\EXIT" becomes the test directory's path followed by "\abs\EXIT".
        if (const std::size_t at = target.find('@'); at != std::string::npos) {
          target.replace(at, 1, dir_.string());
        }
        // Entries are made in the order given, so a link's own directory has to be listed before
        // it. Its target may come later or not at all, which is how loops and dangling links are
        // laid out.
        if (!make_symbolic_link(host(entry.substr(0, arrow)), target)) {
          return false;
        }
      } else if (junction != std::string::npos) {
        if (!make_junction(host(entry.substr(0, junction)),
                           host(entry.substr(junction + 2)))) {
          return false;
        }
      } else if (equals != std::string::npos) {
        // In "EXIT!=old" the "=" is at index 5 and the "!" at 4, so the name is the first 4
        // characters. The check for equals > 0 keeps an entry that starts with "=" from indexing
        // before the string.
        const bool read_only = equals > 0 && entry[equals - 1] == '!';
        const std::string name = entry.substr(0, equals - (read_only ? 1 : 0));
        // The stream is a temporary, closed at the end of this statement, so the text is in the
        // file before the read-only mark below is set. Set earlier, the mark would keep the file
        // from being opened for writing.
        std::ofstream(host(name), std::ios::binary) << entry.substr(equals + 1);
        if (read_only) {
          SetFileAttributesA(host(name).c_str(), FILE_ATTRIBUTE_READONLY);
          read_only_.push_back(host(name));
        }
      } else {
        // Whatever has none of the three marks is a directory. Parents that are missing are made
        // along with it.
        std::filesystem::create_directories(dir_ / entry);
      }
    }
    return true;
  }

  // Everything in the test directory in the notation of lay_out, sorted;
  // reparse points are listed, not followed, so a replaced link shows.
  std::vector<std::string> tree() const {
    std::vector<std::string> found;
    list(dir_.string(), "", &found);
    // The order is by byte value, and expected lists have to be written in it: "!" before "/"
    // before "=" before capitals before small letters. So "EXIT=old" comes before
    // "EXITINFO.BBS->EXIT", and "EXITINFO.BBS->d" before "d/".
    std::sort(found.begin(), found.end());
    return found;
  }

  // The Windows path of `name` (with "/" between directories) in the test
  // directory.
  std::string host(const std::string& name) const {
    // "door/EXIT" becomes the directory's path followed by "\door\EXIT". The ANSI calls and the
    // names compared with the file layer's results use this form.
    std::string path = dir_.string() + "\\" + name;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
  }

  // Writes `text` as `name`; why it failed, or kNone.
  FileFault write_with_fault(const std::string& name, const std::string& text) {
    // The span borrows the bytes of `text`, which outlives the call.
    const std::span<const std::uint8_t> bytes(
        reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    return write_file_atomically(files_, host(name), bytes,
                                 NewFileAccess::kDefault, Durability::kFlushed);
  }

  // Whether this host makes symbolic links that are there afterwards.
  bool can_make_symbolic_links() {
    // The target need not exist, because a dangling link is enough to show that links work. The
    // probe empties the test directory, so it has to run before lay_out.
    const std::string probe = host("probe-link");
    const bool made = make_symbolic_link(probe, "probe-target");
    clear();
    std::filesystem::create_directories(dir_);
    return made;
  }

  bool can_make_junctions() {
    // Unlike the symbolic link probe, this one makes a real directory to point at. It empties the
    // test directory as well, so it too belongs before lay_out.
    std::filesystem::create_directories(dir_ / "probe-dir");
    const bool made = make_junction(host("probe-junction"), host("probe-dir"));
    clear();
    std::filesystem::create_directories(dir_);
    return made;
  }

  FileSystem& files_ = host_file_system();

 private:
  // Makes `link` a symbolic link to `target`, as a user without the
  // privilege may where Windows lets him (developer mode), or as one with
  // it. False when no link is there afterwards.
  bool make_symbolic_link(const std::string& link, const std::string& target) {
    // Neither attempt passes the directory flag, so the result is a file link even where the
    // target is a directory, as in the case "EXITINFO.BBS->d".
    if (!CreateSymbolicLinkA(link.c_str(), target.c_str(),
                             SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) &&
        // Windows before 10 refuses the flag.
        !CreateSymbolicLinkA(link.c_str(), target.c_str(), 0)) {
      return false;
    }
    // The reported success is not enough, so the link itself is looked up. GetFileAttributesA
    // describes the link and not its target, which lets a dangling link pass this check.
    const DWORD attributes = GetFileAttributesA(link.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
      return false;
    }
    links_.push_back(link);
    return true;
  }

  // Makes `junction` a new junction to the directory `target`.
  bool make_junction(const std::string& junction, const std::string& target) {
    // A junction is an empty directory with reparse data set on it, so the directory comes first.
    // The call fails if the name is already taken.
    if (!CreateDirectoryA(junction.c_str(), nullptr)) return false;
    // Recorded before the reparse data is set, so clear also removes the plain directory left when
    // a later step fails.
    links_.push_back(junction);
    const std::wstring print = std::filesystem::path(target).wstring();
    const std::wstring substitute = L"\\??\\" + print;
    // Sizes are in bytes, and a wchar_t is two bytes on Windows.
    const std::size_t substitute_size = substitute.size() * 2;
    const std::size_t print_size = print.size() * 2;
    // The vector starts as zeros, so the two bytes added after each name are its terminator and
    // need no write. For the target "C:\t\d", 6 characters, the print name takes 12 bytes and the
    // substitute name 20, giving 16 + 20 + 2 + 12 + 2 = 52 bytes.
    std::vector<std::uint8_t> data(kMountPointPathsOffset + substitute_size +
                                   2 + print_size + 2);
    put_u32le(data, rp::kTagOffset, kMountPointTag);
    // The length counts what follows the common header: 44 for the 52 bytes above.
    put_u16le(data, rp::kDataLengthOffset,
              static_cast<std::uint16_t>(data.size() - rp::kHeaderSize));
    put_u16le(data, rp::kSubstituteOffsetOffset, 0);
    put_u16le(data, rp::kSubstituteLengthOffset,
              static_cast<std::uint16_t>(substitute_size));
    // The print name starts after the substitute name and its zero, at 22 in the same example.
    // Offsets count from the start of the path buffer, not of the data.
    put_u16le(data, rp::kPrintOffsetOffset,
              static_cast<std::uint16_t>(substitute_size + 2));
    put_u16le(data, rp::kPrintLengthOffset,
              static_cast<std::uint16_t>(print_size));
    std::size_t at = kMountPointPathsOffset;
    for (const wchar_t c : substitute) {
      put_u16le(data, at, static_cast<std::uint16_t>(c));
      at += 2;
    }
    // Steps over the substitute name's zero, to the place the print offset gives.
    at += 2;
    for (const wchar_t c : print) {
      put_u16le(data, at, static_cast<std::uint16_t>(c));
      at += 2;
    }
    // Opening a directory takes FILE_FLAG_BACKUP_SEMANTICS, and FILE_FLAG_OPEN_REPARSE_POINT opens
    // the entry itself instead of following it.
    const HANDLE directory = CreateFileA(
        junction.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
        FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (directory == INVALID_HANDLE_VALUE) return false;
    // Nothing is returned here, but DeviceIoControl requires this pointer when no OVERLAPPED is
    // passed.
    DWORD got = 0;
    const bool made =
        DeviceIoControl(directory, FSCTL_SET_REPARSE_POINT, data.data(),
                        static_cast<DWORD>(data.size()), nullptr, 0, &got,
                        nullptr) != 0;
    CloseHandle(directory);
    return made;
  }

  // Removes what lay_out made that a plain removal could not, or should
  // not walk into: links first, then read-only marks; then everything.
  void clear() {
    // The last made goes first, so a link whose path runs through an earlier link or junction is
    // still reachable when its turn comes.
    for (auto link = links_.rbegin(); link != links_.rend(); ++link) {
      const DWORD attributes = GetFileAttributesA(link->c_str());
      // A link may be gone already, for instance when a test or the code under test removed it.
      if (attributes == INVALID_FILE_ATTRIBUTES) continue;
      // A junction counts as a directory, and RemoveDirectoryA removes the junction and leaves its
      // target's contents alone. A file link goes through DeleteFileA, which likewise deletes the
      // link and not the target.
      if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        RemoveDirectoryA(link->c_str());
      } else {
        DeleteFileA(link->c_str());
      }
    }
    links_.clear();
    for (const std::string& file : read_only_) {
      SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    read_only_.clear();
    // With an error code the removal does not throw, so clear can also run when the directory is
    // already gone.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // The entries of `directory`, named from `prefix`, into `found`.
  static void list(const std::string& directory, const std::string& prefix,
                   std::vector<std::string>* found) {
    WIN32_FIND_DATAA data;
    const HANDLE search = FindFirstFileA((directory + "\\*").c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
      const std::string name = data.cFileName;
      // Both names turn up in the search, and walking into them would not end. `continue` in a
      // do-while still evaluates the condition, so the search moves on.
      if (name == "." || name == "..") continue;
      const std::string path = directory + "\\" + name;
      const std::string shown = prefix + name;
      const DWORD attributes = data.dwFileAttributes;
      // Tested before the directory bit because a junction has both. Taken as a directory, it
      // would list its target's entries a second time, or recurse without end if it pointed to a
      // parent.
      if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        found->push_back(shown + reparse_text(path));
      } else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        found->push_back(shown + "/");
        // The prefix grows with each level, so an entry two levels down shows as "door/EXIT=new".
        list(path, shown + "/", found);
      } else {
        // Binary mode keeps line ends as they are on disk.
        std::ifstream in(path, std::ios::binary);
        found->push_back(
            shown + ((attributes & FILE_ATTRIBUTE_READONLY) != 0 ? "!=" : "=") +
            std::string(std::istreambuf_iterator<char>(in), {}));
      }
    } while (FindNextFileA(search, &data));
    FindClose(search);
  }

  // "->TARGET" for a symbolic link, "=>" for a junction, "=>?" for other
  // reparse points.
  static std::string reparse_text(const std::string& path) {
    // The flags open the link itself, so this also works where the target is missing or the links
    // form a loop.
    const HANDLE file = CreateFileA(
        path.c_str(), FILE_READ_ATTRIBUTES,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING,
        FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "=>?";
    // This is the largest size reparse data can have, so one call is enough.
    std::vector<std::uint8_t> data(MAXIMUM_REPARSE_DATA_BUFFER_SIZE);
    DWORD got = 0;
    const bool read =
        DeviceIoControl(file, FSCTL_GET_REPARSE_POINT, nullptr, 0, data.data(),
                        static_cast<DWORD>(data.size()), &got, nullptr) != 0;
    CloseHandle(file);
    rp::SymbolicLink link;
    // `got` and the buffer mean something only after a successful read, so this comes before the
    // parse.
    if (!read) return "=>?";
    switch (rp::parse(data.data(), got, &link)) {
      case rp::Kind::kSymbolicLink:
        return "->" + std::filesystem::path(link.target).string();
      // The target is left out, so what lay_out was given as "EXIT=>d" is expected back as
      // "EXIT=>".
      case rp::Kind::kOther:
        return "=>";
      case rp::Kind::kMalformed:
        break;
    }
    return "=>?";
  }

  // Full paths of symbolic links and junctions alike, in the order they were made, which clear
  // relies on.
  std::vector<std::string> links_;
  // Full paths of files whose read-only mark clear has to take off before they can be deleted.
  std::vector<std::string> read_only_;
};

// Replacing a file with a second name would leave that name with the old
// file, the previous caller's.
TEST_F(Win32Files, AFileWithAnotherHardLinkIsNotReplaced) {
  ASSERT_TRUE(lay_out({"EXIT=old"}));
  // Made directly, as lay_out has no notation for hard links. It needs no record for clear, being
  // an ordinary directory entry.
  if (!CreateHardLinkA(host("exit-too").c_str(), host("EXIT").c_str(),
                       nullptr)) {
    GTEST_SKIP() << "this host makes no hard links";
  }
  EXPECT_EQ(write_with_fault("EXIT", "new").error, FileError::kOtherHardLinks);
  // Both names still show the old text, and no temporary file is left beside them.
  EXPECT_EQ(tree(), (std::vector<std::string>{"EXIT=old", "exit-too=old"}));
}

TEST_F(Win32Files, OnlyNothingOrAPlainFileIsReplaced) {
  static const struct {
    const char* why;
    std::vector<std::string> entries;
    const char* write;
    FileError error;
    std::vector<std::string> after;
  } cases[] = {
      {"nothing there", {}, "EXIT", FileError::kNone, {"EXIT=new"}},
      {"a plain file", {"EXIT=old"}, "EXIT", FileError::kNone, {"EXIT=new"}},
      {"in a directory",
       {"door/", "door/EXIT=old"},
       "door/EXIT",
       FileError::kNone,
       {"door/", "door/EXIT=new"}},
      {"a directory", {"EXIT/"}, "EXIT", FileError::kIsDirectory, {"EXIT/"}},
      {"a read-only file",
       {"EXIT!=old"},
       "EXIT",
       FileError::kPermissionDenied,
       {"EXIT!=old"}},
      {"a directory that is not there",
       {},
       "gone/EXIT",
       FileError::kNoSuchFile,
       {}},
      // A device name opens the device in any directory.
      {"the console as a directory",
       {},
       "CON/EXIT",
       FileError::kNotRegularFile,
       {}},
      {"the console as the file", {}, "con", FileError::kNotRegularFile, {}},
      {"a port with an extension",
       {},
       "COM1.TXT",
       FileError::kNotRegularFile,
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    ASSERT_TRUE(lay_out(c.entries));
    // Judged first, without a write: the same answer, nothing changed.
    const std::vector<std::string> before = tree();
    // Starts as true, so the cases that expect false show that judge_write sets it.
    bool exists = true;
    const FileFault judged = files_.judge_write(host(c.write), false, &exists);
    EXPECT_EQ(judged.error, c.error);
    // True is expected where the case laid something out and its path could be reached: the plain
    // file, the directory and the read-only file. The empty layouts, device names among them,
    // expect false.
    EXPECT_EQ(exists, !c.entries.empty() && c.error != FileError::kNoSuchFile);
    EXPECT_EQ(tree(), before);
    // The real write has to agree with the judgement above, error for error.
    EXPECT_EQ(write_with_fault(c.write, "new").error, c.error);
    EXPECT_EQ(tree(), c.after);
  }
}

TEST_F(Win32Files, WriteThroughALinkReplacesTheTargetAndKeepsTheLink) {
  if (!can_make_symbolic_links()) {
    GTEST_SKIP() << "this host makes no symbolic links (Wine's "
                    "CreateSymbolicLinkA reports success and makes none)";
  }
  // Not static, unlike the other tables, because some expected lists call host(), which depends on
  // this test's directory.
  const struct {
    const char* why;
    std::vector<std::string> entries;
    const char* write;
    FileError error;
    std::vector<std::string> after;
  } cases[] = {
      {"an existing target",
       {"EXIT=old", "EXITINFO.BBS->EXIT"},
       "EXITINFO.BBS",
       FileError::kNone,
       {"EXIT=new", "EXITINFO.BBS->EXIT"}},
      {"a dangling link: the target is created",
       {"store/", "EXITINFO.BBS->store\\EXIT"},
       "EXITINFO.BBS",
       FileError::kNone,
       {"EXITINFO.BBS->store\\EXIT", "store/", "store/EXIT=new"}},
      {"an absolute target",
       {"abs/", "abs/EXIT=old", "EXITINFO.BBS->@\\abs\\EXIT"},
       "EXITINFO.BBS",
       FileError::kNone,
       {"EXITINFO.BBS->" + host("abs/EXIT"), "abs/", "abs/EXIT=new"}},
      {"an absolute target not there yet",
       {"abs/", "EXITINFO.BBS->@\\abs\\EXIT"},
       "EXITINFO.BBS",
       FileError::kNone,
       {"EXITINFO.BBS->" + host("abs/EXIT"), "abs/", "abs/EXIT=new"}},
      {"a target relative to the link's own directory",
       {"door/", "shared/", "shared/EXIT=old",
        "door/EXITINFO.BBS->..\\shared\\EXIT"},
       "door/EXITINFO.BBS",
       FileError::kNone,
       {"door/", "door/EXITINFO.BBS->..\\shared\\EXIT", "shared/",
        "shared/EXIT=new"}},
      {"a chain of links, each relative to where it is",
       {"a/", "b/", "A->a\\B", "a/B->..\\b\\C", "b/C=old"},
       "A",
       FileError::kNone,
       {"A->a\\B", "a/", "a/B->..\\b\\C", "b/", "b/C=new"}},
      {"a loop",
       {"A->B", "B->A"},
       "A",
       FileError::kTooManyLinks,
       {"A->B", "B->A"}},
      {"a link to itself", {"A->A"}, "A", FileError::kTooManyLinks, {"A->A"}},
      {"a target in a directory that is not there",
       {"EXITINFO.BBS->gone\\EXIT"},
       "EXITINFO.BBS",
       FileError::kNoSuchFile,
       {"EXITINFO.BBS->gone\\EXIT"}},
      {"a target that is a directory",
       {"d/", "EXITINFO.BBS->d"},
       "EXITINFO.BBS",
       FileError::kIsDirectory,
       {"EXITINFO.BBS->d", "d/"}},
      {"a read-only target",
       {"EXIT!=old", "EXITINFO.BBS->EXIT"},
       "EXITINFO.BBS",
       FileError::kPermissionDenied,
       {"EXIT!=old", "EXITINFO.BBS->EXIT"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    ASSERT_TRUE(lay_out(c.entries));
    EXPECT_EQ(write_with_fault(c.write, "new").error, c.error);
    // One comparison covers both halves: the link has its old text, and the target has the new
    // contents, or the old ones where the write was refused.
    EXPECT_EQ(tree(), c.after);
  }
}

std::string link_name(int number) {
  char name[16];
  // Two digits keep the names the same length: 7 gives "L07".
  std::snprintf(name, sizeof name, "L%02d", number);
  return name;
}

TEST_F(Win32Files, LinkChainsEndAtTheHopLimit) {
  if (!can_make_symbolic_links()) {
    GTEST_SKIP() << "this host makes no symbolic links";
  }
  // This has to equal the limit the file layer applies. A chain of exactly 40 links is still
  // followed, and one of 41 is refused.
  constexpr int kMaxLinkHops = 40;
  for (const int links : {kMaxLinkHops, kMaxLinkHops + 1}) {
    SCOPED_TRACE(links);
    // L00 -> L01 -> ... -> FILE
    std::vector<std::string> entries = {"FILE=old"};
    // With 40 links the last is "L39->FILE", with 41 it is "L40->FILE". The links are made before
    // the names they point to, except for the last.
    for (int i = 0; i < links; ++i) {
      entries.push_back(link_name(i) + "->" +
                        (i + 1 == links ? "FILE" : link_name(i + 1)));
    }
    ASSERT_TRUE(lay_out(entries));
    const bool within = links <= kMaxLinkHops;
    EXPECT_EQ(write_with_fault(link_name(0), "new").error,
              within ? FileError::kNone : FileError::kTooManyLinks);
    EXPECT_EQ(read("FILE"), within ? "new" : "old");
    // The count shows that no temporary file stayed behind, whether the write went through or was
    // refused.
    EXPECT_EQ(tree().size(), entries.size());
  }
}

TEST_F(Win32Files, TemporaryFileIsMadeBesideTheLinkTarget) {
  if (!can_make_symbolic_links()) {
    GTEST_SKIP() << "this host makes no symbolic links";
  }
  // "target\EXIT" does not exist yet, so the destination has to come from the link's text and not
  // from an existing file.
  ASSERT_TRUE(lay_out({"target/", "EXITINFO.BBS->target\\EXIT"}));
  TemporaryFile temporary;
  ASSERT_TRUE(files_
                  .create_temporary(host("EXITINFO.BBS"),
                                    NewFileAccess::kDefault, &temporary)
                  .ok());
  // Closed first, since discard below works on the file by its name.
  EXPECT_TRUE(files_.close(temporary.handle).ok());
  EXPECT_EQ(temporary.destination, host("target/EXIT"));
  const std::string name(temporary.name.view());
  EXPECT_TRUE(name.starts_with(host("target/EXIT") + kTemporaryMark)) << name;
  // The part after the mark is chosen by the file layer, so the expected entry takes the last path
  // component from the result. The trailing "=" below stands for an empty file.
  const std::string made = name.substr(name.find_last_of('\\') + 1);
  EXPECT_EQ(tree(),
            (std::vector<std::string>{"EXITINFO.BBS->target\\EXIT", "target/",
                                      "target/" + made + "="}));
  EXPECT_TRUE(files_.discard(temporary).ok());
  EXPECT_EQ(tree(), (std::vector<std::string>{"EXITINFO.BBS->target\\EXIT",
                                              "target/"}));
}

TEST_F(Win32Files, JunctionsAreNotFollowed) {
  if (!can_make_junctions()) {
    GTEST_SKIP() << "this host makes no junctions (Wine 8 supports no "
                    "FSCTL_SET_REPARSE_POINT)";
  }
  static const struct {
    const char* why;
    std::vector<std::string> entries;
    const char* write;
    std::vector<std::string> after;
  } cases[] = {
      {"a junction", {"d/", "EXIT=>d"}, "EXIT", {"EXIT=>", "d/"}},
      {"a junction to a directory holding the name",
       {"d/", "d/EXIT=old", "J=>d"},
       "J",
       {"J=>", "d/", "d/EXIT=old"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    ASSERT_TRUE(lay_out(c.entries));
    // A junction is also a directory, yet the error expected is the one for links, not
    // kIsDirectory.
    EXPECT_EQ(write_with_fault(c.write, "new").error,
              FileError::kLinkNotTrusted);
    EXPECT_EQ(tree(), c.after);
  }
}

TEST_F(Win32Files, ALinkToAJunctionIsNotFollowedPastIt) {
  if (!can_make_symbolic_links() || !can_make_junctions()) {
    GTEST_SKIP() << "this host makes no symbolic links or no junctions";
  }
  // The symbolic link is one the layer would follow, so the refusal has to come from the junction
  // at the second step.
  ASSERT_TRUE(lay_out({"d/", "J=>d", "EXITINFO.BBS->J"}));
  EXPECT_EQ(write_with_fault("EXITINFO.BBS", "new").error,
            FileError::kLinkNotTrusted);
  EXPECT_EQ(tree(), (std::vector<std::string>{"EXITINFO.BBS->J", "J=>", "d/"}));
}

// Gives the file `path`, links not followed, to the local system account.
// Needs the restore privilege (an elevated administrator); false without.
bool give_to_local_system(const std::string& path) {
  HANDLE token = nullptr;
  // The restore privilege is what permits naming an owner other than the caller. It is enabled in
  // the process's own token, so it stays on after this function returns.
  if (OpenProcessToken(GetCurrentProcess(),
                       TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) {
    TOKEN_PRIVILEGES privileges = {};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    if (LookupPrivilegeValueA(nullptr, "SeRestorePrivilege",
                              &privileges.Privileges[0].Luid)) {
      // The call can report success without granting the privilege, so its result is not used. An
      // account that lacks it fails below, when the owner is set.
      AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
    }
    CloseHandle(token);
  }
  std::uint8_t sid[SECURITY_MAX_SID_SIZE];
  // Passed in as the room available, and set by the call to the size used.
  DWORD sid_size = sizeof sid;
  if (!CreateWellKnownSid(WinLocalSystemSid, nullptr, sid, &sid_size)) {
    return false;
  }
  // WRITE_OWNER is the access needed to change the owner. Opening the reparse point itself gives
  // away the link and leaves the target's owner as it was.
  const HANDLE file = CreateFileA(
      path.c_str(), WRITE_OWNER, 0, nullptr, OPEN_EXISTING,
      FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool given =
      SetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, sid,
                      nullptr, nullptr, nullptr) == ERROR_SUCCESS;
  CloseHandle(file);
  return given;
}

TEST_F(Win32Files, ALinkOfAnotherAccountIsNotFollowed) {
  if (!can_make_symbolic_links()) {
    GTEST_SKIP() << "this host makes no symbolic links";
  }
  static const struct {
    const char* why;
    std::vector<std::string> entries;
    const char* given;  // the link given to another account
    const char* write;
    std::vector<std::string> after;
  } cases[] = {
      {"the link written",
       {"EXIT=old", "EXITINFO.BBS->EXIT"},
       "EXITINFO.BBS",
       "EXITINFO.BBS",
       {"EXIT=old", "EXITINFO.BBS->EXIT"}},
      {"a dangling one",
       {"EXITINFO.BBS->EXIT"},
       "EXITINFO.BBS",
       "EXITINFO.BBS",
       {"EXITINFO.BBS->EXIT"}},
      {"a later link of a chain",
       {"EXIT=old", "B->EXIT", "A->B"},
       "B",
       "A",
       {"A->B", "B->EXIT", "EXIT=old"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    ASSERT_TRUE(lay_out(c.entries));
    // Without the privilege the first case already ends the whole test as skipped.
    if (!give_to_local_system(host(c.given))) {
      GTEST_SKIP() << "a link cannot be given to another account here "
                      "(it needs an administrator's restore privilege)";
    }
    // In the chain case A still belongs to the running user and B does not, so the owner has to be
    // checked at each link and not just at the one written.
    EXPECT_EQ(write_with_fault(c.write, "new").error,
              FileError::kLinkNotTrusted);
    EXPECT_EQ(tree(), c.after);
  }
}

}  // namespace
}  // namespace varnex
