// The index as a cursor, and its changes in place.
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
#include <bit>
#include <cassert>
#include <cstring>

#include "platform/core/error.h"
#include "platform/table/ntx_walk.h"

namespace lr::ntx {

namespace {

// Deeper than this no index of 32-bit page offsets can be: a loop.
constexpr size_t kMaxDepth = 40;

int compare_item(std::string_view a, uint32_t ra, std::string_view b, uint32_t rb) {
  const int c = a.compare(b);
  if (c != 0) return c;
  return ra < rb ? -1 : ra > rb ? 1 : 0;
}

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
  explicit Cache(uint64_t pages)
      : branch_slots_(std::clamp<size_t>(std::bit_ceil(pages / 8 + 1), 16, kBranchSlots)),
        leaf_slots_(std::clamp<size_t>(std::bit_ceil(pages + 1), 16, kLeafSlots)) {}

  const Page* find(uint32_t off) {
    // Leaves first: a pass in key order asks for little else.
    if (!leaves_.empty())
      if (const Slot& l = leaves_[(off / kPageSize) % leaf_slots_]; l.off == off) return l.page.get();
    if (!branches_.empty())
      if (const Slot& b = branches_[(off / kPageSize) % branch_slots_]; b.off == off) return b.page.get();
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
    ahead_len = 0;
  }
  Page scratch;  // decoding room, reused

  // Pages read ahead: a read just past the last one takes the pages after
  // it too, so that a pass in key order over an index whose pages lie in
  // that order (one built, or one grown as nights were posted) reads the
  // file in large pieces.
  static constexpr size_t kAheadBytes = 64 * 1024;
  std::vector<uint8_t> ahead;
  uint64_t ahead_off = 0, ahead_len = 0;
  uint64_t read_end = 0;  // the end of the last read

 private:
  Slot& branch(uint32_t off) {
    if (branches_.empty()) branches_.resize(branch_slots_);
    return branches_[(off / kPageSize) % branch_slots_];
  }
  Slot& leaf(uint32_t off) {
    if (leaves_.empty()) leaves_.resize(leaf_slots_);
    return leaves_[(off / kPageSize) % leaf_slots_];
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
  if (off >= c.ahead_off && off + kPageSize <= c.ahead_off + c.ahead_len) return c.ahead.data() + (off - c.ahead_off);
  const bool onward = off >= c.read_end && off - c.read_end < Cache::kAheadBytes;
  const uint64_t want = onward ? std::min<uint64_t>(Cache::kAheadBytes, (end_ - off) / kPageSize * kPageSize) : kPageSize;
  c.ahead.resize(Cache::kAheadBytes);
  c.ahead_len = 0;
  const size_t got = file_->read_some(off, c.ahead.data(), static_cast<size_t>(want)) / kPageSize * kPageSize;
  if (got == 0) return nullptr;
  c.ahead_off = off;
  c.ahead_len = got;
  c.read_end = off + got;
  return c.ahead.data();
}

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
  if (off >= cache_->ahead_off && off + kPageSize <= cache_->ahead_off + cache_->ahead_len)
    std::memcpy(cache_->ahead.data() + (off - cache_->ahead_off), raw, kPageSize);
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

void Index::revalidate() {
  if (!stale_) return;
  stale_ = false;
  if (positioned_) locate(cur_key_, cur_recno_);
}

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
    path_.push_back({off, static_cast<uint16_t>(lo)});
    if (p.leaf()) break;
    off = p.child[lo];
  }
  while (!path_.empty() && path_.back().slot >= page(path_.back().page).count()) path_.pop_back();
  if (path_.empty()) {
    positioned_ = false;
    return;
  }
  set_current();
}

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

// --- changes ----------------------------------------------------------------

void Index::insert(std::string_view key_in, uint32_t recno) {
  const std::string key = normalise(key_in);
  std::vector<Level> path;
  uint32_t off = header_.root;
  for (;;) {
    if (path.size() > kMaxDepth) damaged("the tree loops");
    const Page& p = page(off);
    size_t lo = 0, hi = p.count();
    while (lo < hi) {  // first item above (key, recno)
      const size_t mid = (lo + hi) / 2;
      if (compare_item(p.key(mid), p.recno[mid], key, recno) <= 0)
        lo = mid + 1;
      else
        hi = mid;
    }
    path.push_back({off, static_cast<uint16_t>(lo)});
    if (p.leaf()) break;
    off = p.child[lo];
  }

  std::string up_key = key;
  uint32_t up_recno = recno;
  uint32_t right = 0;  // the page split off to the right of up_key, 0 at a leaf
  bool header_dirty = false;
  for (size_t lvl = path.size(); lvl-- > 0;) {
    Page p = page(path[lvl].page);
    const size_t pos = path[lvl].slot;
    p.insert(pos, up_key, up_recno, p.child[pos]);
    p.child[pos + 1] = right;
    if (p.count() <= header_.max_items) {
      write_page(path[lvl].page, p);
      right = 0;
      break;
    }
    // Full: the middle key moves up, the upper half goes to a new page.
    const size_t mid = p.count() / 2;
    Page hi_page;
    hi_page.clear(header_.key_size);
    hi_page.child.assign(p.child.begin() + static_cast<std::ptrdiff_t>(mid) + 1, p.child.end());
    hi_page.recno.assign(p.recno.begin() + static_cast<std::ptrdiff_t>(mid) + 1, p.recno.end());
    hi_page.keys = p.keys.substr((mid + 1) * header_.key_size);
    up_key = std::string(p.key(mid));
    up_recno = p.recno[mid];
    p.child.resize(mid + 1);
    p.recno.resize(mid);
    p.keys.resize(mid * header_.key_size);
    const uint32_t before = header_.free_list;
    right = allocate_page();
    header_dirty |= header_.free_list != before;
    write_page(path[lvl].page, p);
    write_page(right, hi_page);
  }
  if (right != 0) {  // the root split: a new root above both halves
    Page root;
    root.clear(header_.key_size);
    root.child[0] = header_.root;
    root.insert(0, up_key, up_recno, header_.root);
    root.child[1] = right;
    const uint32_t at = allocate_page();
    write_page(at, root);
    header_.root = at;
    header_dirty = true;
  }
  if (key_count_) ++*key_count_;
  stale_ = true;
  if (header_dirty) write_header();
}

bool Index::remove(std::string_view key_in, uint32_t recno) {
  const std::string key = normalise(key_in);
  std::vector<Level> path;
  uint32_t off = header_.root;
  for (;;) {
    if (path.size() > kMaxDepth) damaged("the tree loops");
    const Page& p = page(off);
    size_t lo = 0, hi = p.count();
    while (lo < hi) {  // first item not below (key, recno)
      const size_t mid = (lo + hi) / 2;
      if (compare_item(p.key(mid), p.recno[mid], key, recno) < 0)
        lo = mid + 1;
      else
        hi = mid;
    }
    path.push_back({off, static_cast<uint16_t>(lo)});
    if (lo < p.count() && p.key(lo) == key && p.recno[lo] == recno) break;
    if (p.leaf()) return false;
    off = p.child[lo];
  }

  const uint32_t free_before = header_.free_list;
  const uint32_t root_before = header_.root;
  const size_t hit = path.size() - 1;
  Page p = page(path[hit].page);
  const size_t pos = path[hit].slot;
  if (p.leaf()) {
    p.erase(pos);
    write_page(path[hit].page, p);
  } else {
    // A branch key: its predecessor (the last key of the subtree before it)
    // takes its place, and that leaf loses a key instead.
    uint32_t c = p.child[pos];
    for (;;) {
      if (path.size() > kMaxDepth) damaged("the tree loops");
      const Page& q = page(c);
      if (q.count() == 0) damaged("an empty page inside the tree");
      if (q.leaf()) {
        path.push_back({c, static_cast<uint16_t>(q.count() - 1)});
        break;
      }
      path.push_back({c, q.count()});
      c = q.child[q.count()];
    }
    Page leaf = page(c);
    const size_t last = leaf.count() - 1;
    p.set(pos, leaf.key(last), leaf.recno[last]);
    write_page(path[hit].page, p);
    leaf.erase(last);
    write_page(c, leaf);
  }
  fix_underflow(path);
  if (key_count_) --*key_count_;
  stale_ = true;
  if (header_.free_list != free_before || header_.root != root_before) write_header();
  return true;
}

void Index::fix_underflow(std::vector<Level>& path) {
  const size_t min = header_.max_items / 2;
  for (size_t lvl = path.size() - 1; lvl > 0; --lvl) {
    const uint32_t node_off = path[lvl].page;
    Page node = page(node_off);
    if (node.count() >= min) break;
    const uint32_t parent_off = path[lvl - 1].page;
    Page parent = page(parent_off);
    const size_t ci = path[lvl - 1].slot;
    assert(parent.child[ci] == node_off);

    if (ci > 0) {
      Page left = page(parent.child[ci - 1]);
      if (left.count() > min) {  // borrow through the parent from the left
        const size_t last = left.count() - 1;
        node.insert(0, parent.key(ci - 1), parent.recno[ci - 1], left.child.back());
        parent.set(ci - 1, left.key(last), left.recno[last]);
        left.erase(last);
        write_page(parent.child[ci - 1], left);
        write_page(node_off, node);
        write_page(parent_off, parent);
        return;
      }
    }
    if (ci < parent.count()) {
      Page right = page(parent.child[ci + 1]);
      if (right.count() > min) {  // borrow from the right
        const size_t n = node.count();
        node.insert(n, parent.key(ci), parent.recno[ci], node.child[n]);
        node.child[n + 1] = right.child[0];
        parent.set(ci, right.key(0), right.recno[0]);
        right.erase_with_left(0);
        write_page(parent.child[ci + 1], right);
        write_page(node_off, node);
        write_page(parent_off, parent);
        return;
      }
    }
    // Neither sibling can spare a key: merge with one, with the parent's key
    // between them.
    const size_t li = ci < parent.count() ? ci : ci - 1;
    const uint32_t left_off = parent.child[li];
    const uint32_t right_off = parent.child[li + 1];
    Page left = left_off == node_off ? node : page(left_off);
    const Page right = right_off == node_off ? node : page(right_off);
    const size_t n = left.count();
    left.insert(n, parent.key(li), parent.recno[li], left.child[n]);
    left.child[n + 1] = right.child[0];
    left.keys += right.keys;
    left.recno.insert(left.recno.end(), right.recno.begin(), right.recno.end());
    left.child.insert(left.child.end(), right.child.begin() + 1, right.child.end());
    parent.erase(li);
    write_page(left_off, left);
    free_page(right_off);
    write_page(parent_off, parent);
  }
  const Page& root = page(header_.root);
  if (root.count() == 0 && !root.leaf()) {
    const uint32_t old = header_.root;
    header_.root = root.child[0];
    free_page(old);
  }
}

void Index::update(std::string_view old_key, std::string_view new_key, uint32_t recno) {
  const std::string from = normalise(old_key), to = normalise(new_key);
  if (from == to) return;
  revalidate();
  const bool on_it = positioned_ && cur_key_ == from && cur_recno_ == recno;
  remove(from, recno);
  insert(to, recno);
  if (on_it) cur_key_ = to;  // the cursor moves with its record
}

void Index::zap() {
  file_->truncate(kPageSize);
  cache_->clear();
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

void Index::commit() { file_->sync(); }

}  // namespace lr::ntx
