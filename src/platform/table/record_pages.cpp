/*
 * Caches fixed-length records in page slots whose first record number doubles as the in-use flag:
 * setting it to 0 drops a page but keeps its buffer for reuse.
 */
#include "platform/table/record_pages.h"

#include <algorithm>
#include <cstring>

namespace lr {

void RecordPages::configure(uint32_t rec_len, size_t slack) {
  rec_len_ = std::max<uint32_t>(1, rec_len);
  // At 100 bytes a record, 40 fit; a record over 4096 bytes would give 0, so it gets a page alone.
  per_page_ = std::max<uint32_t>(1, kPageBytes / rec_len_);
  slack_ = slack;
  clear();
}

RecordPages::Page& RecordPages::take(uint32_t first, uint32_t count) {
  Page* victim = &pages_[0];
  for (Page& p : pages_) {
    if (p.first == 0) {
      victim = &p;
      break;
    }
    if (p.used < victim->used) victim = &p;
  }
  victim->first = first;
  victim->count = count;
  victim->used = ++clock_;
  last_ = static_cast<size_t>(victim - pages_.data());
  // Sized for a full page whatever count is; bytes left from the slot's previous page are not
  // cleared.
  victim->bytes.resize(size_t(per_page_) * rec_len_ + slack_);
  return *victim;
}

void RecordPages::update(uint32_t recno, const char* record) {
  for (Page& p : pages_) {
    if (p.holds(recno)) {
      std::memcpy(p.bytes.data() + size_t(recno - p.first) * rec_len_, record, rec_len_);
    } else if (p.first != 0 && recno >= p.first && recno < p.first + per_page_) {
      // With 40 to a page, a page holding 41 to 45 is dropped when 46 is written.
      p.first = 0;  // a record appended to a short page: read it whole again
    }
  }
}

void RecordPages::clear() {
  for (Page& p : pages_) p.first = 0;
}

}  // namespace lr
