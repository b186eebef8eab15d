#include "platform/table/ntx_sort.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/core/error.h"
#include "platform/table/file.h"
#include "platform/table/ntx.h"

namespace lr::ntx {
namespace {

// The first 12 key bytes of an item ride along with its number while it is
// sorted, as big-endian words, so most comparisons never leave the array
// (16 bytes an item on top of the list's key and record number).
struct SortEntry {
  uint64_t head;
  uint32_t next;
  uint32_t item;
};

uint64_t be_bytes(const char* p, size_t n) {
  uint64_t v = 0;
  for (size_t i = 0; i < 8; ++i) v = v << 8 | (i < n ? static_cast<unsigned char>(p[i]) : 0u);
  return v;
}

std::vector<SortEntry> sorted_order(const ItemList& items) {
  const size_t ks = items.key_size();
  const size_t tail_at = std::min<size_t>(ks, 12);
  std::vector<SortEntry> entries(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    const char* k = items.key(i).data();
    entries[i] = {be_bytes(k, std::min<size_t>(ks, 8)),
                  static_cast<uint32_t>(ks > 8 ? be_bytes(k + 8, tail_at - 8) >> 32 : 0),
                  static_cast<uint32_t>(i)};
  }
  std::sort(entries.begin(), entries.end(), [&](const SortEntry& a, const SortEntry& b) {
    if (a.head != b.head) return a.head < b.head;
    if (a.next != b.next) return a.next < b.next;
    const int c = std::memcmp(items.key(a.item).data() + tail_at, items.key(b.item).data() + tail_at, ks - tail_at);
    return c != 0 ? c < 0 : items.recno(a.item) < items.recno(b.item);
  });
  return entries;
}

class InMemory : public SortedItems {
 public:
  explicit InMemory(const ItemList& items) : items_(items), order_(sorted_order(items)) {}
  uint64_t size() const override { return order_.size(); }
  uint16_t key_size() const override { return items_.key_size(); }
  SortedItem next() override {
    const SortEntry& e = order_[at_++];
    return {items_.key(e.item).data(), items_.recno(e.item)};
  }

 private:
  const ItemList& items_;
  std::vector<SortEntry> order_;
  size_t at_ = 0;
};

// A run holds its items one after another: the key bytes, then the record
// number (4 bytes, little-endian).
constexpr size_t kIoBytes = size_t{1} << 20;
// At most this many runs are merged at once; more are merged in steps.
constexpr size_t kFanIn = 64;

[[noreturn]] void fail_errno(const char* op, const std::string& shown, int err) {
  fail(Error{op, shown, std::strerror(err)});
}

}  // namespace

std::unique_ptr<SortedItems> sorted_in_memory(const ItemList& items) { return std::make_unique<InMemory>(items); }

std::string spill_path_for(const std::string& index_path) { return temporary_name(index_path + ".SORT"); }

// The runs read through a buffer each, the smallest current item first.
class KeySorter::Merge : public SortedItems {
 public:
  Merge(const KeySorter& s, size_t first, size_t n)
      : fd_(s.fd_.get()), shown_(s.shown_), ks_(s.key_size_), item_(size_t{s.key_size_} + 4) {
    const size_t per_run = std::clamp<size_t>(s.budget_ / n, 16 * 1024, kIoBytes) / item_ * item_;
    for (size_t i = 0; i < n; ++i) {
      const Run& r = s.runs_[first + i];
      cursors_.push_back({r.offset, r.items, std::vector<char>(std::max(per_run, item_)), 0, 0});
      total_ += r.items;
      if (fill(cursors_.back())) heap_.push_back(i);
    }
    std::make_heap(heap_.begin(), heap_.end(), later());
  }
  uint64_t size() const override { return total_; }
  uint16_t key_size() const override { return ks_; }
  SortedItem next() override {
    std::pop_heap(heap_.begin(), heap_.end(), later());
    Cursor& c = cursors_[heap_.back()];
    std::memcpy(current_.data(), c.buf.data() + c.pos * item_, item_);
    if (++c.pos < c.have || fill(c))
      std::push_heap(heap_.begin(), heap_.end(), later());
    else
      heap_.pop_back();
    uint32_t recno;
    std::memcpy(&recno, current_.data() + ks_, 4);
    return {current_.data(), recno};
  }

 private:
  struct Cursor {
    uint64_t offset;  // of the next item in the file
    uint64_t left;    // items of the run not read yet
    std::vector<char> buf;
    size_t pos, have;  // items: the current one, and how many the buffer holds
  };
  const char* at(const Cursor& c) const { return c.buf.data() + c.pos * item_; }
  // Whether cursor a's item comes after b's: the heap keeps the first on top.
  struct Later {
    const Merge* m;
    bool operator()(size_t a, size_t b) const {
      const char* x = m->at(m->cursors_[a]);
      const char* y = m->at(m->cursors_[b]);
      const int k = std::memcmp(x, y, m->ks_);
      if (k != 0) return k > 0;
      uint32_t rx, ry;
      std::memcpy(&rx, x + m->ks_, 4);
      std::memcpy(&ry, y + m->ks_, 4);
      return rx > ry;
    }
  };
  Later later() const { return {this}; }
  // Reads the cursor's next items; false when its run is done.
  bool fill(Cursor& c) {
    if (c.left == 0) return false;
    const size_t n = static_cast<size_t>(std::min<uint64_t>(c.left, c.buf.size() / item_));
    size_t got = 0;
    while (got < n * item_) {
      const ssize_t r = ::pread(fd_, c.buf.data() + got, n * item_ - got, static_cast<off_t>(c.offset + got));
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) fail_errno("read", shown_, r < 0 ? errno : EIO);
      got += static_cast<size_t>(r);
    }
    c.offset += n * item_;
    c.left -= n;
    c.pos = 0;
    c.have = n;
    return true;
  }

  int fd_;
  const std::string& shown_;
  uint16_t ks_;
  size_t item_;
  std::vector<Cursor> cursors_;
  std::vector<size_t> heap_;
  uint64_t total_ = 0;
  std::vector<char> current_ = std::vector<char>(item_);
};

KeySorter::KeySorter(uint16_t key_size, std::string spill_path, std::string shown, size_t budget)
    : key_size_(key_size),
      spill_path_(std::move(spill_path)),
      shown_(std::move(shown)),
      budget_(budget),
      capacity_(std::max<size_t>(64, budget / (size_t{key_size} + 4 + sizeof(SortEntry)))),
      held_(std::make_unique<ItemList>(key_size)) {}

KeySorter::~KeySorter() {
  if (!fd_.open()) return;
  fd_.reset();
  disk::remove(spill_path_);
}

void KeySorter::add(std::string_view key, uint32_t recno) {
  if (held_->size() == capacity_) spill();
  if (held_->size() == reserved_) {
    // Grown by hand up to the capacity, never past it.
    reserved_ = std::min(capacity_, std::max<size_t>(1024, 2 * reserved_));
    held_->reserve(reserved_);
  }
  held_->add(key, recno);
  ++count_;
}

void KeySorter::write_spill(uint64_t offset, const char* p, size_t n) {
  if (!fd_.open())
    disk::retry("write", shown_, [&] {
      int err = disk::create(spill_path_, fd_);
      // A run file a stopped build left.
      if (err == EEXIST && !(err = disk::remove(spill_path_))) err = disk::create(spill_path_, fd_);
      return err;
    });
  disk::retry("write", shown_, [&] { return disk::pwrite_all(fd_.get(), p, n, offset); });
}

KeySorter::Run KeySorter::append_run(uint64_t count, const std::function<SortedItem()>& next) {
  const size_t item = size_t{key_size_} + 4;
  std::vector<char> out;
  out.reserve(kIoBytes / item * item);
  const uint64_t start = spilled_;
  for (uint64_t i = 0; i < count; ++i) {
    const SortedItem it = next();
    out.insert(out.end(), it.key, it.key + key_size_);
    out.insert(out.end(), reinterpret_cast<const char*>(&it.recno), reinterpret_cast<const char*>(&it.recno) + 4);
    if (out.size() + item > out.capacity()) {
      write_spill(spilled_, out.data(), out.size());
      spilled_ += out.size();
      out.clear();
    }
  }
  if (!out.empty()) write_spill(spilled_, out.data(), out.size());
  spilled_ += out.size();
  return {start, count};
}

void KeySorter::spill() {
  const std::vector<SortEntry> order = sorted_order(*held_);
  size_t at = 0;
  runs_.push_back(append_run(order.size(), [&] {
    const uint32_t i = order[at++].item;
    return SortedItem{held_->key(i).data(), held_->recno(i)};
  }));
  held_->clear();
}

void KeySorter::merge_runs(size_t first, size_t n) {
  Merge m(*this, first, n);
  const Run merged = append_run(m.size(), [&] { return m.next(); });
  runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(first), runs_.begin() + static_cast<std::ptrdiff_t>(first + n));
  runs_.push_back(merged);
}

std::unique_ptr<SortedItems> KeySorter::sorted() {
  if (runs_.empty()) return sorted_in_memory(*held_);
  if (held_->size() > 0) spill();
  held_ = std::make_unique<ItemList>(key_size_);  // the memory goes to the merge's buffers
  reserved_ = 0;
  while (runs_.size() > kFanIn) merge_runs(0, kFanIn);
  return std::make_unique<Merge>(*this, 0, runs_.size());
}

}  // namespace lr::ntx
