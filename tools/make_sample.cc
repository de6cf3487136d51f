// varnex-sample [--maximus3] DIR [SYSTEM-PATH]: writes DIR/MAX.PRM and the
// last-user record of a sample caller, so the program can be seen working
// without a bulletin board. SYSTEM-PATH is what MAX.PRM names as the
// Maximus system path (default: DIR itself); LASTUSER.BBS is written there.
// With --maximus3 the system is a Maximus 3 one: its MAX.PRM, the 460-byte
// record, and on POSIX the lower-case names max.prm and lastuser.bbs.
// varnex-sample --help (or -h) prints the usage on standard output.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "sample_system.h"

namespace {

constexpr char kUsage[] =
    "usage: varnex-sample [--maximus3] DIR [SYSTEM-PATH]\n"
    "Writes DIR/MAX.PRM and the last-user record of a sample caller.\n"
    "SYSTEM-PATH is the Maximus system path that MAX.PRM names (default:\n"
    "DIR); LASTUSER.BBS is written there.\n"
    "--maximus3: a Maximus 3 system, with its 460-byte record and a level\n"
    "of 55; on Linux the files are named in lower case, as Maximus 3 names\n"
    "them (max.prm, lastuser.bbs).\n";

bool write_file(const std::string& path, const std::uint8_t* data,
                std::size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 ||
                    std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  const bool maximus3 = argc > 1 && std::strcmp(argv[1], "--maximus3") == 0;
  const int first = maximus3 ? 2 : 1;
  if (argc - first < 1 || argc - first > 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string dir = argv[first];
  const std::string system_path = argc - first == 2 ? argv[first + 1] : dir;
  const std::vector<std::uint8_t> prm = varnex::make_prm_image(
      maximus3 ? varnex::sample_maximus3_prm_fields(system_path)
               : varnex::sample_prm_fields(system_path));
  const std::vector<std::uint8_t> caller = varnex::file_bytes(
      maximus3 ? varnex::sample_maximus3_caller() : varnex::sample_caller());
#ifdef _WIN32
  const bool lower_case = false;
#else
  const bool lower_case = maximus3;
#endif
  std::string last_user = system_path;
  for (char& c : last_user) {
    if (c == '\\') c = '/';
  }
  last_user += lower_case ? "/lastuser.bbs" : "/LASTUSER.BBS";
  const std::string prm_path = dir + (lower_case ? "/max.prm" : "/MAX.PRM");
  if (!write_file(prm_path, prm.data(), prm.size()) ||
      !write_file(last_user, caller.data(), caller.size())) {
    std::fprintf(stderr, "varnex-sample: cannot write the sample in %s\n",
                 dir.c_str());
    return 1;
  }
  std::printf("Sample system written: %s and %s\n", prm_path.c_str(),
              last_user.c_str());
  return 0;
}
