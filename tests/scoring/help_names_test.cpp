// What F1 hands to help on the scoring screens: the procedure and the name
// of the field or menu being read, each of which has its help text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/proc_scope.h"
#include "platform/ui/read_context.h"
#include "scoring/scoring_procs.h"
#include "scoring_league.h"

namespace lr::test {
namespace {

class HelpNames : public ScoringLeague {
 protected:
  HelpNames() {
    keys.keyboard().bind(Key::F1, [this] { seen.push_back(current_proc() + "/" + current_field_name()); });
    add_team("Pin Pals");
    add_bowler({.name = "Al Archer", .team = 1, .position = 1});
  }
  std::vector<std::string> seen;
};

TEST_F(HelpNames, EveryFieldOfTheScoringScreensIsNamed) {
  keys.push({Key::F1, Key::Enter, Key::F1, Key::Enter, Key::F1});
  keys.type("1");
  keys.push({Key::PgDn, Key::F1, Key::Enter, Key::F1, Key::PgDn, Key::F1, Key::Esc});  // line-up, grid
  keys.push({Key::PgDn, Key::Esc, Key::Esc});  // the totals, Cancel, the first screen
  BOWLSCFA();
  keys.push({Key::Enter, Key::Enter, Key::F1});
  keys.type("1");
  keys.push({Key::PgDn, Key::F1, Key::Esc, Key::PgDn, Key::Esc, Key::Esc});
  BOWLSCFI();
  s.tables().close_all();
  keys.push({Key::F1, Key::Esc});
  BOWLSCFM();
  const std::vector<std::string> expected = {
      "BOWLSCFA/DGAMEDATE", "BOWLSCFA/CGAMETYPE", "BOWLSCFA/NTEAMNO", "BOWLSCFA/ANEWMEMNO",
      "BOWLSCFA/APREBOWL",  "BOWLSCFA/ASCORE1",   "BOWLSCFI/NMEMNO",  "BOWLSCFI/NSCORE1",
      "BOWLSCFM/NCHOICE"};
  EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace lr::test
