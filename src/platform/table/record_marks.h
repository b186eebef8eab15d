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

// Where the records start, as the field list fixes it: right after the
// list's end mark (at `end_mark`), or one byte later when the byte after
// the mark is the 0x00 pad some writers add. `after_mark` is that byte,
// nullopt when the file ends at the mark.
uint32_t records_start(uint32_t end_mark, std::optional<unsigned char> after_mark);

// Why the header length the header gives (`said`) disagrees with its
// field list of `fields` fields, whose records start at `start`; nullopt
// when it agrees. A length one byte off passes every other check and
// reads each record shifted by a byte, so it is never taken on trust.
std::optional<std::string> header_length_problem(uint32_t said, uint32_t fields, uint32_t start);

// Why the records do not start where the header says (the first, the last
// and a few between are looked at); nullopt when they do, or when there is
// no record. The file must hold every record the header counts.
std::optional<std::string> misplaced_records(Storage& file, uint32_t header_len, uint32_t rec_len,
                                             uint32_t count);

}  // namespace lr
