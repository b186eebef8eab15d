// BOWLAWFM: the Awards Functions menu.
#include "awards/awards.h"
#include "db/indexes.h"
#include "db/keys.h"
#include "db/tables.h"
#include "platform/core/proc_scope.h"
#include "platform/table/workarea.h"
#include "kit/subsystem_menu.h"

namespace lr {

void BOWLAWFM() {
  ProcScope scope("BOWLAWFM");
  WorkAreas& areas = work_areas();
  areas.use("BOWLER");
  areas.use("AWARDS");
  // Add looks a night up by date; everything else reads SCORES in record
  // order, so the index is attached but not in control.
  WorkArea& scores = areas.use("SCORES");
  attach_index(scores, kScoresIndexFile, SCORESD_KEY);
  scores.set_order(0);
  run_subsystem_menu({
      .title = "Awards Functions",
      .top = 7, .left = 33, .bottom = 13, .right = 49,
      .first_row = 8, .col = 35, .width = 13,
      .items = {{"Add Award", "Add a new award", BOWLAWFA},
                {"Change Award", "Change an award's information", BOWLAWFC},
                {"Delete Award", "Delete an award", BOWLAWFD},
                {"List Award", "List award information", BOWLAWFL},
                {"Quit", "Return to the Main Menu", {}}},
      .tables = {},  // opened above
      .current = "AWARDS",
  });
}

}  // namespace lr
