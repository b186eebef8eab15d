// The index as a cursor over its pages (its changes in place are
// ntx_change.cpp).
//
// Invariants, checked on every page read and asserted on every page written:
// - a page holds 0..max keys; only the root may hold none;
// - its offset table is a permutation: keys 0..count sit in distinct items;
// - keys ascend through the tree in (key bytes, record number) order, so
//   equal keys follow in record order and every item is unique;
// - all leaves are at one depth; a branch has count + 1 non-zero children,
//   each a page offset inside the file and a multiple of 1024.
// path_ runs from the root to the current item: every level but the last
// holds the child index descended, the last the key index of the item.

#include "platform/table/ntx.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstring>

#include "platform/core/error.h"
#include "platform/table/ntx_walk.h"

namespace lr::ntx {

namespace {

[[maybe_unused]] bool ordered(const Page& p) {
  for (size_t i = 1; i < p.count(); ++i)
    if (compare_item(p.key(i - 1), p.recno[i - 1], p.key(i), p.recno[i]) >= 0) return false;
  return true;
}

}  // namespace

class Index::Cache {
 public:
  // Bounded (a few megabytes at most), so seeking and skipping take the
  // same memory for any index. Branch pages have a cache of their own, so
  // that the leaves a seek passes through do not push out the levels above
  // them: a seek in an index of a million keys then reads one page. A
  // slot's page is made when it is first filled: an index opened for a
  // few seeks costs a few pages.
  static constexpr size_t kBranchSlots = 4096;
  static constexpr size_t kLeafSlots = 256;
  struct Slot {
    uint32_t off = 0;
    std::unique_ptr<Page> page;
  };
  // A file of this many pages gets as many slots as it can use, so that
  // opening a small index (or a large one for a few seeks) sets up little.
  // Powers of two: a page's slot is its number's low bits.
  explicit Cache(uint64_t pages)
      : branch_slots_(std::clamp<size_t>(std::bit_ceil(pages / 8 + 1), 16, kBranchSlots)),
        leaf_slots_(std::clamp<size_t>(std::bit_ceil(pages + 1), 16, kLeafSlots)) {}

  const Page* find(uint32_t off) {
    // Leaves first: a pass in key order asks for little else.
    if (!leaves_.empty())
      if (const Slot& l = leaves_[(off / kPageSize) & (leaf_slots_ - 1)]; l.off == off) return l.page.get();
    if (!branches_.empty())
      if (const Slot& b = branches_[(off / kPageSize) & (branch_slots_ - 1)]; b.off == off) return b.page.get();
    return nullptr;
  }
  // Takes the page's contents (and leaves it holding the evicted page's).
  const Page& put(uint32_t off, Page& p) {
    Slot& other = p.leaf() ? branch(off) : leaf(off);
    if (other.off == off) other.off = 0;
    Slot& s = p.leaf() ? leaf(off) : branch(off);
    if (!s.page) s.page = std::make_unique<Page>();  // the slots exist, see branch()
    s.off = off;
    std::swap(*s.page, p);
    return *s.page;
  }
  void clear() {
    for (auto& s : branches_) s.off = 0;
    for (auto& s : leaves_) s.off = 0;
    for (Bytes& w : windows) w.len = 0;
    single.len = 0;
  }
  Page scratch;  // decoding room, reused

  // Pages read ahead: a read just past the last one takes the pages after
  // it too, so that a pass in key order over an index whose pages lie in
  // that order (one built, or one grown as nights were posted) reads the
  // file in large pieces. Two windows, the new one going on from where the
  // last ended: a built index keeps each branch page after its children,
  // so a pass reads the next branch, past the window, before the children
  // that are still inside it. A page read alone (a seek's) has a buffer of
  // its own and leaves the windows as they are.
  static constexpr size_t kAheadBytes = 64 * 1024;
  struct Bytes {
    std::vector<uint8_t> data;
    uint64_t off = 0, len = 0;
    const uint8_t* at(uint64_t page) const {
      return page >= off && page + kPageSize <= off + len ? data.data() + (page - off) : nullptr;
    }
    void written(uint64_t page, const uint8_t* raw) {
      if (at(page)) std::memcpy(data.data() + (page - off), raw, kPageSize);
    }
  };
  std::array<Bytes, 2> windows;
  size_t newest = 0;     // the window read last
  Bytes single;          // the last page read alone
  uint64_t read_end = 0;  // the end of the last window read
  void written(uint64_t page, const uint8_t* raw) {
    for (Bytes& w : windows) w.written(page, raw);
    single.written(page, raw);
  }

 private:
  Slot& branch(uint32_t off) {
    if (branches_.empty()) branches_.resize(branch_slots_);
    return branches_[(off / kPageSize) & (branch_slots_ - 1)];
  }
  Slot& leaf(uint32_t off) {
    if (leaves_.empty()) leaves_.resize(leaf_slots_);
    return leaves_[(off / kPageSize) & (leaf_slots_ - 1)];
  }
  size_t branch_slots_, leaf_slots_;
  std::vector<Slot> branches_;
  std::vector<Slot> leaves_;
};

Index::Index(std::unique_ptr<Storage> file, Header h)
    : TxnParticipant(0), file_(std::move(file)), header_(std::move(h)), cache_(std::make_unique<Cache>(file_->size() / kPageSize)) {
  const uint64_t size = file_->size();
  end_ = (size + kPageSize - 1) / kPageSize * kPageSize;
  if (end_ < kPageSize) end_ = kPageSize;
}

void Index::rolled_back() {
  cache_->clear();
  path_.clear();
  positioned_ = false;
  bof_ = false;
  stale_ = false;
  cur_key_.clear();
  cur_recno_ = 0;
  const uint64_t size = file_->size();
  end_ = std::max<uint64_t>((size + kPageSize - 1) / kPageSize * kPageSize, kPageSize);
  uint8_t raw[kPageSize];
  if (file_->read_at(0, raw, kPageSize)) header_ = decode_header(raw);
  key_count_.reset();  // counted again only when asked: a walk reads every page
}

Index::~Index() = default;

// Keys are stored at exactly key_size bytes, which the page arithmetic in insert() relies on. With
// key_size 6, "ANNA" gets two spaces and "ANNABELLE" becomes "ANNABE".
std::string Index::normalise(std::string_view key) const {
  std::string k(key.substr(0, header_.key_size));
  k.resize(header_.key_size, ' ');
  return k;
}

namespace {
// A damaged page met while an open probes the index.
struct Damaged {
  std::string why;
};
}  // namespace

void Index::damaged(const std::string& why) const {
  if (probing_) throw Damaged{why};
  Error e{"read", file_->name(), "the index is damaged (" + why + "); rebuild it"};
  e.damaged_table = true;
  fail(std::move(e));
}

const Page* Index::fetch(uint32_t off, const char** why) const {
  if (const Page* hit = cache_->find(off)) return hit;
  if (!valid_page_offset(off, end_)) {
    *why = "a page lies outside the file";
    return nullptr;
  }
  const uint8_t* raw = read_ahead(off);
  if (!raw) {
    *why = "a page lies outside the file";
    return nullptr;
  }
  *why = decode_page(raw, header_.key_size, header_.max_items, end_, cache_->scratch);
  if (*why) return nullptr;
  return &cache_->put(off, cache_->scratch);
}

const uint8_t* Index::read_ahead(uint32_t off) const {
  Cache& c = *cache_;
  for (const Cache::Bytes& w : c.windows)
    if (const uint8_t* hit = w.at(off)) return hit;
  if (const uint8_t* hit = c.single.at(off)) return hit;
  // Onward: from the end of the last window, or from a page just after the
  // one read alone (a pass that starts where a seek landed).
  uint64_t from = off;
  bool onward = off >= c.read_end && off - c.read_end < Cache::kAheadBytes;
  if (onward)
    from = c.read_end;
  else
    onward = c.single.len != 0 && off == c.single.off + kPageSize;
  Cache::Bytes& into = onward ? c.windows[1 - c.newest] : c.single;
  const uint64_t want = onward ? std::min<uint64_t>(Cache::kAheadBytes, (end_ - from) / kPageSize * kPageSize) : kPageSize;
  into.data.resize(want);
  into.len = 0;
  const size_t got = file_->read_some(from, into.data.data(), static_cast<size_t>(want)) / kPageSize * kPageSize;
  into.off = from;
  into.len = got;
  if (onward) {
    c.newest = 1 - c.newest;
    c.read_end = from + got;
  }
  return into.at(off);
}

// The reference points into a cache slot, and a later page() or write_page() that maps to the same
// slot swaps other contents into it. Code that changes a page therefore works on a copy, and
// descents take the child offset out before the next fetch.
const Page& Index::page(uint32_t off) const {
  const char* why = nullptr;
  const Page* p = fetch(off, &why);
  if (!p) damaged(why);
  return *p;
}

void Index::write_page(uint32_t off, const Page& p) {
  assert(p.count() <= header_.max_items && ordered(p));
  assert(off >= kPageSize && off % kPageSize == 0);
  uint8_t raw[kPageSize];
  encode_page(p, header_.max_items, raw);
  file_->write_at(off, raw, kPageSize);
  cache_->written(off, raw);
  if (off + kPageSize > end_) end_ = off + kPageSize;
  cache_->scratch = p;
  cache_->put(off, cache_->scratch);
}

void Index::write_header() {
  ++header_.version;
  uint8_t raw[kPageSize];
  encode_header(header_, raw);
  file_->write_at(0, raw, kPageSize);
}

// Reuses the head of the free list, or else appends at end_. Only the header in memory changes:
// the caller has to write the page, and the header too when the free list moved.
uint32_t Index::allocate_page() {
  if (header_.free_list != 0) {
    const uint32_t off = header_.free_list;
    const std::optional<uint32_t> next_link = free_link(off);
    if (!next_link) damaged("a free page is damaged");
    const uint32_t next = *next_link;
    if (next != 0 && !valid_page_offset(next, end_)) damaged("the free list points outside the file");
    header_.free_list = next;
    return off;
  }
  const auto off = static_cast<uint32_t>(end_);
  // Offsets are 32 bits wide. With pages of 1024 bytes the last one accepted starts at 4294965248;
  // the next would end at 2^32, one above UINT32_MAX.
  if (end_ + kPageSize > UINT32_MAX) fail({"write", file_->name(), "the index is too large"});
  end_ += kPageSize;
  return off;
}

std::optional<uint32_t> Index::free_link(uint32_t off) const {
  if (!valid_page_offset(off, end_)) return std::nullopt;
  uint8_t raw[kPageSize];
  if (!file_->read_at(off, raw, kPageSize)) return std::nullopt;
  return free_link_in(raw);
}

// Puts the page at the front of the free list: with the head at 3072, freeing 5120 makes it link
// to 3072 and become the head. Storing the header is left to the caller.
void Index::free_page(uint32_t off) {
  Page p;
  p.clear(header_.key_size);
  p.child[0] = header_.free_list;
  write_page(off, p);
  header_.free_list = off;
}

// --- cursor ---------------------------------------------------------------

void Index::set_current() {
  const Level& at = path_.back();
  const Page& p = page(at.page);
  cur_key_.assign(p.key(at.slot));
  cur_recno_ = p.recno[at.slot];
  positioned_ = true;
}

// After insert() or remove(), path_ may name pages that were split, merged or freed. Searching for
// the remembered item lands on it again, or on the next one up if it is gone; with none above, the
// cursor becomes unpositioned.
void Index::revalidate() {
  if (!stale_) return;
  stale_ = false;
  if (positioned_) locate(cur_key_, cur_recno_);
}

// Appends to path_, so that step_forward() can start below the current branch. Slot 0 fits both
// kinds of level: first child of a branch, first key of a leaf.
void Index::descend_leftmost(uint32_t off) {
  for (;;) {
    if (path_.size() > kMaxDepth) damaged("the tree loops");
    const Page& p = page(off);
    if (p.count() == 0 && !path_.empty()) damaged("an empty page inside the tree");
    path_.push_back({off, 0});
    if (p.leaf()) return;
    off = p.child[0];
  }
}

void Index::descend_rightmost(uint32_t off) {
  for (;;) {
    if (path_.size() > kMaxDepth) damaged("the tree loops");
    const Page& p = page(off);
    if (p.count() == 0 && !path_.empty()) damaged("an empty page inside the tree");
    if (p.leaf()) {
      path_.push_back({off, static_cast<uint16_t>(p.count() == 0 ? 0 : p.count() - 1)});
      return;
    }
    path_.push_back({off, p.count()});
    off = p.child[p.count()];
  }
}

void Index::top() { go_to_end(true); }

void Index::bottom() { go_to_end(false); }

void Index::go_to_end(bool first) {
  bof_ = false;
  stale_ = false;
  path_.clear();
  if (first)
    descend_leftmost(header_.root);
  else
    descend_rightmost(header_.root);
  if (page(path_.back().page).count() == 0) {  // an empty index
    path_.clear();
    positioned_ = false;
    return;
  }
  set_current();
}

// Goes to the first item not below text, comparing only as many bytes as text has; recno, when
// given, breaks ties. The search runs on to a leaf even after a match in a branch, because equal
// items may come before it. An empty text gives the first item.
void Index::locate(std::string_view text, std::optional<uint32_t> recno) {
  const size_t n = std::min<size_t>(text.size(), header_.key_size);
  text = text.substr(0, n);
  path_.clear();
  uint32_t off = header_.root;
  for (;;) {
    if (path_.size() > kMaxDepth) damaged("the tree loops");
    const Page& p = page(off);
    size_t lo = 0, hi = p.count();
    while (lo < hi) {
      const size_t mid = (lo + hi) / 2;
      int c = p.key(mid).substr(0, n).compare(text);
      if (c == 0 && recno) c = p.recno[mid] < *recno ? -1 : p.recno[mid] > *recno ? 1 : 0;
      if (c < 0)
        lo = mid + 1;
      else
        hi = mid;
    }
    // A leaf slot equal to count means that the whole leaf is below the text, and the item wanted
    // is a key further up. Searching for D in a branch of D and H enters child 0; if that leaf
    // holds A and B, its slot is 2, the level is popped, and slot 0 of the branch is D.
    path_.push_back({off, static_cast<uint16_t>(lo)});
    if (p.leaf()) break;
    off = p.child[lo];
  }
  while (!path_.empty() && path_.back().slot >= page(path_.back().page).count()) path_.pop_back();
  if (path_.empty()) {
    positioned_ = false;
    return;
  }
  // revalidate() passes cur_key_ itself as text and set_current() overwrites it, so text must not
  // be read after this.
  set_current();
}

// Only the length of text counts, so "AN" finds a key "ANNA". On a miss, soft leaves the cursor on
// the next item above, if there is one; without soft it is unpositioned.
bool Index::seek(std::string_view text, bool soft) {
  bof_ = false;
  stale_ = false;
  locate(text, std::nullopt);
  const size_t n = std::min<size_t>(text.size(), header_.key_size);
  const bool found = positioned_ && cur_key_.compare(0, n, text.substr(0, n)) == 0;
  if (!found && !soft) {
    path_.clear();
    positioned_ = false;
  }
  return found;
}

bool Index::find(std::string_view key, uint32_t recno) {
  bof_ = false;
  stale_ = false;
  const std::string k = normalise(key);
  locate(k, recno);
  const bool found = positioned_ && cur_key_ == k && cur_recno_ == recno;
  if (!found) {
    path_.clear();
    positioned_ = false;
  }
  return found;
}

bool Index::probe(std::string_view key, uint32_t recno, std::string* damage) {
  probing_ = true;
  try {
    const bool found = find(key, recno);
    probing_ = false;
    return found;
  } catch (const Damaged& d) {
    probing_ = false;
    path_.clear();
    positioned_ = false;
    *damage = d.why;
    return false;
  }
}

bool Index::step_forward() {
  Level& at = path_.back();
  const Page& p = page(at.page);
  if (p.leaf() && at.slot + 1u < p.count()) {  // the next key of the same leaf: the pass's usual step
    ++at.slot;
    cur_key_.assign(p.key(at.slot));
    cur_recno_ = p.recno[at.slot];
    return true;
  }
  if (!p.leaf()) {
    const uint32_t c = p.child[at.slot + 1];
    ++at.slot;
    descend_leftmost(c);
    set_current();
    return true;
  }
  ++at.slot;
  while (!path_.empty() && path_.back().slot >= page(path_.back().page).count()) path_.pop_back();
  if (path_.empty()) {
    positioned_ = false;
    return false;
  }
  set_current();
  return true;
}

bool Index::step_back() {
  Level& at = path_.back();
  const Page& p = page(at.page);
  if (!p.leaf()) {
    descend_rightmost(p.child[at.slot]);
    set_current();
    return true;
  }
  if (at.slot > 0) {
    --at.slot;
    set_current();
    return true;
  }
  // Before the first item there is no level left to step back in, and path_ runs empty; the copy
  // keeps the cursor on that item.
  const std::vector<Level> saved = path_;
  path_.pop_back();
  while (!path_.empty() && path_.back().slot == 0) path_.pop_back();
  if (path_.empty()) {
    path_ = saved;
    bof_ = true;
    return false;
  }
  --path_.back().slot;
  set_current();
  return true;
}

// Returns the steps taken, signed. From the second key, skip(-3) gives -1, stays on the first key
// and sets bof_. From the last key, skip(3) gives 0 and leaves the cursor past the end; skip(-1)
// then returns to the last key and gives -1.
long Index::skip(long n) {
  revalidate();
  bof_ = false;
  long moved = 0;
  if (n > 0) {
    while (moved < n && positioned_ && step_forward()) ++moved;
  } else if (n < 0) {
    if (!positioned_) {
      bottom();
      if (!positioned_) {
        bof_ = true;
        return 0;
      }
      moved = -1;
    }
    while (moved > n && step_back()) --moved;
  }
  return moved;
}

// --- emptied ----------------------------------------------------------------

void Index::zap() {
  file_->truncate(kPageSize);
  cache_->clear();
  // end_ and free_list are reset before allocate_page(), so that the new root is the page right
  // behind the header and not one from the old free list, which the truncation cut off.
  end_ = kPageSize;
  header_.free_list = 0;
  header_.root = allocate_page();
  Page empty;
  empty.clear(header_.key_size);
  write_page(header_.root, empty);
  write_header();
  key_count_ = 0;
  path_.clear();
  positioned_ = false;
  bof_ = false;
  stale_ = false;
}

}  // namespace lr::ntx
