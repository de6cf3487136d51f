// The POSIX file layer on a real directory: DOS names found whatever their
// case, files written through symbolic links, and the permissions a
// replacement takes over.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "platform/dos_names-posix.h"
#include "platform/file_system.h"
#include "support/scratch_test.h"

namespace varnex {
namespace {

namespace fs = std::filesystem;

class PosixFiles : public testing::ScratchTest {
 protected:
  // Lays out entries in the test directory, one text each:
  //   "NAME/"           a directory
  //   "NAME=TEXT"       a file holding TEXT
  //   "NAME->TARGET"    a symbolic link; an "@" in TARGET stands for the
  //                     test directory's absolute path
  void lay_out(const std::vector<std::string>& entries) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (const std::string& entry : entries) {
      const std::size_t arrow = entry.find("->");
      const std::size_t equals = entry.find('=');
      if (arrow != std::string::npos) {
        std::string target = entry.substr(arrow + 2);
        if (const std::size_t at = target.find('@'); at != std::string::npos) {
          target.replace(at, 1, dir_.string());
        }
        fs::create_symlink(target, dir_ / entry.substr(0, arrow));
      } else if (equals != std::string::npos) {
        std::ofstream(dir_ / entry.substr(0, equals), std::ios::binary)
            << entry.substr(equals + 1);
      } else {
        fs::create_directories(dir_ / entry);
      }
    }
  }

  // Everything in the test directory in the notation of lay_out, sorted;
  // links are listed, not followed, so a replaced link shows.
  std::vector<std::string> tree() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
      std::string name = entry.path().lexically_relative(dir_).string();
      if (entry.is_symlink()) {
        std::string target = fs::read_symlink(entry.path()).string();
        if (const std::size_t at = target.find(dir_.string());
            at != std::string::npos) {
          target.replace(at, dir_.string().size(), "@");
        }
        found.push_back(name + "->" + target);
      } else if (entry.is_directory()) {
        found.push_back(name + "/");
      } else {
        std::ifstream in(entry.path(), std::ios::binary);
        found.push_back(name + "=" +
                        std::string(std::istreambuf_iterator<char>(in), {}));
      }
    }
    std::sort(found.begin(), found.end());
    return found;
  }

  // The program's spelling of a path in the test directory: a "\" between
  // the directory and `name`, whose own separators are "\" as well.
  std::string path(const std::string& name) const {
    return dir_.string() + "\\" + name;
  }

  bool write(const std::string& name, const std::string& text,
             NewFileAccess access = NewFileAccess::kDefault) {
    const std::span<const std::uint8_t> bytes(
        reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    FileFault fault;
    return write_file_atomically(files_, path(name), bytes, access, Durability::kFlushed, &fault);
  }

  fs::perms permissions(const std::string& name) const {
    return fs::status(dir_ / name).permissions() & fs::perms::all;
  }

  FileSystem& files_ = host_file_system();
};

TEST_F(PosixFiles, ReadFindsANameInAnyCase) {
  static const struct {
    std::vector<std::string> entries;
    const char* read;
    const char* contents;  // nullptr: the read fails
  } cases[] = {
      {{"LASTUSER.BBS=exact"}, "LASTUSER.BBS", "exact"},
      {{"lastuser.bbs=lower"}, "LASTUSER.BBS", "lower"},
      {{"LastUser.Bbs=mixed"}, "lastUSER.bbS", "mixed"},
      // A directory component in another case, and the file in it too.
      {{"Max/", "Max/lastuser.bbs=in Max"}, "MAX\\LASTUSER.BBS", "in Max"},
      {{"Max/", "Max/Sub/", "Max/Sub/x=deep"}, "max\\SUB\\X", "deep"},
      {{"Max/", "Max/lastuser.bbs=dots"}, "MAX\\.\\LASTUSER.BBS", "dots"},
      // Several case-variants: the first in byte order ("L" before "l").
      {{"lastuser.bbs=lower", "LastUser.bbs=mixed"}, "LASTUSER.BBS", "mixed"},
      // The exact spelling wins wherever it sorts.
      {{"LASTUSER.BBS=upper", "lastuser.bbs=lower"}, "lastuser.bbs", "lower"},
      {{"MAX/", "max/", "max/x=lower dir"}, "max\\x", "lower dir"},
      // An exact directory is taken even when only a variant holds the file.
      {{"MAX/", "max/", "max/x=lower dir"}, "MAX\\x", nullptr},
      // Only ASCII letters are folded: "É" (C3 89) is not "é" (C3 A9).
      {{"\xc3\x89T\xc3\x89.TXT=accent"}, "\xc3\xa9t\xc3\xa9.txt", nullptr},
      {{"\xc3\x89T\xc3\x89.TXT=accent"}, "\xc3\x89t\xc3\x89.txt", "accent"},
      // Names that differ in more than case.
      {{"LASTUSER.BB=short"}, "LASTUSER.BBS", nullptr},
      {{"LASTUSER.BBS=x"}, "LASTUSER_BBS", nullptr},
      {{"lastuser.bbs/"}, "LASTUSER.BBS", nullptr},  // a directory
      {{"max=a file"}, "MAX\\LASTUSER.BBS", nullptr},
      {{}, "NOWHERE\\LASTUSER.BBS", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.read);
    lay_out(c.entries);
    std::vector<std::uint8_t> got;
    FileFault fault;
    const bool read = read_whole_file(files_, path(c.read), &got, &fault);
    EXPECT_EQ(read, c.contents != nullptr);
    if (read && c.contents != nullptr) {
      EXPECT_EQ(std::string(got.begin(), got.end()), c.contents);
    }
    EXPECT_EQ(tree().size(), c.entries.size());  // nothing made or removed
  }
}

TEST_F(PosixFiles, WriteReplacesACaseVariantOrKeepsTheSpelling) {
  static const struct {
    std::vector<std::string> entries;
    const char* write;
    bool ok;
    std::vector<std::string> after;
  } cases[] = {
      {{}, "EXITINFO.BBS", true, {"EXITINFO.BBS=new"}},
      {{"exitinfo.bbs=old"}, "EXITINFO.BBS", true, {"exitinfo.bbs=new"}},
      {{"EXITINFO.BBS=old"}, "EXITINFO.BBS", true, {"EXITINFO.BBS=new"}},
      // The first variant in byte order is the one replaced.
      {{"exitinfo.bbs=old", "ExitInfo.Bbs=old"},
       "EXITINFO.BBS",
       true,
       {"ExitInfo.Bbs=new", "exitinfo.bbs=old"}},
      // The exact spelling wins over a variant that sorts first.
      {{"EXITINFO.BBS=old", "exitinfo.bbs=old"},
       "exitinfo.bbs",
       true,
       {"EXITINFO.BBS=old", "exitinfo.bbs=new"}},
      // Directory components are found in any case too.
      {{"Door/"},
       "DOOR\\EXITINFO.BBS",
       true,
       {"Door/", "Door/EXITINFO.BBS=new"}},
      {{"Door/", "Door/exitinfo.bbs=old"},
       "DOOR\\EXITINFO.BBS",
       true,
       {"Door/", "Door/exitinfo.bbs=new"}},
      {{"Door/", "Door/Nodes/", "Door/Nodes/Lastus03.bbs=old"},
       "door\\NODES\\LASTUS03.BBS",
       true,
       {"Door/", "Door/Nodes/", "Door/Nodes/Lastus03.bbs=new"}},
      // A directory that is not there in any case.
      {{"Door/"}, "DOORS\\EXITINFO.BBS", false, {"Door/"}},
      // A variant that is a directory is not replaced by a file.
      {{"exitinfo.bbs/"}, "EXITINFO.BBS", false, {"exitinfo.bbs/"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.write);
    lay_out(c.entries);
    EXPECT_EQ(write(c.write, "new"), c.ok);
    EXPECT_EQ(tree(), c.after);
  }
}

TEST_F(PosixFiles, WriteThroughALinkReplacesTheTargetAndKeepsTheLink) {
  static const struct {
    const char* why;
    std::vector<std::string> entries;
    const char* write;
    bool ok;
    std::vector<std::string> after;
  } cases[] = {
      {"relative target",
       {"real/", "real/EXIT=old", "EXITINFO.BBS->real/EXIT"},
       "EXITINFO.BBS",
       true,
       {"EXITINFO.BBS->real/EXIT", "real/", "real/EXIT=new"}},
      {"dangling link",
       {"store/", "EXITINFO.BBS->store/EXIT"},
       "EXITINFO.BBS",
       true,
       {"EXITINFO.BBS->store/EXIT", "store/", "store/EXIT=new"}},
      {"absolute target",
       {"abs/", "EXITINFO.BBS->@/abs/EXIT"},
       "EXITINFO.BBS",
       true,
       {"EXITINFO.BBS->@/abs/EXIT", "abs/", "abs/EXIT=new"}},
      {"target relative to the link's own directory",
       {"door/", "shared/", "door/EXITINFO.BBS->../shared/EXIT"},
       "door\\EXITINFO.BBS",
       true,
       {"door/", "door/EXITINFO.BBS->../shared/EXIT", "shared/",
        "shared/EXIT=new"}},
      {"a chain of links, each relative to where it is",
       {"a/", "b/", "A->a/B", "a/B->../b/C", "b/C=old"},
       "A",
       true,
       {"A->a/B", "a/", "a/B->../b/C", "b/", "b/C=new"}},
      {"a link reached through a case-variant of the name",
       {"data/", "ExitInfo.bbs->data/EXIT"},
       "EXITINFO.BBS",
       true,
       {"ExitInfo.bbs->data/EXIT", "data/", "data/EXIT=new"}},
      // A native door kit's lower-case name linked to the DOS one. The
      // target's spelling is used as it is, so the link never leads back to
      // itself as its own case-variant.
      {"lower-case link to the file as spelled",
       {"EXITINFO.BBS=old", "exitinfo.bbs->EXITINFO.BBS"},
       "EXITINFO.BBS",
       true,
       {"EXITINFO.BBS=new", "exitinfo.bbs->EXITINFO.BBS"}},
      {"lower-case link, its target not written yet",
       {"exitinfo.bbs->EXITINFO.BBS"},
       "EXITINFO.BBS",
       true,
       {"EXITINFO.BBS=new", "exitinfo.bbs->EXITINFO.BBS"}},
      {"writing the link's own name",
       {"EXITINFO.BBS=old", "exitinfo.bbs->EXITINFO.BBS"},
       "exitinfo.bbs",
       true,
       {"EXITINFO.BBS=new", "exitinfo.bbs->EXITINFO.BBS"}},
      {"a loop", {"A->B", "B->A"}, "A", false, {"A->B", "B->A"}},
      {"a link to itself", {"A->A"}, "A", false, {"A->A"}},
      {"a target in a directory that is not there",
       {"EXITINFO.BBS->gone/EXIT"},
       "EXITINFO.BBS",
       false,
       {"EXITINFO.BBS->gone/EXIT"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    lay_out(c.entries);
    EXPECT_EQ(write(c.write, "new"), c.ok);
    EXPECT_EQ(tree(), c.after);
  }
}

std::string link_name(int number) {
  char name[16];
  std::snprintf(name, sizeof name, "L%02d", number);
  return name;
}

TEST_F(PosixFiles, LinkChainsEndAtTheHopLimit) {
  for (const int links :
       {dos_names::kMaxLinkHops, dos_names::kMaxLinkHops + 1}) {
    SCOPED_TRACE(links);
    // L00 -> L01 -> ... -> FILE
    std::vector<std::string> entries = {"FILE=old"};
    for (int i = 0; i < links; ++i) {
      std::string entry = link_name(i);
      entry += "->";
      entry += i + 1 == links ? "FILE" : link_name(i + 1);
      entries.push_back(entry);
    }
    lay_out(entries);
    const bool within = links <= dos_names::kMaxLinkHops;
    EXPECT_EQ(write(link_name(0), "new"), within);
    std::ifstream in(dir_ / "FILE", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
              within ? "new" : "old");
    EXPECT_EQ(tree().size(), entries.size());
  }
}

TEST_F(PosixFiles, TemporaryFileIsMadeBesideTheLinkTarget) {
  lay_out({"target/", "EXITINFO.BBS->target/EXIT"});
  FileSystem::Handle handle = -1;
  std::string temporary;
  ASSERT_TRUE(files_.create_temporary(
      path("EXITINFO.BBS"), NewFileAccess::kDefault, &handle, &temporary));
  EXPECT_TRUE(files_.close(handle));
  EXPECT_EQ(fs::path(temporary).parent_path(), dir_ / "target");
  EXPECT_TRUE(fs::path(temporary).filename().string().starts_with("EXIT.~"))
      << temporary;
  EXPECT_TRUE(files_.remove(temporary));
  EXPECT_EQ(tree(),
            (std::vector<std::string>{"EXITINFO.BBS->target/EXIT", "target/"}));
}

// A rename cannot cross file systems: a temporary file beside the link
// instead of beside its target would make this write fail.
TEST_F(PosixFiles, LinkToAnotherFileSystemIsWritten) {
  const fs::path other = "/dev/shm";
  struct stat here;
  struct stat there;
  if (::stat(dir_.c_str(), &here) != 0 || ::stat(other.c_str(), &there) != 0 ||
      here.st_dev == there.st_dev || ::access(other.c_str(), W_OK) != 0) {
    GTEST_SKIP() << "no second writable file system at " << other;
  }
  const fs::path target =
      other / ("varnex-posix-files-" + std::to_string(::getpid()));
  fs::remove(target);
  fs::create_symlink(target, dir_ / "EXITINFO.BBS");
  EXPECT_TRUE(write("EXITINFO.BBS", "new"));
  std::ifstream in(target, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new");
  EXPECT_TRUE(fs::is_symlink(dir_ / "EXITINFO.BBS"));
  fs::remove(target);
}

TEST_F(PosixFiles, ReplacementTakesThePermissionsOfWhatItReplaces) {
  static const struct {
    const char* why;
    std::vector<std::string> entries;
    const char* write;
    const char* file;  // where the bytes end up
  } cases[] = {
      {"the file itself", {"LASTUSER.BBS=old"}, "LASTUSER.BBS", "LASTUSER.BBS"},
      {"a case-variant", {"lastuser.bbs=old"}, "LASTUSER.BBS", "lastuser.bbs"},
      {"a link's target",
       {"data/", "data/LU=old", "LASTUSER.BBS->data/LU"},
       "LASTUSER.BBS",
       "data/LU"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    for (const fs::perms mode : {fs::perms(0640), fs::perms(0604)}) {
      lay_out(c.entries);
      fs::permissions(dir_ / c.file, mode);
      EXPECT_TRUE(write(c.write, "new", NewFileAccess::kLikeExisting));
      EXPECT_EQ(permissions(c.file), mode);
      std::ifstream in(dir_ / c.file, std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new");
    }
  }
}

}  // namespace
}  // namespace varnex
