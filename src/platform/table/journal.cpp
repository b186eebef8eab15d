// The rollback journal.
//
// LANEROLL.JNL is made once in the data directory (its directory synced
// then, so its name survives a power cut) and stays. A commit writes its
// journal over it from offset 0 and syncs it, writes and syncs the tables,
// then voids the journal by writing void_header() over its header. That
// last write is not synced: the journal also says what the commit leaves in
// each file, so a whole journal found at start-up whose files all hold that
// is known to be done and is voided, not rolled back. The file is never
// cut, so bytes of an earlier, longer journal may follow the current one.
//
// Format (all numbers little-endian):
//
//   header   8 bytes  "LRJRNL03"
//            8        salt: a new random number for each commit
//            4        number of entries
//            8        length of the body that follows
//   body     per entry:
//            2        length of the path, then the path
//            1        flags: bit 0 set when the file existed before,
//                     bit 1 when the after part follows the regions
//            8        the file's length before the transaction
//            4        number of regions, then per region:
//                     8 offset, 4 length, the bytes as they were
//            after part:
//            8        the file's length after the commit
//            4        number of written pieces, then per piece:
//                     8 offset, 8 length, 8 CRC-64 of the bytes written
//   trailer  8        the salt again
//            4        CRC-32 of header, body and the trailer's salt
//            8        "LRJEND03"
//
// A voided journal begins "LRJVOID2". Journals of earlier formats are
// still read, so a step an earlier version left half-way is still undone:
// "LRJRNL02"/"LRJEND02" is this one without the after part of each entry;
// "LRJRNL01" has no salt, then the CRC and "LRJEND01", nothing after it.
// Neither says what its commit left, so a whole one is always rolled back
// (their commits synced the void).
//
// Invariants:
// - No byte of a table, memo or index file changes before a whole journal
//   naming it is on disk (written and synced), and the journal's own name
//   is on disk before that: the directory is synced after the journal is
//   made, and once per run (at start-up, or at the first commit) for a
//   journal an earlier run made.
// - The void header is written only after every file the journal names has
//   been written and synced, so whenever a whole journal is on disk its
//   files are untouched, part-way written, or (the commit having finished)
//   exactly what the journal says the commit left.
// - While a commit's void may not be on disk, nothing changes the files it
//   names except the next commit, which first puts its own whole journal on
//   disk: a change outside a commit to one of them, any rename or erasure,
//   a swap of whole files and letting go of the directory all sync the void
//   first (transaction.cpp). So "every file holds what the journal says the
//   commit left" means the commit finished, never that something since
//   happened to leave the same bytes.
// - A journal is whole only when the header's body length points at a
//   trailer with the header's salt, the CRC over header, body and salt
//   agrees and the end mark follows. A commit cut off while it wrote the
//   journal leaves a mix of its bytes and those of the journal before it
//   (in any order the disk chose): the old trailer carries another salt,
//   and any mix of bodies fails the CRC, so the mix never reads as the new
//   journal. It may read as the old one (its void lost), whose files then
//   still hold what it left, as the new commit has not touched them.
// - So a whole journal may be acted on at any time. If every file it names
//   holds what it says the commit left, the step is kept: the files are
//   synced and the journal voided. Otherwise the files are untouched or
//   part-way written, and in both cases writing the saved bytes back and
//   cutting each file to its saved length gives exactly the files before
//   the transaction. Either is the same done twice as once, and is followed
//   by the void, synced.
// - A journal that is not whole (voided, or torn while being written,
//   before any table was touched) is ignored: nothing is rolled back.
// - A commit writes over a whole journal only when this run knows its step
//   finished (its own last commit); a whole one found at start-up is acted
//   on before the first commit, and a commit that could not put its files
//   back refuses every later commit of the run.
// - The regions of a file cover every byte below its saved length that the
//   commit writes or that a truncation in the transaction cut off; bytes at
//   or past the saved length need no copy, the cut to the length removes
//   them. The written pieces cover every byte the commit writes.
// - Only the copy of the program that holds the data directory's lock reads,
//   rolls back or voids a journal at start-up.
// - At start-up only entries naming a file of the journal's own directory
//   are looked at, so a journal that came with a league's files cannot
//   write anywhere else.

#include "platform/table/journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>

#include "platform/table/file.h"
#include "platform/table/whole_file.h"

namespace lr::journal {
namespace {

constexpr std::string_view kHead = "LRJRNL03";
constexpr std::string_view kTail = "LRJEND03";
constexpr std::string_view kVoid = "LRJVOID2";
constexpr size_t kHeadLen = 8 + 8 + 4 + 8;
constexpr size_t kTailLen = 8 + 4 + 8;

// The second format: as this one, without what each commit left.
constexpr std::string_view kHead2 = "LRJRNL02";
constexpr std::string_view kTail2 = "LRJEND02";

// The first format: written whole into a new file, erased after the commit.
constexpr std::string_view kHead1 = "LRJRNL01";
constexpr std::string_view kTail1 = "LRJEND01";
constexpr size_t kHeadLen1 = 8 + 4 + 8;
constexpr size_t kTailLen1 = 4 + 8;

void put(std::string& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

uint64_t get(std::string_view b, size_t at, int bytes) {
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= uint64_t(static_cast<unsigned char>(b[at + i])) << (8 * i);
  return v;
}

class Reader {
 public:
  explicit Reader(std::string_view b) : b_(b) {}
  bool take(uint64_t& v, int bytes) {
    if (b_.size() - at_ < static_cast<size_t>(bytes)) return false;
    v = get(b_, at_, bytes);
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
      uint64_t pieces = 0;
      if (!r.take(e.after_length, 8) || !r.take(pieces, 4)) return std::nullopt;
      for (uint64_t k = 0; k < pieces; ++k) {
        Written w;
        if (!r.take(w.offset, 8) || !r.take(w.length, 8) || !r.take(w.crc, 8)) return std::nullopt;
        e.written.push_back(w);
      }
      e.after_known = true;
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

// Entries restore() and holds_after() leave alone: with `only_in_dir`,
// anything but a plain name in the journal's directory.
bool left_alone(const Entry& e, bool only_in_dir) {
  return only_in_dir &&
         (e.path.empty() || e.path.find('/') != std::string::npos || e.path == "." || e.path == "..");
}

// Whether the open file holds what the entry says its commit left.
bool file_holds_after(int fd, const Entry& e) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || static_cast<uint64_t>(st.st_size) != e.after_length) return false;
  std::vector<char> buf(65536);
  for (const Written& w : e.written) {
    uint64_t crc = 0;
    for (uint64_t at = 0; at < w.length;) {
      const size_t want = static_cast<size_t>(std::min<uint64_t>(buf.size(), w.length - at));
      const ssize_t n = ::pread(fd, buf.data(), want, static_cast<off_t>(w.offset + at));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      crc = crc64(std::string_view(buf.data(), static_cast<size_t>(n)), crc);
      at += static_cast<uint64_t>(n);
    }
    if (crc != w.crc) return false;
  }
  return true;
}

// Syncs each directory once; 0 or the errno of the first failure.
int sync_directories(std::vector<std::string> dirs, std::string* failed) {
  std::sort(dirs.begin(), dirs.end());
  dirs.erase(std::unique(dirs.begin(), dirs.end()), dirs.end());
  for (const std::string& d : dirs) {
    if (failed) *failed = d.empty() ? std::string(".") : d;
    if (int err = disk::sync_directory(d)) return err;
  }
  if (failed) failed->clear();
  return 0;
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

std::string encode(const std::vector<Entry>& entries) { return encode(entries, new_salt()); }

std::string encode(const std::vector<Entry>& entries, uint64_t salt) {
  std::string body;
  for (const Entry& e : entries) {
    put(body, e.path.size(), 2);
    body += e.path;
    put(body, (e.existed ? 1 : 0) | (e.after_known ? 2 : 0), 1);
    put(body, e.length, 8);
    put(body, e.regions.size(), 4);
    for (const Region& r : e.regions) {
      put(body, r.offset, 8);
      put(body, r.bytes.size(), 4);
      body += r.bytes;
    }
    if (!e.after_known) continue;
    put(body, e.after_length, 8);
    put(body, e.written.size(), 4);
    for (const Written& w : e.written) {
      put(body, w.offset, 8);
      put(body, w.length, 8);
      put(body, w.crc, 8);
    }
  }
  std::string out(kHead);
  put(out, salt, 8);
  put(out, entries.size(), 4);
  put(out, body.size(), 8);
  out += body;
  put(out, salt, 8);
  put(out, crc32(out), 4);
  out += kTail;
  return out;
}

std::string void_header() {
  std::string out(kVoid);
  out.resize(kHeadLen, '\0');
  return out;
}

std::optional<std::vector<Entry>> decode(std::string_view bytes) {
  if (bytes.substr(0, 8) == kHead1) return decode_first_format(bytes);
  const bool second = bytes.substr(0, 8) == kHead2;
  if (bytes.size() < kHeadLen + kTailLen || (bytes.substr(0, 8) != kHead && !second)) return std::nullopt;
  const uint64_t salt = get(bytes, 8, 8);
  const uint64_t count = get(bytes, 16, 4);
  const uint64_t body_len = get(bytes, 20, 8);
  if (body_len > bytes.size() - kHeadLen - kTailLen) return std::nullopt;
  const size_t tail = kHeadLen + static_cast<size_t>(body_len);
  if (get(bytes, tail, 8) != salt) return std::nullopt;
  if (get(bytes, tail + 8, 4) != crc32(bytes.substr(0, tail + 8))) return std::nullopt;
  if (bytes.substr(tail + 12, 8) != (second ? kTail2 : kTail)) return std::nullopt;
  return decode_body(bytes.substr(kHeadLen, body_len), count, !second);
}

int restore(const std::vector<Entry>& entries, const std::string& dir, std::string* failed, bool only_in_dir) {
  std::vector<std::string> erased_in;  // directories whose entries changed
  for (const Entry& e : entries) {
    if (left_alone(e, only_in_dir)) continue;
    const std::string path = host_path(e.path, dir);
    if (failed) *failed = e.path;
    if (!e.existed) {
      if (!host_file_exists(path)) continue;
      if (int err = disk::remove(path)) return err;
      erased_in.push_back(parent_directory(path));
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
  // The erasures must be on disk before the journal that undoes them is
  // voided, or a made file could come back after a power cut.
  return sync_directories(std::move(erased_in), failed);
}

bool holds_after(const std::vector<Entry>& entries, const std::string& dir, bool only_in_dir) {
  for (const Entry& e : entries) {
    if (left_alone(e, only_in_dir)) continue;
    if (!e.after_known) return false;
    const int fd = ::open(host_path(e.path, dir).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool holds = file_holds_after(fd, e);
    ::close(fd);
    if (!holds) return false;
  }
  return true;
}

int sync_files(const std::vector<Entry>& entries, const std::string& dir, std::string* failed, bool only_in_dir) {
  std::vector<std::string> made_in;
  for (const Entry& e : entries) {
    if (left_alone(e, only_in_dir)) continue;
    const std::string path = host_path(e.path, dir);
    if (failed) *failed = e.path;
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return errno;
    const int err = disk::fsync(fd);
    ::close(fd);
    if (err) return err;
    if (!e.existed) made_in.push_back(parent_directory(path));
  }
  return sync_directories(std::move(made_in), failed);
}

}  // namespace lr::journal
