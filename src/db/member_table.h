#pragma once
// A member's record between the BOWLER table and the averages rules.

#include "platform/table/workarea.h"
#include "league/member_record.h"

namespace lr {

// The fields the rules use, from the current record of a BOWLER work area.
MemberRecord read_member(const WorkArea& bowler);

// Writes back every field the rules change (not the number or the sex) to
// the current record of a BOWLER work area.
void write_member(WorkArea& bowler, const MemberRecord& m);

}  // namespace lr
