#include "support/sample_expectations.h"

namespace varnex::testing {

namespace ei = exit_info;

ExitInfoRecord expected_sample_exit_info() {
  ExitInfoRecord expected;
  auto& e = expected.bytes;
  put_u16le(e, ei::kSpeedAt, 38400);
  put_counted(e, ei::kUserNameAt, 35, "Anna Maria Lindqvist");
  put_counted(e, ei::kLocationAt, 25, "Sundsvall, Vasternorrland");
  put_counted(e, ei::kPasswordAt, 15, "TOPSECRET");
  put_counted(e, ei::kLastCallTimeAt, 5, "14:05");
  put_counted(e, ei::kLastCallDateAt, 8, "03-15-93");
  // Second option bits 0x0090 give 0x02 and 0x04; video mode 1 gives 0x08.
  put_u8(e, ei::kAttributesAt, 0x0E);
  e[ei::kKeyFlagsAt + 0] = 0x01;
  e[ei::kKeyFlagsAt + 1] = 0x20;
  e[ei::kKeyFlagsAt + 3] = 0x80;
  put_u16le(e, ei::kCreditAt, 500);
  put_u16le(e, ei::kSecurityLevelAt, 60);  // FAVORED
  put_u16le(e, ei::kCallsAt, 1234);
  put_u16le(e, ei::kKilobytesUploadedAt, 2048);
  put_u16le(e, ei::kKilobytesDownloadedAt, 70000 - 65536);
  put_s16le(e, ei::kKilobytesTodayAt, 350);
  put_s16le(e, ei::kMinutesOnLineAt, 13);
  put_u16le(e, ei::kScreenLengthAt, 24);
  // Option bits 0x15 give 0x01, 0x04 and 0x08; video mode 1 not 0x02.
  put_u8(e, ei::kSecondAttributesAt, 0x0D);
  put_counted(e, ei::kAliasAt, 35, "Nightjar");
  put_u8(e, ei::kScreenWidthAt, 80);
  return expected;
}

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
