/*
 * Loads a file into memory in one go and computes zlib's CRC-32 over a run of bytes.
 */
#include "platform/table/whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <zlib.h>

#include <algorithm>
#include <cerrno>

namespace lr {

// zlib's: faster than a table-driven CRC at the sizes of the log's records
// (bench/bench_crc32.cpp).
uint32_t crc32(std::string_view bytes) {
  uLong c = 0;
  while (!bytes.empty()) {
    // zlib takes the length as a uInt, so longer input goes through in pieces of at most 1 GiB,
    // with c carrying the sum along.
    const auto n = static_cast<uInt>(std::min<size_t>(bytes.size(), uInt{1} << 30));
    c = ::crc32(c, reinterpret_cast<const Bytef*>(bytes.data()), n);
    bytes.remove_prefix(n);
  }
  return static_cast<uint32_t>(c);
}

std::optional<std::string> read_whole_file(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    // A signal that interrupts the read is no read error: try again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return bytes;
}

}  // namespace lr
