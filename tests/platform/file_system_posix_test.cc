// The POSIX file layer on a real directory: DOS names found whatever their
// case, files written through symbolic links, and the permissions a
// replacement takes over.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "platform/file_rules.h"
#include "platform/file_system.h"
#include "platform/posix/calls/errors.h"
#include "platform/posix/walk/dos_names.h"
#include "platform/posix/walk/path_walk.h"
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
    return write_with_fault(name, text, access).error == FileError::kNone;
  }

  // Writes `text` as `name`; why it failed, or kNone.
  FileFault write_with_fault(const std::string& name, const std::string& text,
                             NewFileAccess access = NewFileAccess::kDefault) {
    const std::span<const std::uint8_t> bytes(
        reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    return write_file_atomically(files_, path(name), bytes, access,
                                 Durability::kFlushed);
  }

  struct stat status_of(const std::string& name) const {
    struct stat info = {};
    EXPECT_EQ(::lstat((dir_ / name).c_str(), &info), 0) << name;
    return info;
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
      // Several case-variants and no exact name: none is taken for it.
      {{"lastuser.bbs=lower", "LastUser.bbs=mixed"}, "LASTUSER.BBS", nullptr},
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
      // A directory of the path that is a link, found in another case; the
      // name below it is looked for in any case too.
      {{"real/", "real/lastuser.bbs=linked", "Max->real"},
       "MAX\\LASTUSER.BBS",
       "linked"},
      // A link's own target is used as written.
      {{"Real/", "Real/x=linked", "max->real"}, "MAX\\x", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.read);
    lay_out(c.entries);
    std::vector<std::uint8_t> got;
    const bool read = read_whole_file(files_, path(c.read), &got).ok();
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
      // Several case-variants and no exact name: neither is replaced.
      {{"exitinfo.bbs=old", "ExitInfo.Bbs=old"},
       "EXITINFO.BBS",
       false,
       {"ExitInfo.Bbs=old", "exitinfo.bbs=old"}},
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
      {"a directory of the path that is a link",
       {"nodes/", "nodes/3/", "door->nodes/3"},
       "door\\EXIT",
       true,
       {"door->nodes/3", "nodes/", "nodes/3/", "nodes/3/EXIT=new"}},
      {"a loop of directory links", {"D->D"}, "D\\EXIT", false, {"D->D"}},
      {"a directory link to a file",
       {"F=x", "D->F"},
       "D\\EXIT",
       false,
       {"D->F", "F=x"}},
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
  for (const int links : {kMaxLinkHops, kMaxLinkHops + 1}) {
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
    const bool within = links <= kMaxLinkHops;
    EXPECT_EQ(write(link_name(0), "new"), within);
    std::ifstream in(dir_ / "FILE", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
              within ? "new" : "old");
    EXPECT_EQ(tree().size(), entries.size());
  }
}

// Replacing a file with a second name would leave that name with the old
// file, the previous caller's; a symbolic link is the way to share it.
TEST_F(PosixFiles, AFileWithAnotherHardLinkIsNotReplaced) {
  lay_out({"EXITINFO.BBS=old"});
  fs::create_hard_link(dir_ / "EXITINFO.BBS", dir_ / "exitinfo.bbs");
  for (const char* name : {"EXITINFO.BBS", "exitinfo.bbs"}) {
    SCOPED_TRACE(name);
    const FileFault fault = write_with_fault(name, "new");
    EXPECT_EQ(fault.error, FileError::kOtherHardLinks);
    EXPECT_EQ(reason_text(fault), "has other hard links");
    EXPECT_EQ(tree(), (std::vector<std::string>{"EXITINFO.BBS=old",
                                                "exitinfo.bbs=old"}));
  }
}

TEST_F(PosixFiles, TemporaryFileIsMadeBesideTheLinkTarget) {
  lay_out({"target/", "EXITINFO.BBS->target/EXIT"});
  TemporaryFile temporary;
  ASSERT_TRUE(files_
                  .create_temporary(path("EXITINFO.BBS"),
                                    NewFileAccess::kDefault, &temporary)
                  .ok());
  EXPECT_TRUE(files_.close(temporary.handle).ok());
  const std::string name(temporary.name.view());
  EXPECT_TRUE(name.starts_with("EXIT.~")) << name;
  EXPECT_EQ(temporary.destination, "EXIT");
  EXPECT_EQ(tree(),
            (std::vector<std::string>{"EXITINFO.BBS->target/EXIT", "target/",
                                      "target/" + name + "="}));
  EXPECT_TRUE(files_.discard(temporary).ok());
  EXPECT_EQ(tree(),
            (std::vector<std::string>{"EXITINFO.BBS->target/EXIT", "target/"}));
}

// A file that is not flushed is swapped with the one it replaces, so the
// commit depends on what was there when the destination was judged. Other
// processes may add or remove the destination in between: the new file
// must end up in place alone whatever they did.
TEST_F(PosixFiles, CommitPutsTheFileInPlaceWhateverCameOrWentSinceTheCheck) {
  static const struct {
    bool there_at_check;
    bool there_at_commit;
  } cases[] = {
      {false, false},
      {false, true},  // put there since: the rename replaces it
      {true, false},  // removed since: nothing to swap with
      {true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "there at check " << c.there_at_check
                                      << ", at commit " << c.there_at_commit);
    lay_out(c.there_at_check ? std::vector<std::string>{"DOOR.SYS=old"}
                             : std::vector<std::string>{});
    TemporaryFile temporary;
    ASSERT_TRUE(files_
                    .create_temporary(path("DOOR.SYS"), NewFileAccess::kDefault,
                                      &temporary)
                    .ok());
    const std::string text = "new";
    ASSERT_TRUE(files_
                    .write(temporary.handle,
                           reinterpret_cast<const std::uint8_t*>(text.data()),
                           text.size())
                    .ok());
    ASSERT_TRUE(files_.close(temporary.handle).ok());
    if (c.there_at_commit && !c.there_at_check) {
      std::ofstream(dir_ / "DOOR.SYS", std::ios::binary) << "other";
    }
    if (!c.there_at_commit && c.there_at_check) fs::remove(dir_ / "DOOR.SYS");
    EXPECT_TRUE(files_.commit(temporary).ok());
    EXPECT_FALSE(temporary.replaced);
    EXPECT_EQ(tree(), std::vector<std::string>{"DOOR.SYS=new"});
  }
}

// Within a run the directory of the first file is held, with the names read
// from it: later files in it are found in any case among the names that are
// there, including those the run made and without those it removed, and a
// link met as a file's name does not make its target the held directory.
TEST_F(PosixFiles, OneRunsFilesAreFoundInAnyCaseAmongTheNamesOfItsDirectory) {
  // What the run does, or (kGone, kMoved) another program between two of
  // its steps.
  enum Kind { kWrite, kWriteAsSpelled, kRemove, kRead, kGone, kMoved };
  struct Step {
    Kind kind;
    const char* name;
    const char* text;  // written, expected when read, or the name moved to
  };
  static const struct {
    const char* why;
    std::vector<std::string> entries;
    std::vector<Step> steps;
    std::vector<std::string> after;
  } cases[] = {
      {"a variant there before the run",
       {"b.txt=old"},
       {{kWrite, "A.TXT", "a"}, {kWrite, "B.TXT", "b"}, {kRead, "B.Txt", "b"}},
       {"A.TXT=a", "b.txt=b"}},
      {"a variant the run made",
       {"x=old"},
       {{kWrite, "MISSING", "m"},
        {kWriteAsSpelled, "door.sys", "1"},
        {kWrite, "DOOR.SYS", "2"},
        {kRead, "Door.Sys", "2"}},
       {"MISSING=m", "door.sys=2", "x=old"}},
      {"a variant the run removed",
       {"c.txt=old"},
       {{kWrite, "MISSING", "m"},
        {kRemove, "C.TXT", nullptr},
        {kWrite, "C.TXT", "new"}},
       {"C.TXT=new", "MISSING=m"}},
      {"a file the run made and removed",
       {},
       {{kWrite, "A.TXT", "a"},
        {kRemove, "A.TXT", nullptr},
        {kWrite, "a.txt", "b"}},
       {"a.txt=b"}},
      {"a variant another program removed since the names were read",
       {"b.txt=old"},
       {{kWrite, "A.TXT", "a"},
        {kGone, "b.txt", nullptr},
        {kWrite, "B.TXT", "new"}},
       {"A.TXT=a", "B.TXT=new"}},
      {"a variant another program renamed since the names were read",
       {"b.txt=old"},
       {{kWrite, "A.TXT", "a"},
        {kMoved, "b.txt", "B.txt"},
        {kRead, "B.TXT", "old"},
        {kWrite, "B.TXT", "new"}},
       {"A.TXT=a", "B.txt=new"}},
      {"a link met first",
       {"sub/", "LINK->sub/T"},
       {{kWrite, "LINK", "1"}, {kWrite, "OTHER", "2"}},
       {"LINK->sub/T", "OTHER=2", "sub/", "sub/T=1"}},
  };
  // Enough other names that the directory's are too many to keep: each
  // look-up then reads the directory again.
  std::vector<std::string> many;
  for (int i = 0; i < 500; ++i) {
    many.push_back("other-file-" + std::to_string(1000 + i) + ".dat=");
  }
  for (const auto& c : cases) {
    for (const bool large : {false, true}) {
      SCOPED_TRACE(std::string(c.why) +
                   (large ? ", in a large directory" : ""));
      std::vector<std::string> entries = c.entries;
      std::vector<std::string> after = c.after;
      if (large) {
        entries.insert(entries.end(), many.begin(), many.end());
        after.insert(after.end(), many.begin(), many.end());
        std::sort(after.begin(), after.end());
      }
      lay_out(entries);
      const RunStep one_step(files_);
      for (const Step& step : c.steps) {
        SCOPED_TRACE(step.name);
        const std::string text = step.text == nullptr ? "" : step.text;
        const std::span<const std::uint8_t> bytes(
            reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
        std::vector<std::uint8_t> got;
        switch (step.kind) {
          case kWrite:
          case kWriteAsSpelled:
            EXPECT_TRUE(write_file_atomically(files_, path(step.name), bytes,
                                              NewFileAccess::kDefault,
                                              Durability::kWhole, nullptr,
                                              step.kind == kWriteAsSpelled)
                            .ok());
            break;
          case kRemove:
            EXPECT_TRUE(files_.remove(path(step.name)).ok());
            break;
          case kRead:
            EXPECT_TRUE(read_whole_file(files_, path(step.name), &got).ok());
            EXPECT_EQ(std::string(got.begin(), got.end()), text);
            break;
          case kGone:
            fs::remove(dir_ / step.name);
            break;
          case kMoved:
            fs::rename(dir_ / step.name, dir_ / text);
            break;
        }
      }
      EXPECT_EQ(tree(), after);
    }
  }
}

// A rename cannot cross file systems: a temporary file beside the link
// instead of beside its target would make this write fail.
TEST_F(PosixFiles, CaseVariantsAreTheOtherSpellingsBesideEachFile) {
  using Names = std::vector<std::string>;
  static const struct {
    std::vector<std::string> entries;
    const char* directory;  // as the program spells it, "\\" at the end
    Names names;
    std::vector<Names> variants;  // per name; none: the call fails
  } cases[] = {
      {{"EXITINFO.BBS=a", "exitinfo.bbs=b", "DORINFO1.DEF=c"},
       "",
       {"EXITINFO.BBS", "DORINFO1.DEF"},
       {{"exitinfo.bbs"}, {}}},
      // The file itself need not be there; the variants come in byte order.
      {{"door.sys=x", "Door.Sys=y", "DOOR32.SYS=z"},
       "",
       {"DOOR.SYS", "DOOR32.SYS"},
       {{"Door.Sys", "door.sys"}, {}}},
      // The directory found in any case, as every path's is.
      {{"Door/", "Door/chain.txt=x"}, "DOOR\\", {"CHAIN.TXT"}, {{"chain.txt"}}},
      // A name that is a link has the variants of the file it leads to,
      // beside that file; the others' are still those of their directory.
      {{"other/", "other/exitinfo.bbs=t", "other/EXITINFO.BBS=o",
        "EXITINFO.BBS->other/exitinfo.bbs", "exitinfo.bbs=here",
        "dorinfo1.def=d"},
       "",
       {"EXITINFO.BBS", "DORINFO1.DEF"},
       {{"EXITINFO.BBS"}, {"dorinfo1.def"}}},
      {{}, "NOWHERE\\", {"EXITINFO.BBS"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.directory) + c.names.front());
    lay_out(c.entries);
    const std::string directory = dir_.string() + "\\" + c.directory;
    std::vector<std::vector<NamedFile>> variants;
    const FileFault fault = files_.case_variants(directory, c.names, &variants);
    ASSERT_EQ(fault.ok(), !c.variants.empty());
    if (!fault.ok()) {
      EXPECT_EQ(fault.error, FileError::kNoSuchFile);
      continue;
    }
    ASSERT_EQ(variants.size(), c.names.size());
    for (std::size_t i = 0; i < variants.size(); ++i) {
      Names names;
      for (const NamedFile& variant : variants[i]) {
        names.push_back(variant.name);
      }
      EXPECT_EQ(names, c.variants[i]) << c.names[i];
    }
  }
  // Each variant comes with the identity of the file under that name.
  lay_out({"EXITINFO.BBS=a", "exitinfo.bbs=bb"});
  std::vector<std::vector<NamedFile>> variants;
  ASSERT_TRUE(
      files_.case_variants(dir_.string() + "\\", {"EXITINFO.BBS"}, &variants)
          .ok());
  ASSERT_EQ(variants.at(0).size(), 1u);
  const struct stat info = status_of("exitinfo.bbs");
  EXPECT_EQ(variants[0][0].identity.file,
            static_cast<std::uint64_t>(info.st_ino));
  EXPECT_EQ(variants[0][0].identity.size, 2u);
}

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

constexpr uid_t kNobody = 65534;
constexpr uid_t kStranger = 4242;  // an account that owns nothing here

bool running_as_root() { return ::geteuid() == 0; }

TEST_F(PosixFiles, ALinkIsFollowedOnlyToWhatItsOwnerCouldReach) {
  if (!running_as_root()) GTEST_SKIP() << "links of other accounts need root";
  // Who owns an entry of the layout, and the bits it gets (0: as made).
  struct Owner {
    const char* name;
    uid_t uid;
    mode_t mode;
  };
  // Every entry is root's unless the row says otherwise; "target" is the
  // file a followed link leads to.
  static const struct {
    const char* why;
    std::vector<std::string> entries;
    std::vector<Owner> owners;
    const char* write;
    bool followed;
  } cases[] = {
      {"planted by another account in a directory all may write",
       {"shared/", "target=old", "shared/EXIT->../target"},
       {{"shared/EXIT", kNobody, 0}, {"shared", 0, 0777}},
       "shared\\EXIT",
       false},
      {"in a sticky directory like /tmp",
       {"shared/", "target=old", "shared/EXIT->../target"},
       {{"shared/EXIT", kNobody, 0}, {"shared", 0, 01777}},
       "shared\\EXIT",
       false},
      {"a dangling one, planted, into root's directory",
       {"shared/", "shared/EXIT->../target"},
       {{"shared/EXIT", kNobody, 0}, {"shared", 0, 0777}},
       "shared\\EXIT",
       false},
      // The directory's owner made the link, but the file is root's and
      // sits in root's directory: the owner could not have written it.
      {"made by the directory's owner, to a file of root's",
       {"shared/", "target=old", "shared/EXIT->../target"},
       {{"shared/EXIT", kNobody, 0}, {"shared", kNobody, 0755}},
       "shared\\EXIT",
       false},
      {"made by the user running the program",
       {"shared/", "target=old", "shared/EXIT->../target"},
       {{"shared", kNobody, 0777}},
       "shared\\EXIT",
       true},
      {"to a file of the link's owner",
       {"shared/", "target=old", "shared/EXIT->../target"},
       {{"shared/EXIT", kNobody, 0}, {"target", kNobody, 0}},
       "shared\\EXIT",
       true},
      // The lower-case links of a BBS account, beside the files they name.
      {"to a file of root's in a directory of the link's owner",
       {"bbs/", "bbs/target=old", "bbs/EXIT->target"},
       {{"bbs/EXIT", kNobody, 0}, {"bbs", kNobody, 0755}},
       "bbs\\EXIT",
       true},
      {"dangling, into a directory of the link's owner",
       {"bbs/", "bbs/EXIT->target"},
       {{"bbs/EXIT", kNobody, 0}, {"bbs", kNobody, 0755}},
       "bbs\\EXIT",
       true},
      {"made by a stranger in someone else's shared directory",
       {"shared/", "target=old", "shared/EXIT->../target"},
       {{"shared/EXIT", kStranger, 0}, {"shared", kNobody, 0777}},
       "shared\\EXIT",
       false},
      // A trusted first link leads into a shared directory, where the
      // second was planted.
      {"a chain with one untrusted hop",
       {"shared/", "target=old", "EXIT->shared/HOP", "shared/HOP->../target"},
       {{"shared/HOP", kNobody, 0}, {"shared", 0, 0777}},
       "EXIT",
       false},
      {"a chain whose every hop is trusted",
       {"shared/", "target=old", "EXIT->shared/HOP", "shared/HOP->../target"},
       {{"shared", 0, 0777}},
       "EXIT",
       true},
      // Directories of the path are judged as the last name is: another
      // account's link to a directory of its own is followed, and the link
      // planted in it is judged in turn.
      {"a directory of the path linked to its owner's directory",
       {"mine/", "mine/EXIT->../target", "target=old", "node->mine"},
       {{"node", kNobody, 0},
        {"mine", kNobody, 0755},
        {"mine/EXIT", kNobody, 0}},
       "node\\EXIT",
       false},
      {"a directory of the path linked to root's directory",
       {"root/", "root/target=old", "node->root"},
       {{"node", kNobody, 0}},
       "node\\target",
       false},
      {"a directory of the path linked by its owner to his directory",
       {"mine/", "target=old", "mine/target->../target", "node->mine"},
       {{"node", kNobody, 0}, {"mine", kNobody, 0755}},
       "node\\target",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    lay_out(c.entries);
    for (const Owner& owner : c.owners) {
      const fs::path entry = dir_ / owner.name;
      ASSERT_EQ(::lchown(entry.c_str(), owner.uid, owner.uid), 0);
      if (owner.mode != 0) {
        ASSERT_EQ(::chmod(entry.c_str(), owner.mode), 0);
      }
    }
    const std::vector<std::string> before = tree();
    // Judged without a write, the link is taken or refused alike.
    bool exists = false;
    const FileFault judged = files_.judge_write(path(c.write), false, &exists);
    EXPECT_EQ(judged.ok(), c.followed);
    if (!judged.ok()) {
      EXPECT_EQ(judged.error, FileError::kLinkNotTrusted);
    }
    EXPECT_EQ(tree(), before);
    const FileFault fault = write_with_fault(c.write, "new");
    if (c.followed) {
      EXPECT_EQ(fault.error, FileError::kNone);
      const fs::path target =
          fs::exists(dir_ / "bbs") ? dir_ / "bbs/target" : dir_ / "target";
      std::ifstream in(target, std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new");
    } else {
      EXPECT_EQ(fault.error, FileError::kLinkNotTrusted);
      EXPECT_EQ(reason_text(fault), "link not trusted");
      EXPECT_EQ(tree(), before);
    }
  }
}

enum class Node {
  kFifo,
  kSocket,
  kLinkToFifo,
  kDevice,
  kLinkToDevice,
  kDirectory
};

TEST_F(PosixFiles, OnlyRegularFilesAreReadOrReplaced) {
  static const struct {
    const char* why;
    Node node;
    FileError read_error;
    FileError write_error;
  } cases[] = {
      // A FIFO opened to read would wait for a writer for ever.
      {"a FIFO", Node::kFifo, FileError::kNotRegularFile,
       FileError::kNotRegularFile},
      {"a link to a FIFO", Node::kLinkToFifo, FileError::kNotRegularFile,
       FileError::kNotRegularFile},
      {"a socket", Node::kSocket, FileError::kNotRegularFile,
       FileError::kNotRegularFile},
      {"a device", Node::kDevice, FileError::kNotRegularFile,
       FileError::kNotRegularFile},
      {"a link to a device", Node::kLinkToDevice, FileError::kNotRegularFile,
       FileError::kNotRegularFile},
      {"a directory", Node::kDirectory, FileError::kIsDirectory,
       FileError::kIsDirectory},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    lay_out({});
    const fs::path name = dir_ / "NODE";
    const fs::path fifo = dir_ / "fifo";
    switch (c.node) {
      case Node::kFifo:
        ASSERT_EQ(::mkfifo(name.c_str(), 0666), 0);
        break;
      case Node::kLinkToFifo:
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
        fs::create_symlink(fifo, name);
        break;
      case Node::kSocket: {
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        ASSERT_LT(name.string().size(), sizeof address.sun_path);
        std::strcpy(address.sun_path, name.c_str());
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address),
                         sizeof address),
                  0);
        ::close(fd);
        break;
      }
      case Node::kDevice: {
        // A node of our own like /dev/null, so that a fault cannot replace
        // the system's.
        if (!running_as_root()) continue;
        struct stat null_device;
        ASSERT_EQ(::stat("/dev/null", &null_device), 0);
        ASSERT_EQ(::mknod(name.c_str(), S_IFCHR | 0666, null_device.st_rdev),
                  0);
        break;
      }
      case Node::kLinkToDevice:
        fs::create_symlink("/dev/zero", name);
        break;
      case Node::kDirectory:
        fs::create_directory(name);
        break;
    }
    const struct stat before = status_of("NODE");
    // A read that waited for ever would end the test here.
    ::alarm(10);
    std::vector<std::uint8_t> got;
    const FileFault read = read_whole_file(files_, path("NODE"), &got);
    EXPECT_FALSE(read.ok());
    ::alarm(0);
    EXPECT_EQ(read.error, c.read_error);
    bool exists = false;
    const FileFault judged = files_.judge_write(path("NODE"), false, &exists);
    EXPECT_FALSE(judged.ok());
    EXPECT_EQ(judged.error, c.write_error);
    EXPECT_TRUE(exists);
    EXPECT_EQ(write_with_fault("NODE", "new").error, c.write_error);
    const struct stat after = status_of("NODE");
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_rdev, before.st_rdev);
    EXPECT_LE(entries().size(), 2u);  // no temporary file left
  }
}

// Runs a write of "new" to `name` as nobody in a child process; the
// child's exit status is the FileError of the write.
FileError write_as_nobody(FileSystem& files, const std::string& path) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(99);
    static const std::uint8_t kNew[] = {'n', 'e', 'w'};
    const FileFault fault = write_file_atomically(
        files, path, kNew, NewFileAccess::kLikeExisting, Durability::kFlushed);
    ::_exit(static_cast<int>(fault.error));
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
    return FileError::kSystem;
  }
  return static_cast<FileError>(WEXITSTATUS(status));
}

TEST_F(PosixFiles, AFileTheUserMayNotWriteIsNotReplacedThroughItsDirectory) {
  if (!running_as_root()) GTEST_SKIP() << "running as nobody needs root";
  static const struct {
    mode_t mode;
    uid_t owner;
    FileError error;
  } cases[] = {
      {0444, kNobody, FileError::kPermissionDenied},
      {0644, 0, FileError::kPermissionDenied},  // another's, not for others
      {0644, kNobody, FileError::kNone},
      {0666, 0, FileError::kNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    lay_out({"door/", "door/RECORD=old"});
    ASSERT_EQ(::chown((dir_ / "door").c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chown((dir_ / "door/RECORD").c_str(), c.owner, c.owner), 0);
    ASSERT_EQ(::chmod((dir_ / "door/RECORD").c_str(), c.mode), 0);
    EXPECT_EQ(write_as_nobody(files_, path("door\\RECORD")), c.error);
    std::ifstream in(dir_ / "door/RECORD", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
              c.error == FileError::kNone ? "new" : "old");
    EXPECT_EQ(tree().size(), 2u);
  }
}

TEST_F(PosixFiles, AReplacementKeepsTheOwnerOnlyOfItsDirectorysOwner) {
  if (!running_as_root()) GTEST_SKIP() << "giving files away needs root";
  static const struct {
    const char* why;
    uid_t directory_owner;
    uid_t file_owner;
    uid_t owner_after;
  } cases[] = {
      {"the directory's owner's file", kNobody, kNobody, kNobody},
      // Planted in a shared directory: the planter must not become the
      // owner of a file with the caller's password.
      {"another account's file in root's directory", 0, kNobody, 0},
      {"a stranger's file in the directory of another", kNobody, kStranger, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    for (const NewFileAccess access :
         {NewFileAccess::kDefault, NewFileAccess::kOwnerOnly,
          NewFileAccess::kLikeExisting}) {
      SCOPED_TRACE(static_cast<int>(access));
      lay_out({"data/", "data/LU=old", "LASTUSER.BBS->data/LU"});
      ASSERT_EQ(::chmod((dir_ / "data").c_str(), 01777), 0);
      ASSERT_EQ(::lchown((dir_ / "data").c_str(), c.directory_owner,
                         c.directory_owner),
                0);
      ASSERT_EQ(
          ::lchown((dir_ / "data/LU").c_str(), c.file_owner, c.file_owner), 0);
      ASSERT_TRUE(write("LASTUSER.BBS", "new", access));
      const struct stat after = status_of("data/LU");
      EXPECT_EQ(after.st_uid, c.owner_after);
      EXPECT_EQ(after.st_gid, c.owner_after);
      EXPECT_TRUE(fs::is_symlink(dir_ / "LASTUSER.BBS"));
    }
  }
}

// Each error the host gives has the reason a sysop reads under the
// message; only those without words of their own show the number.
TEST(FaultFromErrno, EachErrorHasItsReason) {
  static const struct {
    int error;
    const char* reason;
  } cases[] = {
      {ENOENT, "No such file or directory"},
      {ENOTDIR, "Not a directory"},
      {EACCES, "Permission denied"},
      {EPERM, "Operation not permitted"},
      {EISDIR, "Is a directory"},
      {ENOSPC, "No space left on device"},
      {EDQUOT, "Disk quota exceeded"},
      {EIO, "Input/output error"},
      {ENAMETOOLONG, "File name too long"},
      {EMFILE, "Too many open files"},
      {ENFILE, "Too many open files"},
      {EFBIG, "File too large"},
      {EROFS, "Read-only file system"},
      {ELOOP, "Too many levels of symbolic links"},
      {ENXIO, "not a regular file"},
      {ENODEV, "not a regular file"},
      {ETXTBSY, "system error 26"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    EXPECT_EQ(reason_text(fault_from_errno(c.error)), c.reason);
  }
}

}  // namespace
}  // namespace varnex
