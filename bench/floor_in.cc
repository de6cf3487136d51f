// The floor of an -i run: the one thing it must do that /bin/true does not.
// floor_in RECORD DIRECTORY reads up to 460 bytes (a Maximus 3 last-user
// record) from RECORD, then puts two files in DIRECTORY, EXITINFO.BBS of
// 1,493 bytes and DORINFO1.DEF of 135, each written whole under a temporary
// name, closed and renamed over the name; nothing else, and no flush, as -i
// does not flush drop files. Exits 1 when a step fails.
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

namespace {

// Writes SIZE bytes of CONTENT to DIRECTORY/NAME.~floor, then renames it to
// DIRECTORY/NAME.
bool put_in_place(const char* directory, const char* name,
                  const unsigned char* content, std::size_t size) {
  char path[4096];
  char temporary[4096];
  const std::size_t length = std::strlen(directory) + 1 + std::strlen(name);
  if (length + 8 >= sizeof path) return false;
  std::strcpy(path, directory);
  std::strcat(path, "/");
  std::strcat(path, name);
  std::strcpy(temporary, path);
  std::strcat(temporary, ".~floor");
  const int fd = ::open(temporary, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  const bool written = ::write(fd, content, size) == static_cast<ssize_t>(size);
  if (::close(fd) != 0 || !written) return false;
  return ::rename(temporary, path) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  static unsigned char record[460];
  const int fd = ::open(argv[1], O_RDONLY);
  if (fd < 0) return 1;
  const bool read = ::read(fd, record, sizeof record) > 0;
  if (::close(fd) != 0 || !read) return 1;
  // What is written is the record's first byte repeated: the floor measures
  // the file work, not the conversion.
  static unsigned char exit_info[1493];
  static unsigned char door_info[135];
  std::memset(exit_info, record[0], sizeof exit_info);
  std::memset(door_info, record[0], sizeof door_info);
  return put_in_place(argv[2], "EXITINFO.BBS", exit_info, sizeof exit_info) &&
                 put_in_place(argv[2], "DORINFO1.DEF", door_info,
                              sizeof door_info)
             ? 0
             : 1;
}
