// The record layouts as the formats describe them. Each table below states
// a field's offset, width and kind as literal numbers, copied from the
// descriptions of Maximus' last-user record (both generations), of
// EXITINFO.BBS and of MAX.PRM's head, never from the program's constants.
// The constants are checked against the tables, and records filled with
// distinct bytes go through the program's readers and writers and are
// checked byte by byte against them, so that a field one byte off shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "convert/door_changes.h"
#include "convert/make_caller.h"
#include "dropfiles/exit_info.h"
#include "maximus/last_user_record.h"
#include "maximus/prm_config.h"

namespace varnex {
namespace {

namespace lu = last_user;
namespace m3 = maximus3;
namespace ei = exit_info;

enum Kind {
  kUnsigned,  // little-endian
  kSigned,    // little-endian, two's complement
  kText,      // zero-terminated within the field
  kCounted,   // a length byte, then the characters
  kBytes,     // taken as they stand
};

struct Field {
  const char* name;
  std::size_t offset;
  std::size_t width;
  Kind kind;
  // The program's constants for the field: where it starts and, where the
  // program names one, how wide it is (0: no width constant).
  std::size_t code_offset;
  std::size_t code_width;
};

// The 240-byte last-user record of Maximus 2, which is also bytes 0-239 of
// Maximus 3's. Bytes 72-109 hold the 21-byte alias, the 15-byte phone and
// the last-read index; the alias is read up to its zero within 38 bytes.
const Field kLastUser[] = {
    {"user name", 0, 36, kText, lu::kUserNameAt, lu::kUserNameWidth},
    {"location", 36, 36, kText, lu::kLocationAt, lu::kLocationWidth},
    {"alias", 72, 38, kText, lu::kAliasAt, lu::kAliasWidth},
    {"home phone", 93, 15, kText, lu::kHomePhoneAt, lu::kHomePhoneWidth},
    {"user number", 108, 2, kUnsigned, lu::kUserNumberAt, 0},
    {"minutes left", 110, 2, kSigned, lu::kMinutesLeftAt, 0},
    {"password", 112, 16, kText, lu::kPasswordAt, lu::kPasswordWidth},
    {"calls", 128, 2, kUnsigned, lu::kCallsAt, 0},
    {"help level", 130, 1, kUnsigned, lu::kHelpLevelAt, 0},
    {"video mode", 133, 1, kUnsigned, lu::kVideoModeAt, 0},
    {"option bits", 135, 1, kUnsigned, lu::kOptionBitsAt, 0},
    {"second option bits", 138, 2, kUnsigned, lu::kSecondOptionBitsAt, 0},
    {"privilege class", 140, 2, kSigned, lu::kPrivilegeAt, 0},
    {"minutes on line", 162, 2, kSigned, lu::kMinutesOnLineAt, 0},
    {"speed", 164, 2, kUnsigned, lu::kSpeedAt, 0},
    {"screen width", 174, 1, kUnsigned, lu::kScreenWidthAt, 0},
    {"screen length", 175, 1, kUnsigned, lu::kScreenLengthAt, 0},
    {"credit", 176, 2, kUnsigned, lu::kCreditAt, 0},
    {"expiry date", 182, 2, kUnsigned, lu::kExpiryDateAt, 0},
    {"expiry flags", 190, 1, kUnsigned, lu::kExpiryFlagsAt, 0},
    {"sex", 191, 1, kUnsigned, lu::kSexAt, 0},
    {"last call date", 192, 2, kUnsigned, lu::kLastCallDateAt, 0},
    {"last call time", 194, 2, kUnsigned, lu::kLastCallTimeAt, 0},
    {"key flags", 196, 4, kBytes, lu::kKeyFlagsAt, lu::kKeyFlagsSize},
    {"kilobytes uploaded", 202, 4, kUnsigned, lu::kKilobytesUploadedAt, 0},
    {"kilobytes downloaded", 206, 4, kUnsigned, lu::kKilobytesDownloadedAt, 0},
    {"kilobytes today", 210, 4, kSigned, lu::kKilobytesTodayAt, 0},
};

// What the 460-byte Maximus 3 record adds or means differently.
const Field kMaximus3[] = {
    {"birth year", 136, 2, kUnsigned, m3::kBirthYearAt, 0},
    {"data phone", 142, 19, kText, m3::kDataPhoneAt, m3::kDataPhoneWidth},
    {"record length / 20", 161, 1, kUnsigned, m3::kRecordLengthAt, 0},
    {"messages posted", 166, 4, kUnsigned, m3::kMessagesPostedAt, 0},
    {"files uploaded", 248, 4, kUnsigned, m3::kFilesUploadedAt, 0},
    {"files downloaded", 252, 4, kUnsigned, m3::kFilesDownloadedAt, 0},
    {"birth day", 390, 1, kUnsigned, m3::kBirthDayAt, 0},
    {"birth month", 391, 1, kUnsigned, m3::kBirthMonthAt, 0},
    {"privilege level", 404, 2, kUnsigned, m3::kLevelAt, 0},
};

// EXITINFO.BBS, 1493 bytes. A counted text's width is its length byte and
// its most characters. The alias field holds 37 characters; the program
// writes at most 35 of them, which the test below holds to the field.
const Field kExitInfo[] = {
    {"speed", 0, 2, kUnsigned, ei::kSpeedAt, 0},
    {"user name", 241, 36, kCounted, ei::kUserNameAt,
     ei::kUserNameMaxChars + 1},
    {"location", 277, 26, kCounted, ei::kLocationAt, ei::kLocationMaxChars + 1},
    {"password", 303, 16, kCounted, ei::kPasswordAt, ei::kPasswordMaxChars + 1},
    {"last call time", 345, 6, kCounted, ei::kLastCallTimeAt,
     ei::kLastCallTimeChars + 1},
    {"last call date", 351, 9, kCounted, ei::kLastCallDateAt,
     ei::kLastCallDateChars + 1},
    {"attribute bits", 360, 1, kUnsigned, ei::kAttributesAt, 0},
    {"key flags", 361, 4, kBytes, ei::kKeyFlagsAt, ei::kKeyFlagsSize},
    {"credit", 365, 2, kUnsigned, ei::kCreditAt, 0},
    {"security level", 373, 2, kUnsigned, ei::kSecurityLevelAt, 0},
    {"calls", 375, 2, kUnsigned, ei::kCallsAt, 0},
    {"uploads", 377, 2, kUnsigned, ei::kUploadsAt, 0},
    {"downloads", 379, 2, kUnsigned, ei::kDownloadsAt, 0},
    {"kilobytes uploaded", 381, 2, kUnsigned, ei::kKilobytesUploadedAt, 0},
    {"kilobytes downloaded", 383, 2, kUnsigned, ei::kKilobytesDownloadedAt, 0},
    {"kilobytes today", 385, 2, kSigned, ei::kKilobytesTodayAt, 0},
    {"minutes on line", 387, 2, kSigned, ei::kMinutesOnLineAt, 0},
    {"screen length", 389, 2, kUnsigned, ei::kScreenLengthAt, 0},
    {"second attribute bits", 392, 1, kUnsigned, ei::kSecondAttributesAt, 0},
    {"alias", 929, 38, kCounted, ei::kAliasAt, 0},
    {"screen width", 1098, 1, kUnsigned, ei::kScreenWidthAt, 0},
};

// MAX.PRM's 793-byte head (Maximus 3's is longer and begins alike).
const Field kPrmHead[] = {
    {"string area offset", 2, 2, kUnsigned, prm::kStringAreaAt, 0},
    {"port", 5, 2, kSigned, prm::kPortAt, 0},
    {"sysop name offset", 547, 2, kUnsigned, prm::kSysopNameAt, 0},
    {"system name offset", 549, 2, kUnsigned, prm::kSystemNameAt, 0},
    {"system path offset", 553, 2, kUnsigned, prm::kSystemPathAt, 0},
};

template <std::size_t N>
const Field& field(const Field (&table)[N], std::string_view name) {
  for (const Field& f : table) {
    if (name == f.name) return f;
  }
  ADD_FAILURE() << "no field " << name;
  return table[0];
}

// A number as the table says the field holds it, decoded here byte by byte.
std::int64_t value_at(const std::vector<std::uint8_t>& bytes, const Field& f) {
  std::uint64_t value = 0;
  for (std::size_t i = f.width; i > 0; --i) {
    value = (value << 8) | bytes.at(f.offset + i - 1);
  }
  if (f.kind == kSigned && (value >> (8 * f.width - 1)) != 0) {
    return static_cast<std::int64_t>(value) -
           (std::int64_t{1} << (8 * f.width));
  }
  return static_cast<std::int64_t>(value);
}

// Stores a number into the field, low byte first.
void put_at(std::vector<std::uint8_t>& bytes, const Field& f,
            std::int64_t value) {
  auto bits = static_cast<std::uint64_t>(value);
  for (std::size_t i = 0; i < f.width; ++i) {
    bytes.at(f.offset + i) = static_cast<std::uint8_t>(bits & 0xFF);
    bits >>= 8;
  }
}

// A text in a zero-terminated field, the rest of the field zero.
void put_text(std::vector<std::uint8_t>& bytes, const Field& f,
              std::string_view text) {
  ASSERT_LT(text.size(), f.width) << f.name;
  for (std::size_t i = 0; i < f.width; ++i) {
    bytes.at(f.offset + i) =
        i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0;
  }
}

void put_counted(std::vector<std::uint8_t>& bytes, const Field& f,
                 std::string_view text) {
  ASSERT_LT(text.size(), f.width) << f.name;
  bytes.at(f.offset) = static_cast<std::uint8_t>(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    bytes.at(f.offset + 1 + i) = static_cast<std::uint8_t>(text[i]);
  }
}

// `size` bytes no 256 of which in a row repeat one; `flipped` gives their
// complement, so that every field's top bit is set in one of the two fills
// and a signed field read as unsigned (or the reverse) shows.
std::vector<std::uint8_t> distinct_bytes(std::size_t size, bool flipped) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) {
    const auto b = static_cast<std::uint8_t>((i * 151 + 7) & 0xFF);
    bytes[i] = flipped ? static_cast<std::uint8_t>(~b) : b;
  }
  return bytes;
}

// A last-user file of distinct bytes; a Maximus 3 one says so at 161.
std::vector<std::uint8_t> last_user_file(bool maximus3, bool flipped) {
  std::vector<std::uint8_t> file =
      distinct_bytes(maximus3 ? 460 : 240, flipped);
  const Field& length = field(kMaximus3, "record length / 20");
  file[length.offset] = maximus3 ? 23 : 12;
  return file;
}

PrmConfig sample_config() {
  PrmConfig config;
  const std::string_view strings("Sysop Name\0System\0C:\\MAX\0", 25);
  std::copy(strings.begin(), strings.end(), config.strings.begin());
  config.strings_read = strings.size();
  config.sysop_name_at = 0;
  config.system_name_at = 11;
  config.system_path_at = 18;
  return config;
}

template <std::size_t N>
void expect_constants_match(const Field (&table)[N]) {
  for (const Field& f : table) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(f.code_offset, f.offset);
    if (f.code_width != 0) {
      EXPECT_EQ(f.code_width, f.width);
    }
  }
}

TEST(RecordLayout, TheProgramsConstantsAreTheFormatsOffsetsAndWidths) {
  {
    SCOPED_TRACE("last-user record");
    expect_constants_match(kLastUser);
  }
  {
    SCOPED_TRACE("Maximus 3 record");
    expect_constants_match(kMaximus3);
  }
  {
    SCOPED_TRACE("EXITINFO.BBS");
    expect_constants_match(kExitInfo);
  }
  {
    SCOPED_TRACE("MAX.PRM head");
    expect_constants_match(kPrmHead);
  }
  EXPECT_EQ(lu::kSize, 240u);
  EXPECT_EQ(m3::kSize, 460u);
  EXPECT_EQ(m3::kRecordLength, 23u);
  EXPECT_EQ(ei::kSize, 1493u);
  EXPECT_EQ(prm::kHeaderSize, 793u);
  // The alias the program writes fits its 38-byte field.
  EXPECT_LE(ei::kAliasMaxChars + 1, field(kExitInfo, "alias").width);
}

TEST(RecordLayout, EveryFieldLiesInsideItsRecord) {
  for (const Field& f : kLastUser)
    EXPECT_LE(f.offset + f.width, 240u) << f.name;
  for (const Field& f : kMaximus3)
    EXPECT_LE(f.offset + f.width, 460u) << f.name;
  for (const Field& f : kExitInfo) {
    EXPECT_LE(f.offset + f.width, 1493u) << f.name;
  }
  for (const Field& f : kPrmHead) EXPECT_LE(f.offset + f.width, 793u) << f.name;
}

TEST(RecordLayout, ALastUserRecordOfDistinctBytesComesBackByteForByte) {
  for (const bool maximus3 : {false, true}) {
    for (const bool flipped : {false, true}) {
      SCOPED_TRACE(std::string(maximus3 ? "Maximus 3" : "Maximus 2") +
                   (flipped ? ", flipped" : ""));
      std::vector<std::uint8_t> file = last_user_file(maximus3, flipped);
      // Bytes past the record stay in the file, not in the record.
      file.push_back(0x5A);
      const LastUserRecord record = last_user_from(file);
      EXPECT_EQ(record.is_maximus3, maximus3);
      std::vector<std::uint8_t> written(file.size(), 0x5A);
      copy_record_into(record, written);
      EXPECT_EQ(written, file);
    }
  }
}

TEST(RecordLayout, TheCallerIsReadFromTheFieldsAtTheirOffsets) {
  // Each value of the caller and the field it comes from as it stands.
  struct Read {
    const char* field;
    std::int64_t (*value)(const Caller&);
  };
  static const Read kShared[] = {
      {"user number",
       [](const Caller& c) -> std::int64_t { return c.user_number; }},
      {"minutes left",
       [](const Caller& c) -> std::int64_t { return c.minutes_left; }},
      {"calls", [](const Caller& c) -> std::int64_t { return c.calls; }},
      {"minutes on line",
       [](const Caller& c) -> std::int64_t { return c.minutes_on_line; }},
      {"speed", [](const Caller& c) -> std::int64_t { return c.speed; }},
      {"screen width",
       [](const Caller& c) -> std::int64_t { return c.screen_width; }},
      {"screen length",
       [](const Caller& c) -> std::int64_t { return c.screen_length; }},
      // The DOS word again: bits 0-4 day, 5-8 month, 9-15 years since
      // 1980.
      {"last call date",
       [](const Caller& c) -> std::int64_t {
         return (c.last_call_date.year - 1980) << 9 |
                c.last_call_date.month << 5 | c.last_call_date.day;
       }},
      {"kilobytes uploaded",
       [](const Caller& c) -> std::int64_t { return c.kilobytes_uploaded; }},
      {"kilobytes downloaded",
       [](const Caller& c) -> std::int64_t { return c.kilobytes_downloaded; }},
      {"kilobytes today",
       [](const Caller& c) -> std::int64_t { return c.kilobytes_today; }},
  };
  static const Read kOnlyMaximus3[] = {
      {"messages posted",
       [](const Caller& c) -> std::int64_t { return c.messages_posted; }},
      {"files uploaded",
       [](const Caller& c) -> std::int64_t { return c.files_uploaded; }},
      {"files downloaded",
       [](const Caller& c) -> std::int64_t { return c.files_downloaded; }},
      {"privilege level",
       [](const Caller& c) -> std::int64_t { return c.level; }},
  };
  for (const bool maximus3 : {false, true}) {
    for (const bool flipped : {false, true}) {
      SCOPED_TRACE(std::string(maximus3 ? "Maximus 3" : "Maximus 2") +
                   (flipped ? ", flipped" : ""));
      std::vector<std::uint8_t> file = last_user_file(maximus3, flipped);
      // The class CLERK (7), whose level is 80: a class read one byte off
      // is no class, or another.
      put_at(file, field(kLastUser, "privilege class"), 7);
      const Caller caller = make_caller(last_user_from(file), sample_config(),
                                        RunOptions{}, LocalTime{});
      for (const Read& read : kShared) {
        EXPECT_EQ(read.value(caller),
                  value_at(file, field(kLastUser, read.field)))
            << read.field;
      }
      // The time word: bits 5-10 minutes, 11-15 hours; the two-second
      // units (bits 0-4) are no part of the caller.
      EXPECT_EQ(
          caller.last_call_time.hour << 11 | caller.last_call_time.minute << 5,
          value_at(file, field(kLastUser, "last call time")) & 0xFFE0);
      if (maximus3) {
        for (const Read& read : kOnlyMaximus3) {
          EXPECT_EQ(read.value(caller),
                    value_at(file, field(kMaximus3, read.field)))
              << read.field;
        }
      } else {
        EXPECT_EQ(caller.level, 80);
      }
    }
  }
}

TEST(RecordLayout, ADoorsChangesReachTheFieldsAtTheirOffsetsAndNoOtherByte) {
  for (const bool maximus3 : {false, true}) {
    for (const bool flipped : {false, true}) {
      SCOPED_TRACE(std::string(maximus3 ? "Maximus 3" : "Maximus 2") +
                   (flipped ? ", flipped" : ""));
      std::vector<std::uint8_t> file = last_user_file(maximus3, flipped);
      // A level below 90 that the record does not hold already.
      put_at(file, field(kLastUser, "privilege class"), 2);  // NORMAL
      if (maximus3) put_at(file, field(kMaximus3, "privilege level"), 30);
      LastUserRecord record = last_user_from(file);

      // EXITINFO.BBS: a new level and minutes on line; the counters as the
      // door was given them (their low 16 bits), which changes nothing.
      ExitInfoChanges changes;
      changes.level = 45;  // WORTHY
      changes.minutes_on_line = 0x1234;
      changes.kilobytes_today =
          static_cast<std::int16_t>(static_cast<std::uint16_t>(
              value_at(file, field(kLastUser, "kilobytes today")) & 0xFFFF));
      changes.kilobytes_uploaded = static_cast<std::uint16_t>(
          value_at(file, field(kLastUser, "kilobytes uploaded")) & 0xFFFF);
      changes.kilobytes_downloaded = static_cast<std::uint16_t>(
          value_at(file, field(kLastUser, "kilobytes downloaded")) & 0xFFFF);
      apply_door_changes(changes, record);
      // A text drop file: every value it carries back, each one whole, and
      // two minutes taken from those left.
      DoorFileChanges file_changes;
      file_changes.time_credit = -2;
      file_changes.kilobytes_today = -5;
      file_changes.kilobytes_uploaded = 0x01020304;
      file_changes.kilobytes_downloaded = 0x0A0B0C0D;
      file_changes.files_uploaded = 0x11121314;
      file_changes.files_downloaded = 0x21222324;
      apply_door_file_changes(file_changes, record);

      std::vector<std::uint8_t> expected = file;
      put_at(expected, field(kLastUser, "privilege class"), 3);  // WORTHY
      put_at(expected, field(kLastUser, "minutes on line"), 0x1234);
      put_at(expected, field(kLastUser, "minutes left"),
             std::max<std::int64_t>(
                 value_at(file, field(kLastUser, "minutes left")) - 2, -32768));
      put_at(expected, field(kLastUser, "kilobytes today"), -5);
      put_at(expected, field(kLastUser, "kilobytes uploaded"), 0x01020304);
      put_at(expected, field(kLastUser, "kilobytes downloaded"), 0x0A0B0C0D);
      if (maximus3) {
        put_at(expected, field(kMaximus3, "privilege level"), 45);
        put_at(expected, field(kMaximus3, "files uploaded"), 0x11121314);
        put_at(expected, field(kMaximus3, "files downloaded"), 0x21222324);
      }
      std::vector<std::uint8_t> written(file.size());
      copy_record_into(record, written);
      for (std::size_t i = 0; i < written.size(); ++i) {
        EXPECT_EQ(written[i], expected[i]) << "byte " << i;
      }
    }
  }
}

TEST(RecordLayout, ExitInfoIsWrittenAtItsOffsetsFromARecordOfDistinctBytes) {
  std::vector<std::uint8_t> lu_file = last_user_file(false, false);
  put_text(lu_file, field(kLastUser, "user name"), "Anna Lindqvist");
  put_text(lu_file, field(kLastUser, "location"),
           "Sundsvall, Vasternorrland, Sweden");
  put_text(lu_file, field(kLastUser, "password"), "SECRET");
  // The alias ends at its zero, before the phone and the index.
  lu_file[72] = 'N';
  lu_file[73] = 'j';
  lu_file[74] = 0;
  put_at(lu_file, field(kLastUser, "video mode"), 0x03);
  put_at(lu_file, field(kLastUser, "option bits"), 0x15);
  put_at(lu_file, field(kLastUser, "second option bits"), 0x0090);
  put_at(lu_file, field(kLastUser, "privilege class"), 7);  // CLERK, 80
  // 15 March 1993, 14:05.
  put_at(lu_file, field(kLastUser, "last call date"),
         (13 << 9) | (3 << 5) | 15);
  put_at(lu_file, field(kLastUser, "last call time"), (14 << 11) | (5 << 5));
  const LastUserRecord record = last_user_from(lu_file);
  const Caller caller =
      make_caller(record, sample_config(), RunOptions{}, LocalTime{});
  const ExitInfoRecord made = exit_info_record(caller);

  const auto from_record = [&lu_file](const char* name) {
    return value_at(lu_file, field(kLastUser, name));
  };
  std::vector<std::uint8_t> expected(1493, 0);
  const auto put = [&expected](const char* name, std::int64_t value) {
    put_at(expected, field(kExitInfo, name), value);
  };
  put("speed", from_record("speed"));
  put_counted(expected, field(kExitInfo, "user name"), "Anna Lindqvist");
  // The location cut to 25 characters.
  put_counted(expected, field(kExitInfo, "location"),
              "Sundsvall, Vasternorrland");
  put_counted(expected, field(kExitInfo, "password"), "SECRET");
  put_counted(expected, field(kExitInfo, "last call time"), "14:05");
  put_counted(expected, field(kExitInfo, "last call date"), "03-15-93");
  put("attribute bits", 0x02 | 0x04 | 0x08);
  for (std::size_t i = 0; i < 4; ++i) expected[361 + i] = lu_file[196 + i];
  put("credit", from_record("credit"));
  put("security level", 80);
  put("calls", from_record("calls"));
  put("kilobytes uploaded", from_record("kilobytes uploaded") & 0xFFFF);
  put("kilobytes downloaded", from_record("kilobytes downloaded") & 0xFFFF);
  put("kilobytes today", from_record("kilobytes today") & 0xFFFF);
  put("minutes on line", from_record("minutes on line"));
  put("screen length", from_record("screen length"));
  put("second attribute bits", 0x01 | 0x02 | 0x04 | 0x08);
  put_counted(expected, field(kExitInfo, "alias"), "Nj");
  put("screen width", from_record("screen width"));

  const std::vector<std::uint8_t> written(made.bytes.begin(), made.bytes.end());
  ASSERT_EQ(written.size(), expected.size());
  for (std::size_t i = 0; i < written.size(); ++i) {
    EXPECT_EQ(written[i], expected[i]) << "byte " << i;
  }
}

TEST(RecordLayout, ExitInfoIsReadBackFromItsOffsets) {
  for (const bool flipped : {false, true}) {
    SCOPED_TRACE(flipped ? "flipped" : "as made");
    std::vector<std::uint8_t> bytes = distinct_bytes(1493, flipped);
    const Field& name = field(kExitInfo, "user name");
    // The name is as long as its length byte says: a door that wrote a
    // shorter name over a longer one leaves the rest behind it.
    bytes[name.offset] = 5;
    const std::string_view text("Bo Ekstrand", 11);
    for (std::size_t i = 0; i < text.size(); ++i) {
      bytes[name.offset + 1 + i] = static_cast<std::uint8_t>(text[i]);
    }
    ExitInfoRecord record;
    std::copy(bytes.begin(), bytes.end(), record.bytes.begin());
    const ExitInfoChanges changes = read_exit_info(record);
    const auto at = [&bytes](const char* field_name) {
      return value_at(bytes, field(kExitInfo, field_name));
    };
    EXPECT_EQ(changes.user_name, "Bo Ek");
    EXPECT_EQ(changes.level, at("security level"));
    EXPECT_EQ(changes.minutes_on_line, at("minutes on line"));
    // Signed, as the field is.
    EXPECT_EQ(changes.kilobytes_today, at("kilobytes today"));
    EXPECT_EQ(changes.kilobytes_uploaded, at("kilobytes uploaded"));
    EXPECT_EQ(changes.kilobytes_downloaded, at("kilobytes downloaded"));
  }
}

TEST(RecordLayout, MaxPrmIsReadFromTheOffsetsOfItsHead) {
  for (const bool flipped : {false, true}) {
    SCOPED_TRACE(flipped ? "flipped" : "as made");
    std::vector<std::uint8_t> head = distinct_bytes(793, flipped);
    const auto put = [&head](const char* name, std::int64_t value) {
      put_at(head, field(kPrmHead, name), value);
    };
    // The string area right after the head.
    put("string area offset", 793);
    put("port", -2);
    put("sysop name offset", 0);
    put("system name offset", 11);
    put("system path offset", 18);
    const std::string_view strings("Sysop Name\0System\0C:\\MAX\0", 25);
    const std::vector<std::uint8_t> area(strings.begin(), strings.end());
    EXPECT_EQ(prm_string_area_offset(head), 793);
    PrmConfig config;
    ASSERT_TRUE(parse_prm(head, area, "MAX.PRM", &config).ok());
    EXPECT_EQ(config.port, -2);
    EXPECT_EQ(prm_sysop_name(config), "Sysop Name");
    EXPECT_EQ(prm_system_name(config), "System");
    EXPECT_EQ(prm_system_path(config), "C:\\MAX");
  }
}

}  // namespace
}  // namespace varnex
