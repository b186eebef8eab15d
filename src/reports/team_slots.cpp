/*
 * Builds a team's printed title from its number and looked-up name.
 */
#include "reports/team_slots.h"

#include "members/members.h"
#include "platform/core/text.h"
#include "reports/layout.h"

namespace lr {

std::string team_title(double team) { return rtrim(num(team, 4) + " " + GETTNAME(team)); }

}  // namespace lr
