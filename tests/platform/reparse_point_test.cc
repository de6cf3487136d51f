// The reparse data of a Windows symbolic link, built here from the named
// offsets, read back; data that lies about its lengths; where a link leads.
#include "platform/reparse_point.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/byte_image.h"

namespace varnex {
namespace {

namespace rp = reparse_point;
using namespace std::string_view_literals;

// A junction leads elsewhere too, yet parse must answer kOther for it, not kSymbolicLink.
constexpr std::uint32_t kMountPointTag = 0xA0000003u;

// The names of a link and where they sit in the path buffer, in bytes.
struct Names {
  // Both names are views of string literals, which last for the whole program, so the tables need
  // not own any text. Their sizes count UTF-16 units, not bytes.
  std::u16string_view substitute;
  std::u16string_view print;
  // When set, the print name's bytes come before the substitute name's, so a reader that assumes a
  // fixed order instead of using the offset fields is caught.
  bool print_first = false;
};

// Reparse data of tag `tag` for a link with `names` and `flags`, laid out
// as FSCTL_GET_REPARSE_POINT returns it.
std::vector<std::uint8_t> link_data(const Names& names, std::uint32_t flags,
                                    std::uint32_t tag = rp::kSymbolicLinkTag) {
  // Names of 8 and 4 characters take 16 and 8 bytes. They then sit at 0 and 16, or, with
  // print_first, the substitute name at 8 and the print name at 0.
  const std::size_t substitute_size = names.substitute.size() * 2;
  const std::size_t print_size = names.print.size() * 2;
  const std::size_t substitute_at = names.print_first ? print_size : 0;
  const std::size_t print_at = names.print_first ? 0 : substitute_size;
  // The vector starts zeroed, so header bytes that no line below sets stay 0. The names lie end to
  // end, with no terminator and no gap.
  std::vector<std::uint8_t> data(rp::kSymbolicLinkPathsOffset +
                                 substitute_size + print_size);
  put_u32le(data, rp::kTagOffset, tag);
  // The length field leaves out the header: names of 16 and 8 bytes make 44 bytes in all, and 36
  // here. The field has 16 bits, so the names must stay short.
  put_u16le(data, rp::kDataLengthOffset,
            static_cast<std::uint16_t>(data.size() - rp::kHeaderSize));
  // Name offsets count from the start of the path buffer, not of the data, so the first name is at
  // 0.
  put_u16le(data, rp::kSubstituteOffsetOffset,
            static_cast<std::uint16_t>(substitute_at));
  put_u16le(data, rp::kSubstituteLengthOffset,
            static_cast<std::uint16_t>(substitute_size));
  put_u16le(data, rp::kPrintOffsetOffset, static_cast<std::uint16_t>(print_at));
  put_u16le(data, rp::kPrintLengthOffset,
            static_cast<std::uint16_t>(print_size));
  put_u32le(data, rp::kFlagsOffset, flags);
  // `at` is a copy that moves on two bytes per UTF-16 unit; the caller's offset stays as it was.
  const auto put_name = [&](std::size_t at, std::u16string_view name) {
    for (const char16_t c : name) {
      put_u16le(data, rp::kSymbolicLinkPathsOffset + at, c);
      at += 2;
    }
  };
  put_name(substitute_at, names.substitute);
  put_name(print_at, names.print);
  return data;
}

// Gives text that a failed check can print: ASCII stays, and each other UTF-16 unit becomes one
// '?'.
std::string narrow(const std::u16string& wide) {
  std::string text;
  for (const char16_t c : wide) {
    text += c < 0x80 ? static_cast<char>(c) : '?';
  }
  return text;
}

// Passes the vector's full size as the count of bytes returned. DataCutAtAnyLengthIsRefused calls
// rp::parse itself because it needs a smaller one.
rp::Kind parse(const std::vector<std::uint8_t>& data, rp::SymbolicLink* link) {
  return rp::parse(data.data(), data.size(), link);
}

TEST(ReparsePoint, ReadsTheTargetOfASymbolicLink) {
  static const struct {
    const char* why;
    Names names;
    std::uint32_t flags;
    std::u16string_view target;
    bool relative;
  } cases[] = {
      {"absolute: the print name",
       {u"\\??\\C:\\BBS\\EXIT", u"C:\\BBS\\EXIT"},
       0,
       u"C:\\BBS\\EXIT",
       false},
      {"relative",
       {u"..\\shared\\EXIT", u"..\\shared\\EXIT"},
       rp::kRelativeFlag,
       u"..\\shared\\EXIT",
       true},
      {"the print name first in the buffer",
       {u"\\??\\D:\\X", u"D:\\X", true},
       0,
       u"D:\\X",
       false},
      {"the print name as given, not the substitute name",
       {u"\\??\\C:\\REAL", u"C:\\SHOWN"},
       0,
       u"C:\\SHOWN",
       false},
      {"no print name: the substitute name without its prefix",
       {u"\\??\\C:\\BBS\\EXIT", u""},
       0,
       u"C:\\BBS\\EXIT",
       false},
      {"no print name, a share",
       {u"\\??\\UNC\\server\\bbs\\EXIT", u""},
       0,
       u"\\\\server\\bbs\\EXIT",
       false},
      {"no print name, a relative substitute name",
       {u"EXIT", u""},
       rp::kRelativeFlag,
       u"EXIT",
       true},
      {"characters beyond ASCII kept",
       {u"\\??\\C:\\T\u00dcR", u"C:\\T\u00dcR"},
       0,
       u"C:\\T\u00dcR",
       false},
      {"other flag bits are not the relative one",
       {u"\\??\\C:\\X", u"C:\\X"},
       0xFFFFFFFEu,
       u"C:\\X",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    rp::SymbolicLink link;
    // A failed parse ends the test here, since the target is worth comparing only for
    // kSymbolicLink.
    ASSERT_EQ(parse(link_data(c.names, c.flags), &link),
              rp::Kind::kSymbolicLink);
    EXPECT_EQ(narrow(link.target), narrow(std::u16string(c.target)));
    // The comparison that decides: in the narrowed one above, two different characters beyond
    // ASCII both show as '?' and would pass as equal.
    EXPECT_TRUE(link.target == c.target);
    EXPECT_EQ(link.relative, c.relative);
  }
}

TEST(ReparsePoint, OtherTagsAreNoSymbolicLink) {
  static const struct {
    const char* why;
    std::uint32_t tag;
  } cases[] = {
      {"a junction or mount point", kMountPointTag},
      {"deduplicated data", 0x80000013u},
      {"a cloud file", 0x9000001Au},
      {"the link tag without its name-surrogate bit", 0x8000000Cu},
      {"nothing", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    rp::SymbolicLink link;
    // Apart from the tag this is a well-formed absolute link, so kOther can come only from the
    // tag.
    EXPECT_EQ(parse(link_data({u"\\??\\C:\\X", u"C:\\X"}, 0, c.tag), &link),
              rp::Kind::kOther);
  }
}

TEST(ReparsePoint, DataThatDoesNotHoldWhatItSaysIsRefused) {
  const Names names = {u"\\??\\C:\\X", u"C:\\X"};  // 8 and 4 characters
  const std::vector<std::uint8_t> good = link_data(names, 0);
  // The good data has a length field of 36 and a path buffer of 24 bytes, with the substitute name
  // at 0 to 16 and the print name at 16 to 24. A data length of 32 leaves a buffer of 20, which
  // cuts the print name; a print offset of 18 makes it end at 26; a substitute offset of 12 makes
  // that name end at 28. An odd length cannot be whole UTF-16 units.
  static const struct {
    const char* why;
    std::size_t offset;  // a u16 field set to `value`
    std::uint16_t value;
  } cases[] = {
      {"data longer than the bytes returned", rp::kDataLengthOffset, 37},
      {"data too short for the link's fields", rp::kDataLengthOffset, 11},
      {"data that ends inside the print name", rp::kDataLengthOffset, 32},
      {"print name past the end", rp::kPrintOffsetOffset, 18},
      {"print name far past the end", rp::kPrintOffsetOffset, 0xFFFF},
      {"print name longer than the buffer", rp::kPrintLengthOffset, 26},
      {"print name of an odd length", rp::kPrintLengthOffset, 7},
      {"substitute name past the end", rp::kSubstituteOffsetOffset, 12},
      {"substitute name of an odd length", rp::kSubstituteLengthOffset, 15},
      {"substitute name longer than any data", rp::kSubstituteLengthOffset,
       0xFFFE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // A fresh copy for each case, so that one wrong field is judged alone.
    std::vector<std::uint8_t> data = good;
    put_u16le(data, c.offset, c.value);
    rp::SymbolicLink link;
    EXPECT_EQ(parse(data, &link), rp::Kind::kMalformed);
  }
  // Here the offsets and lengths agree, and the names themselves are refused. The last case needs
  // its `sv` suffix: a plain literal would end at the zero and give the good name `C:\X`.
  static const struct {
    const char* why;
    Names names;
  } empty_cases[] = {
      {"no name at all", {u"", u""}},
      {"only the prefix", {u"\\??\\", u""}},
      {"a zero in the print name", {u"\\??\\C:\\X", u"C:\\X\0Y"sv}},
  };
  for (const auto& c : empty_cases) {
    SCOPED_TRACE(c.why);
    rp::SymbolicLink link;
    EXPECT_EQ(parse(link_data(c.names, 0), &link), rp::Kind::kMalformed);
  }
}

TEST(ReparsePoint, NamesPastTheDataLengthAreRefusedThoughReturned) {
  // The bytes after the data are not the link's, whatever they hold.
  std::vector<std::uint8_t> data = link_data({u"\\??\\C:\\X", u"C:\\X"}, 0);
  // Taken before the resize, so it is 36, the value the length field still holds afterwards.
  const std::size_t real_length = data.size() - rp::kHeaderSize;
  data.resize(data.size() + 8, 'A');
  // The print name now runs from 16 to 32, past the 24 bytes of path buffer that the length field
  // allows, though 32 were returned.
  put_u16le(data, rp::kPrintLengthOffset, 16);  // into the extra bytes
  rp::SymbolicLink link;
  EXPECT_EQ(parse(data, &link), rp::Kind::kMalformed);
  // With a length of 44 the path buffer is 32 bytes and the same name just fits, so the refusal
  // above came from the length field alone.
  put_u16le(data, rp::kDataLengthOffset,
            static_cast<std::uint16_t>(real_length + 8));
  EXPECT_EQ(parse(data, &link), rp::Kind::kSymbolicLink);
}

TEST(ReparsePoint, DataCutAtAnyLengthIsRefused) {
  const std::vector<std::uint8_t> data =
      link_data({u"\\??\\C:\\BBS\\EXIT", u"C:\\BBS\\EXIT"}, 0);
  // The names take 30 and 22 bytes, so the data has 72 and the sizes 0 to 71 are tried. The length
  // field goes on promising the whole.
  for (std::size_t size = 0; size < data.size(); ++size) {
    SCOPED_TRACE(size);
    rp::SymbolicLink link;
    EXPECT_EQ(rp::parse(data.data(), size, &link), rp::Kind::kMalformed);
  }
}

TEST(ReparsePoint, TargetPathIsTakenFromTheLinksOwnDirectory) {
  // An absolute target ignores the link's path. A relative one replaces the link's last component,
  // keeping the separator in use and leaving `..` in place. One that starts with a backslash keeps
  // only the root: `C:`, `\\srv\bbs` or `\\?\C:`. In `C:EXITINFO.BBS` the directory part ends at
  // the colon.
  static const struct {
    const char* link;
    const char* target;
    bool relative;
    const char* path;
  } cases[] = {
      {"C:\\DOOR\\EXITINFO.BBS", "D:\\BBS\\EXIT", false, "D:\\BBS\\EXIT"},
      {"C:\\DOOR\\EXITINFO.BBS", "\\\\srv\\bbs\\EXIT", false,
       "\\\\srv\\bbs\\EXIT"},
      {"C:\\DOOR\\EXITINFO.BBS", "EXIT", true, "C:\\DOOR\\EXIT"},
      {"C:\\DOOR\\EXITINFO.BBS", "..\\shared\\EXIT", true,
       "C:\\DOOR\\..\\shared\\EXIT"},
      {"C:/DOOR/EXITINFO.BBS", "EXIT", true, "C:/DOOR/EXIT"},
      // From the root of the link's drive or share.
      {"C:\\DOOR\\EXITINFO.BBS", "\\BBS\\EXIT", true, "C:\\BBS\\EXIT"},
      {"\\\\srv\\bbs\\door\\EXITINFO.BBS", "\\EXIT", true,
       "\\\\srv\\bbs\\EXIT"},
      {"\\\\srv\\bbs\\door\\EXITINFO.BBS", "EXIT", true,
       "\\\\srv\\bbs\\door\\EXIT"},
      {"\\\\?\\C:\\DOOR\\EXITINFO.BBS", "\\EXIT", true, "\\\\?\\C:\\EXIT"},
      {"\\DOOR\\EXITINFO.BBS", "\\EXIT", true, "\\EXIT"},
      // A link in the current directory.
      {"EXITINFO.BBS", "EXIT", true, "EXIT"},
      {"C:EXITINFO.BBS", "EXIT", true, "C:EXIT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.link << " -> " << c.target);
    EXPECT_EQ(rp::target_path(c.link, c.target, c.relative), c.path);
  }
}

}  // namespace
}  // namespace varnex
