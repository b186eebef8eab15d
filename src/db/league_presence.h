#pragma once
// Whether a data directory already holds a league: the one judgement of
// whether a table that holds no record (0 bytes, or cut off inside its own
// header) may simply be made again, as a first run cut short leaves one,
// or is a damaged table of a league whose records are gone from it. The
// start, the check and the repair all ask it.

#include <string_view>

#include "db/league_files.h"
#include "platform/table/workarea.h"

namespace lr {

// A league lives in the data directory of `areas` when it holds a journal
// (a step was committed there) or a league table other than `except` with
// a record in it (the rules included).
bool league_lives_here(const WorkAreas& areas, std::string_view except);

// The table is there and holds no record, and no league lives here yet:
// the start makes it again, and it is no damage. Where a league lives, the
// same table is damage: refused at start, mended by the repair.
bool made_again_at_start(const WorkAreas& areas, const LeagueTable& table);

}  // namespace lr
