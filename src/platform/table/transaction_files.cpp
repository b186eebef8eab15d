/*
 * Keeps one file's changes in memory during a transaction, as whole pages laid over the file on
 * disk. Reads merge the two, while writes and truncations touch only the memory and note the spans
 * written and the lowest length cut to. At a commit, transaction.cpp first collects the bytes to
 * put back and the bytes to log, and applies the pages only once the log has the record. That
 * order matters: the old bytes are read from the same file that apply() then overwrites.
 */
#include "platform/table/transaction_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/core/error.h"
#include "platform/table/file.h"

namespace lr::txn {
namespace {

// Normalised so that journal_name() can compare parent directories as text; a path that cannot be
// resolved is kept as given.
std::string absolute(const std::string& path) {
  std::error_code ec;
  const auto p = std::filesystem::absolute(path, ec);
  return ec ? path : p.lexically_normal().string();
}

// The file's bytes, zeros past its end.
int read_zero_filled(int fd, char* out, size_t n, uint64_t off) {
  size_t got = 0;
  const int err = disk::pread_all(fd, out, n, off, &got);
  std::memset(out + got, 0, n - got);
  return err;
}

}  // namespace

// The three lengths start equal. orig_ stays the length before the step, size_ follows writes and
// truncations, and low_ only falls.
Overlay::Overlay(File& owner)
    : owner_(&owner),
      path_(absolute(owner.path_)),
      shown_(owner.shown_),
      existed_(!owner.created_),
      orig_(owner.disk_size_),
      low_(owner.disk_size_),
      size_(owner.disk_size_) {
  // A descriptor of the overlay's own keeps the file reachable even after the owner closes its
  // one.
  fd_.reset(::fcntl(owner.fd_.get(), F_DUPFD_CLOEXEC, 0));
  if (!fd_.open()) fail(Error{"write", shown_, std::strerror(errno)});
  struct stat st {};
  if (::fstat(fd_.get(), &st) == 0) {
    dev_ = st.st_dev;
    ino_ = st.st_ino;
  }
}

void Overlay::read_base(uint64_t off, char* out, size_t n) const {
  // Disk bytes count only below the lowest cut, even if the file has grown since. With 100 bytes
  // cut to 40 and grown to 80, reading 20 at offset 30 takes 10 from disk and 10 zeros.
  const uint64_t lim = std::min(low_, orig_);
  size_t from_disk = off >= lim ? 0 : static_cast<size_t>(std::min<uint64_t>(n, lim - off));
  if (from_disk > 0)
    if (int err = read_zero_filled(fd_.get(), out, from_disk, off)) fail(Error{"read", shown_, std::strerror(err)});
  std::memset(out + from_disk, 0, n - from_disk);
}

size_t Overlay::read(uint64_t off, void* buf, size_t n) const {
  if (off >= size_) return 0;
  const uint64_t end = std::min<uint64_t>(off + n, size_);
  char* out = static_cast<char*>(buf);
  uint64_t at = off;
  while (at < end) {
    const uint64_t pno = at / kPage;
    // Finds this page or the next changed one: at page 2 with only page 5 changed, pages 2 to 4
    // come from the base together.
    auto it = pages_.lower_bound(pno);
    if (it != pages_.end() && it->first == pno) {
      const uint64_t stop = std::min(end, (pno + 1) * kPage);
      std::memcpy(out + (at - off), it->second.data() + (at - pno * kPage), static_cast<size_t>(stop - at));
      at = stop;
      continue;
    }
    // Untouched pages up to the next changed one, in one read.
    const uint64_t stop = it == pages_.end() ? end : std::min(end, it->first * kPage);
    read_base(at, out + (at - off), static_cast<size_t>(stop - at));
    at = stop;
  }
  return static_cast<size_t>(end - off);
}

// A page is filled from the base before its first change, because read() and apply() take all of
// it from memory from then on.
std::vector<char>& Overlay::page(uint64_t pno) {
  auto it = pages_.find(pno);
  if (it != pages_.end()) return it->second;
  std::vector<char> p(kPage);
  if (pno * kPage < size_) read_base(pno * kPage, p.data(), kPage);
  // Bytes at or past the end read as zero.
  if (size_ < (pno + 1) * kPage && size_ > pno * kPage)
    std::memset(p.data() + (size_ - pno * kPage), 0, static_cast<size_t>((pno + 1) * kPage - size_));
  return pages_.emplace(pno, std::move(p)).first->second;
}

void Overlay::write(uint64_t off, const void* buf, size_t n) {
  const char* in = static_cast<const char*>(buf);
  uint64_t at = off;
  const uint64_t end = off + n;
  while (at < end) {
    const uint64_t pno = at / kPage;
    const uint64_t stop = std::min(end, (pno + 1) * kPage);
    const auto first = static_cast<uint32_t>(at - pno * kPage), last = static_cast<uint32_t>(stop - pno * kPage);
    std::memcpy(page(pno).data() + first, in + (at - off), last - first);
    // One span per page covers all its writes: 10 to 20 and then 40 to 50 give 10 to 50. The bytes
    // between are the page's own, so logging them does no harm.
    auto [w, fresh] = written_.try_emplace(pno, first, last);
    if (!fresh) w->second = {std::min(w->second.first, first), std::max(w->second.second, last)};
    at = stop;
  }
  size_ = std::max(size_, end);
}

void Overlay::truncate(uint64_t size) {
  if (size < size_) {
    low_ = std::min(low_, size);
    // Rounded up, so a page cut in the middle stays: at two and a half pages, page 2 is kept and
    // page 3 onwards dropped.
    const uint64_t keep = (size + kPage - 1) / kPage;
    pages_.erase(pages_.lower_bound(keep), pages_.end());
    written_.erase(written_.lower_bound(keep), written_.end());
    if (size % kPage != 0) {
      auto it = pages_.find(size / kPage);
      // Without the zeros, growing the file again would bring the cut bytes back.
      if (it != pages_.end()) std::memset(it->second.data() + size % kPage, 0, kPage - size % kPage);
    }
  }
  size_ = size;
}

std::string Overlay::journal_name(const std::string& journal_dir) const {
  std::error_code ec;
  // Normalised as path_ is: "." (or "dir/.") would keep a trailing
  // separator that no parent path of a file has.
  const auto dir =
      (std::filesystem::absolute(journal_dir.empty() ? "." : journal_dir, ec) / "x").lexically_normal().parent_path();
  const std::filesystem::path p(path_);
  // A bare name means the journal's own directory; transaction.cpp takes a slash in the name to
  // mean elsewhere and syncs that file within the commit. Links are not resolved, so a directory
  // reached through one compares as different.
  return (!ec && p.parent_path() == dir) ? p.filename().string() : path_;
}

void Overlay::change(const std::string& name, journal::Change& out) const {
  out = journal::Change{};
  out.path = name;
  out.made = !existed_;
  if (low_ < orig_) out.cut = low_;
  out.length = size_;
  out.seen = journal::Seen{static_cast<uint64_t>(dev_), static_cast<uint64_t>(ino_), existed_ ? orig_ : 0};
  // What the writes changed below the new length, neighbours as one piece.
  // The rest of each page apply() writes holds what the file held, or
  // zeros past the cut, which the cut and the length give again.
  for (const auto& [pno, span] : written_) {
    const uint64_t a = pno * kPage + span.first;
    const uint64_t b = std::min(pno * kPage + span.second, size_);
    if (a >= b) continue;
    const char* from = pages_.at(pno).data() + span.first;
    // A span that starts where the last piece ends extends it: page 0 written from 10 to its end
    // and page 1 from 0 to 20 make one piece at offset 10.
    if (out.pieces.empty() || out.pieces.back().offset + out.pieces.back().bytes.size() != a)
      out.pieces.push_back({a, {}});
    out.pieces.back().bytes.append(from, static_cast<size_t>(b - a));
  }
}

int Overlay::entry(const std::string& name, journal::Entry& out) const {
  out = journal::Entry{};
  out.path = name;
  out.existed = existed_;
  out.length = existed_ ? orig_ : 0;
  if (!existed_) return 0;
  // Pieces below the old length that the commit overwrites, then all that a
  // truncation cut off; the two never overlap.
  std::vector<std::pair<uint64_t, uint64_t>> spans;
  const uint64_t lim = std::min(low_, orig_);
  for (const auto& [pno, bytes] : pages_) {
    const uint64_t a = pno * kPage;
    const uint64_t b = std::min((pno + 1) * kPage, lim);
    if (a >= b) continue;
    if (!spans.empty() && spans.back().second == a)
      spans.back().second = b;
    else
      spans.emplace_back(a, b);
  }
  // The whole cut tail is saved, since the cut destroys it whether or not its pages changed. With
  // 10 pages cut to 4 and page 3 changed, the spans join into one region, pages 3 to 9.
  if (low_ < orig_) {
    if (!spans.empty() && spans.back().second == low_)
      spans.back().second = orig_;
    else
      spans.emplace_back(low_, orig_);
  }
  for (const auto& [a, b] : spans) {
    journal::Region r;
    r.offset = a;
    r.bytes.resize(static_cast<size_t>(b - a));
    if (int err = read_zero_filled(fd_.get(), r.bytes.data(), r.bytes.size(), a)) return err;
    out.regions.push_back(std::move(r));
  }
  return 0;
}

int Overlay::apply() {
  uint64_t disk_len = orig_;
  // Cutting to the lowest length first makes the system supply zeros wherever the file grows past
  // it again, as read_base() does in memory.
  if (low_ < orig_) {
    if (int err = disk::ftruncate(fd_.get(), low_)) return err;
    disk_len = low_;
  }
  // Runs of neighbouring pages go out in one write each.
  std::vector<char> run;
  uint64_t run_at = 0;
  auto flush_run = [&]() -> int {
    if (run.empty()) return 0;
    // The last page may reach past the end, so only its part below size_ is written. The loop
    // skips pages that start at or past size_, which keeps this subtraction from wrapping.
    const uint64_t n = std::min<uint64_t>(run.size(), size_ - run_at);
    const int err = disk::pwrite_all(fd_.get(), run.data(), static_cast<size_t>(n), run_at);
    disk_len = std::max(disk_len, run_at + n);
    run.clear();
    return err;
  };
  for (const auto& [pno, bytes] : pages_) {
    if (pno * kPage >= size_) continue;
    if (!run.empty() && run_at + run.size() != pno * kPage)
      if (int err = flush_run()) return err;
    if (run.empty()) run_at = pno * kPage;
    run.insert(run.end(), bytes.begin(), bytes.end());
  }
  if (int err = flush_run()) return err;
  // Needed when the file grew without a write at its end: cut to 40 and grown to 80 with no pages,
  // it is 40 long here.
  if (disk_len != size_)
    if (int err = disk::ftruncate(fd_.get(), size_)) return err;
  return 0;
}

int Overlay::sync() const {
  if (int err = disk::fsync(fd_.get())) return err;
  // Syncing a new file does not make its name durable; the directory needs a sync of its own.
  return existed_ ? 0 : disk::sync_directory(parent_directory(path_));
}

void Overlay::release(bool committed) {
  if (!committed && !existed_) disk::remove(path_);
  if (!owner_) return;
  struct stat st {};
  // The open descriptor still answers after the file's name is removed. If it cannot, the length
  // falls back to what the commit or the rollback should have left.
  const uint64_t on_disk = ::fstat(fd_.get(), &st) == 0 ? static_cast<uint64_t>(st.st_size) : (committed ? size_ : orig_);
  owner_->left_transaction(on_disk);
}

}  // namespace lr::txn
