#pragma once
// The header of a dBASE III table, both ways: the one reading of its field
// descriptors, for the table store (dbf.h), which refuses a table whose
// header is not sound, and for the league check and repair
// (db/table_salvage.h), which read a damaged one; and the header of a new
// table.
//
// A field descriptor is 32 bytes: the name (11 bytes, NUL padded, at most
// 10 characters), the type letter, 4 unused bytes, the width, the
// decimals. A name is letters, digits and _ (upper case as written, read
// without regard to case). C fields are 1 to 254 wide, N 1 to 19 (and read
// up to 20, as other programs write them, with fewer decimals than the
// width), D 8, L 1, M 10; the decimals byte of a C, D, L or M field is not
// read (it is written 0). The list ends with 0x0D.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/date.h"
#include "platform/table/field.h"

namespace lr::dbf {

inline constexpr size_t kPrefixBytes = 32;  // version, date, count, lengths
inline constexpr size_t kDescriptorBytes = 32;
inline constexpr char kFieldListEnd = 0x0D;
// A table may be read with this many fields; one is written with at most
// kMaxFieldsWritten, and records of at most kMaxRecordWritten bytes.
inline constexpr size_t kMaxFieldsRead = 255;
inline constexpr size_t kMaxFieldsWritten = 128;
inline constexpr uint32_t kMaxRecordWritten = 4000;
// The language-driver byte of the header and its mark for code page 437,
// the character set of every text the program stores.
inline constexpr uint32_t kCodePageAt = 29;
inline constexpr unsigned char kCodePage437 = 0x01;

inline uint32_t u16_at(const void* at) {
  const auto* p = static_cast<const unsigned char*>(at);
  return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}
inline uint32_t u32_at(const void* at) {
  const auto* p = static_cast<const unsigned char*>(at);
  return u16_at(p) | u16_at(p + 2) << 16;
}

// Whether the first byte is a dBASE III table's (0x83: with memo fields).
inline bool is_table_version(unsigned char v) { return v == 0x03 || v == 0x83; }

// The date of the last change, as the header keeps it (three bytes).
void put_date(unsigned char* at, Date d);

// Why a field cannot be written into a new table, or "" when it can.
std::string layout_problem(const FieldDef& f);

// The header of a new empty table (its end-of-file byte included) after
// checking the layout (errors name the table `shown_name`); `has_memo`
// says whether it needs a memo file.
std::vector<unsigned char> new_header(const std::string& shown_name, std::span<const FieldDef> fields,
                                      Date today, bool* has_memo);

// One field descriptor (32 bytes) as a file holds it; nullopt, and why in
// *why, when it is none.
std::optional<FieldDef> read_descriptor(std::string_view descriptor, std::string* why);

// The field list at offset 32 of `header`: the descriptors up to the end
// mark, up to the first that is none (`problem` says why), or up to the
// end of the bytes.
struct FieldList {
  std::vector<FieldDef> fields;
  std::optional<size_t> end_mark;  // its offset, when the list reached it
  std::string problem;
  // The bytes ended inside the list, every descriptor before being sound:
  // a file cut off inside its header, not one damaged there.
  bool cut_short = false;
};
FieldList read_field_list(std::string_view header);

// The most bytes a header has (the most fields, the end mark, a NUL).
inline constexpr size_t kLongestHeader = kPrefixBytes + kDescriptorBytes * kMaxFieldsRead + 2;

// Whether the start of a file (up to kLongestHeader bytes of it, all it
// has when shorter) is a header a crash cut off while it was written: the
// file ends inside its header, before any record. A whole header with a
// damaged end mark is not that: its records are behind it.
bool cut_off_in_its_header(std::string_view start);

}  // namespace lr::dbf
