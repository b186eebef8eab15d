/*
 * Keeps index entries in a sorted vector and moves a cursor over them, behind the same Order
 * interface a work area uses. Sorting is by key and then by record number, so records sharing a
 * key have a definite order. One position past the last entry stands for "no current entry", and
 * both movement and failed lookups end there. Changing the list also sends the cursor there, so a
 * caller has to position again after insert or remove.
 */
#pragma once
// A sorted list of (key, record number) entries standing in for an index
// file, so the work-area tests exercise ordering without the file format.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/table/order.h"

namespace lr::test {

class MemoryOrder : public Order {
 public:
  using Entry = std::pair<std::string, uint32_t>;
  // Pairs compare by key first and record number second: ("A", 2) comes before ("A", 5), whatever
  // order they were given in.
  explicit MemoryOrder(std::vector<Entry> items = {}) : items_(std::move(items)) {
    std::stable_sort(items_.begin(), items_.end());
  }
  std::string expression() const override { return "TEST"; }
  void top() override { at_ = 0; }
  // With an empty list size() - 1 would wrap around, so the cursor goes to the end position
  // instead.
  void bottom() override { at_ = items_.empty() ? end() : items_.size() - 1; }
  // Goes to the first entry not below the key and reports whether that entry starts with it. With
  // ABEL and BAKER, "B" finds BAKER; "AC" returns false but still leaves the cursor on BAKER, the
  // next higher entry.
  bool seek(std::string_view key) override {
    at_ = static_cast<size_t>(
        std::lower_bound(items_.begin(), items_.end(), key,
                         [](const Entry& e, std::string_view k) { return std::string_view(e.first) < k; }) -
        items_.begin());
    return !at_end() && items_[at_].first.compare(0, key.size(), key) == 0;
  }
  // Needs the exact key and record number. Unlike seek, a miss leaves no nearby position, just the
  // end.
  bool find(std::string_view key, uint32_t recno) override {
    const Entry e{std::string(key), recno};
    auto it = std::lower_bound(items_.begin(), items_.end(), e);
    if (it == items_.end() || *it != e) {
      at_ = end();
      return false;
    }
    at_ = static_cast<size_t>(it - items_.begin());
    return true;
  }
  void next() override {
    if (!at_end()) ++at_;
  }
  // Stepping back from the first entry lands on the end position, and stepping back from there
  // stays there.
  void prev() override { at_ = (at_end() || at_ == 0) ? end() : at_ - 1; }
  bool at_end() const override { return at_ >= items_.size(); }
  uint32_t recno() const override { return at_end() ? 0 : items_[at_].second; }
  std::string key() const override { return at_end() ? std::string() : items_[at_].first; }
  // The new entry goes in at its sorted place, behind an identical one if there is one; duplicates
  // are not refused.
  void insert(std::string_view key, uint32_t recno) override {
    const Entry e{std::string(key), recno};
    items_.insert(std::upper_bound(items_.begin(), items_.end(), e), e);
    at_ = end();
  }
  void remove(std::string_view key, uint32_t recno) override {
    // Takes out all entries equal to this pair, and does nothing to the list when there is none.
    std::erase(items_, Entry{std::string(key), recno});
    at_ = end();
  }
  // The cursor needs no reset: any position counts as the end of an empty list.
  void clear() override { items_.clear(); }
  void flush() override {}
  void commit() override {}

  const std::vector<Entry>& items() const { return items_; }

 private:
  size_t end() const { return items_.size(); }
  std::vector<Entry> items_;
  size_t at_ = 0;
};

}  // namespace lr::test
