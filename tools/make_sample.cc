// varnex-sample DIR [SYSTEM-PATH]: writes DIR/MAX.PRM and the last-user
// record of a sample caller, so the program can be seen working without a
// bulletin board. SYSTEM-PATH is what MAX.PRM names as the Maximus system
// path (default: DIR itself); LASTUSER.BBS is written there.
// varnex-sample --help (or -h) prints the usage on standard output.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "sample_system.h"

namespace {

constexpr char kUsage[] =
    "usage: varnex-sample DIR [SYSTEM-PATH]\n"
    "Writes DIR/MAX.PRM and the last-user record of a sample caller.\n"
    "SYSTEM-PATH is the Maximus system path that MAX.PRM names (default:\n"
    "DIR); LASTUSER.BBS is written there.\n";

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
  if (argc < 2 || argc > 3) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string dir = argv[1];
  const std::string system_path = argc == 3 ? argv[2] : dir;
  const std::vector<std::uint8_t> prm =
      varnex::make_prm_image(varnex::sample_prm_fields(system_path));
  const varnex::LastUserRecord caller = varnex::sample_caller();
  std::string last_user = system_path;
  for (char& c : last_user) {
    if (c == '\\') c = '/';
  }
  last_user += "/LASTUSER.BBS";
  if (!write_file(dir + "/MAX.PRM", prm.data(), prm.size()) ||
      !write_file(last_user, caller.bytes.data(), caller.bytes.size())) {
    std::fprintf(stderr, "varnex-sample: cannot write the sample in %s\n",
                 dir.c_str());
    return 1;
  }
  std::printf("Sample system written: %s/MAX.PRM and %s\n", dir.c_str(),
              last_user.c_str());
  return 0;
}
