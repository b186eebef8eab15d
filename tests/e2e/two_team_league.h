#pragma once
// The league most end-to-end runs start from: the starting rules (five
// players, three for a legal line-up, vacancy score 120) under the name
// "Friday Mixed", the teams "Pin Pals" and "Alley Cats", the given members
// and the help tables.

#include <span>

#include "league_support/league_builder.h"
#include "support/session.h"

namespace lr::test {

void set_up_two_team_league(const TempDir& dir, std::span<const MemberSeed> members);

}  // namespace lr::test
