/*
 * Tests an index against its table in two stages. The quick one compares a digest of the table's
 * keys with a tally of the index file, and equal digests settle it. Otherwise the file is opened
 * in full and walked in key order, with the area moved to each entry's record, so the area's
 * position is not kept.
 */
#include "db/index_check.h"

#include "db/indexes.h"
#include "platform/table/ntx.h"
#include "platform/table/ntx_tally.h"

namespace lr {

// The whole open (every page, every key naming a different record) and
// then each key against its record's: what is wrong, in words.
std::string explained_index_problem(WorkArea& area, const std::string& host_path, const std::string& shown,
                                    const KeyDef& key) {
  ntx::OpenOptions options;
  options.table_records = area.rec_count();
  options.expected_keys = area.rec_count();
  ntx::OpenResult opened = ntx::Index::open_file(host_path, shown, key.key_spec(), options);
  if (opened.status != ntx::OpenStatus::Ok) return opened.reason;
  ntx::Index& ix = *opened.index;
  const KeyFn of_record = key_fn(key);
  uint32_t stale = 0, first = 0;
  for (ix.top(); !ix.eof(); ix.skip(1)) {
    area.go_to(ix.recno());
    std::string want = of_record(area.table());
    // The whole strings are compared, so the rebuilt key is first brought to the index's key width
    // with blanks.
    want.resize(ix.key_size(), ' ');
    if (ix.key() != want) {
      // Record numbers start at 1, so 0 can mean none found yet. The walk is in key order, so this
      // need not be the lowest stale record number.
      if (!first) first = ix.recno();
      ++stale;
    }
  }
  if (stale)
    return "the keys of " + std::to_string(stale) + " record" + (stale == 1 ? "" : "s") +
           " do not match the table (the first is record " + std::to_string(first) + ")";
  return "";
}

ItemDigest table_keys(WorkArea& area, const KeyDef& key) {
  KeyDigest d(key, area.table().fields());
  area.read_every_record([&](const RecordView& r) { d.add(r.bytes(), r.recno()); });
  return d.items();
}

std::string index_problem(WorkArea& area, const std::string& host_path, const std::string& shown,
                          const KeyDef& key, const ItemDigest& keys) {
  const ntx::IndexTally t = ntx::tally_index_file(host_path, shown, key.key_spec(), area.rec_count());
  if (t.sound && t.items == keys) return "";
  // The full check has the last word: when it finds nothing, the result is empty even though the
  // quick stage did not match.
  return explained_index_problem(area, host_path, shown, key);
}

}  // namespace lr
