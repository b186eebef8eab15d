#pragma once
// A permanent index checked against its table: quickly, by a digest of the
// table's keys (taken by the caller's own pass over the records) against
// a walk of the index file (platform/table/ntx_tally.h); and, when those
// differ, by the whole open and a key by key comparison, which say what is
// wrong. What the check of a league, its repair and the start find wrong
// with an index is decided here.

#include <span>
#include <string>

#include "db/keys.h"
#include "db/record_bytes.h"
#include "platform/table/item_digest.h"
#include "platform/table/ntx_sort.h"
#include "platform/table/workarea.h"

namespace lr {

// The keys of a table's records, from their bytes, into a digest (and,
// when given one, into the sorter of an index being built from them).
class KeyDigest {
 public:
  KeyDigest(const KeyDef& key, std::span<const FieldDef> fields, ntx::KeySorter* sorter = nullptr)
      : key_(key), record_(fields), sorter_(sorter) {}
  // `record`: the record's bytes, kNumberReadBytes readable after it.
  void add(const char* record, uint32_t recno) {
    record_.set(record);
    const std::string key = record_key(key_, record_);
    items_.add(key, recno);
    if (sorter_) sorter_->add(key, recno);
  }
  const ItemDigest& items() const { return items_; }

 private:
  const KeyDef& key_;
  RecordBytes record_;
  ntx::KeySorter* sorter_;
  ItemDigest items_;
};

// The digest of the keys of every record of the area's table (deleted
// ones too), read in one pass.
ItemDigest table_keys(WorkArea& area, const KeyDef& key);

// Why the index file at `host_path` (shown as `shown`) does not agree with
// the table open in `area`, or "" when it holds exactly its records' keys.
// `keys`: table_keys() of that table, or the same digest from a pass of the
// caller's. Reads the index once when it agrees.
std::string index_problem(WorkArea& area, const std::string& host_path, const std::string& shown,
                          const KeyDef& key, const ItemDigest& keys);
// What a whole open of the index file and a comparison of each of its keys
// with its record's find wrong, or "": the words of index_problem, for an
// index whose tally (platform/table/ntx_tally.h) did not agree.
std::string explained_index_problem(WorkArea& area, const std::string& host_path, const std::string& shown,
                                    const KeyDef& key);

}  // namespace lr
