/*
 * Writes whole buffers through one loop, write_in_pieces, to which each public function gives a
 * piece limit and the call to make. File writes go through the win32_calls() table, console writes
 * straight to the system.
 */
#include "platform/win32/write_all.h"

#include <algorithm>
#include <vector>

#include "platform/win32/system_calls.h"

namespace varnex {
namespace {

// The most one WriteFile call is asked to move.
constexpr std::size_t kMaxFilePiece = std::size_t{1} << 30;
constexpr std::size_t kMaxConsolePiece = std::size_t{1} << 16;

// Hands `data` to `put_piece(bytes, count, &written)` piece by piece, each
// at most `max_piece` bytes, until all of it is written.
template <typename Unit, typename PutPiece>
bool write_in_pieces(const Unit* data, std::size_t size, std::size_t max_piece,
                     PutPiece put_piece) {
  const Unit* next = data;
  while (size > 0) {
    DWORD put = 0;
    // The minimum is taken before the cast, so a size past 32 bits is not cut short. A success
    // that took nothing would otherwise loop forever.
    if (!put_piece(next, static_cast<DWORD>(std::min(size, max_piece)), &put) ||
        put == 0) {
      return false;
    }
    // With 100 units asked for and 60 taken, the next round starts at unit 60 with 40 left.
    next += put;
    size -= put;
  }
  return true;
}

}  // namespace

bool write_all(HANDLE handle, const void* data, std::size_t size) {
  return write_in_pieces(static_cast<const char*>(data), size, kMaxFilePiece,
                         [handle](const char* bytes, DWORD count, DWORD* put) {
                           return win32_calls().WriteFile(handle, bytes, count,
                                                          put, nullptr) != 0;
                         });
}

bool write_all_to_console(HANDLE screen, const char* data, std::size_t size) {
  return write_in_pieces(data, size, kMaxConsolePiece,
                         [screen](const char* bytes, DWORD count, DWORD* put) {
                           return WriteConsoleA(screen, bytes, count, put,
                                                nullptr) != 0;
                         });
}

bool write_utf8_to_console(HANDLE screen, const char* data, std::size_t size) {
  // MultiByteToWideChar fails on a zero length, which would make empty text a failure.
  if (size == 0) return true;
  // Keeps the cast to int in range.
  if (size > kMaxFilePiece) return false;
  const int length = static_cast<int>(size);
  const int wide = MultiByteToWideChar(CP_UTF8, 0, data, length, nullptr, 0);
  if (wide <= 0) return false;
  std::vector<wchar_t> characters(static_cast<std::size_t>(wide));
  MultiByteToWideChar(CP_UTF8, 0, data, length, characters.data(), wide);
  // Counted in two-byte units: 32768 of them make 64 KiB.
  return write_in_pieces(
      characters.data(), characters.size(), kMaxConsolePiece / 2,
      [screen](const wchar_t* units, DWORD count, DWORD* put) {
        return WriteConsoleW(screen, units, count, put, nullptr) != 0;
      });
}

}  // namespace varnex
