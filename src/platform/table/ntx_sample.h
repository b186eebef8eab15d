#pragma once
// An index that holds one key per record of its table can still belong to
// another table of the same size (another league's): its keys then name
// every record once but are not the records' keys. A sample of records is
// checked against it when it is opened.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/table/ntx.h"

namespace lr {

// Looks up the key of the first record, the last, and a few dozen spread
// over the table (key_of(recno) gives a record's key from the record
// itself); the reason for the first that the index does not hold under its
// record number (or the damage met on the way), nullopt when all are there.
std::optional<std::string> sampled_key_mismatch(ntx::Index& index, uint64_t records,
                                                const std::function<std::string(uint32_t)>& key_of);

}  // namespace lr
