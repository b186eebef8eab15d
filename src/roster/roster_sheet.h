#pragma once
// A roster file read and its header matched to the columns: each row's
// cell of a column, and the faults of the file itself (a broken quote, an
// unknown or doubled column, a row of the wrong length).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/csv_reader.h"
#include "roster/roster_columns.h"
#include "roster/roster_import.h"

namespace lr::roster {

class Sheet {
 public:
  // nullopt when the file cannot be taken at all (its faults in `faults`).
  static std::optional<Sheet> read(std::string_view bytes, const std::vector<Column>& columns,
                                   std::vector<Fault>& faults);

  // The rows below the header that have the header's length (the others
  // are faults already).
  const std::vector<csv::Record>& rows() const { return rows_; }
  // The cell of a column in a row; nullopt when the file has no such column.
  std::optional<std::string_view> cell(const csv::Record& row, const Column& c) const;
  // The column's name as the file's header writes it.
  std::string name(const Column& c) const;
  bool decimal_comma() const { return separator_ == ';'; }

 private:
  std::vector<csv::Record> rows_;
  std::vector<std::string> header_;
  std::vector<std::pair<const Column*, std::size_t>> found_;  // column -> its place in a row
  char separator_ = ',';
};

// A cell's text in CP437 as the field takes it: nullopt with a fault when a
// character has no CP437 letter or the text is longer than the field.
std::optional<std::string> field_text(std::string_view cell, int width, std::string& fault);

}  // namespace lr::roster
