// Building an index from its keys: the items taken in order (ntx_sort.h),
// the tree written bottom-up.

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstring>

#include "platform/core/error.h"
#include "platform/table/file.h"
#include "platform/table/ntx.h"
#include "platform/table/ntx_sort.h"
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

// Writes the tree pages one after another: children before their parent,
// so the file grows in order and each parent knows its children's offsets.
// The items are taken in order, each once: a subtree's, then the key after
// it in its parent, then the next subtree's.
class TreeWriter {
 public:
  TreeWriter(Storage& file, SortedItems& items, uint16_t max_items)
      : file_(file), items_(items), max_(max_items) {
    // capacity_[h]: the most keys a tree of height h holds.
    uint64_t cap = max_;
    capacity_ = {0, cap};
    while (cap < items.size()) {
      cap = cap * (max_ + 1u) + max_;
      capacity_.push_back(cap);
    }
    buffer_.reserve(kBatch * kPageSize);
  }

  uint32_t write_all() {
    const uint32_t root = emit(items_.size(), capacity_.size() - 1);
    flush();
    return root;
  }

 private:
  static constexpr size_t kBatch = 64;

  uint32_t emit(uint64_t n, size_t height) {
    Page p;
    p.clear(items_.key_size());
    p.keys.reserve(size_t{max_} * items_.key_size());
    if (height == 1) {
      assert(n <= max_);
      for (uint64_t i = 0; i < n; ++i) add(p, 0);
    } else {
      // As few children as hold the keys, the keys shared evenly among them.
      const uint64_t sub = capacity_[height - 1];
      const uint64_t k = std::max<uint64_t>(2, (n + 1 + sub) / (sub + 1));
      const uint64_t rest = n - (k - 1);
      for (uint64_t j = 0; j < k; ++j) {
        const uint64_t cnt = rest / k + (j < rest % k ? 1 : 0);
        const uint32_t c = emit(cnt, height - 1);
        if (j + 1 < k)
          add(p, c);
        else
          p.child.back() = c;
      }
    }
    return put(p);
  }

  // The next item, with `left` its left subtree.
  void add(Page& p, uint32_t left) {
    const SortedItem it = items_.next();
    const size_t n = p.count();
    p.keys.append(it.key, items_.key_size());
    p.recno.push_back(it.recno);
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
  SortedItems& items_;
  uint16_t max_;
  std::vector<uint64_t> capacity_;
  std::vector<uint8_t> buffer_;
  uint64_t next_ = kPageSize;
  uint64_t flushed_ = kPageSize;
};

}  // namespace

std::unique_ptr<Index> Index::build_sorted(std::unique_ptr<Storage> file, const KeySpec& key_spec,
                                           SortedItems& items) {
  if (items.key_size() != key_spec.key_size) fail({"create", file->name(), "the keys do not fit the index's key size"});
  Header h;
  h.key_size = key_spec.key_size;
  h.item_size = static_cast<uint16_t>(key_spec.key_size + 8);
  h.decimals = key_spec.decimals;
  h.max_items = max_items_for(key_spec.key_size);
  h.half_page = static_cast<uint16_t>(h.max_items / 2);
  h.expression = key_spec.expression;
  if (h.max_items < 2 || key_spec.key_size == 0 || key_spec.expression.size() >= kExpressionSize)
    fail({"create", file->name(), "the index key is too long"});
  if (items.size() > UINT32_MAX) fail({"create", file->name(), "too many keys for one index"});

  file->truncate(0);
  TreeWriter writer(*file, items, h.max_items);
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

std::unique_ptr<Index> Index::build(std::unique_ptr<Storage> file, const KeySpec& key_spec,
                                    const ItemList& items) {
  const std::unique_ptr<SortedItems> sorted = sorted_in_memory(items);
  return build_sorted(std::move(file), key_spec, *sorted);
}

std::unique_ptr<Index> Index::build(std::unique_ptr<Storage> file, const KeySpec& key_spec, KeySorter& items) {
  const std::unique_ptr<SortedItems> sorted = items.sorted();
  return build_sorted(std::move(file), key_spec, *sorted);
}

std::unique_ptr<Index> Index::build_file_sorted(const std::string& path, const std::string& shown,
                                                const KeySpec& key_spec,
                                                const std::function<std::unique_ptr<SortedItems>()>& items) {
  // Outside a transaction the index is written whole under a temporary
  // name and renamed into place: a crash leaves the old index or the new.
  if (Transaction::active()) return build_sorted(create_file(path, shown), key_spec, *items());
  const std::string temp = temporary_name(path);
  std::unique_ptr<Index> index;
  try {
    index = build_sorted(create_file(temp, shown), key_spec, *items());
    index->file_->replace(path);
  } catch (...) {
    if (index) index->file_->discard();
    disk::remove(temp);
    throw;
  }
  return index;
}

std::unique_ptr<Index> Index::build_file(const std::string& path, const std::string& shown,
                                         const KeySpec& key_spec, const ItemList& items) {
  return build_file_sorted(path, shown, key_spec, [&] { return sorted_in_memory(items); });
}

std::unique_ptr<Index> Index::build_file(const std::string& path, const std::string& shown,
                                         const KeySpec& key_spec, KeySorter& items) {
  return build_file_sorted(path, shown, key_spec, [&] { return items.sorted(); });
}

}  // namespace lr::ntx
