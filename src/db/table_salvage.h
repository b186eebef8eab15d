#pragma once
// Reading a table's bytes without trusting its header, for the league check
// and its repair: what is wrong with the header and the file size, which
// layout the records are laid out by (the header's own when it is sound and
// one the program knows, else the known layout), and the records with the
// values that do not read.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table/field.h"

namespace lr {

// The bytes of a table file, read a piece at a time: a file of any size is
// examined and salvaged in buffers of a fixed size.
class TableBytes {
 public:
  virtual ~TableBytes() = default;
  virtual uint64_t size() const = 0;
  // Up to n bytes at `off` into buf; how many there were (0 past the end or
  // when the file cannot be read there).
  virtual size_t read(uint64_t off, char* buf, size_t n) = 0;
};

// A host file, read with pread; nullptr when it cannot be opened.
std::unique_ptr<TableBytes> host_table_bytes(const std::string& host_path);

// Bytes in memory (tests, and whatever holds a table whole).
class StringBytes : public TableBytes {
 public:
  explicit StringBytes(std::string_view bytes) : bytes_(bytes) {}
  uint64_t size() const override { return bytes_.size(); }
  size_t read(uint64_t off, char* buf, size_t n) override;

 private:
  std::string_view bytes_;
};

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

// Told each record as the examination reads it: its number and its bytes,
// ex.rec_len of them with kNumberReadBytes readable after.
using RecordVisitor = std::function<void(uint32_t recno, const char* record)>;

// Looks at the bytes of table `name`, reading the records once, front to
// back, in a buffer of a fixed size. `known`: the layouts the program has
// for it, the current one first. `memo_blocks`: how many 512-byte blocks
// its memo file has, when it has one (a memo field pointing past them is a
// value that does not read). `visit` sees every record that is read by the
// layout the examination settles on (ex.fields), damaged or not.
TableExamination examine_table(TableBytes& file, const std::string& name,
                               std::span<const std::vector<FieldDef>> known,
                               std::optional<uint64_t> memo_blocks = std::nullopt,
                               const RecordVisitor& visit = {});
TableExamination examine_table(std::string_view bytes, const std::string& name,
                               std::span<const std::vector<FieldDef>> known,
                               std::optional<uint64_t> memo_blocks = std::nullopt);

// The records of a file as its examination found them (where they start,
// how long each is), read front to back in a buffer of a fixed size.
class RecordReader {
 public:
  RecordReader(TableBytes& file, const TableExamination& ex);
  // Record `recno` (1 to ex.records): ex.rec_len bytes with
  // kNumberReadBytes readable after, valid until the next call; nullptr
  // when the file cannot be read there.
  const char* record(uint32_t recno);

 private:
  TableBytes& file_;
  uint32_t header_len_, rec_len_;
  std::vector<char> window_;
  uint32_t first_ = 0, count_ = 0;  // records in the window
};

// Whether the stored bytes of a field read as a value of its type (blanks
// always do): the one judgement of a value, which value_problem words.
enum class ValueFault : uint8_t { None, NotNumber, NotDate, NotLogical, NotMemoBlock, PastMemoEnd };
ValueFault value_fault(const FieldDef& f, std::string_view raw, std::optional<uint64_t> memo_blocks = std::nullopt);

// Why the stored bytes of a field do not read as a value of its type, or ""
// when they do (blanks always do).
std::string value_problem(const FieldDef& f, std::string_view raw,
                          std::optional<uint64_t> memo_blocks = std::nullopt);

// A record (ex.rec_len bytes) as the repair writes it: a value that does
// not read is blanked (it already reads as empty); a deletion mark that is
// neither blank nor '*' becomes blank, or '*' when a value of the record
// did not read either (such a record is more likely garbage than a member:
// it keeps its number but no longer shows).
std::string salvaged_record(const TableExamination& ex, std::string_view record);

// Whether two field lists are the same layout (names without regard to
// case, types, widths, decimals of N fields).
bool same_layout(std::span<const FieldDef> a, std::span<const FieldDef> b);

// Where a file's field list first differs from a layout, in words:
// "field 19 is DFLTAVGX N 3.0, the table's layout has DFLTAVGF N 3.0".
std::string layout_difference(std::span<const FieldDef> file, std::span<const FieldDef> layout);

}  // namespace lr
