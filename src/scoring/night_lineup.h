#pragma once
// A team's line-up for a night, read from the BOWLER table, and the member
// of a BOWLER record seated in a position.

#include <vector>

#include "platform/table/workarea.h"
#include "league/team_night.h"

namespace lr {

// Every position a vacancy first; then the team's members (whatever their
// type, deleted ones skipped) in record order, as many as there are
// positions; sorted by order key. Leaves BOWLER at eof or on the record
// after the last member taken.
std::vector<NightPosition> load_lineup(WorkArea& bowler, double team, const NightRules& rules);

// Whether the team's scores of that night are in SCORES already (looked up
// through its index SCORESD, order 1; natural order is set back).
bool night_entered(WorkArea& scores, Date date, double team);

// Seats the member of the current BOWLER record in the position (his basis
// average and night handicap, scores 0, types R); the order key stays.
void seat_current_member(NightPosition& p, const WorkArea& bowler, const NightRules& rules);

}  // namespace lr
