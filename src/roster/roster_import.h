#pragma once
// Members and teams from a CSV file, checked with the rules of the member
// and team forms: every row is checked before anything is written, and the
// whole import is one transaction. A row with a number changes that record
// as the Change form would; a row without one adds a record as Add would.
// A row that changes nothing writes nothing.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table/workarea.h"

namespace lr::roster {

// A reason a file or row is refused: its line, and the column as the
// file's header names it (empty for the file or the row as a whole).
struct Fault {
  int line = 0;
  std::string column;
  std::string reason;
  // "roster.csv:14: column Sex: "X" is not M or F"
  std::string text(std::string_view file) const;
};

struct ImportResult {
  int added = 0;
  int changed = 0;
  std::vector<Fault> faults;  // none: the import was (or, in a dry run, would be) made
};

struct ImportFiles {
  std::optional<std::string> teams;    // the bytes of a teams file, if one is imported
  std::optional<std::string> members;  // the bytes of a members file, if one is imported
};

// Imports into the league open in `areas` (BOWLER, TEAM and RULES in its
// data directory; the settings store gets the league's rules). The teams
// file goes first: its new teams may be joined by the members' rows. With
// `write` false, or any fault, nothing is written.
struct ImportResults {
  ImportResult teams, members;
  bool faulty() const { return !teams.faults.empty() || !members.faults.empty(); }
};
ImportResults import_roster(WorkAreas& areas, const ImportFiles& files, bool write);

}  // namespace lr::roster
