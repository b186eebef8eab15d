#pragma once
// The repair of a damaged league: each damaged table is kept as NAME.BAD and
// replaced by a new one holding every record that can still be read, with a
// header made from the layout the program knows when the header was the
// damaged part; then the permanent indexes of repaired tables, and damaged
// or missing ones, are built again (a damaged one kept as NAME.BAD first).
// Nothing is deleted or overwritten without the original being kept: each
// file is replaced, and its original given its kept name, in one swap of
// whole files (platform/table/file_swap.h), so a crash leaves both as they
// were or both done, and running the repair again finishes the rest.

#include <string>
#include <vector>

#include "platform/core/date.h"
#include "platform/table/workarea.h"

namespace lr {

struct RepairReport {
  std::vector<std::string> lines;  // one per file repaired or left alone
  bool left_damaged = false;       // something could not be mended
  // A table was written, set aside or left damaged: what is left takes a
  // check of the league (check_league). Otherwise every table was found
  // sound and each index agrees with it or was built from it just now.
  bool recheck = false;
};

// Repairs the league in the data directory of `areas` (which open no table
// of it); `today` stamps the tables it writes. Each table and index is read
// once when nothing is wrong with it; an index built again takes its keys
// from its table's reading when the index was found unsound before it.
// Failures of the table store go to the error handler.
RepairReport repair_league(WorkAreas& areas, Date today);

}  // namespace lr
