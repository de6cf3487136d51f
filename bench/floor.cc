// The floor of an -o run: the one thing it must do that /bin/true does not.
// floor FILE creates FILE.~floor, writes 240 bytes to it, flushes it to the
// disk, closes it and renames it over FILE; nothing else. Exits 1 when a
// step fails.
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cstring>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  char temporary[4096];
  if (std::strlen(argv[1]) + 8 >= sizeof temporary) return 2;
  std::strcpy(temporary, argv[1]);
  std::strcat(temporary, ".~floor");
  static const unsigned char kRecord[240] = {'A'};
  const int fd = ::open(temporary, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return 1;
  const bool written = ::write(fd, kRecord, sizeof kRecord) ==
                           static_cast<ssize_t>(sizeof kRecord) &&
                       ::fsync(fd) == 0;
  if (::close(fd) != 0 || !written) return 1;
  return ::rename(temporary, argv[1]) == 0 ? 0 : 1;
}
