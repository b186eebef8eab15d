#pragma once
// The items of an index being built, gathered in any order and handed back
// in index order (key bytes, then record number), in a fixed amount of
// memory whatever their number: up to the budget they are sorted in memory;
// beyond it each budget's worth is sorted and written as a run to a
// temporary file beside the index, and the runs are merged as the tree is
// written. The order, and so the index file, is the same either way.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/disk.h"

namespace lr::ntx {

class ItemList;

// The memory a build's items may take before they go to disk.
inline constexpr size_t kBuildBudget = size_t{16} << 20;

// One item as the tree writer takes it: valid until the next one.
struct SortedItem {
  const char* key;  // key size bytes
  uint32_t recno;
};

// Items in index order, each handed out once.
class SortedItems {
 public:
  virtual ~SortedItems() = default;
  virtual uint64_t size() const = 0;
  virtual uint16_t key_size() const = 0;
  virtual SortedItem next() = 0;
};

// An ItemList sorted in memory.
std::unique_ptr<SortedItems> sorted_in_memory(const ItemList& items);

// Where a build of the index at `index_path` spills its runs: a temporary
// name (file.h), so a start erases one a crash left.
std::string spill_path_for(const std::string& index_path);

class KeySorter {
 public:
  // Runs go to `spill_path` (made when the first one is written, erased
  // when the sorter goes); errors name the index being built, `shown`.
  KeySorter(uint16_t key_size, std::string spill_path, std::string shown, size_t budget = kBuildBudget);
  ~KeySorter();
  KeySorter(const KeySorter&) = delete;
  KeySorter& operator=(const KeySorter&) = delete;

  // A shorter key is padded with blanks, a longer one cut to the key size.
  void add(std::string_view key, uint32_t recno);
  uint64_t size() const { return count_; }
  uint16_t key_size() const { return key_size_; }
  // How many runs went to the file (0: all in memory).
  size_t runs() const { return runs_.size(); }

  // The items in order; once, after the last add().
  std::unique_ptr<SortedItems> sorted();

 private:
  struct Run {
    uint64_t offset;  // in the spill file
    uint64_t items;
  };
  class Merge;
  // Writes `count` items as given by next() at the end of the spill file.
  Run append_run(uint64_t count, const std::function<SortedItem()>& next);
  void spill();
  void write_spill(uint64_t offset, const char* p, size_t n);
  // Merges runs [first, first + n) into one run at the end of the file.
  void merge_runs(size_t first, size_t n);

  uint16_t key_size_;
  std::string spill_path_, shown_;
  size_t budget_;
  size_t capacity_;  // items held in memory at most
  size_t reserved_ = 0;
  std::unique_ptr<ItemList> held_;
  uint64_t count_ = 0;
  Fd fd_;
  uint64_t spilled_ = 0;  // bytes in the spill file
  std::vector<Run> runs_;
};

}  // namespace lr::ntx
