// A stand-in for the door in the README's examples. Like a door, it reads
// the drop file its first argument names when it starts; it leaves a copy
// of it named SEEN.DEF in its working directory, so that a test can see
// what the door was given after the drop files are gone. When the
// variable VARNEX_TEST_DOOR_REMOVES names a file, it removes that file,
// as a door that deletes its drop file would.
#include <cstdio>
#include <cstdlib>
#include <fstream>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: example_door DROPFILE\n", stderr);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "example_door: cannot read %s\n", argv[1]);
    return 1;
  }
  std::ofstream out("SEEN.DEF", std::ios::binary);
  out << in.rdbuf();
  out.close();
  if (!out) {
    std::fputs("example_door: cannot write SEEN.DEF\n", stderr);
    return 1;
  }
  if (const char* removed = std::getenv("VARNEX_TEST_DOOR_REMOVES")) {
    if (std::remove(removed) != 0) {
      std::fprintf(stderr, "example_door: cannot remove %s\n", removed);
      return 1;
    }
  }
  return 0;
}
