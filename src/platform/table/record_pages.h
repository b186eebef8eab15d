#pragma once
// Records read out of order (through an index, by number, backwards) are
// kept in a few pages of about 4 KB, the least recently used one given up
// for the next: a pass in index order goes back and forth inside a night's
// records without reading them again. Pages start at a multiple of their
// record count, so a record is in one page only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lr {

class RecordPages {
 public:
  static constexpr uint32_t kPageBytes = 4096;
  static constexpr size_t kPages = 16;

  struct Page {
    uint32_t first = 0;  // record number of its first record; 0: empty slot
    uint32_t count = 0;  // records it holds (the last page of a table may be short)
    uint64_t used = 0;   // when it was last asked for
    std::vector<char> bytes;
    bool holds(uint32_t recno) const { return first != 0 && recno >= first && recno < first + count; }
  };

  // Records of this length; every page is dropped. `slack` bytes stay
  // readable after each page's last record.
  void configure(uint32_t rec_len, size_t slack);
  uint32_t page_records() const { return per_page_; }
  // The first record of the page that holds recno.
  uint32_t page_start(uint32_t recno) const { return (recno - 1) / per_page_ * per_page_ + 1; }

  // The cached page holding recno, now the most recently used; nullptr when
  // none does.
  const Page* find(uint32_t recno) {
    // The page asked for last first: a pass in index order mostly goes on
    // inside it.
    if (Page& last = pages_[last_]; last.holds(recno)) {
      last.used = ++clock_;
      return &last;
    }
    for (size_t i = 0; i < kPages; ++i)
      if (pages_[i].holds(recno)) {
        pages_[i].used = ++clock_;
        last_ = i;
        return &pages_[i];
      }
    return nullptr;
  }
  // The slot for the page from `first` of `count` records: the least
  // recently used one, sized and marked as used; the caller fills its bytes.
  Page& take(uint32_t first, uint32_t count);
  // A record was written: the cached copy (if any) follows it.
  void update(uint32_t recno, const char* record);
  void clear();

 private:
  uint32_t rec_len_ = 1;
  uint32_t per_page_ = 1;
  size_t slack_ = 0;
  uint64_t clock_ = 0;
  size_t last_ = 0;  // the page find() gave last
  std::array<Page, kPages> pages_{};
};

}  // namespace lr
