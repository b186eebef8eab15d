// BOWLTEMM: the Team Functions menu.
#include "kit/subsystem_menu.h"
#include "members/teams.h"
#include "platform/core/proc_scope.h"

namespace lr {

void BOWLTEMM() {
  // The scope lasts until the menu returns, so whatever the menu runs has BOWLTEMM on the
  // procedure chain beneath it. TEAM is made current because the four team functions expect it
  // selected; Quit carries an empty action.
  ProcScope scope("BOWLTEMM");
  run_subsystem_menu({
      .title = "Team Functions",
      .top = 7, .left = 33, .bottom = 13, .right = 47,
      .first_row = 8, .col = 35, .width = 11,
      .items = {{"Add Team", "Add new teams to the League Roster", BOWLTEMA},
                {"Change Team", "Change a team's information", BOWLTEMC},
                {"Delete Team", "Delete a team from the League Roster", BOWLTEMD},
                {"List Team", "List a team's information", BOWLTEML},
                {"Quit", "Return to the Main Menu", {}}},
      .tables = {"BOWLER", "TEAM"},
      .current = "TEAM",
  });
}

}  // namespace lr
