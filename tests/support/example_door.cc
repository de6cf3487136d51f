// A stand-in for the door in the README's and the manual's examples, which
// opens its drop files and writes its changes back as the most used door
// kit does, so that a recipe that loses the kit's changes fails its test:
//   - it reads the drop file its first argument names and leaves a copy of
//     it named SEEN.DEF in its working directory, so that a test can see
//     what the door was given after the drop files are gone;
//   - in that file's directory it reads dorinfo1.def and exitinfo.bbs under
//     their lower-case names, the only ones the kit looks for on Linux;
//   - it writes its changes to EXITINFO.BBS, which it opens for update
//     ("r+b") and never creates: where only exitinfo.bbs is there, nothing
//     is written back, and this door says so and fails;
//   - the changes: the caller's name as the kit writes it (the first 16
//     characters of the name in dorinfo1.def, a length byte of 16), the
//     level 40 and 12 more minutes on line;
//   - when chain.txt is there, it rewrites it as CHAIN.TXT, the kit's own
//     name, with the level 40 in line 11 and line 8 (the last call's date)
//     cut to 7 characters, as the kit keeps it.
// When the variable VARNEX_TEST_DOOR_REMOVES names a file, it removes that
// file last, as a door that deletes its drop file would.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// EXITINFO.BBS, little-endian.
constexpr long kExitInfoSize = 1493;
constexpr long kUserNameAt = 241;       // counted text, up to 35 characters
constexpr long kLevelAt = 373;          // u16
constexpr long kMinutesOnLineAt = 387;  // s16
// What the kit keeps of the caller's name, from DORINFO1.DEF.
constexpr std::size_t kKitNameChars = 16;
// DORINFO1.DEF's lines (1-based): the caller's first and last name.
constexpr std::size_t kFirstNameLine = 7;
constexpr std::size_t kLastNameLine = 8;
// CHAIN.TXT's lines (1-based).
constexpr std::size_t kChainLastCallLine = 8;
constexpr std::size_t kChainLevelLine = 11;
constexpr std::size_t kKitLastCallChars = 7;

constexpr unsigned kDoorLevel = 40;
constexpr int kDoorMinutes = 12;

bool read_file(const std::string& path, std::string* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), {});
  return true;
}

// The lines of a text file, without their CR LF or LF ends.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

int fail(const char* what, const std::string& path) {
  std::fprintf(stderr, "example_door: cannot %s %s\n", what, path.c_str());
  return 1;
}

// Writes `bytes` at `offset` of an open file.
bool put_at(std::FILE* file, long offset, const std::string& bytes) {
  return std::fseek(file, offset, SEEK_SET) == 0 &&
         std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

std::string u16le(unsigned value) {
  return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

// EXITINFO.BBS updated in place with the door's changes, as the kit writes
// it back: opened for update, so a missing file stays missing.
int write_back_exit_info(const std::string& dir, const std::string& name,
                         const std::string& read) {
  const std::string path = dir + "EXITINFO.BBS";
  std::FILE* file = std::fopen(path.c_str(), "r+b");
  if (!file) return fail("update", path);
  const int minutes = static_cast<unsigned char>(read[kMinutesOnLineAt]) |
                      static_cast<unsigned char>(read[kMinutesOnLineAt + 1])
                          << 8;
  const std::string kit_name = name.substr(0, kKitNameChars);
  std::string counted(1, static_cast<char>(kit_name.size()));
  counted += kit_name;
  const bool written =
      put_at(file, kUserNameAt, counted) &&
      put_at(file, kLevelAt, u16le(kDoorLevel)) &&
      put_at(file, kMinutesOnLineAt,
             u16le(static_cast<unsigned>(minutes + kDoorMinutes)));
  if (std::fclose(file) != 0 || !written) return fail("write", path);
  return 0;
}

// CHAIN.TXT rewritten from chain.txt when the door was given one.
int rewrite_chain(const std::string& dir) {
  std::string text;
  if (!read_file(dir + "chain.txt", &text)) return 0;
  std::vector<std::string> lines = lines_of(text);
  if (lines.size() < kChainLevelLine) return fail("read", dir + "chain.txt");
  std::string& last_call = lines[kChainLastCallLine - 1];
  last_call = last_call.substr(0, kKitLastCallChars);
  lines[kChainLevelLine - 1] = std::to_string(kDoorLevel);
  const std::string path = dir + "CHAIN.TXT";
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (const std::string& line : lines) out << line << "\r\n";
  out.close();
  return out ? 0 : fail("write", path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: example_door DROPFILE\n", stderr);
    return 2;
  }
  const std::string given = argv[1];
  std::string bytes;
  if (!read_file(given, &bytes)) return fail("read", given);
  std::ofstream seen("SEEN.DEF", std::ios::binary);
  seen << bytes;
  seen.close();
  if (!seen) return fail("write", "SEEN.DEF");

  const std::size_t slash = given.find_last_of("/\\");
  const std::string dir =
      slash == std::string::npos ? "" : given.substr(0, slash + 1);
  std::string door_info;
  if (!read_file(dir + "dorinfo1.def", &door_info)) {
    return fail("read", dir + "dorinfo1.def");
  }
  const std::vector<std::string> info = lines_of(door_info);
  if (info.size() < kLastNameLine) return fail("read", dir + "dorinfo1.def");
  const std::string name =
      info[kFirstNameLine - 1] + " " + info[kLastNameLine - 1];
  std::string exit_info;
  if (!read_file(dir + "exitinfo.bbs", &exit_info) ||
      static_cast<long>(exit_info.size()) < kExitInfoSize) {
    return fail("read", dir + "exitinfo.bbs");
  }
  if (const int status = write_back_exit_info(dir, name, exit_info)) {
    return status;
  }
  if (const int status = rewrite_chain(dir)) return status;

  if (const char* removed = std::getenv("VARNEX_TEST_DOOR_REMOVES")) {
    if (std::remove(removed) != 0) return fail("remove", removed);
  }
  return 0;
}
