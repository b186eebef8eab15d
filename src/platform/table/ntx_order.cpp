/*
 * Walks an index in key order, and opens one, building it again when it fails its checks. The
 * index keeps the position; off_ adds a stop before the first key, which prev() sets and top(),
 * bottom(), seek(), find() and clear() reset. open_or_build_index() takes the checks of opening
 * first, then the sample of keys, and goes on to the rebuild if either fails.
 */
#include "platform/table/ntx_order.h"

#include "platform/table/file_times.h"
#include "platform/table/ntx_sample.h"

namespace lr {

void NtxOrder::top() {
  off_ = false;
  ix_->top();
}

void NtxOrder::bottom() {
  off_ = false;
  ix_->bottom();
}

bool NtxOrder::seek(std::string_view key) {
  off_ = false;
  return ix_->seek(key, true);
}

bool NtxOrder::find(std::string_view key, uint32_t recno) {
  off_ = false;
  return ix_->find(key, recno);
}

void NtxOrder::next() {
  if (!at_end()) ix_->skip(1);
}

void NtxOrder::prev() {
  if (at_end()) return;
  // A skip that moves nothing means the cursor was on the first key. With off_ set at_end() is
  // true, so next() and prev() do nothing until a call such as top() or seek() resets it.
  if (ix_->skip(-1) == 0) off_ = true;
}

void NtxOrder::clear() {
  off_ = false;
  ix_->zap();
}

OpenedIndex open_or_build_index(const std::string& host_path, const std::string& shown,
                                const std::string& table_path, const ntx::KeySpec& key_spec, uint64_t records,
                                const std::function<void(ntx::KeySorter&)>& keys,
                                const std::function<std::string(uint32_t)>& key_of) {
  OpenedIndex out;
  ntx::OpenOptions options;
  options.table_records = records;
  options.depth = ntx::OpenOptions::Depth::Header;
  ntx::OpenResult r = ntx::Index::open_file(host_path, shown, key_spec, options);
  // Files left in step by the program hold its own index: the sample is
  // for an index that may not be (another league's copied in).
  if (r.status == ntx::OpenStatus::Ok && key_of && !written_in_step(table_path, host_path)) {
    if (auto why = sampled_key_mismatch(*r.index, records, key_of)) {
      r.status = ntx::OpenStatus::NeedsRebuild;
      r.reason = std::move(*why);
    }
  }
  if (r.status == ntx::OpenStatus::Ok) {
    out.order = std::make_unique<NtxOrder>(std::move(r.index));
    return out;
  }
  // Close the untrusted file before it is written over.
  r.index.reset();
  out.rebuilt = true;
  out.reason = r.reason;
  ntx::KeySorter sorter(key_spec.key_size, ntx::spill_path_for(host_path), shown);
  keys(sorter);
  out.order = std::make_unique<NtxOrder>(ntx::Index::build_file(host_path, shown, key_spec, sorter));
  // Reached only when the build did not throw, so a failed build marks nothing.
  mark_in_step(host_path, table_path);
  return out;
}

}  // namespace lr
