#pragma once
// The averages and handicap rules as member maintenance, the awards editor
// and the new season apply them.

#include <string_view>

#include "platform/core/date.h"
#include "league/handicap.h"
#include "league/member_record.h"

namespace lr {

// The checks of the member form (Add and Change), for the form and the
// roster import alike.
bool valid_sex(std::string_view code);   // "M" or "F"
bool valid_type(std::string_view code);  // "R", "S" or "I"
// Only a regular member is on a team: a spare or inactive one has team 0.
bool may_have_team(std::string_view type);
// The highest last year's average and handicap: 300, or 450 in five-pin.
double last_year_limit();
// The highest lineup position: the league's players per team.
double position_limit();

// A member being added: no games and no records yet; a last year's average
// entered without a last year's handicap gets the handicap that goes with it.
void start_new_member(MemberRecord& m, const HandicapRules& rules);
void start_new_member(MemberRecord& m);

// A member's record after a change by hand: while he has fewer than 21 games
// a last year's average without a handicap gets one; no last year's average
// means no last year's handicap.
void settle_last_year_handicap(MemberRecord& m, const HandicapRules& rules);
void settle_last_year_handicap(MemberRecord& m);

// A new season: this season's average and handicap become last year's, and
// games, average, handicap and records start again.
void start_new_season(MemberRecord& m, Date today);

// The average an award added by hand proposes for a handicap stored with the
// member's scores: the handicap formula run backwards. An allowance of 0
// proposes the scratch mark.
double average_for_handicap(double handicap, const HandicapRules& rules);
double average_for_handicap(double handicap);

}  // namespace lr
