// Whole runs in one process with the drop files of -f: what -i writes, in
// which order and for whom, and what -o carries back into the last-user
// record from the files a door rewrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "dropfiles/drop_file_formats.h"
#include "dropfiles/exit_info.h"
#include "maximus/privilege.h"
#include "sample_system.h"
#include "steps/run.h"
#include "support/caller_fixture.h"
#include "support/run_harness.h"
#include "support/sample_expectations.h"

namespace varnex {
namespace {

namespace lu = last_user;
namespace ei = exit_info;
using testing::add_system;
using testing::Bytes;
using testing::kLastUser;
using testing::RunHarness;
using testing::stamped;

// The list names the four files in the order they are written, the same as kOrder in
// ANamedFileThatCannotBeWrittenStopsTheRun. It is passed as one argument, with no blank after -f
// or around the commas, and serves -i and -o alike.
const char kAllFour[] = "-fDOOR.SYS,DOOR32.SYS,CHAIN.TXT,CALLINFO.BBS";

// Bytes become characters one for one, so CR, LF and zero bytes stay. The comparisons and line
// edits below depend on that: a changed line end would show as a changed file.
std::string text_of(const Bytes& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// `text` with line `line` (1-based, ending in CR LF) holding `value`.
std::string with_line(const std::string& text, std::size_t line,
                      const std::string& value) {
  std::size_t start = 0;
  for (std::size_t i = 1; i < line; ++i) start = text.find("\r\n", start) + 2;
  const std::size_t end = text.find("\r\n", start);
  return text.substr(0, start) + value + text.substr(end);
}

// The first `count` lines of `text`, each with its CR LF.
std::string first_lines(const std::string& text, std::size_t count) {
  // Each pass moves end just past the next CR LF, so with "A\r\nB\r\n" a count of 1 leaves end at
  // 3 and returns "A\r\n". A count of 0 gives empty text. The count must not be above the number
  // of lines, as find's result is not checked here either.
  std::size_t end = 0;
  for (std::size_t i = 0; i < count; ++i) end = text.find("\r\n", end) + 2;
  return text.substr(0, end);
}

// `text` with every CR LF made a lone LF.
std::string lf_only(const std::string& text) {
  // Each CR is dropped, whether an LF follows it or not. Callers change lines with with_line first
  // and call this afterwards, because with_line and first_lines look for CR LF and would find none
  // in the result.
  std::string out;
  for (const char c : text) {
    if (c != '\r') out.push_back(c);
  }
  return out;
}

// The sample's text drop files as the harness's run writes them.
testing::SampleRun harness_run() {
  // 14:03:09 less 13 minutes is 13:50:09: 49,809 seconds after midnight.
  return {"C:\\MAX", "14:03", "03/05/00", "49809"};
}

// The command line names CALLINFO.BBS, CHAIN.TXT, DOOR32.SYS and DOOR.SYS, the reverse of the
// order in which they are written. A run that followed the order of the names would therefore fail
// on the output and on the commit log.
TEST(RunDropFiles, ToExitInfoWritesTheNamedFilesInTheirOrder) {
  RunHarness h;
  add_system(h);
  // Named in another order, in mixed case (written as spelled), by a list
  // and one at a time.
  EXPECT_EQ(h.run({"-i", "-fCALLINFO.BBS,Chain.txt", "-f", "DOOR32.sys",
                   "-fDoor.Sys", "-dC:\\DOOR"}),
            0);
  // Error text is checked apart from the status, so that a warning on a run that ends with 0 is
  // noticed too.
  EXPECT_EQ(h.err.text(), "");
  // The whole output is compared, not just its end. EXITINFO.BBS comes first and DORINFO1.DEF last
  // although neither was named, and the last success line carries the blank line that closes the
  // report. The session file has no success line; it shows only in the commit log below.
  EXPECT_EQ(h.out.text(),
            stamped("Storing File Data for Anna Maria Lindqvist\n") +
                stamped("Security Level : 60 - FAVORED\n") +
                stamped("Time Online    : 13\n") +
                stamped("Downloads Today: 350\n") +
                stamped("Uploads        : 2048\n") +
                stamped("Successfully create C:\\DOOR\\EXITINFO.BBS\n") +
                stamped("Successfully create C:\\DOOR\\Door.Sys\n") +
                stamped("Successfully create C:\\DOOR\\DOOR32.sys\n") +
                stamped("Successfully create C:\\DOOR\\Chain.txt\n") +
                stamped("Successfully create C:\\DOOR\\CALLINFO.BBS\n") +
                stamped("Successfully create C:\\DOOR\\DORINFO1.DEF\n\n"));
  // Each file is in place before the next one is begun.
  std::vector<std::string> committed;
  // The file system of the harness logs its steps in order. commit_destination gives an empty
  // string for steps that put no file in place, so what is collected is the list of final names in
  // the order they appeared.
  for (const std::string& step : h.files.log) {
    const std::string destination = testing::commit_destination(step);
    if (!destination.empty()) committed.push_back(destination);
  }
  // VARNEX.SES is committed after the last drop file. The order matters for a run that fails
  // halfway: it then leaves no session file, as the file count in
  // ANamedFileThatCannotBeWrittenStopsTheRun shows.
  EXPECT_EQ(committed, (std::vector<std::string>{
                           "C:\\DOOR\\EXITINFO.BBS", "C:\\DOOR\\Door.Sys",
                           "C:\\DOOR\\DOOR32.sys", "C:\\DOOR\\Chain.txt",
                           "C:\\DOOR\\CALLINFO.BBS", "C:\\DOOR\\DORINFO1.DEF",
                           "C:\\DOOR\\VARNEX.SES"}));
  auto& files = h.files.files;
  // The keys use the spelling of the command line, Door.Sys and not DOOR.SYS. The spelling changes
  // the name of the file and nothing of its content, which is compared with the same sample text
  // as for any other case.
  EXPECT_EQ(text_of(files["C:\\DOOR\\Door.Sys"]),
            testing::expected_sample_door_sys(harness_run()));
  EXPECT_EQ(text_of(files["C:\\DOOR\\DOOR32.sys"]),
            testing::expected_sample_door32_sys());
  EXPECT_EQ(text_of(files["C:\\DOOR\\Chain.txt"]),
            testing::expected_sample_chain_txt(harness_run()));
  EXPECT_EQ(text_of(files["C:\\DOOR\\CALLINFO.BBS"]),
            testing::expected_sample_callinfo_bbs(harness_run()));
  EXPECT_EQ(text_of(files["C:\\DOOR\\DORINFO1.DEF"]),
            testing::expected_sample_door_info());
  // The files that hold the password, and those a door writes back for
  // -o, are for nobody but the caller's account and group; the others are
  // never writable by others.
  static const struct {
    // The path is spelled as the run wrote it, since the access is looked up under that name. A
    // file named in another case has its access recorded under that other spelling.
    const char* file;
    NewFileAccess access;
  } accesses[] = {
      {"C:\\DOOR\\EXITINFO.BBS", NewFileAccess::kOwnerOnly},
      {"C:\\DOOR\\Door.Sys", NewFileAccess::kOwnerOnly},
      {"C:\\DOOR\\DOOR32.sys", NewFileAccess::kDefault},
      {"C:\\DOOR\\Chain.txt", NewFileAccess::kOwnerOnly},
      {"C:\\DOOR\\CALLINFO.BBS", NewFileAccess::kOwnerOnly},
      {"C:\\DOOR\\DORINFO1.DEF", NewFileAccess::kDefault},
      {"C:\\DOOR\\VARNEX.SES", NewFileAccess::kOwnerOnly},
  };
  for (const auto& a : accesses) {
    SCOPED_TRACE(a.file);
    EXPECT_EQ(h.files.access[a.file], a.access);
  }
  // No handle may stay open once both the drop files and the session file are in place; a write
  // path that returns without closing its file would leave the count above zero.
  EXPECT_EQ(h.files.open_handles(), 0u);
  // MAX.PRM, three records, six drop files and the session file.
  EXPECT_EQ(files.size(), 4u + 6u + 1u);
}

// Every format of the table in one run: the table's order, one success
// line each, the files with the password or read back by -o the caller's
// alone, DORINFOx.DEF (for nodes 7 and Z, named the other way round) the
// same as DORINFO1.DEF. Each file's size or line count is its format's,
// from its description: a row of the table without one here fails, and so
// does one here that the run did not write.
TEST(RunDropFiles, EveryFormatInItsOrderAndAccess) {
  // A size other than 0 selects the check by bytes, and lines is then ignored; a size of 0 selects
  // the check by line count and by the closing CR LF. Rows are looked up by name, so their order
  // here does not matter, but a new format needs a row with its own size or line count.
  static const struct {
    const char* name;
    std::size_t size;  // bytes, or 0 for a text file checked by lines
    std::size_t lines;
    bool owner_only;
  } kWritten[] = {
      {"EXITINFO.BBS", 1493, 0, true}, {"DOOR.SYS", 0, 52, true},
      {"DOOR32.SYS", 0, 11, false},    {"CHAIN.TXT", 0, 30, true},
      {"CALLINFO.BBS", 0, 36, true},   {"SFDOORS.DAT", 0, 32, true},
      {"TRIBBS.SYS", 0, 20, true},     {"DOORFILE.SR", 0, 8, false},
      {"PCBOARD.SYS", 144, 0, true},   {"USERS.SYS", 258, 0, true},
      {"DORINFO7.DEF", 0, 13, false},  {"DORINFOZ.DEF", 0, 13, false},
      {"DORINFO1.DEF", 0, 13, false},
  };
  // DORINFOZ.DEF is named before DORINFO7.DEF on purpose: in_order below expects 7 before Z, so
  // the run has to sort them instead of following the command line. The other names are appended
  // with a comma in front, which is why the string starts with two names in it.
  std::string named = "-fDORINFOZ.DEF,DORINFO7.DEF";
  std::vector<std::string> in_order;
  // The expected order is taken from the program's own table. The row with a '?' in its name
  // stands for a group of files, so the two names chosen for it take its place. They are in the -f
  // list already, hence the continue, which skips the append below.
  for (const DropFileFormat& format : drop_file_formats()) {
    if (format.name.find('?') != std::string_view::npos) {
      in_order.insert(in_order.end(), {"DORINFO7.DEF", "DORINFOZ.DEF"});
      continue;
    }
    in_order.emplace_back(format.name);
    // Rows with another value of written come without being asked for, such as USERS.SYS, which
    // comes with PCBOARD.SYS. Leaving them out of -f and still expecting them in in_order checks
    // that they are written unnamed.
    if (format.written == Written::kNamed) named += "," + in_order.back();
  }
  RunHarness h;
  add_system(h);
  EXPECT_EQ(h.run({"-i", named}), 0);
  EXPECT_EQ(h.err.text(), "");
  std::string expected;
  std::vector<std::string> committed;
  // The last name is told apart by its address, so the loop has to run over references to the
  // elements; with a copy in name the comparison would never be true and the closing blank line
  // would be missing from expected.
  for (const std::string& name : in_order) {
    expected += stamped("Successfully create " + name +
                        (&name == &in_order.back() ? "\n\n" : "\n"));
  }
  // Only the end of the output is compared, since the lines about the caller that come first are
  // checked in full by the test before this one.
  EXPECT_TRUE(h.out.text().ends_with(expected)) << h.out.text();
  for (const std::string& step : h.files.log) {
    const std::string destination = testing::commit_destination(step);
    if (!destination.empty()) committed.push_back(destination);
  }
  // The session file goes last, once every drop file is in place.
  ASSERT_EQ(committed.size(), in_order.size() + 1);
  EXPECT_EQ(committed.back(), "VARNEX.SES");
  // The size assertion above stops the test when the log and in_order differ in length, so
  // committed can be indexed with i here. Its one entry more than in_order is the session file.
  for (std::size_t i = 0; i < in_order.size(); ++i) {
    const std::string& name = in_order[i];
    SCOPED_TRACE(name);
    EXPECT_EQ(committed[i], name);
    const auto file =
        std::find_if(std::begin(kWritten), std::end(kWritten),
                     [&name](const auto& row) { return row.name == name; });
    // A format without a row is reported as a failure, and the loop goes on, so that one missing
    // row does not hide what is wrong with the files after it. The continue also keeps the end
    // iterator from being read below.
    if (file == std::end(kWritten)) {
      ADD_FAILURE() << "no size or line count for " << name;
      continue;
    }
    // PCBOARD.SYS and USERS.SYS, which are binary, take the same way through text_of as the text
    // files. That works because the conversion keeps the number of bytes, zero bytes included.
    const std::string bytes = text_of(h.files.files[name]);
    if (file->size != 0) {
      EXPECT_EQ(bytes.size(), file->size);
    } else {
      EXPECT_EQ(testing::lines_of(bytes).size(), file->lines);
      EXPECT_TRUE(bytes.ends_with("\r\n"));
    }
    EXPECT_EQ(h.files.access[name], file->owner_only ? NewFileAccess::kOwnerOnly
                                                     : NewFileAccess::kDefault);
  }
  // This is the check in the other direction: the loop above goes from the table to kWritten, this
  // one from kWritten to the files written. Together they keep the two lists equal.
  for (const auto& file : kWritten) {
    EXPECT_EQ(h.files.files.count(file.name), 1u) << file.name;
  }
  // Both files must equal DORINFO1.DEF byte for byte, so the character in the name, a digit or a
  // letter, may not find its way into the content.
  EXPECT_EQ(h.files.files["DORINFO7.DEF"], h.files.files["DORINFO1.DEF"]);
  EXPECT_EQ(h.files.files["DORINFOZ.DEF"], h.files.files["DORINFO1.DEF"]);
  // With the 13 names of kWritten this is 4 + 13 + 1 = 18: the system's four files, the drop files
  // and the session file. A temporary file left behind would raise the count.
  EXPECT_EQ(h.files.files.size(), 4u + in_order.size() + 1u);
  EXPECT_EQ(h.files.open_handles(), 0u);
}

// Names given in lower case are the names written, and -o finds the files
// under them.
TEST(RunDropFiles, LowerCaseNamesAreWrittenAndReadAsGiven) {
  // One harness serves both runs, so -o finds exactly what -i left in its file system, with the
  // one change the test makes in between.
  RunHarness h;
  add_system(h);
  const std::vector<std::string> named = {
      "-fexitinfo.bbs,dorinfo1.def,door.sys,pcboard.sys,dorinfo3.def"};
  std::vector<std::string> in = {"-q", "-i", "-dC:\\DOOR"};
  // The same list goes to both runs. The spelling is part of the file's name here, so -o has to be
  // given the names as -i was.
  in.insert(in.end(), named.begin(), named.end());
  ASSERT_EQ(h.run(in), 0);
  // Users.sys is not named by the test: it comes with pcboard.sys and takes its small letters. The
  // names exitinfo.bbs and dorinfo1.def show that the files of every -i run take the spelling
  // given as well.
  for (const char* name :
       {"C:\\DOOR\\exitinfo.bbs", "C:\\DOOR\\door.sys", "C:\\DOOR\\pcboard.sys",
        "C:\\DOOR\\users.sys", "C:\\DOOR\\dorinfo3.def",
        "C:\\DOOR\\dorinfo1.def"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(h.files.files.count(name), 1u);
  }
  // Four system files, six drop files and the session file make 11. A second copy of a file under
  // its name in capitals would make it more.
  EXPECT_EQ(h.files.files.size(), 4u + 6u + 1u);
  // The door raised the level on door.sys.
  auto& door_sys = h.files.files["C:\\DOOR\\door.sys"];
  door_sys = testing::bytes_of(with_line(text_of(door_sys), 15, "70"));
  std::vector<std::string> out = {"-q", "-o", "-dC:\\DOOR"};
  out.insert(out.end(), named.begin(), named.end());
  EXPECT_EQ(h.run(out), 0);
  EXPECT_EQ(h.err.text(), "");
  EXPECT_EQ(get_s16le(h.files.files[kLastUser], lu::kPrivilegeAt),
            privilege::kExtra);
}

// The cases pair a command line with the names that must appear between the two files of every
// run. A file named twice is written once, under its last spelling, and the order is the table's:
// "-fchain.txt,DOOR32.SYS" gives DOOR32.SYS first.
TEST(RunDropFiles, WhatANamedListWrites) {
  static const struct {
    // These are the arguments without a directory, so the names in the output and in the file
    // system carry no path. The file name may be joined to -f or follow it as an argument of its
    // own.
    std::vector<std::string> args;
    std::vector<std::string> written;  // after EXITINFO.BBS, before
                                       // DORINFO1.DEF
  } cases[] = {
      {{"-i"}, {}},
      {{"-i", "-fDOOR.SYS"}, {"DOOR.SYS"}},
      // A name is written as spelled; the last naming of a file gives its
      // case.
      {{"-i", "-fDOOR.SYS", "-fdoor.sys"}, {"door.sys"}},
      {{"-i", "-fdoor.sys", "-fDOOR.SYS"}, {"DOOR.SYS"}},
      {{"-i", "-fDOOR.SYS,DOOR.SYS"}, {"DOOR.SYS"}},
      {{"-i", "-fchain.txt,DOOR32.SYS"}, {"DOOR32.SYS", "chain.txt"}},
      {{"-i", "-f", "callinfo.bbs"}, {"callinfo.bbs"}},
      {{"-i", "-f", "CallInfo.bbs"}, {"CallInfo.bbs"}},
      // EXITINFO.BBS and DORINFO1.DEF are written on every -i run.
      {{"-i", "-fEXITINFO.BBS"}, {}},
      {{"-i", "-fDORINFO1.DEF,CHAIN.TXT"}, {"CHAIN.TXT"}},
  };
  for (const auto& c : cases) {
    std::string trace;
    for (const std::string& arg : c.args) trace.append(arg).append(" ");
    SCOPED_TRACE(trace);
    RunHarness h;
    add_system(h);
    EXPECT_EQ(h.run(c.args), 0);
    EXPECT_EQ(h.err.text(), "");
    // The expected tail starts and ends with the two unnamed files in capitals. As EXITINFO.BBS
    // stands directly before the first named file, an extra file in between would break the match.
    std::string expected = stamped("Successfully create EXITINFO.BBS\n");
    for (const std::string& name : c.written) {
      expected += stamped("Successfully create " + name + "\n");
    }
    expected += stamped("Successfully create DORINFO1.DEF\n\n");
    const std::string& out = h.out.text();
    EXPECT_TRUE(out.ends_with(expected)) << out;
    // The system's four files, the two files of every run, those named
    // and the session file.
    EXPECT_EQ(h.files.files.size(), 7u + c.written.size());
    // -i rewrites no file of the system.
    EXPECT_EQ(h.files.files[kLastUser], testing::bytes_of(sample_caller()));
  }
}

// Each of the four files fails in turn. The run has to stop at that file with status 255, keep
// what was written before it and touch nothing after it, DORINFO1.DEF included.
TEST(RunDropFiles, ANamedFileThatCannotBeWrittenStopsTheRun) {
  static const char* const kOrder[] = {"DOOR.SYS", "DOOR32.SYS", "CHAIN.TXT",
                                       "CALLINFO.BBS"};
  for (std::size_t failing = 0; failing < std::size(kOrder); ++failing) {
    const std::string name = kOrder[failing];
    SCOPED_TRACE(name);
    RunHarness h;
    add_system(h);
    // An old DORINFO1.DEF is put there beforehand. As the last drop file it must not be reached,
    // and with known old bytes in place a rewrite would show, not just a creation.
    h.files.files["DORINFO1.DEF"] = testing::bytes_of("old door info");
    // A directory of that name makes the creation fail, which is where the "Is a directory" in the
    // expected message comes from.
    h.files.directories.insert(name);
    EXPECT_EQ(h.run({"-i", kAllFour}), 255);
    EXPECT_EQ(h.err.text(),
              "Error: Unable to create " + name + "!\n  Is a directory\n");
    const std::string& out = h.out.text();
    // The success lines end with the file before the failing one. There is no blank line after
    // them, as the one that closes the report comes with DORINFO1.DEF.
    std::string expected = stamped("Successfully create EXITINFO.BBS\n");
    for (std::size_t i = 0; i < failing; ++i) {
      expected +=
          stamped("Successfully create " + std::string(kOrder[i]) + "\n");
    }
    EXPECT_TRUE(out.ends_with(expected)) << out;
    // The files before it stay; no later one is begun.
    EXPECT_EQ(h.files.files["EXITINFO.BBS"].size(), ei::kSize);
    for (std::size_t i = 0; i < std::size(kOrder); ++i) {
      SCOPED_TRACE(kOrder[i]);
      // For CHAIN.TXT failing is 2, so DOOR.SYS and DOOR32.SYS count 1 while CHAIN.TXT and
      // CALLINFO.BBS count 0. The failing name counts 0 too, because it stands among the
      // directories and not among the files.
      EXPECT_EQ(h.files.files.count(kOrder[i]), i < failing ? 1u : 0u);
    }
    EXPECT_EQ(text_of(h.files.files["DORINFO1.DEF"]), "old door info");
    // The system's four files, EXITINFO.BBS, the files before the failing one and the old
    // DORINFO1.DEF: for CHAIN.TXT 4 + 1 + 2 + 1 = 8. A session file or a temporary file left
    // behind would make it 9.
    EXPECT_EQ(h.files.files.size(), 4u + 1u + failing + 1u);
    EXPECT_EQ(h.files.open_handles(), 0u);
  }
}

// Task 0 is written as node 1, while tasks 3 and 10 are written as they are. So tasks 0 and 1
// cannot be told apart by the node number in these files.
TEST(RunDropFiles, NodeIsTheTaskNumber) {
  static const struct {
    const char* task;
    const char* node;
  } cases[] = {{"-n0", "1"}, {"-n3", "3"}, {"-n10", "10"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.task);
    RunHarness h;
    add_system(h);
    EXPECT_EQ(h.run({"-q", "-i", c.task, kAllFour}), 0);
    const std::string door_sys = text_of(h.files.files["DOOR.SYS"]);
    EXPECT_TRUE(door_sys.starts_with("COM2:\r\n38400\r\n8\r\n" +
                                     std::string(c.node) + "\r\n38400\r\n"))
        << door_sys;
    EXPECT_TRUE(text_of(h.files.files["DOOR32.SYS"])
                    .ends_with("\r\n1\r\n" + std::string(c.node) + "\r\n"));
    EXPECT_TRUE(text_of(h.files.files["CALLINFO.BBS"])
                    .ends_with("\r\n" + std::string(c.node) + "\r\n0\r\n"));
  }
}

// A door that changed nothing gives back the record it was given, however
// many of the files -o reads back.
TEST(RunDropFiles, UnchangedDoorFilesLeaveTheRecord) {
  // Each caller has values that a drop file may hold only in a rounded, cut or converted form. The
  // record must still come back byte for byte, so -o has to tell a value the door changed from one
  // that merely looks different from the record.
  static const struct {
    const char* what;
    void (*arrange)(LastUserRecord& record);
  } callers[] = {
      {"the sample caller", [](LastUserRecord&) {}},
      {"negative minutes left and K today",
       [](LastUserRecord& r) {
         // Both fields must come back as -5. This is no ordinary value for a door file: a DOOR.SYS
         // whose K today was changed to -1 is refused in DoorFilesNotAsWrittenAreLeftOut.
         put_s16le(r.bytes, lu::kMinutesLeftAt, -5);
         put_s32le(r.bytes, lu::kKilobytesTodayAt, -5);
       }},
      {"no class",
       [](LastUserRecord& r) { put_s16le(r.bytes, lu::kPrivilegeAt, 9); }},
      {"hidden",
       [](LastUserRecord& r) {
         put_s16le(r.bytes, lu::kPrivilegeAt, privilege::kHidden);
       }},
      {"sysop",
       [](LastUserRecord& r) {
         put_s16le(r.bytes, lu::kPrivilegeAt, privilege::kSysop);
       }},
      {"a local call, wide counters",
       [](LastUserRecord& r) {
         // K uploaded is at the top of an unsigned 32-bit field and K today at the top of a signed
         // one, so arithmetic in a narrower or wrongly signed type would change them. A speed of 0
         // is the local call.
         put_u16le(r.bytes, lu::kSpeedAt, 0);
         put_u32le(r.bytes, lu::kKilobytesUploadedAt, 4294967295u);
         put_u32le(r.bytes, lu::kKilobytesDownloadedAt, 123456789);
         put_s32le(r.bytes, lu::kKilobytesTodayAt, 2147483647);
       }},
  };
  // Each format of the table that -f names alone, four at once, and every
  // one at once.
  std::vector<std::string> each_named;
  // The names and the rows of drop_file_formats() are matched by index below, so both have to keep
  // the same order and length.
  const std::vector<std::string> names = testing::every_drop_file_name();
  for (std::size_t row = 0; row < names.size(); ++row) {
    // A file written with the row before it, as USERS.SYS is, gets no -f of its own; it is covered
    // by the name it comes with.
    if (drop_file_formats()[row].written != Written::kWithTheRowBefore) {
      each_named.push_back("-f" + names[row]);
    }
  }
  each_named.insert(each_named.end(), {kAllFour, testing::kEveryDropFile});
  for (const auto& caller : callers) {
    for (const std::string& named : each_named) {
      SCOPED_TRACE(std::string(caller.what) + " " + named);
      // The record is kept outside the harness, as the run works on its own copy of the bytes; the
      // final comparison needs the state from before both runs.
      LastUserRecord record = sample_caller();
      caller.arrange(record);
      RunHarness h;
      add_system(h, testing::bytes_of(record));
      ASSERT_EQ(h.run({"-q", "-i", named}), 0);
      // This run goes without -q, unlike the one before it, because the success line is checked:
      // the record must be reported as updated even though its bytes stay the same.
      EXPECT_EQ(h.run({"-o", named}), 0);
      EXPECT_EQ(h.err.text(), "");
      EXPECT_TRUE(h.out.text().ends_with(
          stamped("Successfully updated LASTUSER.BBS\n\n")));
      EXPECT_EQ(h.files.files[kLastUser], testing::bytes_of(record));
    }
  }
}

// DOOR32.SYS and CALLINFO.BBS are never read back: -o does not look for
// them.
TEST(RunDropFiles, FilesNotReadBackNeedNotBeThere) {
  // The first run names neither file, so they do not exist when -o is told of them. For DOOR.SYS
  // or CHAIN.TXT a missing file means a warning and status 1, as DoorFileTheDoorRemovedIsLeftOut
  // shows; here the run must end with 0 and say nothing.
  RunHarness h;
  add_system(h);
  ASSERT_EQ(h.run({"-q", "-i"}), 0);
  EXPECT_EQ(h.run({"-q", "-o", "-fDOOR32.SYS,CALLINFO.BBS"}), 0);
  EXPECT_EQ(h.err.text(), "");
  // The log covers both runs, but as -i was not told of the two files, a step with their names can
  // only come from -o.
  for (const std::string& step : h.files.log) {
    // Their names are only removed.
    if (step.starts_with("remove ")) continue;
    EXPECT_EQ(step.find("DOOR32.SYS"), std::string::npos) << step;
    EXPECT_EQ(step.find("CALLINFO.BBS"), std::string::npos) << step;
  }
  EXPECT_EQ(h.files.files[kLastUser], testing::bytes_of(sample_caller()));
}

// One line of a door file changed, and the record the sample caller's
// becomes: FAVORED, 47 minutes left, 350 K today, 2048 K up, 70000 K down.
struct OneLineCase {
  // The text goes into the trace together with the file, line and value, so a failing row can be
  // found without counting.
  const char* what;
  // Lines count from 1, as in with_line, and value is the new line without its CR LF.
  std::size_t line;
  const char* value;
  void (*expect)(LastUserRecord& record);  // nothing: unchanged
};

// The cases are a half-open range, so tables of different lengths share this code. Each case gets
// a new harness and a file newly written by -i, which keeps one row's change from reaching the
// next. The run must end with 0 and without a warning for each of them, also where nothing is
// carried over.
void check_one_line_changes(const char* file, const char* named,
                            const OneLineCase* begin, const OneLineCase* end) {
  for (const OneLineCase* c = begin; c != end; ++c) {
    SCOPED_TRACE(std::string(file) + " line " + std::to_string(c->line) + " " +
                 c->value + ": " + c->what);
    RunHarness h;
    add_system(h);
    ASSERT_EQ(h.run({"-q", "-i", named}), 0);
    const std::string written = text_of(h.files.files[file]);
    h.files.files[file] =
        testing::bytes_of(with_line(written, c->line, c->value));
    EXPECT_EQ(h.run({"-q", "-o", named}), 0);
    EXPECT_EQ(h.err.text(), "");
    // The expected record starts from the sample and gets one change at most, and then the whole
    // record is compared. That is what shows that the change reached no other field.
    LastUserRecord expected = sample_caller();
    if (c->expect != nullptr) c->expect(expected);
    EXPECT_EQ(h.files.files[kLastUser], testing::bytes_of(expected));
  }
}

// The value is a template argument, so that each instance is a plain function that fits the expect
// pointer of the tables. A function with the value as a second parameter would not.
template <Privilege kClass>
void becomes_class(LastUserRecord& r) {
  put_s16le(r.bytes, lu::kPrivilegeAt, kClass);
}
// The number is the final value of the field and not the difference: ten minutes given to the
// sample caller's 47 is minutes_left<57>.
template <std::int16_t kMinutes>
void minutes_left(LastUserRecord& r) {
  put_s16le(r.bytes, lu::kMinutesLeftAt, kMinutes);
}
// K today is a signed 32-bit field, so 2147483647 is the highest value that can be asked for.
template <std::int32_t kKilobytes>
void kilobytes_today(LastUserRecord& r) {
  put_s32le(r.bytes, lu::kKilobytesTodayAt, kKilobytes);
}
// The two totals are unsigned, unlike K today, and so go up to 4294967295. Both the parameter type
// and the put function have to match that.
template <std::uint32_t kKilobytes>
void kilobytes_uploaded(LastUserRecord& r) {
  put_u32le(r.bytes, lu::kKilobytesUploadedAt, kKilobytes);
}
template <std::uint32_t kKilobytes>
void kilobytes_downloaded(LastUserRecord& r) {
  put_u32le(r.bytes, lu::kKilobytesDownloadedAt, kKilobytes);
}

// A level between two classes goes down to the lower one: 89 becomes CLERK, the class of level 80.
// Below the lowest class it becomes TWIT, as 5 and 0 do. At 95 and 65535 the caller keeps the
// class he had, so a door cannot raise him by a very high number.
TEST(RunDropFiles, DoorSysChangeReachesItsFieldAlone) {
  // The time credit is added to the 47 minutes left and held within 16 bits: 47 + 32767 is 32814
  // and becomes 32767, while 47 - 32768 is -32721 and fits. For K downloaded, 4564 is 100 above
  // the low half 4464, so 100 is added to 70000. K uploaded was 2048, which has no high half, so
  // 1000 is taken as it stands.
  static const OneLineCase cases[] = {
      {"level as written", 15, "60", nullptr},
      {"level 50 is PRIVIL", 15, "50", becomes_class<privilege::kPrivil>},
      {"level 5 is TWIT", 15, "5", becomes_class<privilege::kTwit>},
      {"level 0 is TWIT", 15, "0", becomes_class<privilege::kTwit>},
      {"level 15 is DISGRACE", 15, "15", becomes_class<privilege::kDisgrace>},
      {"level 89 is CLERK", 15, "89", becomes_class<privilege::kClerk>},
      {"level 95 keeps the class", 15, "95", nullptr},
      {"level 65535 keeps the class", 15, "65535", nullptr},
      // The time left is what the kit counted down while the door ran;
      // Maximus charges that by its own clock.
      {"minutes counted down", 19, "45", nullptr},
      {"no minutes left", 19, "0", nullptr},
      {"negative minutes", 19, "-4", nullptr},
      {"seconds counted down", 18, "2700", nullptr},
      {"seconds below zero, unsigned", 18, "4294967056", nullptr},
      {"minutes of letters", 19, "abc", nullptr},
      // Line 42 is the minutes the door gave or took.
      {"ten minutes given", 42, "10", minutes_left<57>},
      {"ten minutes taken", 42, "-10", minutes_left<37>},
      {"an hour taken", 42, "-60", minutes_left<-13>},
      {"no time credit", 42, "0", nullptr},
      {"most time given", 42, "32767", minutes_left<32767>},
      {"most time taken", 42, "-32768", minutes_left<-32721>},
      {"K today", 30, "400", kilobytes_today<400>},
      {"no K today", 30, "0", kilobytes_today<0>},
      {"most K today", 30, "2147483647", kilobytes_today<2147483647>},
      {"K uploaded", 48, "3000", kilobytes_uploaded<3000>},
      {"K downloaded", 49, "80000", kilobytes_downloaded<80000>},
      {"most K downloaded", 49, "4294967295",
       kilobytes_downloaded<4294967295u>},
      // A 16-bit door writes back the low half of 70,000 K: 4,464.
      {"K downloaded, low 16 bits", 49, "4464", nullptr},
      {"K downloaded, low 16 bits and 100", 49, "4564",
       kilobytes_downloaded<70100>},
      {"K downloaded of 65,536 taken as it stands", 49, "65536",
       kilobytes_downloaded<65536>},
      {"K uploaded, 16-bit lower", 48, "1000", kilobytes_uploaded<1000>},
      // These records keep no file counts.
      {"files uploaded", 28, "5", nullptr},
      {"files downloaded", 29, "5", nullptr},
      // Door kits rewrite names in capitals and line 5 for a local call.
      {"name in capitals", 10, "ANNA MARIA LINDQVIST", nullptr},
      {"alias in capitals", 36, "NIGHTJAR", nullptr},
      {"sysop in capitals", 35, "ERIK JOHAN SANDBERG", nullptr},
      {"path in small letters", 33, "c:\\max", nullptr},
      {"line 5 for a local call", 5, "1", nullptr},
      // Lines that are not read keep their form only.
      {"line 1", 1, "garbage", nullptr},
      {"line 11", 11, "garbage", nullptr},
      {"line 13, a data phone cut short", 13, "123", nullptr},
      {"line 16, calls", 16, "-7", nullptr},
      {"line 26, user number with blanks", 26, " 7 ", nullptr},
      {"line 52", 52, "12", nullptr},
      {"a date with dashes", 17, "12-31-99", nullptr},
      {"no calendar check", 25, "00/00/80", nullptr},
      {"a date with blanks around", 43, " 03/05/00 ", nullptr},
      {"remote in small letters", 38, "n", nullptr},
      {"a time", 44, "00:00", nullptr},
      {"the graphics line", 20, "ANSI", nullptr},
  };
  check_one_line_changes("DOOR.SYS", "-fDOOR.SYS", std::begin(cases),
                         std::end(cases));
}

TEST(RunDropFiles, ChainTxtChangeReachesItsFieldAlone) {
  static const OneLineCase cases[] = {
      {"level as written", 11, "60", nullptr},
      {"level 50 is PRIVIL", 11, "50", becomes_class<privilege::kPrivil>},
      {"level 5 is TWIT", 11, "5", becomes_class<privilege::kTwit>},
      {"level 95 keeps the class", 11, "95", nullptr},
      // Seconds left are counted down by the kit, not given by the door.
      {"seconds for 57 minutes", 16, "3420", nullptr},
      {"no seconds left", 16, "0", nullptr},
      {"negative seconds", 16, "-240", nullptr},
      {"K uploaded", 26, "3000", kilobytes_uploaded<3000>},
      {"K downloaded", 28, "80000", kilobytes_downloaded<80000>},
      {"K downloaded, low 16 bits", 28, "4464", nullptr},
      {"K downloaded, low 16 bits and 100", 28, "4564",
       kilobytes_downloaded<70100>},
      {"name in capitals", 3, "ANNA MARIA LINDQVIST", nullptr},
      {"system in capitals", 22, "THE LIGHTHOUSE BBS", nullptr},
      {"files uploaded", 27, "5", nullptr},
      {"files downloaded", 29, "5", nullptr},
      {"alias in capitals", 2, "NIGHTJAR", nullptr},
      {"line 6", 6, "garbage", nullptr},
      // One kit writes the seconds left with decimals and blanks.
      {"seconds left as a kit writes them", 16, "    2820.00", nullptr},
      {"a last call with dashes", 8, "03-05-00", nullptr},
      {"line 25, seconds on line", 25, "9999", nullptr},
      {"line 30", 30, "", nullptr},
  };
  check_one_line_changes("CHAIN.TXT", "-fCHAIN.TXT", std::begin(cases),
                         std::end(cases));
}

TEST(RunDropFiles, SfdoorsDatChangeReachesItsFieldAlone) {
  static const OneLineCase cases[] = {
      {"level as written", 11, "60", nullptr},
      {"level 50 is PRIVIL", 11, "50", becomes_class<privilege::kPrivil>},
      {"level 5 is TWIT", 11, "5", becomes_class<privilege::kTwit>},
      {"level 95 keeps the class", 11, "95", nullptr},
      // The door kit's count-down of the time left is not read back.
      {"minutes left", 7, "1", nullptr},
      {"minutes allowed", 14, "1", nullptr},
      // Maximus 2 keeps no files up and down.
      {"files uploaded", 12, "9", nullptr},
      {"files downloaded", 13, "9", nullptr},
      {"K today as written", 28, "350", nullptr},
      {"K today 500", 28, "500", kilobytes_today<500>},
      {"K uploaded 3000", 29, "3000", kilobytes_uploaded<3000>},
      {"K downloaded 80000", 30, "80000", kilobytes_downloaded<80000>},
      // 70,000 K in 16 bits is 4,464.
      {"K downloaded, low 16 bits", 30, "4464", nullptr},
      {"K downloaded, low 16 bits and 100", 30, "4564",
       kilobytes_downloaded<70100>},
      {"name in capitals", 2, "ANNA MARIA LINDQVIST", nullptr},
      {"first name in capitals", 4, "ANNA", nullptr},
      // Lines nobody reads back may hold anything.
      {"password", 3, "x", nullptr},
      {"home phone", 31, "", nullptr},
      {"ANSI in small letters", 10, "true", nullptr},
  };
  check_one_line_changes("SFDOORS.DAT", "-fSFDOORS.DAT", std::begin(cases),
                         std::end(cases));
}

// USERS.SYS as a door left it: byte 39 says whether it changed the record;
// then the level at 145 is the door's, for the caller whose name is at 40.
TEST(RunDropFiles, UsersSysLevelWhenTheDoorMarkedItsRecord) {
  // These are byte offsets from 0 into the 258-byte file. The level takes two bytes, 145 and 146,
  // low byte first.
  constexpr std::size_t kUpdatedAt = 39;
  constexpr std::size_t kNameAt = 40;
  constexpr std::size_t kLevelAt = 145;
  static const struct {
    const char* what;
    // Just the value 1 counts as the door's mark. With 0 or 2 the level is ignored, however
    // different it is, and the run still ends with 0.
    std::uint8_t updated;
    std::int16_t level;
    const char* name;  // nullptr: as written
    void (*expect)(LastUserRecord& record);
  } cases[] = {
      {"marked, level 50", 1, 50, nullptr, becomes_class<privilege::kPrivil>},
      {"marked, level as written", 1, 60, nullptr, nullptr},
      {"marked, level 5", 1, 5, nullptr, becomes_class<privilege::kTwit>},
      {"marked, level 100: the class stays", 1, 100, nullptr, nullptr},
      {"not marked, level 50", 0, 50, nullptr, nullptr},
      {"marked 2, level 50", 2, 50, nullptr, nullptr},
      {"marked, the name in capitals", 1, 50, "ANNA MARIA LINDQVIST",
       becomes_class<privilege::kPrivil>},
      // Unmarked, another caller's record changes nothing and says nothing.
      {"not marked, another caller's name", 0, 50, "Someone Else", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RunHarness h;
    add_system(h);
    // USERS.SYS is asked for through PCBOARD.SYS, here and in the -o run, as the two files are
    // written together.
    ASSERT_EQ(h.run({"-q", "-i", "-fPCBOARD.SYS"}), 0);
    Bytes& users = h.files.files["USERS.SYS"];
    // The size is asserted before the bytes are changed, since the offsets below are used without
    // a check of their own.
    ASSERT_EQ(users.size(), 258u);
    users[kUpdatedAt] = c.updated;
    put_s16le(users, kLevelAt, c.level);
    if (c.name != nullptr) {
      // The 26 bytes of the name are cleared before the new one goes in. "Someone Else" has 12
      // characters and the sample's name 20, so without this the last 8 would stay behind it. A
      // name in the table must fit in 26 bytes, or it would run into the field after it.
      std::fill_n(users.begin() + kNameAt, 26, std::uint8_t{0});
      std::copy_n(c.name, std::string_view(c.name).size(),
                  users.begin() + kNameAt);
    }
    EXPECT_EQ(h.run({"-q", "-o", "-fPCBOARD.SYS"}), 0);
    EXPECT_EQ(h.err.text(), "");
    LastUserRecord expected = sample_caller();
    if (c.expect != nullptr) c.expect(expected);
    EXPECT_EQ(h.files.files[kLastUser], testing::bytes_of(expected));
  }
}

// A damaged file must cost no more than its own changes: EXITINFO.BBS is still carried over, the
// damaged file stays as it was, and the status is 1, not the 255 of a run that stops.
TEST(RunDropFiles, MalformedSfdoorsDatAndUsersSysAreLeftOut) {
  static const struct {
    const char* file;
    const char* named;
    const char* what;
    // The function gets the file as -i wrote it and returns what the door leaves. It works on a
    // copy, so each case starts from a good file and has a single thing wrong with it.
    Bytes (*door_file)(const Bytes& written);
    // The default is for a file that is too short or has no usable number where one is read. Rows
    // about a line that must read as written, or must keep its form, give "lines out of place"
    // instead.
    const char* reason = "not a complete door file";
  } cases[] = {
      {"SFDOORS.DAT", "-fSFDOORS.DAT", "31 lines",
       [](const Bytes& w) {
         return testing::bytes_of(first_lines(text_of(w), 31));
       }},
      {"SFDOORS.DAT", "-fSFDOORS.DAT", "level with a plus sign",
       [](const Bytes& w) {
         return testing::bytes_of(with_line(text_of(w), 11, "+60"));
       }},
      {"SFDOORS.DAT", "-fSFDOORS.DAT", "K today of letters",
       [](const Bytes& w) {
         return testing::bytes_of(with_line(text_of(w), 28, "abc"));
       }},
      {"SFDOORS.DAT", "-fSFDOORS.DAT", "another caller's name",
       [](const Bytes& w) {
         return testing::bytes_of(with_line(text_of(w), 2, "Erik Svensson"));
       },
       "lines out of place"},
      {"SFDOORS.DAT", "-fSFDOORS.DAT", "another system path",
       [](const Bytes& w) {
         return testing::bytes_of(with_line(text_of(w), 9, "D:\\MAX"));
       },
       "lines out of place"},
      {"SFDOORS.DAT", "-fSFDOORS.DAT", "K downloaded past its field",
       [](const Bytes& w) {
         // 4294967296 is 2 to the 32nd, one more than the field can hold. It has to be refused and
         // not wrapped, as wrapping would set K downloaded to 0.
         return testing::bytes_of(with_line(text_of(w), 30, "4294967296"));
       }},
      {"SFDOORS.DAT", "-fSFDOORS.DAT", "another caller's name",
       [](const Bytes& w) {
         return testing::bytes_of(with_line(text_of(w), 2, "ERIK SVENSSON"));
       },
       "lines out of place"},
      {"SFDOORS.DAT", "-fSFDOORS.DAT", "another first name",
       [](const Bytes& w) {
         return testing::bytes_of(with_line(text_of(w), 4, "Erik"));
       },
       "lines out of place"},
      // Lines that are not read keep their form.
      {"SFDOORS.DAT", "-fSFDOORS.DAT", "node of letters",
       [](const Bytes& w) {
         return testing::bytes_of(with_line(text_of(w), 24, "x"));
       },
       "lines out of place"},
      {"SFDOORS.DAT", "-fSFDOORS.DAT", "files uploaded of letters",
       [](const Bytes& w) {
         return testing::bytes_of(with_line(text_of(w), 12, "abc"));
       },
       "lines out of place"},
      {"SFDOORS.DAT", "-fSFDOORS.DAT", "ANSI as Y",
       [](const Bytes& w) {
         return testing::bytes_of(with_line(text_of(w), 10, "Y"));
       },
       "lines out of place"},
      {"USERS.SYS", "-fPCBOARD.SYS", "marked, another caller's name",
       [](const Bytes& w) {
         Bytes door = w;
         // The mark is needed for this case: without it the other caller's name changes nothing
         // and gives no warning, as the test above shows.
         door[39] = 1;
         std::fill_n(door.begin() + 40, 26, std::uint8_t{0});
         const std::string_view other = "Someone Else";
         std::copy(other.begin(), other.end(), door.begin() + 40);
         return door;
       },
       "lines out of place"},
      {"USERS.SYS", "-fPCBOARD.SYS", "257 bytes",
       [](const Bytes& w) { return Bytes(w.begin(), w.end() - 1); }},
      {"USERS.SYS", "-fPCBOARD.SYS", "empty",
       [](const Bytes&) { return Bytes(); }},
      {"USERS.SYS", "-fPCBOARD.SYS", "version 1500",
       [](const Bytes& w) {
         Bytes door = w;
         put_u16le(door, 0, 1500);
         return door;
       }},
      {"USERS.SYS", "-fPCBOARD.SYS", "record size 400",
       [](const Bytes& w) {
         Bytes door = w;
         put_u16le(door, 6, 400);
         return door;
       }},
      {"USERS.SYS", "-fPCBOARD.SYS", "marked, negative level",
       [](const Bytes& w) {
         Bytes door = w;
         // With the mark set the level is one the door claims to have changed, so a negative
         // number there makes the file unfit to read back.
         door[39] = 1;
         put_s16le(door, 145, -1);
         return door;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.what);
    RunHarness h;
    add_system(h);
    ASSERT_EQ(h.run({"-q", "-i", "-dC:\\DOOR", c.named}), 0);
    auto& files = h.files.files;
    const std::string path = std::string("C:\\DOOR\\") + c.file;
    files[path] = c.door_file(files[path]);
    // This is a copy and not a reference, so that it still holds the door's bytes when the file is
    // compared with it after the -o run.
    const Bytes left_out = files[path];
    // EXITINFO.BBS's change is carried all the same.
    put_s16le(files["C:\\DOOR\\EXITINFO.BBS"], ei::kMinutesOnLineAt, 99);
    EXPECT_EQ(h.run({"-q", "-o", "-dC:\\DOOR", c.named}), 1);
    EXPECT_EQ(h.err.text(),
              "Warning: " + path + " was not read back\n  " + c.reason + "\n");
    LastUserRecord expected = sample_caller();
    put_s16le(expected.bytes, lu::kMinutesOnLineAt, 99);
    EXPECT_EQ(files[kLastUser], testing::bytes_of(expected));
    // Of the drop files, only the one left out stays, named by the
    // session, which is marked carried back.
    const std::string session = "C:\\DOOR\\VARNEX.SES";
    // The loop allows two names in the directory, the file left out and the session. EXITINFO.BBS,
    // DORINFO1.DEF and any other drop file still there would fail.
    for (const auto& [name, bytes] : files) {
      if (name.starts_with("C:\\DOOR\\") && name != session) {
        EXPECT_EQ(name, path);
      }
    }
    // The session file names the file left out without its directory, on its last line. The mark
    // carried_back=yes is there although one file was refused, because the record itself has been
    // updated.
    const std::string marks = text_of(files[session]);
    EXPECT_NE(marks.find("\ncarried_back=yes\n"), std::string::npos);
    EXPECT_TRUE(marks.ends_with("\nleft=" + std::string(c.file) + "\n"))
        << marks;
    EXPECT_EQ(files[path], left_out);
  }
}

// DOOR.SYS is taken from 31 lines on; with 30 it is refused in DoorFilesNotAsWrittenAreLeftOut.
// These cases have to pass without a warning, and each changes a value that is read, apart from
// the last, so that a file silently ignored would fail.
TEST(RunDropFiles, ShortFormAndOtherLineEnds) {
  static const struct {
    const char* what;
    std::string (*door_sys)(const std::string& written);
    void (*expect)(LastUserRecord& record);
  } cases[] = {
      {"31 lines, level 50",
       [](const std::string& w) {
         return first_lines(with_line(w, 15, "50"), 31);
       },
       becomes_class<privilege::kPrivil>},
      // Lines 48 and 49 hold other things in a short file: not read.
      // Lines 48 and 49 are read from a file that has them.
      {"48 lines, K uploaded",
       [](const std::string& w) {
         return first_lines(with_line(w, 48, "3000"), 48);
       },
       kilobytes_uploaded<3000>},
      {"LF only, level 50",
       [](const std::string& w) { return lf_only(with_line(w, 15, "50")); },
       becomes_class<privilege::kPrivil>},
      {"last line without its end",
       [](const std::string& w) {
         const std::string changed = with_line(w, 49, "80000");
         return changed.substr(0, changed.size() - 2);
       },
       kilobytes_downloaded<80000>},
      {"LF only, last line without its end, K uploaded",
       [](const std::string& w) {
         const std::string changed = lf_only(with_line(w, 48, "3000"));
         // One character is cut here and not two, because lf_only has left a lone LF at the end.
         return changed.substr(0, changed.size() - 1);
       },
       kilobytes_uploaded<3000>},
      {"31 lines, the last without its end, K today",
       [](const std::string& w) {
         // The last of the 31 lines has no end but still counts, so the file is just long enough.
         // If it did not count there would be 30 lines, and the file would be refused.
         const std::string changed = first_lines(with_line(w, 30, "1"), 31);
         return changed.substr(0, changed.size() - 2);
       },
       kilobytes_today<1>},
      {"lines past 52", [](const std::string& w) { return w + "extra\r\n"; },
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RunHarness h;
    add_system(h);
    ASSERT_EQ(h.run({"-q", "-i", "-fDOOR.SYS"}), 0);
    h.files.files["DOOR.SYS"] =
        testing::bytes_of(c.door_sys(text_of(h.files.files["DOOR.SYS"])));
    EXPECT_EQ(h.run({"-q", "-o", "-fDOOR.SYS"}), 0);
    EXPECT_EQ(h.err.text(), "");
    LastUserRecord expected = sample_caller();
    if (c.expect != nullptr) c.expect(expected);
    EXPECT_EQ(h.files.files[kLastUser], testing::bytes_of(expected));
  }
}

// EXITINFO.BBS is read first, then DOOR.SYS, then CHAIN.TXT: each later
// file's change replaces an earlier one's.
TEST(RunDropFiles, LaterFilesChangeReplacesAnEarlierOne) {
  // A file replaces an earlier change where it differs from what -i wrote into it. With DOOR.SYS
  // at 50 and CHAIN.TXT still at 60, the result is PRIVIL: the 60 is not a change and does not
  // bring FAVORED back. This is why each file is compared with its own written values and not with
  // the record so far.
  static const struct {
    const char* what;
    // The mark for "as written" is -1 because 0 is a level a door may write.
    int exit_info_level;        // -1: as written
    // Here 0 can be the mark, as lines count from 1. The value beside it is then not used.
    std::size_t door_sys_line;  // 0: as written
    const char* door_sys_value;
    std::size_t chain_txt_line;
    const char* chain_txt_value;
    void (*expect)(LastUserRecord& record);
  } cases[] = {
      {"CHAIN.TXT's level wins", -1, 15, "50", 11, "70",
       becomes_class<privilege::kExtra>},
      {"CHAIN.TXT's level as written keeps DOOR.SYS's", -1, 15, "50", 11, "60",
       becomes_class<privilege::kPrivil>},
      {"DOOR.SYS's time credit stays", -1, 42, "10", 16, "3000",
       minutes_left<57>},
      {"CHAIN.TXT's K uploaded win", -1, 48, "3000", 26, "4000",
       kilobytes_uploaded<4000>},
      {"EXITINFO.BBS's level stays", 80, 0, "", 0, "",
       becomes_class<privilege::kClerk>},
      {"DOOR.SYS's level replaces EXITINFO.BBS's", 80, 15, "50", 0, "",
       becomes_class<privilege::kPrivil>},
      {"CHAIN.TXT's level replaces EXITINFO.BBS's", 80, 0, "", 11, "20",
       becomes_class<privilege::kLimited>},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RunHarness h;
    add_system(h);
    ASSERT_EQ(h.run({"-q", "-i", "-fDOOR.SYS,CHAIN.TXT"}), 0);
    auto& files = h.files.files;
    // The level in EXITINFO.BBS is a 16-bit number at a fixed place, so it is put in directly,
    // while the two text files go through with_line.
    if (c.exit_info_level >= 0) {
      put_u16le(files["EXITINFO.BBS"], ei::kSecurityLevelAt,
                static_cast<std::uint16_t>(c.exit_info_level));
    }
    if (c.door_sys_line != 0) {
      files["DOOR.SYS"] = testing::bytes_of(with_line(
          text_of(files["DOOR.SYS"]), c.door_sys_line, c.door_sys_value));
    }
    if (c.chain_txt_line != 0) {
      files["CHAIN.TXT"] = testing::bytes_of(with_line(
          text_of(files["CHAIN.TXT"]), c.chain_txt_line, c.chain_txt_value));
    }
    // The names are given in the reverse order and in two options. The result must stay the same,
    // since the reading order is the table's and not the command line's.
    EXPECT_EQ(h.run({"-q", "-o", "-fCHAIN.TXT", "-fDOOR.SYS"}), 0);
    EXPECT_EQ(h.err.text(), "");
    LastUserRecord expected = sample_caller();
    // Each row of this table has a function, so there is no test for null as in the other tests; a
    // new row without one would crash here.
    c.expect(expected);
    EXPECT_EQ(files[kLastUser], testing::bytes_of(expected));
  }
}

// A door file that is cut short, holds no number where one is read, or
// whose names and paths moved is not read back: nothing of it reaches the
// record, it stays in the directory, and the run says so and ends with 1.
// EXITINFO.BBS's changes and the other file's are carried all the same.
TEST(RunDropFiles, DoorFilesNotAsWrittenAreLeftOut) {
  // The numbers just past a range show the size of each field: 65536 for the level, 2147483648 for
  // K today, 32768 and -32769 for the time credit and 4294967296 for K downloaded. Each is refused
  // with the whole file; none is cut to fit.
  static const struct {
    const char* file;
    const char* what;
    std::string (*door_file)(const std::string& written);
    // A row without a reason expects this one, which stands for missing lines and for bad numbers
    // on lines that are read. The other reason is given by the rows themselves.
    const char* reason = "not a complete door file";
  } cases[] = {
      {"DOOR.SYS", "30 lines",
       [](const std::string& w) { return first_lines(w, 30); }},
      {"DOOR.SYS", "30 lines, the last without its end",
       [](const std::string& w) {
         const std::string cut = first_lines(w, 30);
         return cut.substr(0, cut.size() - 2);
       }},
      {"DOOR.SYS", "empty", [](const std::string&) { return std::string(); }},
      {"DOOR.SYS", "level with a blank after it",
       [](const std::string& w) { return with_line(w, 15, "60 "); }},
      {"DOOR.SYS", "level with a blank before it",
       [](const std::string& w) { return with_line(w, 15, " 60"); }},
      {"DOOR.SYS", "level with a plus sign",
       [](const std::string& w) { return with_line(w, 15, "+60"); }},
      {"DOOR.SYS", "level of letters",
       [](const std::string& w) { return with_line(w, 15, "abc"); }},
      {"DOOR.SYS", "empty level",
       [](const std::string& w) { return with_line(w, 15, ""); }},
      {"DOOR.SYS", "level 65536",
       [](const std::string& w) { return with_line(w, 15, "65536"); }},
      {"DOOR.SYS", "negative level",
       [](const std::string& w) { return with_line(w, 15, "-1"); }},
      {"DOOR.SYS", "an 11-digit level",
       [](const std::string& w) { return with_line(w, 15, "12345678901"); }},
      {"DOOR.SYS", "a lone minus sign",
       [](const std::string& w) { return with_line(w, 15, "-"); }},
      {"DOOR.SYS", "negative K today",
       [](const std::string& w) { return with_line(w, 30, "-1"); }},
      {"DOOR.SYS", "K today past its field",
       [](const std::string& w) { return with_line(w, 30, "2147483648"); }},
      {"DOOR.SYS", "an 11-digit K today",
       [](const std::string& w) { return with_line(w, 30, "12345678901"); }},
      {"DOOR.SYS", "time credit with a plus sign",
       [](const std::string& w) { return with_line(w, 42, "+5"); }},
      {"DOOR.SYS", "time credit past 32,767",
       [](const std::string& w) { return with_line(w, 42, "32768"); }},
      {"DOOR.SYS", "time credit below -32,768",
       [](const std::string& w) { return with_line(w, 42, "-32769"); }},
      {"DOOR.SYS", "empty time credit",
       [](const std::string& w) { return with_line(w, 42, ""); }},
      {"DOOR.SYS", "K uploaded of letters",
       [](const std::string& w) { return with_line(w, 48, "abc"); }},
      {"DOOR.SYS", "K downloaded past its field",
       [](const std::string& w) { return with_line(w, 49, "4294967296"); }},
      {"DOOR.SYS", "a tab after the number",
       [](const std::string& w) { return with_line(w, 49, "70000\t"); }},
      {"DOOR.SYS", "a lone CR ends no line",
       [](const std::string& w) {
         // The CRs are removed first and each LF is then turned into a CR, which leaves one CR per
         // line and no LF at all. As a lone CR ends no line, the whole file is a single line and
         // too short.
         std::string text = lf_only(w);
         for (char& c : text) {
           if (c == '\n') c = '\r';
         }
         return text;
       }},
      // Lines that must read as written.
      {"DOOR.SYS", "another caller's name",
       [](const std::string& w) { return with_line(w, 10, "ERIK SVENSSON"); },
       "lines out of place"},
      {"DOOR.SYS", "the name cut short",
       [](const std::string& w) {
         // A name in capitals is accepted, but the beginning of a name is not: the whole name has
         // to match.
         return with_line(w, 10, "Anna Maria Lindq");
       },
       "lines out of place"},
      {"DOOR.SYS", "another system path",
       [](const std::string& w) { return with_line(w, 33, "D:\\MAX"); },
       "lines out of place"},
      {"DOOR.SYS", "the second system path",
       [](const std::string& w) { return with_line(w, 34, ""); },
       "lines out of place"},
      {"DOOR.SYS", "another sysop",
       [](const std::string& w) { return with_line(w, 35, "Erik"); },
       "lines out of place"},
      // Lines that are not read keep their form.
      {"DOOR.SYS", "files uploaded of letters",
       [](const std::string& w) { return with_line(w, 28, "abc"); },
       "lines out of place"},
      {"DOOR.SYS", "user number of letters",
       [](const std::string& w) { return with_line(w, 26, "abc"); },
       "lines out of place"},
      {"DOOR.SYS", "messages posted of letters",
       [](const std::string& w) { return with_line(w, 52, "x"); },
       "lines out of place"},
      {"DOOR.SYS", "another alias",
       [](const std::string& w) { return with_line(w, 36, "Owl"); },
       "lines out of place"},
      {"DOOR.SYS", "a flag that is no Y or N",
       [](const std::string& w) { return with_line(w, 22, "YES"); },
       "lines out of place"},
      {"DOOR.SYS", "a birth date of four-digit year",
       [](const std::string& w) { return with_line(w, 32, "01/01/2000"); },
       "lines out of place"},
      {"DOOR.SYS", "a time with seconds",
       [](const std::string& w) { return with_line(w, 44, "14:03:09"); },
       "lines out of place"},
      {"DOOR.SYS", "48 lines, line 48 of letters",
       [](const std::string& w) {
         // A file of 48 lines has K uploaded on its last line, and as the line is there it has to
         // hold a number. Being short does not excuse it.
         return first_lines(with_line(w, 48, "abc"), 48);
       }},
      {"DOOR.SYS", "a line taken out before the name",
       [](const std::string& w) {
         // The first line is taken out and a line "0" is added at the end, so the count stays at
         // 52. The number of lines cannot show that the rest moved up by one; their content has
         // to.
         return w.substr(w.find("\r\n") + 2) + "0\r\n";
       },
       "lines out of place"},
      {"CHAIN.TXT", "another caller's name",
       [](const std::string& w) { return with_line(w, 3, "Erik Svensson"); },
       "lines out of place"},
      {"CHAIN.TXT", "another system path",
       [](const std::string& w) { return with_line(w, 17, "D:\\MAX"); },
       "lines out of place"},
      {"CHAIN.TXT", "the second system path",
       [](const std::string& w) { return with_line(w, 18, "D:\\MAX"); },
       "lines out of place"},
      {"CHAIN.TXT", "another system name",
       [](const std::string& w) { return with_line(w, 22, "Other BBS"); },
       "lines out of place"},
      // The sysop's name over two lines that do not join into it (a
      // letter lost at the split): every later line one down, and K
      // uploaded would come from the log-on time.
      {"CHAIN.TXT", "the sysop's name split over two lines, a letter lost",
       [](const std::string& w) {
         return with_line(w, 23, "Erik Johan San\r\nberg");
       },
       "lines out of place"},
      {"CHAIN.TXT", "another alias",
       [](const std::string& w) { return with_line(w, 2, "garbage"); },
       "lines out of place"},
      {"CHAIN.TXT", "files downloaded of letters",
       [](const std::string& w) { return with_line(w, 29, "abc"); },
       "lines out of place"},
      {"CHAIN.TXT", "28 lines",
       [](const std::string& w) { return first_lines(w, 28); }},
      {"CHAIN.TXT", "empty", [](const std::string&) { return std::string(); }},
      {"CHAIN.TXT", "level of letters",
       [](const std::string& w) { return with_line(w, 11, "abc"); }},
      {"CHAIN.TXT", "level with a blank after it",
       [](const std::string& w) { return with_line(w, 11, "60 "); }},
      {"CHAIN.TXT", "level 65536",
       [](const std::string& w) { return with_line(w, 11, "65536"); }},
      {"CHAIN.TXT", "empty K uploaded",
       [](const std::string& w) { return with_line(w, 26, ""); }},
      {"CHAIN.TXT", "an 11-digit K downloaded",
       [](const std::string& w) { return with_line(w, 28, "12345678901"); }},
      {"CHAIN.TXT", "K downloaded with a plus sign",
       [](const std::string& w) { return with_line(w, 28, "+70000"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.what);
    RunHarness h;
    add_system(h);
    ASSERT_EQ(h.run({"-q", "-i", "-dC:\\DOOR", "-fDOOR.SYS,CHAIN.TXT"}), 0);
    auto& files = h.files.files;
    const std::string path = std::string("C:\\DOOR\\") + c.file;
    // The file names are compared as std::string, by content; comparing the two pointers would
    // depend on where the literals are stored.
    const std::string other =
        std::string("C:\\DOOR\\") +
        (c.file == std::string("DOOR.SYS") ? "CHAIN.TXT" : "DOOR.SYS");
    // A level change in the file left out would show in the class.
    files[path] = testing::bytes_of(c.door_file(
        with_line(text_of(files[path]),
                  c.file == std::string("DOOR.SYS") ? 15 : 11, "20")));
    // The level was set to 20 before the damage was done, so a case that damages the level line
    // itself overwrites it. In the other cases a run that took the level before it found the fault
    // would make the caller LIMITED, and the comparison of the record would show it.
    const Bytes left_out = files[path];
    // EXITINFO.BBS's change and the other file's are carried.
    put_s16le(files["C:\\DOOR\\EXITINFO.BBS"], ei::kMinutesOnLineAt, 99);
    files[other] = testing::bytes_of(
        with_line(text_of(files[other]),
                  c.file == std::string("DOOR.SYS") ? 26 : 48, "3000"));
    EXPECT_EQ(h.run({"-q", "-o", "-dC:\\DOOR", "-fDOOR.SYS,CHAIN.TXT"}), 1);
    EXPECT_EQ(h.err.text(),
              "Warning: " + path + " was not read back\n  " + c.reason + "\n");
    // The class stays FAVORED, while the 99 minutes on line come from EXITINFO.BBS and the 3000 K
    // from the intact door file. Refusing one file must neither stop the reading of the next nor
    // undo what came from an earlier one.
    LastUserRecord expected = sample_caller();
    put_s16le(expected.bytes, lu::kMinutesOnLineAt, 99);
    put_u32le(expected.bytes, lu::kKilobytesUploadedAt, 3000);
    EXPECT_EQ(files[kLastUser], testing::bytes_of(expected));
    // Only the file left out stays, for the sysop to look at.
    EXPECT_EQ(files[path], left_out);
    // Files that were carried over are removed and so is DORINFO1.DEF, which is not read. The next
    // checks would find a removal that stops at the refused file.
    EXPECT_EQ(files.count("C:\\DOOR\\EXITINFO.BBS"), 0u);
    EXPECT_EQ(files.count(other), 0u);
    EXPECT_EQ(files.count("C:\\DOOR\\DORINFO1.DEF"), 0u);
    EXPECT_EQ(h.files.open_handles(), 0u);
  }
}

// A door that removed its file leaves nothing of its own to carry back:
// the file is named with its reason, EXITINFO.BBS's change and the other
// file's are carried, the status is 1.
TEST(RunDropFiles, DoorFileTheDoorRemovedIsLeftOut) {
  // Both orders are covered: the missing file is read before the intact one in the first row and
  // after it in the second.
  static const struct {
    const char* missing;
    const char* other;
    std::size_t other_line;  // K uploaded in the other file
  } cases[] = {
      {"C:\\DOOR\\DOOR.SYS", "C:\\DOOR\\CHAIN.TXT", 26},
      {"C:\\DOOR\\CHAIN.TXT", "C:\\DOOR\\DOOR.SYS", 48},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.missing);
    RunHarness h;
    add_system(h);
    ASSERT_EQ(h.run({"-q", "-i", "-dC:\\DOOR", "-fDOOR.SYS,CHAIN.TXT"}), 0);
    auto& files = h.files.files;
    // The file is erased after -i has written it and before -o looks for it, as if the door had
    // deleted it. The other two files are then changed, to show that they are still read.
    files.erase(c.missing);
    put_s16le(files["C:\\DOOR\\EXITINFO.BBS"], ei::kMinutesOnLineAt, 99);
    files[c.other] = testing::bytes_of(
        with_line(text_of(files[c.other]), c.other_line, "3000"));
    EXPECT_EQ(h.run({"-q", "-o", "-dC:\\DOOR", "-fDOOR.SYS,CHAIN.TXT"}), 1);
    // The second line of the warning is the system's own reason. A file that is there but empty
    // gets "not a complete door file" instead, so the two can be told apart in the output.
    EXPECT_EQ(h.err.text(), std::string("Warning: ") + c.missing +
                                " was not read back\n"
                                "  No such file or directory\n");
    LastUserRecord expected = sample_caller();
    put_s16le(expected.bytes, lu::kMinutesOnLineAt, 99);
    put_u32le(expected.bytes, lu::kKilobytesUploadedAt, 3000);
    EXPECT_EQ(files[kLastUser], testing::bytes_of(expected));
    // The missing file must not come back: -o may neither create it nor leave an empty one in its
    // place.
    EXPECT_EQ(files.count(c.missing), 0u);
    EXPECT_EQ(files.count(c.other), 0u);
    EXPECT_EQ(files.count("C:\\DOOR\\EXITINFO.BBS"), 0u);
    EXPECT_EQ(h.files.open_handles(), 0u);
  }
}

}  // namespace
}  // namespace varnex
