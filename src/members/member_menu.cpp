// BOWLMEMM: the Member Functions menu.
#include "members/members.h"
#include "kit/subsystem_menu.h"
#include "platform/core/proc_scope.h"

namespace lr {

// Gives run_subsystem_menu the texts, position and functions of the menu, with the tables those
// need: the four functions take the current area as BOWLER, and the team checks look into TEAM.
// Quit has an empty action.
void BOWLMEMM() {
  ProcScope scope("BOWLMEMM");
  run_subsystem_menu({
      .title = "Member Functions",
      .top = 7, .left = 33, .bottom = 13, .right = 49,
      .first_row = 8, .col = 35, .width = 13,
      .items = {{"Add Member", "Add new league members", BOWLMEMA},
                {"Change Member", "Change a member's information", BOWLMEMC},
                {"Delete Member", "Delete a league member", BOWLMEMD},
                {"List Member", "List a member's information", BOWLMEML},
                {"Quit", "Return to the Main Menu", {}}},
      .tables = {"BOWLER", "TEAM"},
      .current = "BOWLER",
  });
}

}  // namespace lr
