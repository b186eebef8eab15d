// Undo journals: what earlier versions wrote to LANEROLL.JNL, and what a
// commit keeps in memory to put its files back when it fails half-way.
// Each holds, per file a step touched, the file's length before the step
// and the bytes its commit overwrote or cut off; a whole one found at
// start-up is rolled back (this version's journal is the redo log of
// redo_log.cpp, which says which one a file holds by its first 8 bytes).
//
// Formats (all numbers little-endian):
//
//   header   8 bytes  "LRJRNL02"
//            8        salt: a new random number for each commit
//            4        number of entries
//            8        length of the body that follows
//   body     per entry:
//            2        length of the path, then the path
//            1        flags: bit 0 set when the file existed before
//            8        the file's length before the transaction
//            4        number of regions, then per region:
//                     8 offset, 4 length, the bytes as they were
//   trailer  8        the salt again
//            4        CRC-32 of header, body and the trailer's salt
//            8        "LRJEND02"
//
// "LRJRNL03"/"LRJEND03" is the same with bit 1 of the flags saying that
// the entry's regions are followed by what the commit left (8 length, 4
// count, then per piece 8 offset, 8 length, 8 CRC-64), which is skipped.
// "LRJRNL01" has no salt, then the CRC and "LRJEND01", nothing after it.
// A voided journal begins "LRJVOID2", whatever follows.
//
// - A journal is whole only when the header's body length points at a
//   trailer with the header's salt, the CRC over header, body and salt
//   agrees and the end mark follows; bytes after it are left from an
//   earlier, longer journal and are not looked at. A mix of a journal's
//   bytes and an earlier one's never reads as whole.
// - A whole journal may be rolled back at any time: its files are either
//   untouched or part-way written, and writing the saved bytes back and
//   cutting each file to its saved length gives exactly the files before
//   the step. Rolling back twice is the same as once; after it the journal
//   is voided.
// - At start-up only entries naming a file of the journal's own directory
//   are rolled back, so a journal that came with a league's files cannot
//   write anywhere else.

#include "platform/table/journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>

#include "platform/table/file.h"
#include "platform/table/journal_wire.h"
#include "platform/table/whole_file.h"

namespace lr::journal {
namespace {

using wire::get;
using wire::host_path;
using wire::Reader;

constexpr std::string_view kHead = "LRJRNL02";
constexpr std::string_view kTail = "LRJEND02";
constexpr std::string_view kVoid = "LRJVOID2";
constexpr size_t kHeadLen = 8 + 8 + 4 + 8;
constexpr size_t kTailLen = 8 + 4 + 8;

// The third format: as the second, with what each commit left.
constexpr std::string_view kHead3 = "LRJRNL03";
constexpr std::string_view kTail3 = "LRJEND03";

// The first format: written whole into a new file, erased after the commit.
constexpr std::string_view kHead1 = "LRJRNL01";
constexpr std::string_view kTail1 = "LRJEND01";
constexpr size_t kHeadLen1 = 8 + 4 + 8;
constexpr size_t kTailLen1 = 4 + 8;

uint64_t mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

std::optional<std::vector<Entry>> decode_body(std::string_view body, uint64_t count, bool with_after) {
  Reader r(body);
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
    if (with_after && (flags & 2) != 0) {
      uint64_t length = 0, pieces = 0, skipped = 0;
      if (!r.take(length, 8) || !r.take(pieces, 4)) return std::nullopt;
      for (uint64_t k = 0; k < pieces; ++k)
        if (!r.take(skipped, 8) || !r.take(skipped, 8) || !r.take(skipped, 8)) return std::nullopt;
    }
    out.push_back(std::move(e));
  }
  if (!r.done()) return std::nullopt;
  return out;
}

// A journal of the first format is the whole file.
std::optional<std::vector<Entry>> decode_first_format(std::string_view bytes) {
  if (bytes.size() < kHeadLen1 + kTailLen1) return std::nullopt;
  if (bytes.substr(bytes.size() - 8) != kTail1) return std::nullopt;
  const uint64_t count = get(bytes, 8, 4);
  const uint64_t body_len = get(bytes, 12, 8);
  if (body_len != bytes.size() - kHeadLen1 - kTailLen1) return std::nullopt;
  if (get(bytes, kHeadLen1 + body_len, 4) != crc32(bytes.substr(0, kHeadLen1 + body_len))) return std::nullopt;
  return decode_body(bytes.substr(kHeadLen1, body_len), count, false);
}

}  // namespace

uint64_t new_salt() {
  static uint64_t seed = [] {
    std::random_device rd;
    return (uint64_t(rd()) << 32) ^ rd();
  }();
  static uint64_t counter = 0;
  // The process id and the clock keep copies forked from one process apart.
  const uint64_t now = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  for (;;) {
    const uint64_t s = mix(seed ^ mix(++counter) ^ mix(now) ^ (uint64_t(::getpid()) << 40));
    if (s != 0) return s;
  }
}

std::string void_header() {
  std::string out(kVoid);
  out.resize(kHeadLen, '\0');
  return out;
}

std::optional<std::vector<Entry>> decode(std::string_view bytes) {
  if (bytes.substr(0, 8) == kHead1) return decode_first_format(bytes);
  const bool third = bytes.substr(0, 8) == kHead3;
  if (bytes.size() < kHeadLen + kTailLen || (bytes.substr(0, 8) != kHead && !third)) return std::nullopt;
  const uint64_t salt = get(bytes, 8, 8);
  const uint64_t count = get(bytes, 16, 4);
  const uint64_t body_len = get(bytes, 20, 8);
  if (body_len > bytes.size() - kHeadLen - kTailLen) return std::nullopt;
  const size_t tail = kHeadLen + static_cast<size_t>(body_len);
  if (get(bytes, tail, 8) != salt) return std::nullopt;
  if (get(bytes, tail + 8, 4) != crc32(bytes.substr(0, tail + 8))) return std::nullopt;
  if (bytes.substr(tail + 12, 8) != (third ? kTail3 : kTail)) return std::nullopt;
  return decode_body(bytes.substr(kHeadLen, body_len), count, third);
}

int restore(const std::vector<Entry>& entries, const std::string& dir, std::string* failed, bool only_in_dir) {
  std::vector<std::string> erased_in;  // directories whose entries changed
  for (const Entry& e : entries) {
    if (wire::left_alone(e.path, only_in_dir)) continue;
    const std::string path = host_path(e.path, dir);
    if (failed) *failed = e.path;
    if (!e.existed) {
      if (!host_file_exists(path)) continue;
      if (int err = disk::remove(path)) return err;
      erased_in.push_back(parent_directory(path));
      continue;
    }
    Fd fd;
    if (int err = disk::open(path, O_RDWR, fd)) {
      // Erased since by hand: there is nothing left to put back.
      if (err == ENOENT) continue;
      return err;
    }
    for (const Region& g : e.regions)
      if (int err = disk::pwrite_all(fd.get(), g.bytes.data(), g.bytes.size(), g.offset)) return err;
    if (int err = disk::ftruncate(fd.get(), e.length)) return err;
    if (int err = disk::fsync(fd.get())) return err;
  }
  // The erasures must be on disk before the journal that undoes them is
  // voided, or a made file could come back after a power cut.
  return wire::sync_directories(std::move(erased_in), failed);
}

}  // namespace lr::journal
