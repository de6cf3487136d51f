/*
 * Holds the expected output for one sample caller: a binary record built field by field at literal
 * offsets, and five text files spelled out as CR LF lines. The functions share no state and can be
 * called in any order. Three of the text builders splice in values from a SampleRun, since the
 * paths and clock times differ from run to run; the rest is fixed. The same caller facts recur in
 * several formats, so a change to the sample has to be carried by hand into each function that
 * shows it.
 */
#include "support/sample_expectations.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace varnex::testing {

namespace {

// EXITINFO.BBS's fields, at the offsets its description gives: numbers
// here, not the writer's constants, so that a wrong constant in the writer
// shows as a difference. Counted texts: a length byte, then the characters.
namespace at {
constexpr std::size_t kSpeed = 0;                  // 16-bit
// A counted field takes one byte more than its characters: 241 + 1 + 35 = 277, where the location
// starts, and 277 + 1 + 25 = 303, where the password starts.
constexpr std::size_t kUserName = 241;             // counted, 35 characters
constexpr std::size_t kLocation = 277;             // counted, 25
constexpr std::size_t kPassword = 303;             // counted, 15
constexpr std::size_t kLastCallTime = 345;         // counted, 5: "HH:MM"
constexpr std::size_t kLastCallDate = 351;         // counted, 8: "MM-DD-YY"
constexpr std::size_t kAttributes = 360;           // 8-bit
constexpr std::size_t kKeyFlags = 361;             // 4 bytes
constexpr std::size_t kCredit = 365;               // 16-bit
constexpr std::size_t kSecurityLevel = 373;        // 16-bit
constexpr std::size_t kCalls = 375;                // 16-bit
constexpr std::size_t kKilobytesUploaded = 381;    // 16-bit
constexpr std::size_t kKilobytesDownloaded = 383;  // 16-bit
constexpr std::size_t kKilobytesToday = 385;       // 16-bit, signed
constexpr std::size_t kMinutesOnLine = 387;        // 16-bit, signed
constexpr std::size_t kScreenLength = 389;         // 16-bit
constexpr std::size_t kSecondAttributes = 392;     // 8-bit
constexpr std::size_t kAlias = 929;                // counted
constexpr std::size_t kScreenWidth = 1098;         // 8-bit
}  // namespace at

// A counted text: its length byte, then its characters.
void put_counted_text(ExitInfoRecord& record, std::size_t offset,
                      std::string_view text) {
  // The text must fit its field, as nothing here checks it: a longer one would run into the field
  // that follows, and over 255 characters the length byte would wrap.
  record.bytes[offset] = static_cast<std::uint8_t>(text.size());
  // Bytes of the field past the text are left as they were, so a short text does not blank the
  // rest.
  std::copy(text.begin(), text.end(),
            record.bytes.begin() + static_cast<std::ptrdiff_t>(offset + 1));
}

}  // namespace

// Fields not set here keep what a default-constructed ExitInfoRecord holds.
ExitInfoRecord expected_sample_exit_info() {
  ExitInfoRecord expected;
  auto& e = expected.bytes;
  // 38400 is above 32767, so the field has to be taken as unsigned.
  put_u16le(e, at::kSpeed, 38400);
  put_counted_text(expected, at::kUserName, "Anna Maria Lindqvist");
  put_counted_text(expected, at::kLocation, "Sundsvall, Vasternorrland");
  put_counted_text(expected, at::kPassword, "TOPSECRET");
  put_counted_text(expected, at::kLastCallTime, "14:05");
  // The record separates the date with hyphens, where the text files write 03/15/93.
  put_counted_text(expected, at::kLastCallDate, "03-15-93");
  // Second option bits 0x0090 give 0x02 and 0x04; video mode 1 gives 0x08.
  put_u8(e, at::kAttributes, 0x0E);
  // The third of the four key bytes, at offset + 2, is not set because the sample has no key
  // there.
  e[at::kKeyFlags + 0] = 0x01;
  e[at::kKeyFlags + 1] = 0x20;
  e[at::kKeyFlags + 3] = 0x80;
  put_u16le(e, at::kCredit, 500);
  put_u16le(e, at::kSecurityLevel, 60);  // FAVORED
  put_u16le(e, at::kCalls, 1234);
  put_u16le(e, at::kKilobytesUploaded, 2048);
  // The field keeps only the low 16 bits of 70000, which is 4464; the text files that show this
  // total give it in full.
  put_u16le(e, at::kKilobytesDownloaded, 70000 - 65536);
  put_s16le(e, at::kKilobytesToday, 350);
  put_s16le(e, at::kMinutesOnLine, 13);
  put_u16le(e, at::kScreenLength, 24);
  // Option bits 0x15 give 0x01, 0x04 and 0x08; video mode 1 not 0x02.
  put_u8(e, at::kSecondAttributes, 0x0D);
  put_counted_text(expected, at::kAlias, "Nightjar");
  put_u8(e, at::kScreenWidth, 80);
  return expected;
}

// Both names are split at the first blank, so a middle name goes with the last name: "Anna", then
// "Maria Lindqvist".
std::string expected_sample_door_info() {
  return "The Lighthouse BBS\r\n"
         "Erik\r\n"
         "Johan Sandberg\r\n"
         "COM2\r\n"
         "38400 BAUD,N,8,1\r\n"
         " 0\r\n"
         "Anna\r\n"
         "Maria Lindqvist\r\n"
         "Sundsvall, Vasternorrland\r\n"
         "1\r\n"
         "60\r\n"
         "47\r\n"
         "-1\r\n";
}

// Time left appears twice, as 2820 seconds (47 * 60) and as 47 minutes. The system path fills two
// lines in a row, spelled as the run gives it.
std::string expected_sample_door_sys(const SampleRun& run) {
  return "COM2:\r\n"  // 1
         "38400\r\n"
         "8\r\n"
         "1\r\n"  // 4 node
         "38400\r\n"
         "Y\r\n"
         "Y\r\n"
         "Y\r\n"
         "Y\r\n"
         "Anna Maria Lindqvist\r\n"  // 10
         "Sundsvall, Vasternorrland\r\n"
         "\r\n"  // 12 home phone
         "\r\n"
         "TOPSECRET\r\n"
         "60\r\n"  // 15 FAVORED
         "1234\r\n"
         "03/15/93\r\n"
         "2820\r\n"  // 18 47 minutes
         "47\r\n"
         "GR\r\n"  // 20 ANSI
         "24\r\n"
         "N\r\n"
         "1,2,3,4,5,6,7\r\n"
         "1\r\n"
         "01/01/99\r\n"  // 25
         "0\r\n"
         "X\r\n"
         "0\r\n"
         "0\r\n"
         "350\r\n"  // 30 K today
         "9999\r\n"
         "01/01/00\r\n"
         "" +
         run.system_path + "\r\n" + run.system_path +
         "\r\n"
         "Erik Johan Sandberg\r\n"  // 35
         "Nightjar\r\n"
         "00:00\r\n"
         "Y\r\n"
         "N\r\n"
         "Y\r\n"  // 40
         "7\r\n"
         "0\r\n"
         "03/15/93\r\n" +
         run.now_time +
         "\r\n"
         "14:05\r\n"  // 45
         "9999\r\n"
         "0\r\n"
         "2048\r\n"
         "70000\r\n"
         "\r\n"  // 50
         "0\r\n"
         "0\r\n";
}

// Takes no SampleRun because none of its eleven lines depends on the path or the clock. The real
// name comes before the alias here, the reverse of CHAIN.TXT.
std::string expected_sample_door32_sys() {
  return "0\r\n"
         "0\r\n"
         "38400\r\n"
         "Maximus\r\n"
         "0\r\n"  // 5 user number
         "Anna Maria Lindqvist\r\n"
         "Nightjar\r\n"
         "60\r\n"
         "47\r\n"
         "1\r\n"  // 10 ANSI
         "1\r\n";
}

// The log-on time and the 780 seconds on line (13 * 60) must agree: a clock at 14:03:09 is second
// 50589, so log_on_seconds would be 49809. The caller works that out; it is inserted unchecked.
std::string expected_sample_chain_txt(const SampleRun& run) {
  return "0\r\n"  // 1 user number
         "Nightjar\r\n"
         "Anna Maria Lindqvist\r\n"
         "\r\n"
         "0\r\n"  // 5 age
         "?\r\n"
         "0\r\n"
         "03/15/93\r\n"
         "80\r\n"
         "24\r\n"  // 10
         "60\r\n"
         "0\r\n"
         "0\r\n"
         "1\r\n"
         "1\r\n"  // 15 remote
         "2820\r\n" +
         run.system_path + "\r\n" + run.system_path +
         "\r\n"
         "MAX.LOG\r\n"
         "38400\r\n"  // 20
         "2\r\n"
         "The Lighthouse BBS\r\n"
         "Erik Johan Sandberg\r\n" +
         run.log_on_seconds +
         "\r\n"
         "780\r\n"  // 25 13 minutes
         "2048\r\n"
         "0\r\n"
         "70000\r\n"
         "0\r\n"
         "8N1\r\n";  // 30
}

std::string expected_sample_callinfo_bbs(const SampleRun& run) {
  return "Anna Maria Lindqvist\r\n"
         "6\r\n"  // 2 38400 bit/s
         "Sundsvall, Vasternorrland\r\n"
         "60\r\n"
         "47\r\n"  // 5
         "COLOR\r\n"
         "TOPSECRET\r\n"
         "0\r\n"
         "2820\r\n" +
         run.now_time + "\r\n" +  // 10
         run.now_time + " " + run.now_date +
         "\r\n"
         "ABCDEFGH\r\n"
         "0\r\n"
         "9999\r\n"
         "350\r\n"  // 15
         "9999\r\n"
         "\r\n"
         "03/15/93 14:05\r\n"
         "NOVICE\r\n"
         "All\r\n"  // 20
         "03/15/93\r\n"
         "1234\r\n"
         "24\r\n"
         "0\r\n"
         "0\r\n"  // 25
         "0\r\n"
         "8\r\n"
         "REMOTE\r\n"
         "COM2\r\n"
         "01/01/00\r\n"  // 30
         "38400\r\n"
         "FALSE\r\n"
         "Normal Connection\r\n" +
         run.now_date + " " + run.now_time +
         "\r\n"
         "1\r\n"  // 35 node
         "0\r\n";
}

}  // namespace varnex::testing
