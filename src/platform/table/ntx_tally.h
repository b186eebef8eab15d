#pragma once
// The quick whole-file check of an index against its table: the tree is
// walked with every check of a whole open (ntx.h, OpenOptions::Depth::Whole)
// but whether two keys name one record, the file read in large windows, and
// its items go into a digest (item_digest.h). The caller digests the keys of
// the table's records in its own pass over the table; equal digests of the
// table's record count mean the index holds exactly the records' keys.
// Anything else is for the whole open and its key comparison to explain:
// this only tells whether there is something to explain, reading each file
// once and holding neither.

#include <cstdint>
#include <string>

#include "platform/table/item_digest.h"
#include "platform/table/ntx.h"

namespace lr::ntx {

struct IndexTally {
  // The header, the tree and the free list are sound, every key names a
  // record from 1 to the table's count, and there are as many keys.
  bool sound = false;
  ItemDigest items;  // of every item met
};

// The index in `file` (nullptr: not sound) for a table of `records`.
IndexTally tally_index(Storage* file, const KeySpec& expected, uint64_t records);
// The same of the index file at `path` (missing: not sound).
IndexTally tally_index_file(const std::string& path, const std::string& shown, const KeySpec& expected,
                            uint64_t records);

}  // namespace lr::ntx
