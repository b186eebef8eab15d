#pragma once
// What a member's record becomes when a new season starts.

#include "league/member_record.h"
#include "platform/core/date.h"

namespace lr {

// Last season's average (to one decimal) and handicap become last year's,
// both taken from the record as it stands; the season's figures start
// again as for a new member, dated `today`. Number and sex stay.
MemberRecord member_for_new_season(const MemberRecord& m, Date today);

}  // namespace lr
