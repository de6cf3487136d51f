// The temporary file's name: the destination's with the process id in
// hexadecimal and the try, held in place up to the longest name the list of
// temporary files takes.
#include "platform/file_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace varnex {
namespace {

TEST(TemporaryName, IsTheDestinationWithTheProcessAndTheTry) {
  static const struct {
    std::string destination;
    unsigned long process;
    unsigned attempt;
    bool held;  // false: too long to be held
    std::string name;
  } cases[] = {
      {"EXITINFO.BBS", 0x1a2b, 0, true, "EXITINFO.BBS.~1a2b-0"},
      {"door.sys", 0xffffffff, 99, true, "door.sys.~ffffffff-99"},
      {"", 1, 7, true, ".~1-7"},
      // 511 bytes in all, the most a name holds; one more is too long.
      {std::string(504, 'N'), 0xab, 12, true,
       std::string(504, 'N') + ".~ab-12"},
      {std::string(505, 'N'), 0xab, 12, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.destination.size());
    TemporaryName name;
    EXPECT_EQ(temporary_name(c.destination, c.process, c.attempt, &name),
              c.held);
    EXPECT_EQ(name.view(), c.name);
    EXPECT_EQ(std::string(name.c_str()), c.name);
  }
}

// The names Windows opens as a device in any directory.
TEST(DosDeviceName, IsTheDeviceWhateverItsCaseOrExtension) {
  static const struct {
    const char* name;
    bool device;
  } cases[] = {
      {"CON", true},           {"con", true},       {"Nul", true},
      {"PRN", true},           {"AUX", true},       {"COM1", true},
      {"lpt9", true},          {"CON.TXT", true},   {"NUL.", true},
      {"CON ", true},          {"con :", true},     {"COM0", false},
      {"COM10", false},        {"LPT", false},      {"CONS", false},
      {"ACON", false},         {"DOOR.SYS", false}, {"", false},
      {"EXITINFO.BBS", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(is_dos_device_name(c.name), c.device);
  }
}

}  // namespace
}  // namespace varnex
