#pragma once
// The rows of a roster file turned into what the import writes: each row's
// values read and checked column by column, then by the form's rules, into
// a list of records to change or append. Nothing here writes.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/table/workarea.h"
#include "roster/roster_sheet.h"

namespace lr::roster {

// One record to write: the fields that change, in order.
struct Write {
  uint32_t recno = 0;  // 0: append a new record
  std::vector<std::pair<std::string, Value>> fields;
};

struct Plan {
  std::vector<Write> writes;
  int added = 0, changed = 0;
};

// The teams a member may join: TEAM's live records and the teams the same
// import adds.
class TeamBook {
 public:
  TeamBook(WorkArea& teams, uint32_t added) : teams_(teams), added_(added) {}
  enum class Status { Found, Missing, Deleted };
  Status status(double number);

 private:
  WorkArea& teams_;
  uint32_t added_;
};

// What the reading of one row shares: the sheet, the row, and its faults.
class RowReader {
 public:
  RowReader(const Sheet& sheet, const csv::Record& row, std::vector<Fault>& faults)
      : sheet_(sheet), row_(row), faults_(faults) {}

  void fault(const Column& c, std::string reason);
  bool faulty() const { return faulty_; }
  int line() const { return row_.line; }
  std::optional<std::string_view> cell(const Column& c) const { return sheet_.cell(row_, c); }

  // The record number a row names, 0 for none (a new record); nullopt with
  // a fault when it names no record it may change.
  std::optional<uint32_t> number(const Column& c, WorkArea& area, const char* what, std::set<uint32_t>& seen);
  // A text column: the padded CP437 text through the form's picture (and
  // proper case for a new record where the Add form gives it); nullopt
  // when the column is absent, unchanged from `stored`, or faulty.
  std::optional<std::string> text(const Column& c, int width, const std::string* stored);
  // A number column: nullopt when absent, unchanged or faulty.
  std::optional<double> whole(const Column& c, const double* stored);
  // A figure column may only repeat what the record holds.
  void figure(const Column& c, const std::string& stored);

 private:
  const Sheet& sheet_;
  const csv::Record& row_;
  std::vector<Fault>& faults_;
  bool faulty_ = false;
};

Plan member_rows(const Sheet& sheet, WorkArea& bowler, TeamBook& teams, std::vector<Fault>& faults);
Plan team_rows(const Sheet& sheet, WorkArea& teams, std::vector<Fault>& faults);

}  // namespace lr::roster
