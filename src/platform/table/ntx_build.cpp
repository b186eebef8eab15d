// Building an index from its keys, opening one with its checks, and the
// whole-tree check.

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstring>
#include <numeric>

#include "platform/core/error.h"
#include "platform/table/ntx.h"
#include "platform/table/file.h"
#include "platform/table/transaction.h"

namespace lr::ntx {

// Reserves for n keys of full size, since add() stores each one at exactly key_size_ bytes.
void ItemList::reserve(size_t n) {
  keys_.reserve(n * key_size_);
  recnos_.reserve(n);
}

// Each call appends exactly key_size_ bytes and one record number, which is what lets key(i) find
// its text at i * key_size_.
void ItemList::add(std::string_view key, uint32_t recno) {
  const size_t n = std::min<size_t>(key.size(), key_size_);
  keys_.append(key.data(), n);
  keys_.append(key_size_ - n, ' ');
  recnos_.push_back(recno);
}

namespace {

// The first 12 key bytes of an item ride along with its number while it is
// sorted, as big-endian words, so most comparisons never leave the array
// (16 bytes an item on top of the list's key and record number).
struct SortEntry {
  uint64_t head;
  uint32_t next;
  uint32_t item;
};

// Packs up to 8 bytes with the first one highest, so comparing two results as numbers orders them
// as comparing the bytes would: "AB" gives 0x4142000000000000. The cast to unsigned char keeps
// bytes from 0x80 up from being sign-extended into the rest of the word.
uint64_t be_bytes(const char* p, size_t n) {
  uint64_t v = 0;
  for (size_t i = 0; i < 8; ++i) v = v << 8 | (i < n ? static_cast<unsigned char>(p[i]) : 0u);
  return v;
}

std::vector<SortEntry> sorted_order(const ItemList& items) {
  const size_t ks = items.key_size();
  // Key bytes from here on are in neither head nor next. For a 10-byte key this is 10: head takes
  // bytes 0 to 7, next takes bytes 8 and 9, and the memcmp below compares nothing.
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

// Writes the tree pages one after another: children before their parent,
// so the file grows in order and each parent knows its children's offsets.
class TreeWriter {
 public:
  TreeWriter(Storage& file, const ItemList& items, const std::vector<SortEntry>& order,
             uint16_t max_items)
      : file_(file), items_(items), order_(order), max_(max_items) {
    // capacity_[h]: the most keys a tree of height h holds.
    uint64_t cap = max_;
    // With 50 keys a page, a tree holds 50 keys at height 1 and 50 * 51 + 50 = 2600 at height 2.
    // Entry 0 is a filler that makes the height the index. An empty list still gets height 1, so
    // its root is one empty leaf.
    capacity_ = {0, cap};
    while (cap < order.size()) {
      cap = cap * (max_ + 1u) + max_;
      capacity_.push_back(cap);
    }
    buffer_.reserve(kBatch * kPageSize);
  }

  uint32_t write_all() {
    const uint32_t root = emit(0, order_.size(), capacity_.size() - 1);
    flush();
    return root;
  }
  uint64_t end() const { return next_; }

 private:
  static constexpr size_t kBatch = 64;

  // Writes the subtree for the sorted items from lo up to, but not including, hi and returns its
  // page offset. A branch gives its children one height, which keeps the leaves at one depth.
  uint32_t emit(size_t lo, size_t hi, size_t height) {
    Page p;
    p.clear(items_.key_size());
    p.keys.reserve(size_t{max_} * items_.key_size());
    if (height == 1) {
      assert(hi - lo <= max_);
      for (size_t i = lo; i < hi; ++i) add(p, order_[i].item, 0);
    } else {
      // As few children as hold the keys, the keys shared evenly among them.
      const uint64_t n = hi - lo;
      const uint64_t sub = capacity_[height - 1];
      // k children have k - 1 keys between them, so k * sub + k - 1 must reach n. For 120 keys and
      // sub 50 that is 171 / 51 = 3 children; the 118 keys left after two separators split into
      // 40, 39 and 39. The floor of 2 keeps at least one key in a branch.
      const uint64_t k = std::max<uint64_t>(2, (n + 1 + sub) / (sub + 1));
      const uint64_t rest = n - (k - 1);
      size_t at = lo;
      for (uint64_t j = 0; j < k; ++j) {
        const size_t cnt = rest / k + (j < rest % k ? 1 : 0);
        const uint32_t c = emit(at, at + cnt, height - 1);
        at += cnt;
        // The item after a child's range becomes the separator, with that child to its left. The
        // last child has no key after it and takes the trailing slot that add() left at 0.
        if (j + 1 < k)
          add(p, order_[at++].item, c);
        else
          p.child.back() = c;
      }
      assert(at == hi);
    }
    return put(p);
  }

  void add(Page& p, uint32_t item, uint32_t left) {
    const size_t n = p.count();
    p.keys.append(items_.key(item));
    p.recno.push_back(items_.recno(item));
    p.child[n] = left;
    p.child.push_back(0);
  }

  uint32_t put(const Page& p) {
    const uint64_t off = next_;
    if (off + kPageSize > UINT32_MAX) fail({"write", file_.name(), "the index is too large"});
    // next_ stays equal to flushed_ plus the buffer's size, so a page's offset is known before its
    // bytes are written.
    next_ += kPageSize;
    buffer_.resize(buffer_.size() + kPageSize);
    encode_page(p, max_, buffer_.data() + buffer_.size() - kPageSize);
    if (buffer_.size() == kBatch * kPageSize) flush();
    return static_cast<uint32_t>(off);
  }

  void flush() {
    if (buffer_.empty()) return;
    file_.write_at(flushed_, buffer_.data(), buffer_.size());
    flushed_ += buffer_.size();
    buffer_.clear();
  }

  Storage& file_;
  const ItemList& items_;
  const std::vector<SortEntry>& order_;
  uint16_t max_;
  std::vector<uint64_t> capacity_;
  std::vector<uint8_t> buffer_;
  uint64_t next_ = kPageSize;
  uint64_t flushed_ = kPageSize;
};

}  // namespace

std::unique_ptr<Index> Index::build(std::unique_ptr<Storage> file, const KeySpec& key_spec,
                                    const ItemList& items) {
  if (items.key_size() != key_spec.key_size) fail({"create", file->name(), "the keys do not fit the index's key size"});
  Header h;
  h.key_size = key_spec.key_size;
  h.item_size = static_cast<uint16_t>(key_spec.key_size + 8);
  h.decimals = key_spec.decimals;
  h.max_items = max_items_for(key_spec.key_size);
  h.half_page = static_cast<uint16_t>(h.max_items / 2);
  h.expression = key_spec.expression;
  // The longest key that still gives two keys a page is 330 bytes: 1022 / 340 - 1 = 2. The
  // expression must leave one of its 256 bytes for the closing zero.
  if (h.max_items < 2 || key_spec.key_size == 0 || key_spec.expression.size() >= kExpressionSize)
    fail({"create", file->name(), "the index key is too long"});
  if (items.size() > UINT32_MAX) fail({"create", file->name(), "too many keys for one index"});

  const std::vector<SortEntry> order = sorted_order(items);

  file->truncate(0);
  TreeWriter writer(*file, items, order, h.max_items);
  // The root's offset is known only after the last page is placed, so the header goes in last,
  // into the first page that the writer left free.
  h.root = writer.write_all();
  h.version = 1;
  uint8_t raw[kPageSize];
  encode_header(h, raw);
  file->write_at(0, raw, kPageSize);
  file->flush();

  std::unique_ptr<Index> index(new Index(std::move(file), std::move(h)));
  index->key_count_ = items.size();
  return index;
}

std::unique_ptr<Index> Index::build_file(const std::string& path, const std::string& shown,
                                         const KeySpec& key_spec, const ItemList& items) {
  // Outside a transaction the index is written whole under a temporary
  // name and renamed into place: a crash leaves the old index or the new.
  if (Transaction::active()) return build(create_file(path, shown), key_spec, items);
  const std::string temp = temporary_name(path);
  std::unique_ptr<Index> index;
  try {
    index = build(create_file(temp, shown), key_spec, items);
    index->file_->replace(path);
  } catch (...) {
    // index is set here only when replace() threw; after a failed build there is just the
    // temporary file to remove.
    if (index) index->file_->discard();
    std::remove(temp.c_str());
    throw;
  }
  return index;
}

OpenResult Index::open(std::unique_ptr<Storage> file, const KeySpec& expected,
                       const OpenOptions& options) {
  OpenResult r;
  if (!file) {
    r.reason = "the index file cannot be opened";
    return r;
  }
  auto rebuild = [&](const std::string& why) {
    r.reason = why;
    return std::move(r);
  };
  const uint64_t size = file->size();
  uint8_t raw[kPageSize];
  if (size < kPageSize || !file->read_at(0, raw, kPageSize)) return rebuild("the header is cut short");
  Header h = decode_header(raw);
  if (h.signature != 6 && h.signature != 3) return rebuild("not an index file");
  if (h.expression != expected.expression)
    return rebuild("the key is \"" + h.expression + "\", not \"" + expected.expression + "\"");
  if (h.key_size != expected.key_size)
    return rebuild("the key size is " + std::to_string(h.key_size) + ", not " +
                   std::to_string(expected.key_size));
  if (h.item_size != h.key_size + 8) return rebuild("the item size does not fit the key size");
  // Pages are decoded and encoded by these header values, so a count that overruns the page has to
  // stop here. For 50 keys of 10 bytes the need is 2 + 2 * 51 + 51 * 18 = 1022, which fits.
  const size_t page_need = 2 + 2 * (size_t{h.max_items} + 1) + (size_t{h.max_items} + 1) * h.item_size;
  if (h.max_items < 2 || page_need > kPageSize) return rebuild("the keys per page do not fit a page");
  if (h.unique) return rebuild("the index keeps only unique keys");
  if (!valid_page_offset(h.root, size)) return rebuild("the root page lies outside the file");
  if (h.free_list != 0 && !valid_page_offset(h.free_list, size))
    return rebuild("the free list points outside the file");

  std::unique_ptr<Index> index(new Index(std::move(file), std::move(h)));
  uint64_t keys = 0;
  if (options.table_records) {
    // More records than the pages can hold keys: stale, and no use walking it.
    const uint64_t room = (size / kPageSize) * uint64_t{index->header_.max_items};
    if (*options.table_records > room)
      return rebuild("it has room for " + std::to_string(room) + " keys, not " +
                     std::to_string(*options.table_records));
  }
  const std::string why = index->walk(keys, options.table_records);
  if (!why.empty()) return rebuild(why);
  // When table_records gives the same number, walk() has already shown the records to be different
  // and in range, so an equal count means that none is missing.
  if (options.expected_keys && keys != *options.expected_keys)
    return rebuild("it holds " + std::to_string(keys) + " keys for " +
                   std::to_string(*options.expected_keys) + " records");
  index->key_count_ = keys;
  r.status = OpenStatus::Ok;
  r.index = std::move(index);
  return r;
}

OpenResult Index::open_file(const std::string& path, const std::string& shown,
                            const KeySpec& expected, const OpenOptions& options) {
  OpenResult r = open(ntx::open_file(path, shown), expected, options);
  if (r.status != OpenStatus::Ok) r.reason = shown + ": " + r.reason;
  return r;
}

std::string Index::check() const {
  uint64_t keys = 0;
  std::string why = walk(keys);
  if (why.empty() && keys != key_count_) why = "the key count is wrong";
  return why;
}

std::string Index::walk(uint64_t& keys, std::optional<uint64_t> records) const {
  Walk w;
  w.seen.assign(end_ / kPageSize, false);
  // One extra entry lets a record number index the table directly. It also keeps the table
  // non-empty for 0 records, since an empty one means that records are not checked.
  if (records) w.records.assign(*records + 1, false);
  std::string why = walk_subtree(header_.root, 0, w);
  keys = w.keys;
  if (!why.empty()) return why;
  // Runs after the tree so that seen already marks the tree's pages: a free page that is also in
  // use, or is met twice, ends the walk. The marks also stop a list that loops.
  for (uint32_t off = header_.free_list; off != 0;) {
    if (!valid_page_offset(off, end_)) return "the free list points outside the file";
    if (w.seen[off / kPageSize]) return "the free list loops or holds a page in use";
    w.seen[off / kPageSize] = true;
    const std::optional<uint32_t> next = free_link(off);
    if (!next) return "a free page is damaged";
    off = *next;
  }
  return {};
}

// Visits in key order: child i, then key i, and the last child after the last key. w carries the
// previous item from page to page, so the order is checked across page borders too.
std::string Index::walk_subtree(uint32_t off, int depth, Walk& w) const {
  if (depth > 40) return "the tree loops";
  if (!valid_page_offset(off, end_)) return "a page lies outside the file";
  if (w.seen[off / kPageSize]) return "a page is used twice";
  w.seen[off / kPageSize] = true;
  const char* bad = nullptr;
  const Page* fetched = fetch(off, &bad);
  if (!fetched) return bad;
  const Page p = *fetched;  // the walk below reuses the cache
  // Only the root may be empty, as in an index without keys.
  if (depth > 0 && p.count() == 0) return "an empty page inside the tree";
  if (p.leaf()) {
    if (w.leaf_depth < 0) w.leaf_depth = depth;
    if (w.leaf_depth != depth) return "the leaves are at different depths";
  }
  for (size_t i = 0; i <= p.count(); ++i) {
    if (!p.leaf()) {
      std::string why = walk_subtree(p.child[i], depth + 1, w);
      if (!why.empty()) return why;
    }
    if (i == p.count()) break;
    if (w.have_last) {
      const int c = p.key(i).compare(w.last_key);
      // Equal keys must have rising record numbers: after ("A", 7), ("A", 9) passes while ("A", 7)
      // and ("A", 3) fail.
      if (c < 0 || (c == 0 && p.recno[i] <= w.last_recno)) return "the keys are out of order";
    }
    if (!w.records.empty()) {
      const uint32_t r = p.recno[i];
      if (r == 0 || r >= w.records.size()) return "a key names a record the table does not have";
      if (w.records[r]) return "two keys name one record";
      w.records[r] = true;
    }
    w.last_key.assign(p.key(i));
    w.last_recno = p.recno[i];
    w.have_last = true;
    ++w.keys;
  }
  return {};
}

}  // namespace lr::ntx
