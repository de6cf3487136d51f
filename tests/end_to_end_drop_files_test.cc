// The drop files of -f through the built program: the bytes -i writes for
// the sample caller, who may read them, and a door's changes carried back
// into LASTUSER.BBS by -o.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "dropfiles/drop_file_formats.h"
#include "maximus/privilege.h"
#include "sample_system.h"
#include "support/document_examples.h"
#include "support/process.h"
#include "support/program_test.h"
#include "support/run_harness.h"
#include "support/sample_expectations.h"

namespace varnex {
namespace {

namespace fs = std::filesystem;
namespace lu = last_user;
using testing::ProcessResult;
using testing::record_text;
using testing::with_line;
using testing::without_stamps;

const char kAllFour[] = "-fDOOR.SYS,DOOR32.SYS,CHAIN.TXT,CALLINFO.BBS";

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0, end;
       (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) {
    lines.push_back(text.substr(at, end - at));
  }
  return lines;
}

// The host's local time as the test reads it, around a run.
struct Reading {
  std::string time;  // "HH:MM"
  std::string date;  // "MM/DD/YY"
  long seconds;      // after midnight
};

Reading read_clock() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char time[32];
  char date[48];
  std::snprintf(time, sizeof time, "%02d:%02d", local.tm_hour, local.tm_min);
  // The files keep two digits of the year.
  std::snprintf(date, sizeof date, "%02d/%02d/%02d", local.tm_mon + 1,
                local.tm_mday, local.tm_year % 100);
  return {time, date,
          local.tm_hour * 3600L + local.tm_min * 60L + local.tm_sec};
}

class DropFilesEndToEnd : public testing::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    fs::create_directories(dir_ / "max");
    fs::create_directories(dir_ / "door");
    write("MAX.PRM", make_prm_image(sample_prm_fields("max\\")));
    write("max/LASTUSER.BBS", record_text(sample_caller()));
  }

  // Runs the program with the umask a sysop's shell commonly has.
  ProcessResult varnex_022(std::vector<std::string> args) {
    const mode_t old = ::umask(022);
    ProcessResult result = varnex(std::move(args));
    ::umask(old);
    return result;
  }

  fs::perms mode_of(const std::string& name) const {
    return fs::status(dir_ / name).permissions() & fs::perms::all;
  }
};

TEST_F(DropFilesEndToEnd, RoundTripThroughEveryFormat) {
  const Reading before = read_clock();
  const ProcessResult written = varnex_022({"-i", "-ddoor", kAllFour});
  const Reading after = read_clock();
  ASSERT_EQ(written.status, 0) << written.err;
  EXPECT_EQ(written.err, "");
  EXPECT_EQ(without_stamps(written.out),
            "+ STAMP Storing File Data for Anna Maria Lindqvist\n"
            "+ STAMP Security Level : 60 - FAVORED\n"
            "+ STAMP Time Online    : 13\n"
            "+ STAMP Downloads Today: 350\n"
            "+ STAMP Uploads        : 2048\n"
            "+ STAMP Successfully create door\\EXITINFO.BBS\n"
            "+ STAMP Successfully create door\\DOOR.SYS\n"
            "+ STAMP Successfully create door\\DOOR32.SYS\n"
            "+ STAMP Successfully create door\\CHAIN.TXT\n"
            "+ STAMP Successfully create door\\CALLINFO.BBS\n"
            "+ STAMP Successfully create door\\DORINFO1.DEF\n\n");
  EXPECT_EQ(entries("door"),
            (std::vector<std::string>{"CALLINFO.BBS", "CHAIN.TXT", "DOOR.SYS",
                                      "DOOR32.SYS", "DORINFO1.DEF",
                                      "EXITINFO.BBS", "VARNEX.SES"}));

  // The lines from the clock are the run's time, read before or after it.
  const std::string door_sys = read("door/DOOR.SYS");
  const std::string callinfo = read("door/CALLINFO.BBS");
  const std::string chain = read("door/CHAIN.TXT");
  ASSERT_EQ(lines_of(door_sys).size(), 52u);
  ASSERT_EQ(lines_of(callinfo).size(), 36u);
  ASSERT_EQ(lines_of(chain).size(), 30u);
  const std::string now_time = lines_of(door_sys)[43];
  EXPECT_TRUE(now_time == before.time || now_time == after.time) << now_time;
  const std::string now_date = lines_of(callinfo)[10].substr(6);
  EXPECT_TRUE(now_date == before.date || now_date == after.date) << now_date;
  // 13 minutes on line: 780 seconds before now, not before midnight.
  const long log_on = std::stol(lines_of(chain)[23]);
  EXPECT_GE(log_on, std::max(0L, before.seconds - 780) - 1);
  EXPECT_LE(log_on, std::max(0L, after.seconds - 780) + 1);
  const testing::SampleRun run{"max\\", now_time, now_date,
                               lines_of(chain)[23]};
  EXPECT_EQ(door_sys, testing::expected_sample_door_sys(run));
  EXPECT_EQ(read("door/DOOR32.SYS"), testing::expected_sample_door32_sys());
  EXPECT_EQ(chain, testing::expected_sample_chain_txt(run));
  EXPECT_EQ(callinfo, testing::expected_sample_callinfo_bbs(run));
  EXPECT_EQ(read("door/DORINFO1.DEF"), testing::expected_sample_door_info());

  // The files with the password: never open to others; under umask 022
  // the BBS's group may read them.
  const fs::perms no_others =
      fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  EXPECT_EQ(mode_of("door/EXITINFO.BBS"), no_others);
  EXPECT_EQ(mode_of("door/DOOR.SYS"), no_others);
  EXPECT_EQ(mode_of("door/CALLINFO.BBS"), no_others);

  // The door leaves an unchanged set: the record stays byte for byte.
  const std::string last_user = read("max/LASTUSER.BBS");
  const ProcessResult unchanged = varnex({"-o", "-ddoor", kAllFour});
  EXPECT_EQ(unchanged.status, 0) << unchanged.err;
  EXPECT_EQ(unchanged.err, "");
  EXPECT_EQ(without_stamps(unchanged.out),
            "+ STAMP Updating File Data for Anna Maria Lindqvist\n"
            "+ STAMP Security Level : 60 - FAVORED\n"
            "+ STAMP Time Online    : 13\n"
            "+ STAMP Downloads Today: 350\n"
            "+ STAMP Uploads        : 2048\n"
            "+ STAMP DownloadsK     : 70000\n"
            "+ STAMP Successfully updated LASTUSER.BBS\n\n");
  EXPECT_EQ(read("max/LASTUSER.BBS"), last_user);
  EXPECT_EQ(entries("max"), std::vector<std::string>{"LASTUSER.BBS"});
  // The session is over: no drop file is left for the next caller.
  EXPECT_EQ(entries("door"), std::vector<std::string>{});

  // The door lowers the level to 50, gives ten minutes and adds 10,000 K
  // downloaded, as door kits rewrite DOOR.SYS.
  ASSERT_EQ(varnex({"-q", "-i", "-ddoor", kAllFour}).status, 0);
  std::string changed = with_line(read("door/DOOR.SYS"), 15, "50");
  changed = with_line(changed, 42, "10");
  changed = with_line(changed, 49, "80000");
  write("door/DOOR.SYS", changed);
  const ProcessResult carried = varnex({"-q", "-o", "-ddoor", "-fdoor.sys"});
  EXPECT_EQ(carried.status, 0) << carried.err;
  EXPECT_EQ(carried.err, "");
  EXPECT_EQ(carried.out, "");
  LastUserRecord expected = sample_caller();
  put_s16le(expected.bytes, lu::kPrivilegeAt, privilege::kPrivil);
  put_s16le(expected.bytes, lu::kMinutesLeftAt, 57);
  put_u32le(expected.bytes, lu::kKilobytesDownloadedAt, 80000);
  EXPECT_EQ(read("max/LASTUSER.BBS"), record_text(expected));
  // The session names what -i wrote: -o's own -f, which names fewer
  // files, is not asked, and every file of the session goes.
  EXPECT_EQ(entries("door"), std::vector<std::string>{});

  // CHAIN.TXT, read after DOOR.SYS, has the last word on the level.
  ASSERT_EQ(varnex({"-q", "-i", "-ddoor", kAllFour}).status, 0);
  write("door/DOOR.SYS", with_line(read("door/DOOR.SYS"), 15, "20"));
  write("door/CHAIN.TXT", with_line(read("door/CHAIN.TXT"), 11, "70"));
  const ProcessResult both = varnex({"-q", "-o", "-ddoor", kAllFour});
  EXPECT_EQ(both.status, 0) << both.err;
  put_s16le(expected.bytes, lu::kPrivilegeAt, privilege::kExtra);
  EXPECT_EQ(read("max/LASTUSER.BBS"), record_text(expected));

  // Every row of the table of formats: each file written, those with the
  // password or read back by -o not open to others, and a set no door
  // changed gives the record back byte for byte, and goes.
  write("max/LASTUSER.BBS", record_text(sample_caller()));
  const ProcessResult every =
      varnex_022({"-q", "-i", "-ddoor", testing::every_drop_file_option()});
  ASSERT_EQ(every.status, 0) << every.err;
  EXPECT_EQ(every.err, "");
  std::vector<std::string> every_name = testing::every_drop_file_name();
  std::vector<std::string> every_entry = every_name;
  every_entry.push_back("VARNEX.SES");
  std::sort(every_entry.begin(), every_entry.end());
  EXPECT_EQ(entries("door"), every_entry);
  const auto formats = drop_file_formats();
  for (std::size_t row = 0; row < formats.size(); ++row) {
    SCOPED_TRACE(every_name[row]);
    const bool callers_alone =
        formats[row].holds_password || formats[row].read != nullptr;
    EXPECT_EQ(mode_of("door/" + every_name[row]),
              callers_alone ? no_others : no_others | fs::perms::others_read);
  }
  const ProcessResult every_back = varnex({"-q", "-o", "-ddoor"});
  EXPECT_EQ(every_back.status, 0) << every_back.err;
  EXPECT_EQ(every_back.err, "");
  EXPECT_EQ(read("max/LASTUSER.BBS"), record_text(sample_caller()));
  EXPECT_EQ(entries("door"), std::vector<std::string>{});
}

// On Linux the common door kits look for lower-case names only: a name
// given in lower case is the name written, and the one -o reads.
TEST_F(DropFilesEndToEnd, LowerCaseNamesOnLinux) {
  const std::string named =
      "-fexitinfo.bbs,dorinfo1.def,door.sys,sfdoors.dat,tribbs.sys,"
      "doorfile.sr,pcboard.sys,dorinfo2.def";
  const ProcessResult written = varnex_022({"-i", "-ddoor", named});
  ASSERT_EQ(written.status, 0) << written.err;
  EXPECT_EQ(written.err, "");
  EXPECT_TRUE(
      without_stamps(written.out)
          .ends_with("+ STAMP Successfully create door\\exitinfo.bbs\n"
                     "+ STAMP Successfully create door\\door.sys\n"
                     "+ STAMP Successfully create door\\sfdoors.dat\n"
                     "+ STAMP Successfully create door\\tribbs.sys\n"
                     "+ STAMP Successfully create door\\doorfile.sr\n"
                     "+ STAMP Successfully create door\\pcboard.sys\n"
                     "+ STAMP Successfully create door\\users.sys\n"
                     "+ STAMP Successfully create door\\dorinfo2.def\n"
                     "+ STAMP Successfully create door\\dorinfo1.def\n\n"))
      << written.out;
  EXPECT_EQ(entries("door"),
            (std::vector<std::string>{
                "VARNEX.SES", "door.sys", "doorfile.sr", "dorinfo1.def",
                "dorinfo2.def", "exitinfo.bbs", "pcboard.sys", "sfdoors.dat",
                "tribbs.sys", "users.sys"}));
  EXPECT_EQ(read("door/dorinfo2.def"), testing::expected_sample_door_info());
  EXPECT_EQ(read("door/pcboard.sys").size(), 144u);
  EXPECT_EQ(read("door/users.sys").size(), 258u);
  const fs::perms no_others =
      fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  for (const char* secret :
       {"door/exitinfo.bbs", "door/door.sys", "door/sfdoors.dat",
        "door/tribbs.sys", "door/pcboard.sys", "door/users.sys"}) {
    SCOPED_TRACE(secret);
    EXPECT_EQ(mode_of(secret), no_others);
  }
  for (const char* open :
       {"door/doorfile.sr", "door/dorinfo1.def", "door/dorinfo2.def"}) {
    SCOPED_TRACE(open);
    EXPECT_EQ(mode_of(open), no_others | fs::perms::others_read);
  }

  // Unchanged, the record stays as it was (-k: the files stay for below).
  const std::string last_user = read("max/LASTUSER.BBS");
  const ProcessResult unchanged = varnex({"-q", "-o", "-k", "-ddoor", named});
  EXPECT_EQ(unchanged.status, 0) << unchanged.err;
  EXPECT_EQ(unchanged.err, "");
  EXPECT_EQ(read("max/LASTUSER.BBS"), last_user);

  // Without a session, -o takes its files from -f, as it did before there
  // were sessions: with DOOR.SYS beside door.sys, it reads the one in the
  // run's case.
  fs::remove(dir_ / "door/VARNEX.SES");
  write("door/DOOR.SYS", with_line(read("door/door.sys"), 15, "20"));
  write("door/door.sys", with_line(read("door/door.sys"), 15, "70"));
  ASSERT_EQ(varnex({"-q", "-o", "-k", "-ddoor", "-fdoor.sys"}).status, 0);
  EXPECT_EQ(get_s16le(ByteSpan(reinterpret_cast<const std::uint8_t*>(
                                   read("max/LASTUSER.BBS").data()),
                               lu::kSize),
                      lu::kPrivilegeAt),
            privilege::kExtra);
  write("max/LASTUSER.BBS", last_user);
  ASSERT_EQ(varnex({"-q", "-o", "-ddoor", "-fDOOR.SYS"}).status, 0);
  EXPECT_EQ(get_s16le(ByteSpan(reinterpret_cast<const std::uint8_t*>(
                                   read("max/LASTUSER.BBS").data()),
                               lu::kSize),
                      lu::kPrivilegeAt),
            privilege::kLimited);
  // Only the files in the run's case went.
  EXPECT_EQ(entries("door"),
            (std::vector<std::string>{"door.sys", "doorfile.sr", "dorinfo2.def",
                                      "pcboard.sys", "sfdoors.dat",
                                      "tribbs.sys", "users.sys"}));
}

// A name in mixed case is written as spelled: node 10's DORINFO with its
// capital in a lower-case name, as one door kit on Linux looks for it, and
// USERS.SYS in PCBOARD.SYS's case. -o reads the file under that name and
// removes it.
TEST_F(DropFilesEndToEnd, MixedCaseNamesAreWrittenAsSpelled) {
  write("max/LASTUS0A.BBS", record_text(sample_caller()));
  const std::string named = "-fDoor.Sys,dorinfoA.def,PCBoard.Sys";
  const ProcessResult written = varnex({"-q", "-i", "-n10", "-ddoor", named});
  ASSERT_EQ(written.status, 0) << written.err;
  EXPECT_EQ(written.err, "");
  EXPECT_EQ(entries("door"),
            (std::vector<std::string>{
                "DORINFO1.DEF", "Door.Sys", "EXITINFO.BBS", "PCBoard.Sys",
                "Users.Sys", "VARNEX.SES", "dorinfoA.def"}));
  EXPECT_EQ(read("door/dorinfoA.def"), read("door/DORINFO1.DEF"));
  write("door/Door.Sys", with_line(read("door/Door.Sys"), 15, "70"));
  const ProcessResult carried = varnex({"-q", "-o", "-n10", "-ddoor", named});
  EXPECT_EQ(carried.status, 0) << carried.err;
  EXPECT_EQ(carried.err, "");
  LastUserRecord expected = sample_caller();
  put_s16le(expected.bytes, lu::kPrivilegeAt, privilege::kExtra);
  EXPECT_EQ(read("max/LASTUS0A.BBS"), record_text(expected));
  EXPECT_EQ(entries("door"), std::vector<std::string>{});
}

// A name in lower case is the name written, even beside an upper-case file
// of that name from earlier runs, which it leaves as it was; a name in
// upper case still replaces a file that differs from it in case only.
TEST_F(DropFilesEndToEnd, LowerCaseNamesAreWrittenBesideUpperCaseOnes) {
  write("door/DOOR.SYS", "an earlier run's\r\n");
  write("door/exitinfo.bbs", "an earlier run's");
  const ProcessResult written =
      varnex({"-q", "-i", "-ddoor", "-fdoor.sys,dorinfo1.def"});
  ASSERT_EQ(written.status, 0) << written.err;
  EXPECT_EQ(entries("door"),
            (std::vector<std::string>{"DOOR.SYS", "VARNEX.SES", "door.sys",
                                      "dorinfo1.def", "exitinfo.bbs"}));
  EXPECT_EQ(read("door/DOOR.SYS"), "an earlier run's\r\n");
  EXPECT_EQ(lines_of(read("door/door.sys")).size(), 52u);
  // EXITINFO.BBS, named in upper case, replaced exitinfo.bbs.
  EXPECT_EQ(read("door/exitinfo.bbs").size(), 1493u);
}

// The files kits rewrite besides DOOR.SYS and CHAIN.TXT: SFDOORS.DAT's
// level and kilobytes, and USERS.SYS's level once the door marked it.
TEST_F(DropFilesEndToEnd, SfdoorsDatAndUsersSysCarryTheDoorsChanges) {
  ASSERT_EQ(varnex({"-q", "-i", "-ddoor", "-fSFDOORS.DAT"}).status, 0);
  std::string sfdoors = read("door/SFDOORS.DAT");
  ASSERT_EQ(lines_of(sfdoors).size(), 32u);
  sfdoors = with_line(sfdoors, 11, "50");
  sfdoors = with_line(sfdoors, 29, "3000");
  write("door/SFDOORS.DAT", sfdoors);
  const ProcessResult carried = varnex({"-q", "-o", "-ddoor", "-fSFDOORS.DAT"});
  EXPECT_EQ(carried.status, 0) << carried.err;
  EXPECT_EQ(carried.err, "");
  LastUserRecord expected = sample_caller();
  put_s16le(expected.bytes, lu::kPrivilegeAt, privilege::kPrivil);
  put_u32le(expected.bytes, lu::kKilobytesUploadedAt, 3000);
  EXPECT_EQ(read("max/LASTUSER.BBS"), record_text(expected));

  ASSERT_EQ(varnex({"-q", "-i", "-ddoor", "-fpcboard.sys"}).status, 0);
  std::string users = read("door/users.sys");
  ASSERT_EQ(users.size(), 258u);
  users[39] = 1;    // the door changed the record
  users[145] = 20;  // level 20, low byte
  users[146] = 0;
  write("door/users.sys", users);
  const ProcessResult marked = varnex({"-q", "-o", "-ddoor", "-fpcboard.sys"});
  EXPECT_EQ(marked.status, 0) << marked.err;
  EXPECT_EQ(marked.err, "");
  put_s16le(expected.bytes, lu::kPrivilegeAt, privilege::kLimited);
  EXPECT_EQ(read("max/LASTUSER.BBS"), record_text(expected));

  // Another caller's marked record is named, kept and left out.
  ASSERT_EQ(varnex({"-q", "-i", "-ddoor", "-fpcboard.sys"}).status, 0);
  users = read("door/users.sys");
  users[39] = 1;
  users[145] = 90;
  users.replace(40, 26, std::string("Erik Svensson") + std::string(13, '\0'));
  write("door/users.sys", users);
  const ProcessResult other = varnex({"-q", "-o", "-ddoor", "-fpcboard.sys"});
  EXPECT_EQ(other.status, 1);
  EXPECT_EQ(other.err,
            "Warning: door/users.sys was not read back\n"
            "  lines out of place\n");
  EXPECT_EQ(read("max/LASTUSER.BBS"), record_text(expected));
  EXPECT_EQ(read("door/users.sys"), users);
}

TEST_F(DropFilesEndToEnd, ConnectionHandleReachesDoor32Sys) {
  ASSERT_EQ(varnex({"-q", "-i", "-ddoor", "-fDOOR32.SYS", "-c", "7"}).status,
            0);
  EXPECT_EQ(read("door/DOOR32.SYS"),
            "2\r\n7\r\n38400\r\nMaximus\r\n0\r\nAnna Maria Lindqvist\r\n"
            "Nightjar\r\n60\r\n47\r\n1\r\n1\r\n");
  write("max/LASTUS0A.BBS", record_text(sample_caller()));
  // Task 0's session ends before task 10's begins in the same directory.
  ASSERT_EQ(varnex({"-q", "-o", "-ddoor"}).status, 0);
  ASSERT_EQ(varnex({"-q", "-i", "-ddoor", "-fDOOR32.SYS", "-n10"}).status, 0);
  EXPECT_EQ(read("door/DOOR32.SYS"),
            "0\r\n0\r\n38400\r\nMaximus\r\n0\r\nAnna Maria Lindqvist\r\n"
            "Nightjar\r\n60\r\n47\r\n1\r\n10\r\n");
}

// A door file that cannot be read back is left out, kept for the sysop
// and named on standard error; the run ends with status 1. One that is not
// there stops the run before the record is written.
TEST_F(DropFilesEndToEnd, DoorFilesNotReadBackAreKeptAndNamed) {
  ASSERT_EQ(varnex({"-q", "-i", "-ddoor", "-fDOOR.SYS"}).status, 0);
  const std::string last_user = read("max/LASTUSER.BBS");
  const std::string door_sys = read("door/DOOR.SYS");

  // The first 30 lines, each with its CR LF, and a level the record must
  // not get.
  std::size_t end = 0;
  for (int i = 0; i < 30; ++i) end = door_sys.find("\r\n", end) + 2;
  const std::string cut = with_line(door_sys, 15, "20").substr(0, end);
  ASSERT_EQ(lines_of(cut).size(), 30u);
  write("door/DOOR.SYS", cut);
  const ProcessResult short_file = varnex({"-o", "-ddoor", "-fDOOR.SYS"});
  EXPECT_EQ(short_file.status, 1);
  EXPECT_EQ(short_file.err,
            "Warning: door/DOOR.SYS was not read back\n"
            "  not a complete door file\n");
  EXPECT_NE(short_file.out.find("Security Level : 60 - FAVORED"),
            std::string::npos);
  EXPECT_EQ(read("max/LASTUSER.BBS"), last_user);
  EXPECT_EQ(read("door/DOOR.SYS"), cut);
  // The session stays with the file it names.
  EXPECT_EQ(entries("door"),
            (std::vector<std::string>{"DOOR.SYS", "VARNEX.SES"}));

  ASSERT_EQ(varnex({"-q", "-i", "-ddoor", "-fDOOR.SYS"}).status, 0);
  write("door/DOOR.SYS", with_line(door_sys, 15, "+60"));
  const ProcessResult malformed = varnex({"-q", "-o", "-ddoor", "-fDOOR.SYS"});
  EXPECT_EQ(malformed.status, 1);
  EXPECT_EQ(malformed.err,
            "Warning: door/DOOR.SYS was not read back\n"
            "  not a complete door file\n");
  EXPECT_EQ(read("max/LASTUSER.BBS"), last_user);

  // Something else in the file's place stops the run: nothing written,
  // nothing removed.
  ASSERT_EQ(varnex({"-q", "-i", "-ddoor", "-fDOOR.SYS"}).status, 0);
  fs::remove(dir_ / "door/DOOR.SYS");
  fs::create_directory(dir_ / "door/DOOR.SYS");
  const ProcessResult directory = varnex({"-o", "-ddoor", "-fDOOR.SYS"});
  EXPECT_EQ(directory.status, 1);
  EXPECT_EQ(directory.err, "Error opening door/DOOR.SYS\n  Is a directory\n");
  EXPECT_EQ(read("max/LASTUSER.BBS"), last_user);
  EXPECT_EQ(entries("door"),
            (std::vector<std::string>{"DOOR.SYS", "DORINFO1.DEF",
                                      "EXITINFO.BBS", "VARNEX.SES"}));

  // A door that removed its file: the rest is carried and removed, and the
  // session with it.
  fs::remove(dir_ / "door/DOOR.SYS");
  const ProcessResult missing = varnex({"-o", "-ddoor", "-fDOOR.SYS"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err,
            "Warning: door/DOOR.SYS was not read back\n"
            "  No such file or directory\n");
  EXPECT_NE(missing.out.find("Successfully updated LASTUSER.BBS"),
            std::string::npos);
  EXPECT_EQ(read("max/LASTUSER.BBS"), last_user);
  EXPECT_EQ(entries("max"), std::vector<std::string>{"LASTUSER.BBS"});
  EXPECT_EQ(entries("door"), std::vector<std::string>{});
}

TEST_F(DropFilesEndToEnd, NamedFileThatCannotBeCreatedStopsTheRun) {
  fs::create_directory(dir_ / "door/CHAIN.TXT");
  write("door/CHAIN.TXT/inside", "x");
  const ProcessResult result = varnex({"-i", "-ddoor", kAllFour});
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.err,
            "Error: Unable to create door/CHAIN.TXT!\n  Is a directory\n");
  EXPECT_TRUE(without_stamps(result.out)
                  .ends_with("+ STAMP Successfully create door\\DOOR32.SYS\n"))
      << result.out;
  EXPECT_EQ(entries("door"),
            (std::vector<std::string>{"CHAIN.TXT", "DOOR.SYS", "DOOR32.SYS",
                                      "EXITINFO.BBS"}));
}

TEST_F(DropFilesEndToEnd, UnknownNamesAndBadHandlesAreRefused) {
  static const struct {
    std::vector<std::string> args;
    const char* err;
  } cases[] = {
      {{"-i", "-fNOTES.TXT"},
       "Error: Unknown drop file NOTES.TXT\n"
       "For additional help, use Varnex /?\n"},
      // USERS.SYS comes only with PCBOARD.SYS.
      {{"-i", "-fUSERS.SYS"},
       "Error: Unknown drop file USERS.SYS\n"
       "For additional help, use Varnex /?\n"},
      {{"-i", "-fDORINFO0.DEF"},
       "Error: Unknown drop file DORINFO0.DEF\n"
       "For additional help, use Varnex /?\n"},
      {{"-i", "-f"},
       "Error: Unknown drop file \nFor additional help, use Varnex /?\n"},
      {{"-i", "-c2147483648"}, "Error: Bad connection handle 2147483648\n"},
      {{"-i", "-c-1"}, "Error: Bad connection handle -1\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[1]);
    const ProcessResult result = varnex(c.args);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(entries(""),
              (std::vector<std::string>{"MAX.PRM", "door", "max"}));
    EXPECT_TRUE(entries("door").empty());
  }
}

// The sysop's documents name every format of the table: the first column
// of the README's table of which door wants which file, and the manual
// page's description (its font escapes left out). The node's own
// DORINFOx.DEF is named so.
TEST(DropFileDocuments, TheReadmeAndTheManualPageNameEveryFormat) {
  const std::string readme = testing::read_document(VARNEX_README);
  const std::size_t table = readme.find("\n## Which door wants which file\n");
  ASSERT_NE(table, std::string::npos);
  const std::size_t table_end = readme.find("\n## ", table + 1);
  // Each row's first cell, its files after ", " each: "| A, B | ...".
  std::vector<std::string> in_table;
  for (std::size_t row = readme.find("\n| ", table); row < table_end;
       row = readme.find("\n| ", row + 1)) {
    const std::string cell =
        readme.substr(row + 3, readme.find(" |", row + 3) - row - 3);
    for (std::size_t at = 0, end; at <= cell.size(); at = end + 2) {
      end = std::min(cell.find(", ", at), cell.size());
      in_table.push_back(cell.substr(at, end - at));
    }
  }
  const std::string page = testing::read_document(VARNEX_MANUAL_PAGE);
  const std::size_t start = page.find("\n.SH DESCRIPTION\n");
  ASSERT_NE(start, std::string::npos);
  std::string description =
      page.substr(start, page.find("\n.SH ", start + 1) - start);
  for (const char* escape : {"\\fI", "\\fB", "\\fR", "\\fP"}) {
    for (std::size_t at;
         (at = description.find(escape)) != std::string::npos;) {
      description.erase(at, 3);
    }
  }
  for (const DropFileFormat& format : drop_file_formats()) {
    std::string name(format.name);
    const std::size_t node = name.find('?');
    if (node != std::string::npos) name[node] = 'x';
    SCOPED_TRACE(name);
    EXPECT_NE(std::find(in_table.begin(), in_table.end(), name), in_table.end())
        << "not in the README's table";
    EXPECT_NE(description.find(name), std::string::npos)
        << "not in the manual page's DESCRIPTION";
  }
}

}  // namespace
}  // namespace varnex
