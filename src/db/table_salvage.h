#pragma once
// Reading a table's bytes without trusting its header, for the league check
// and its repair: what is wrong with the header and the file size, which
// layout the records are laid out by (the header's own when it is sound and
// one the program knows, else the known layout), and the records with the
// values that do not read.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table/field.h"

namespace lr {

struct TableExamination {
  std::string name;  // as the user knows it: "BOWLER.DBF"
  // Damage to the header or the size, one text each.
  std::vector<std::string> header_problems;
  // Values that do not read ("record 12: BAVG holds "1x.5", not a number"),
  // the first few of them; bad_values counts them all.
  std::vector<std::string> value_problems;
  uint32_t bad_values = 0;

  // The layout the records are read by, where they start and how long each is.
  std::vector<FieldDef> fields;
  uint32_t header_len = 0;
  uint32_t rec_len = 0;
  // How many records the file holds that can be read whole.
  uint32_t records = 0;
  // A record cut off at the end of the file, which cannot be read.
  bool partial_record = false;

  // The header's own field list is damaged: the known layout stands in.
  bool header_rebuilt = false;
  // The header is sound but its fields are none of the layouts the program
  // knows for this table: the records are read by them, but nothing is
  // repaired.
  bool foreign = false;

  bool damaged() const { return !header_problems.empty() || bad_values != 0; }
};

// How many value problems are listed one by one; the rest are counted.
inline constexpr size_t kListedValueProblems = 20;

// Looks at the bytes of table `name`. `known`: the layouts the program has
// for it, the current one first. `memo_blocks`: how many 512-byte blocks
// its memo file has, when it has one (a memo field pointing past them is a
// value that does not read).
TableExamination examine_table(std::string_view bytes, const std::string& name,
                               std::span<const std::vector<FieldDef>> known,
                               std::optional<uint64_t> memo_blocks = std::nullopt);

// Why the stored bytes of a field do not read as a value of its type, or ""
// when they do (blanks always do).
std::string value_problem(const FieldDef& f, std::string_view raw,
                          std::optional<uint64_t> memo_blocks = std::nullopt);

// Record `recno` (1-based, up to ex.records) as the repair writes it: a
// value that does not read is blanked (it already reads as empty); a
// deletion mark that is neither blank nor '*' becomes blank, or '*' when a
// value of the record did not read either (such a record is more likely
// garbage than a member: it keeps its number but no longer shows).
std::string salvaged_record(const TableExamination& ex, std::string_view bytes, uint32_t recno);

// Whether two field lists are the same layout (names without regard to
// case, types, widths, decimals of N fields).
bool same_layout(std::span<const FieldDef> a, std::span<const FieldDef> b);

// Where a file's field list first differs from a layout, in words:
// "field 19 is DFLTAVGX N 3.0, the table's layout has DFLTAVGF N 3.0".
std::string layout_difference(std::span<const FieldDef> file, std::span<const FieldDef> layout);

}  // namespace lr
