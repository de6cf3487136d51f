#include "dropfiles/drop_file_formats.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace varnex {
namespace {

std::vector<std::string> chosen_names(
    const std::vector<std::string_view>& given) {
  std::vector<ChosenDropFile> chosen;
  const Status status = choose_drop_files(given, &chosen);
  EXPECT_TRUE(status.ok()) << status.path;
  std::vector<std::string> names;
  for (const ChosenDropFile& file : chosen) names.push_back(file.name);
  return names;
}

TEST(ChooseDropFiles, TheWriteOrderAndTheCaseOfEachName) {
  static const struct {
    std::vector<std::string_view> given;
    std::vector<std::string> written;
  } cases[] = {
      {{}, {"EXITINFO.BBS", "DORINFO1.DEF"}},
      // Every format, named backwards: written in the one order. A literal
      // list on purpose: a format dropped from the table is refused here.
      {{"DORINFO2.DEF", "PCBOARD.SYS", "DOORFILE.SR", "TRIBBS.SYS",
        "SFDOORS.DAT", "CALLINFO.BBS", "CHAIN.TXT", "DOOR32.SYS", "DOOR.SYS"},
       {"EXITINFO.BBS", "DOOR.SYS", "DOOR32.SYS", "CHAIN.TXT", "CALLINFO.BBS",
        "SFDOORS.DAT", "TRIBBS.SYS", "DOORFILE.SR", "PCBOARD.SYS", "USERS.SYS",
        "DORINFO2.DEF", "DORINFO1.DEF"}},
      // Each name is written as spelled, mixed case too.
      {{"sfdoors.dat", "Tribbs.Sys"},
       {"EXITINFO.BBS", "sfdoors.dat", "Tribbs.Sys", "DORINFO1.DEF"}},
      {{"CHAIN.txt"}, {"EXITINFO.BBS", "CHAIN.txt", "DORINFO1.DEF"}},
      {{"door32.sys"}, {"EXITINFO.BBS", "door32.sys", "DORINFO1.DEF"}},
      {{"doorfile.sr"}, {"EXITINFO.BBS", "doorfile.sr", "DORINFO1.DEF"}},
      // USERS.SYS comes with PCBOARD.SYS, in its case.
      {{"pcboard.sys"},
       {"EXITINFO.BBS", "pcboard.sys", "users.sys", "DORINFO1.DEF"}},
      {{"PCBOARD.SYS"},
       {"EXITINFO.BBS", "PCBOARD.SYS", "USERS.SYS", "DORINFO1.DEF"}},
      // Mixed case, part by part: a capital and small letters.
      {{"PCBoard.sys"},
       {"EXITINFO.BBS", "PCBoard.sys", "Users.sys", "DORINFO1.DEF"}},
      {{"pcboard.SYS"},
       {"EXITINFO.BBS", "pcboard.SYS", "users.SYS", "DORINFO1.DEF"}},
      // The two files always written take the case -f gives them.
      {{"exitinfo.bbs", "dorinfo1.def"}, {"exitinfo.bbs", "dorinfo1.def"}},
      {{"exitinfo.bbs"}, {"exitinfo.bbs", "DORINFO1.DEF"}},
      {{"exitinfo.bbs", "EXITINFO.BBS"}, {"EXITINFO.BBS", "DORINFO1.DEF"}},
      // The node's own DORINFO: one of 1-9 or A-Z, as named, besides
      // DORINFO1.DEF; several in the order 1-9, A-Z.
      {{"DORINFO9.DEF"}, {"EXITINFO.BBS", "DORINFO9.DEF", "DORINFO1.DEF"}},
      {{"dorinfoz.def", "DORINFOA.DEF", "dorinfo3.def"},
       {"EXITINFO.BBS", "dorinfo3.def", "DORINFOA.DEF", "dorinfoz.def",
        "DORINFO1.DEF"}},
      {{"DorInfoB.Def", "dorinfob.def"},
       {"EXITINFO.BBS", "dorinfob.def", "DORINFO1.DEF"}},
      // A node's capital in a lower-case name, as one door kit on Linux
      // looks for node 10's.
      {{"dorinfoA.def"}, {"EXITINFO.BBS", "dorinfoA.def", "DORINFO1.DEF"}},
      {{"dorinfoa.def", "dorinfoA.def"},
       {"EXITINFO.BBS", "dorinfoA.def", "DORINFO1.DEF"}},
      {{"DORINFO1.DEF"}, {"EXITINFO.BBS", "DORINFO1.DEF"}},
      {{"dorinfo1.def", "DORINFO2.DEF"},
       {"EXITINFO.BBS", "DORINFO2.DEF", "dorinfo1.def"}},
  };
  for (const auto& c : cases) {
    std::string trace;
    for (const std::string_view name : c.given) trace.append(name).append(" ");
    SCOPED_TRACE(trace);
    EXPECT_EQ(chosen_names(c.given), c.written);
  }
}

// Every format -f can name, the table's rows named backwards and in each
// case: each row is written once, in the table's order, in the case given
// (the file written with another in that one's case), so that a new row is
// chosen as the others are. DORINFO2.DEF stands for DORINFOx.DEF.
TEST(ChooseDropFiles, EveryRowOfTheTableInItsOrder) {
  std::vector<std::string> in_the_table;
  for (const DropFileFormat& format : drop_file_formats()) {
    std::string name(format.name);
    const std::size_t node = name.find('?');
    if (node != std::string::npos) name[node] = '2';
    in_the_table.push_back(name);
  }
  for (const bool small : {false, true}) {
    SCOPED_TRACE(small ? "lower case" : "upper case");
    std::vector<std::string> spelled;
    for (const std::string& name : in_the_table) {
      std::string as_given = name;
      if (small) {
        for (char& c : as_given) {
          if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
      }
      spelled.push_back(as_given);
    }
    std::vector<std::string_view> given;
    const auto formats = drop_file_formats();
    for (std::size_t row = formats.size(); row-- > 0;) {
      if (formats[row].written != Written::kWithTheRowBefore) {
        given.push_back(spelled[row]);
      }
    }
    EXPECT_EQ(chosen_names(given), spelled);
  }
}

TEST(ChooseDropFiles, RefusesNamesNoRowHas) {
  static const struct {
    std::vector<std::string_view> given;
    const char* refused;
  } cases[] = {
      {{"USERS.SYS"}, "USERS.SYS"},  // only with PCBOARD.SYS
      {{"PCBOARD.SYS", "users.sys"}, "users.sys"},
      {{"DORINFO0.DEF"}, "DORINFO0.DEF"},
      {{"DORINFO10.DEF"}, "DORINFO10.DEF"},
      {{"DORINFO.DEF"}, "DORINFO.DEF"},
      {{"DORINFO?.DEF"}, "DORINFO?.DEF"},
      {{"DORINFO_.DEF"}, "DORINFO_.DEF"},
      {{"SFDOORS.DAT", "PCBOARD"}, "PCBOARD"},
      {{""}, ""},
      {{"DOOR.SYS", "NOTES.TXT", "ALSO.BAD"}, "NOTES.TXT"},  // the first
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refused);
    std::vector<ChosenDropFile> chosen;
    const Status status = choose_drop_files(c.given, &chosen);
    EXPECT_EQ(status.failure, Failure::kUnknownDropFile);
    EXPECT_EQ(status.path, c.refused);
  }
}

// Which files hold the caller's password (and so are the owner's alone),
// which show the time of the run, and which -o reads back, from the
// formats' descriptions.
TEST(DropFileFormats, WhatEachFormatHolds) {
  static const struct {
    const char* name;
    bool password;
    bool shows_now;
    bool read_back;
  } expected[] = {
      {"EXITINFO.BBS", true, false, false},  // -o reads it on its own
      {"DOOR.SYS", true, true, true},
      {"DOOR32.SYS", false, false, false},
      {"CHAIN.TXT", false, true, true},
      {"CALLINFO.BBS", true, true, false},
      {"SFDOORS.DAT", true, true, true},
      {"TRIBBS.SYS", true, false, false},
      {"DOORFILE.SR", false, false, false},
      {"PCBOARD.SYS", true, true, false},
      {"USERS.SYS", true, false, true},
      {"DORINFO?.DEF", false, false, false},
      {"DORINFO1.DEF", false, false, false},
  };
  const auto formats = drop_file_formats();
  ASSERT_EQ(formats.size(), std::size(expected));
  for (std::size_t i = 0; i < formats.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(formats[i].name, expected[i].name);
    EXPECT_EQ(formats[i].holds_password, expected[i].password);
    EXPECT_EQ(formats[i].shows_now, expected[i].shows_now);
    EXPECT_EQ(formats[i].read != nullptr, expected[i].read_back);
  }
}

}  // namespace
}  // namespace varnex
