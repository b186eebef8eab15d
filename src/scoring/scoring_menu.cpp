// BOWLSCFM: the Scoring Functions menu.
#include "db/indexes.h"
#include "db/keys.h"
#include "db/tables.h"
#include "platform/core/proc_scope.h"
#include "platform/table/workarea.h"
#include "scoring/scoring_procs.h"
#include "kit/subsystem_menu.h"

namespace lr {

void open_scoring_tables() {
  WorkAreas& areas = work_areas();
  areas.use("BOWLER");
  areas.use("TEAM");
  WorkArea& scores = areas.use("SCORES");
  attach_index(scores, kScoresIndexFile, SCORESD_KEY);
  // Order 0 leaves the records in their stored order while the index stays attached; a procedure
  // that looks up by key has to select the index order itself.
  scores.set_order(0);
  WorkArea& tscores = areas.use("TSCORES");
  attach_index(tscores, kTScoresIndexFile, TSCORESD_KEY);
  tscores.set_order(0);
  areas.use("AWARDS");
  // Opening the other tables moves the selection, so SCORES is selected last, matching the
  // .current the menu names.
  areas.select("SCORES");
}

// The table list must agree with what open_scoring_tables opens. The six items fill rows 7 to 12
// inside a frame from 6 to 13, so another item needs a lower bottom edge.
void BOWLSCFM() {
  ProcScope scope("BOWLSCFM");
  run_subsystem_menu({
      .title = "Scoring Functions",
      .top = 6, .left = 27, .bottom = 13, .right = 51,
      .first_row = 7, .col = 29, .width = 21,
      .items = {{"Add Scores", "Add Team Scores for a Given Night", BOWLSCFA},
                {"Individual Scores", "Add Scores for Extras which are not used for Team Scores", BOWLSCFI},
                {"List Scores", "List Team Scores for a Given Night", BOWLSCFL},
                {"Ranking Point Scoring", "Assess team points automatically using the ranking method.", BOWLSCFT},
                {"Manual Point Scoring", "Assess or edit team points manually.", BOWLSCFP},
                {"Quit", "Return to the Main Menu", {}}},
      .tables = {"BOWLER", "TEAM", "SCORES", "TSCORES", "AWARDS"},
      .current = "SCORES",
      .open = open_scoring_tables,
  });
}

}  // namespace lr
