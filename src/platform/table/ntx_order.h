#pragma once
// An NTX index file as a work area's order, and the opening of an index that
// rebuilds it when it cannot be trusted.

#include <functional>
#include <memory>
#include <string>

#include "platform/table/ntx.h"
#include "platform/table/ntx_sort.h"
#include "platform/table/order.h"

namespace lr {

class NtxOrder : public Order {
 public:
  explicit NtxOrder(std::unique_ptr<ntx::Index> index) : ix_(std::move(index)) {}

  std::string expression() const override { return ix_->header().expression; }
  void top() override;
  void bottom() override;
  bool seek(std::string_view key) override;
  bool find(std::string_view key, uint32_t recno) override;
  void next() override;
  uint32_t advance() override {
    if (at_end()) return 0;
    ix_->skip(1);
    return ix_->eof() ? 0 : ix_->recno();
  }
  void prev() override;
  bool at_end() const override { return off_ || ix_->eof(); }
  uint32_t recno() const override { return at_end() ? 0 : ix_->recno(); }
  std::string key() const override { return at_end() ? std::string() : std::string(ix_->key()); }
  void insert(std::string_view key, uint32_t recno) override { ix_->insert(key, recno); }
  void remove(std::string_view key, uint32_t recno) override { ix_->remove(key, recno); }
  void clear() override;
  void flush() override { ix_->flush(); }
  void commit() override { ix_->commit(); }
  void table_written(const std::string& table_path) override { ix_->mark_in_step_with(table_path); }

  ntx::Index& index() { return *ix_; }

 private:
  std::unique_ptr<ntx::Index> ix_;
  bool off_ = false;  // prev() went before the first key
};

struct OpenedIndex {
  std::unique_ptr<NtxOrder> order;
  bool rebuilt = false;
  std::string reason;  // why it was rebuilt
};

// Opens the index at `host_path` (shown to the user as `shown`) for the
// table at `table_path` of `records` records without reading its tree: an
// index that is missing or fails the checks of its header, its root page
// and its room for the records (OpenOptions::Depth::Header), or, when the
// two files were not left in step (file_times.h) and key_of is given, a
// sample of records whose keys it does not hold (ntx_sample.h), is built
// afresh from what keys() gives its sorter (ntx_sort.h): every record's
// key, deleted records included, and marked in step with its table. What
// only a walk of every page finds is the league check's (and, for files not
// left in step, the start's: db/index_freshness.h).
OpenedIndex open_or_build_index(const std::string& host_path, const std::string& shown,
                                const std::string& table_path, const ntx::KeySpec& key_spec, uint64_t records,
                                const std::function<void(ntx::KeySorter&)>& keys,
                                const std::function<std::string(uint32_t)>& key_of = {});

}  // namespace lr
