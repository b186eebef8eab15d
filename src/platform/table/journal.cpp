// The rollback journal.
//
// Format (all numbers little-endian):
//
//   header   8 bytes  "LRJRNL01"
//            4        number of entries
//            8        length of the body that follows
//   body     per entry:
//            2        length of the path, then the path
//            1        flags: bit 0 set when the file existed before
//            8        the file's length before the transaction
//            4        number of regions, then per region:
//                     8 offset, 4 length, the bytes as they were
//   trailer  4        CRC-32 of header and body
//            8        "LRJEND01"
//
// Invariants:
// - A journal exists only while a commit writes the tables: it is written
//   and synced before the first byte of a table, memo or index file is
//   changed, and erased (then the directory synced) only after every file
//   it names has been written and synced.
// - So a journal that is whole (header, body length, CRC and end mark all
//   agree) may be rolled back at any time: the files are either untouched
//   or part-way written, and in both cases writing the saved bytes back and
//   cutting each file to its saved length gives exactly the files before
//   the transaction. Rolling back twice is the same as once.
// - A journal that is not whole was cut off while it was written: no table
//   had been touched yet, so it is erased and nothing is rolled back.
// - The regions of a file cover every byte below its saved length that the
//   commit writes or that a truncation in the transaction cut off; bytes at
//   or past the saved length need no copy, the cut to the length removes
//   them.
// - Only the copy of the program that holds the data directory's lock reads
//   or erases a journal.
// - At start-up only entries naming a file of the journal's own directory
//   are rolled back, so a journal that came with a league's files cannot
//   write anywhere else.

#include "platform/table/journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "platform/table/file.h"

namespace lr::journal {
namespace {

constexpr char kHead[] = "LRJRNL01";
constexpr char kTail[] = "LRJEND01";
constexpr size_t kHeadLen = 8 + 4 + 8;
constexpr size_t kTailLen = 4 + 8;

uint32_t crc32(std::string_view bytes) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void put(std::string& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

class Reader {
 public:
  explicit Reader(std::string_view b) : b_(b) {}
  bool take(uint64_t& v, int bytes) {
    if (b_.size() - at_ < static_cast<size_t>(bytes)) return false;
    v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint64_t(static_cast<unsigned char>(b_[at_ + i])) << (8 * i);
    at_ += static_cast<size_t>(bytes);
    return true;
  }
  bool take(std::string& s, uint64_t n) {
    if (b_.size() - at_ < n) return false;
    s.assign(b_.substr(at_, static_cast<size_t>(n)));
    at_ += static_cast<size_t>(n);
    return true;
  }
  bool done() const { return at_ == b_.size(); }

 private:
  std::string_view b_;
  size_t at_ = 0;
};

std::string host_path(const std::string& path, const std::string& dir) {
  if (!path.empty() && path[0] == '/') return path;
  return (dir.empty() ? std::string(".") : dir) + "/" + path;
}

}  // namespace

std::string encode(const std::vector<Entry>& entries) {
  std::string body;
  for (const Entry& e : entries) {
    put(body, e.path.size(), 2);
    body += e.path;
    put(body, e.existed ? 1 : 0, 1);
    put(body, e.length, 8);
    put(body, e.regions.size(), 4);
    for (const Region& r : e.regions) {
      put(body, r.offset, 8);
      put(body, r.bytes.size(), 4);
      body += r.bytes;
    }
  }
  std::string out(kHead, 8);
  put(out, entries.size(), 4);
  put(out, body.size(), 8);
  out += body;
  put(out, crc32(out), 4);
  out.append(kTail, 8);
  return out;
}

std::optional<std::vector<Entry>> decode(std::string_view bytes) {
  if (bytes.size() < kHeadLen + kTailLen) return std::nullopt;
  if (bytes.substr(0, 8) != std::string_view(kHead, 8)) return std::nullopt;
  if (bytes.substr(bytes.size() - 8) != std::string_view(kTail, 8)) return std::nullopt;
  Reader head(bytes.substr(8, 12));
  uint64_t count = 0, body_len = 0;
  head.take(count, 4);
  head.take(body_len, 8);
  if (body_len != bytes.size() - kHeadLen - kTailLen) return std::nullopt;
  const std::string_view covered = bytes.substr(0, kHeadLen + body_len);
  uint64_t crc = 0;
  Reader tail(bytes.substr(kHeadLen + body_len, 4));
  tail.take(crc, 4);
  if (crc != crc32(covered)) return std::nullopt;

  Reader r(bytes.substr(kHeadLen, body_len));
  std::vector<Entry> out;
  for (uint64_t i = 0; i < count; ++i) {
    Entry e;
    uint64_t n = 0, flags = 0, regions = 0;
    if (!r.take(n, 2) || !r.take(e.path, n) || !r.take(flags, 1) || !r.take(e.length, 8) ||
        !r.take(regions, 4))
      return std::nullopt;
    e.existed = (flags & 1) != 0;
    for (uint64_t k = 0; k < regions; ++k) {
      Region g;
      if (!r.take(g.offset, 8) || !r.take(n, 4) || !r.take(g.bytes, n)) return std::nullopt;
      e.regions.push_back(std::move(g));
    }
    out.push_back(std::move(e));
  }
  if (!r.done()) return std::nullopt;
  return out;
}

int restore(const std::vector<Entry>& entries, const std::string& dir, std::string* failed, bool only_in_dir) {
  for (const Entry& e : entries) {
    if (only_in_dir && (e.path.empty() || e.path.find('/') != std::string::npos || e.path == "." || e.path == ".."))
      continue;
    const std::string path = host_path(e.path, dir);
    if (failed) *failed = e.path;
    if (!e.existed) {
      if (int err = disk::remove(path)) return err;
      continue;
    }
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
      // Erased since by hand: there is nothing left to put back.
      if (errno == ENOENT) continue;
      return errno;
    }
    int err = 0;
    for (const Region& g : e.regions) {
      err = disk::pwrite_all(fd, g.bytes.data(), g.bytes.size(), g.offset);
      if (err) break;
    }
    if (!err) err = disk::ftruncate(fd, e.length);
    if (!err) err = disk::fsync(fd);
    ::close(fd);
    if (err) return err;
  }
  if (failed) failed->clear();
  return 0;
}

}  // namespace lr::journal
