#pragma once
// Where a table's records start. Every record begins with its deleted mark
// (a blank, or '*'); a header whose length is off by a byte passes every
// other check but reads each record one byte off, so the marks of a few
// records are looked at when the table is opened.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/table/storage.h"

namespace lr {

// Why the records do not start where the header says (the first, the last
// and a few between are looked at); nullopt when they do, or when there is
// no record. The file must hold every record the header counts.
std::optional<std::string> misplaced_records(Storage& file, uint32_t header_len, uint32_t rec_len,
                                             uint32_t count);

}  // namespace lr
