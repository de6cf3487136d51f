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

}  // namespace varnex::testing
