// The redo log.
//
// LANEROLL.JNL is made once in the data directory (its directory synced
// then, so its name survives a power cut) and stays. Each commit appends
// one record holding every byte it writes and syncs the log: from then on
// the step is on disk. Then it writes the tables, without syncing them. A
// checkpoint (log.cpp: Log::checkpoint) syncs every table written since
// the last one and voids the log by writing the void header over its
// start; the next record goes to offset 0 again, under a new generation.
// The file is never cut, so bytes of earlier records may follow the log;
// it grows in steps of 1 MB of zeros written ahead of the records, so that
// a record's sync has only bytes to carry, not a new size or new blocks.
// On a disk without a step to spare it grows by what the record needs
// (log.cpp: log_growth_end); a growth that fails is cut back, so the disk
// has as much free space as before the step.
//
// Format of a record (all numbers little-endian):
//
//   header   8 bytes  "LRJRNL05"
//            8        the log's generation
//            8        the record's number in the generation (0 first)
//            4        number of changes
//            8        length of the body that follows
//   body     per change:
//            2        length of the path, then the path
//            1        flags: bit 0 the commit made the file,
//                     bit 1 a cut follows, bit 2 the file as seen follows
//            8        (with bit 1) the length to cut the file to first
//            8, 8, 8  (with bit 2) the device and inode of the file the
//                     commit wrote, and its length before the commit (0
//                     for a file it made)
//            8        the file's length after the commit
//            4        number of pieces, then per piece:
//                     8 offset, 4 length, the bytes the commit writes
//   trailer  8        the generation again
//            8        the number again
//            4        CRC-32 of the record up to here
//            8        "LRJEND05"
//
// "LRJRNL04"/"LRJEND04", the records of the version before, are the same
// without bit 2: nothing says which file they saw, and a start writes them
// again over whatever file has their name.
//
// The log is the records from offset 0, one after another, while each is
// whole, of the first one's generation and numbered one more than the
// last. A voided log begins "LRJVOID2".
//
// Invariants:
// - No byte of a table, memo or index file changes in a commit before the
//   commit's whole record is on disk (written and synced), and the log's own
//   name is on disk before that: the directory is synced after the log is
//   made, and once per run (at start-up, or at the first commit) for a log
//   an earlier run made.
// - Every change to a table since the last checkpoint that is not on disk
//   is in a whole record of the log: a commit's files are written only
//   after its record, and nothing else writes them until a checkpoint has
//   synced them. A change outside a commit to a file the log names, any
//   rename or erasure, a swap of whole files and letting go of the
//   directory all checkpoint first (transaction.cpp). So writing every
//   record again, in order, over whatever a crash left of the files gives
//   exactly the files after the last whole record: each byte any record
//   writes or cuts ends as the last record to touch it leaves it, and every
//   other byte was never changed since the checkpoint synced it. A write
//   outside a transaction to a file the log does not name is its writer's
//   to sync before a commit changes that file (whole files are synced
//   before their rename; the upgrade and the repair commit their tables):
//   a record holds only the bytes its commit changed, not the file.
// - A record is whole only when its header's body length points at a
//   trailer with the header's generation and number, the CRC agrees and the
//   end mark follows. A record cut off while it was written leaves a mix of
//   its bytes and whatever lay there (a voided or older record, or nothing):
//   the generation, the number and the CRC keep any mix from reading as
//   whole, and the log ends before it. Records of earlier generations left
//   past the log are never read: the first record of a generation is at
//   offset 0, and the chain from it only takes records of its generation.
// - A commit whose files could not all be written puts them back from the
//   bytes it read before (synced) and voids its own record, so the next
//   start does not write it again; the records before it stay. The next
//   record goes where it was, under its number, so voiding overwrites its
//   trailer as well as its header: a first sector of the next one (which
//   may begin as this one did) cannot make it whole again. If even that
//   fails, the record stays for the next start, which finishes the step,
//   and every later commit of the run is refused.
// - Only the copy of the program that holds the data directory's lock reads,
//   writes again or voids a log at start-up, and only changes naming a file
//   of the log's own directory are written then, so a log that came with a
//   league's files cannot write anywhere else. A commit therefore syncs any
//   file elsewhere that it wrote before it returns.

#include "platform/table/redo_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <string>
#include <utility>

#include "platform/table/file.h"
#include "platform/table/journal_wire.h"
#include "platform/table/whole_file.h"  // crc32

namespace lr::journal {
namespace {

using wire::get;
using wire::put;
using wire::Reader;

// Records of the current format, and of the one before it (whose changes
// do not say which file they saw).
constexpr std::string_view kHead = "LRJRNL05";
constexpr std::string_view kTail = "LRJEND05";
constexpr std::string_view kHead4 = "LRJRNL04";
constexpr std::string_view kTail4 = "LRJEND04";
constexpr size_t kHeadLen = 8 + 8 + 8 + 4 + 8;
constexpr size_t kTailLen = 8 + 8 + 4 + 8;
static_assert(kTailLen == kTrailerLength);

constexpr uint64_t kMade = 1, kCut = 2, kSeen = 4;

bool record_head(std::string_view r) { return r.substr(0, 8) == kHead || r.substr(0, 8) == kHead4; }
std::string_view tail_of(std::string_view r) { return r.substr(0, 8) == kHead ? kTail : kTail4; }

std::optional<std::vector<Change>> decode_changes(std::string_view body, uint64_t count) {
  Reader r(body);
  std::vector<Change> out;
  for (uint64_t i = 0; i < count; ++i) {
    Change c;
    uint64_t n = 0, flags = 0, pieces = 0;
    if (!r.take(n, 2) || !r.take(c.path, n) || !r.take(flags, 1)) return std::nullopt;
    c.made = (flags & kMade) != 0;
    if ((flags & kCut) != 0) {
      uint64_t cut = 0;
      if (!r.take(cut, 8)) return std::nullopt;
      c.cut = cut;
    }
    if ((flags & kSeen) != 0) {
      Seen seen;
      if (!r.take(seen.dev, 8) || !r.take(seen.ino, 8) || !r.take(seen.length, 8)) return std::nullopt;
      c.seen = seen;
    }
    if (!r.take(c.length, 8) || !r.take(pieces, 4)) return std::nullopt;
    for (uint64_t k = 0; k < pieces; ++k) {
      Piece p;
      if (!r.take(p.offset, 8) || !r.take(n, 4) || !r.take(p.bytes, n)) return std::nullopt;
      c.pieces.push_back(std::move(p));
    }
    out.push_back(std::move(c));
  }
  if (!r.done()) return std::nullopt;
  return out;
}

// The record at the start of `r` when it is whole, of `generation` and
// numbered `number`: its changes and its length.
std::optional<std::pair<std::vector<Change>, size_t>> whole_record(std::string_view r, uint64_t generation,
                                                                  uint64_t number) {
  if (r.size() < kHeadLen + kTailLen || !record_head(r)) return std::nullopt;
  if (get(r, 8, 8) != generation || get(r, 16, 8) != number) return std::nullopt;
  const uint64_t count = get(r, 24, 4);
  const uint64_t body_len = get(r, 28, 8);
  if (body_len > r.size() - kHeadLen - kTailLen) return std::nullopt;
  const size_t tail = kHeadLen + static_cast<size_t>(body_len);
  if (get(r, tail, 8) != generation || get(r, tail + 8, 8) != number) return std::nullopt;
  if (get(r, tail + 16, 4) != crc32(r.substr(0, tail + 16))) return std::nullopt;
  if (r.substr(tail + 20, 8) != tail_of(r)) return std::nullopt;
  auto changes = decode_changes(r.substr(kHeadLen, static_cast<size_t>(body_len)), count);
  if (!changes) return std::nullopt;
  return std::pair{std::move(*changes), tail + kTailLen};
}

// Cuts, writes and sizes one file as the change says.
int apply(int fd, const Change& c) {
  if (c.cut) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return errno;
    if (static_cast<uint64_t>(st.st_size) > *c.cut)
      if (int err = disk::ftruncate(fd, *c.cut)) return err;
  }
  for (const Piece& p : c.pieces)
    if (int err = disk::pwrite_all(fd, p.bytes.data(), p.bytes.size(), p.offset)) return err;
  return disk::ftruncate(fd, c.length);
}

}  // namespace

std::string encode_record(const std::vector<Change>& changes, uint64_t generation, uint64_t number) {
  std::string body;
  for (const Change& c : changes) {
    put(body, c.path.size(), 2);
    body += c.path;
    put(body, (c.made ? kMade : 0) | (c.cut ? kCut : 0) | (c.seen ? kSeen : 0), 1);
    if (c.cut) put(body, *c.cut, 8);
    if (c.seen) {
      put(body, c.seen->dev, 8);
      put(body, c.seen->ino, 8);
      put(body, c.seen->length, 8);
    }
    put(body, c.length, 8);
    put(body, c.pieces.size(), 4);
    for (const Piece& p : c.pieces) {
      put(body, p.offset, 8);
      put(body, p.bytes.size(), 4);
      body += p.bytes;
    }
  }
  std::string out(kHead);
  put(out, generation, 8);
  put(out, number, 8);
  put(out, changes.size(), 4);
  put(out, body.size(), 8);
  out += body;
  put(out, generation, 8);
  put(out, number, 8);
  put(out, crc32(out), 4);
  out += kTail;
  return out;
}

bool is_log(std::string_view bytes) { return record_head(bytes); }

std::vector<std::vector<Change>> read_log(std::string_view bytes) { return read_log_contents(bytes).commits; }

LogContents read_log_contents(std::string_view bytes) {
  LogContents out;
  const uint64_t first_generation = bytes.size() >= 16 && record_head(bytes) ? get(bytes, 8, 8) : 0;
  size_t at = 0;
  while (auto record = whole_record(bytes.substr(at), first_generation, out.commits.size())) {
    out.commits.push_back(std::move(record->first));
    at += record->second;
  }
  // Where the chain ends: a record of its generation and its next number
  // begins there (or any first record, at the start) and is not whole.
  const std::string_view r = bytes.substr(at);
  const uint64_t number = out.commits.size();
  if (!record_head(r)) return out;
  if (r.size() >= 24 && (get(r, 16, 8) != number || (number > 0 && get(r, 8, 8) != first_generation)))
    return out;
  LogContents::Unread unread;
  unread.at = at;
  unread.number = number;
  const uint64_t generation = r.size() >= 16 ? get(r, 8, 8) : 0;
  if (r.size() >= kHeadLen) {
    const uint64_t body_len = get(r, 28, 8);
    if (body_len <= r.size() - kHeadLen)
      unread.changes = decode_changes(r.substr(kHeadLen, static_cast<size_t>(body_len)), get(r, 24, 4));
  }
  // A whole record numbered after it anywhere past it.
  for (size_t next = r.find(kHead.substr(0, 7), 1); next != std::string_view::npos;
       next = r.find(kHead.substr(0, 7), next + 1)) {
    const std::string_view later = r.substr(next);
    if (later.size() < 24 || !record_head(later) || get(later, 8, 8) != generation) continue;
    const uint64_t n = get(later, 16, 8);
    if (n > number && whole_record(later, generation, n)) {
      unread.followed = true;
      break;
    }
  }
  out.unread = std::move(unread);
  return out;
}

int redo(const std::vector<std::vector<Change>>& commits, const std::string& dir, std::string* failed,
         bool only_in_dir) {
  std::vector<std::string> written, made_in;
  for (const auto& commit : commits)
    for (const Change& c : commit) {
      if (wire::left_alone(c.path, only_in_dir)) continue;
      const std::string path = wire::host_path(c.path, dir);
      if (failed) *failed = c.path;
      Fd fd;
      int err = disk::open(path, O_RDWR, fd);
      if (err == ENOENT && c.made) err = disk::create(path, fd);
      if (err == ENOENT) continue;  // erased by hand since: nothing to write into
      if (err) return err;
      // Found or made again, a made file's name may not be on disk yet.
      if (c.made) made_in.push_back(parent_directory(path));
      if ((err = apply(fd.get(), c))) return err;
      written.push_back(path);
    }
  std::sort(written.begin(), written.end());
  written.erase(std::unique(written.begin(), written.end()), written.end());
  for (const std::string& path : written) {
    if (failed) *failed = path.substr(path.find_last_of('/') + 1);
    if (int err = disk::sync_file(path)) return err;
  }
  return wire::sync_directories(std::move(made_in), failed);
}

namespace {

// What redo() leaves of one file, kept without the file's bytes (a league's
// SCORES is hundreds of megabytes): its length, how much of what the file
// holds now stays in place, and the bytes the commits write; the rest, up
// to the length, is zeros.
struct Outcome {
  bool exists = false;
  uint64_t length = 0;
  uint64_t kept = 0;                        // the file's present bytes below this stay
  std::map<uint64_t, std::string> written;  // by offset, none overlapping

  void cut_to(uint64_t n) {
    if (length <= n) return;
    length = n;
    kept = std::min(kept, n);
    written.erase(written.lower_bound(n), written.end());
    if (!written.empty()) {
      auto last = std::prev(written.end());
      if (last->first + last->second.size() > n) last->second.resize(static_cast<size_t>(n - last->first));
    }
  }
  void write(uint64_t off, const std::string& bytes) {
    const uint64_t end = off + bytes.size();
    length = std::max(length, end);
    auto it = written.lower_bound(off);
    if (it != written.begin()) {
      auto before = std::prev(it);
      const uint64_t before_end = before->first + before->second.size();
      if (before_end > off) {
        if (before_end > end) written[end] = before->second.substr(static_cast<size_t>(end - before->first));
        before->second.resize(static_cast<size_t>(off - before->first));
      }
    }
    while (it != written.end() && it->first < end) {
      const uint64_t it_end = it->first + it->second.size();
      if (it_end > end) written[end] = it->second.substr(static_cast<size_t>(end - it->first));
      it = written.erase(it);
    }
    written[off] = bytes;
  }
  void apply(const Change& c) {
    if (c.cut) cut_to(*c.cut);
    for (const Piece& p : c.pieces) write(p.offset, p.bytes);
    if (c.length < length)
      cut_to(c.length);
    else
      length = c.length;
  }
};

// Whether the file at `path` (of `size` bytes) already holds the outcome.
bool holds(const std::string& path, uint64_t size, const Outcome& o) {
  if (size != o.length) return false;
  Fd fd;
  if (disk::open(path, O_RDONLY, fd)) return false;
  std::string buf;
  auto read = [&](uint64_t off, size_t n) {
    buf.resize(n);
    size_t got = 0;
    while (got < n) {
      const ssize_t r = ::pread(fd.get(), buf.data() + got, n - got, static_cast<off_t>(off + got));
      if (r <= 0) return false;
      got += static_cast<size_t>(r);
    }
    return true;
  };
  // Zeros where the outcome has neither the present bytes nor written ones.
  auto zeros = [&](uint64_t from, uint64_t to) {
    for (uint64_t at = from; at < to;) {
      const size_t n = static_cast<size_t>(std::min<uint64_t>(to - at, 64 * 1024));
      if (!read(at, n) || buf.find_first_not_of('\0') != std::string::npos) return false;
      at += n;
    }
    return true;
  };
  uint64_t at = o.kept;  // below it, the bytes not written stay as they are
  for (const auto& [off, bytes] : o.written) {
    if (off > at && !zeros(at, off)) return false;
    if (!read(off, bytes.size()) || buf != bytes) return false;
    at = std::max(at, off + bytes.size());
  }
  return zeros(at, o.length);
}

}  // namespace

bool redo_changes_files(const std::vector<std::vector<Change>>& commits, const std::string& dir,
                        bool only_in_dir) {
  // Per file: whether it is there now, its size, and what redo() leaves.
  struct Now {
    bool exists;
    uint64_t size;
    Outcome after;
  };
  std::map<std::string, Now> files;
  for (const auto& commit : commits)
    for (const Change& c : commit) {
      if (wire::left_alone(c.path, only_in_dir)) continue;
      const std::string path = wire::host_path(c.path, dir);
      auto it = files.find(path);
      if (it == files.end()) {
        struct stat st {};
        const bool exists = ::stat(path.c_str(), &st) == 0;
        Now now{exists, exists ? static_cast<uint64_t>(st.st_size) : 0, {}};
        now.after.exists = exists;
        now.after.length = now.after.kept = now.size;
        it = files.emplace(path, std::move(now)).first;
      }
      Outcome& after = it->second.after;
      if (!after.exists && !c.made) continue;  // gone, and left gone
      after.exists = true;
      after.apply(c);
    }
  for (const auto& [path, now] : files) {
    if (now.exists != now.after.exists) return true;
    if (now.exists && !holds(path, now.size, now.after)) return true;
  }
  return false;
}

}  // namespace lr::journal
