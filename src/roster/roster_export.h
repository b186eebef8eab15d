#pragma once
// The roster as CSV files (RFC 4180, UTF-8 with a byte-order mark, CR LF):
// one header row of the columns' labels, then every member (team) not
// marked deleted, in number order. What the import reads back unchanged.

#include <string>

#include "platform/table/workarea.h"

namespace lr::roster {

struct Export {
  std::string bytes;  // the whole file
  int rows = 0;       // members or teams written
};

// From the BOWLER (TEAM) table of the work areas' data directory, which
// each opens and closes again.
Export export_members(WorkAreas& areas);
Export export_teams(WorkAreas& areas);

}  // namespace lr::roster
