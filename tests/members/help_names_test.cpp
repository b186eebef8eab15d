#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "league.h"
#include "members/members.h"
#include "members/teams.h"
#include "platform/core/proc_scope.h"
#include "platform/ui/read_context.h"

namespace lr::test {
namespace {

// What F1 would hand to help: the procedure and the name of the place read.
class HelpNames : public League {
 protected:
  HelpNames() {
    keys.keyboard().bind(Key::F1, [this] { seen.push_back(current_proc() + "/" + current_field_name()); });
    seed_teams(1);
    seed_member({.name = "Ann", .team = 1});
  }
  std::vector<std::string> seen;
};

TEST_F(HelpNames, FormsGiveTheirProcedureAndFieldNames) {
  // Add: the name field, then the sex field.
  keys.push(Key::F1);
  keys.type("x\r");
  for (int i = 0; i < 10; ++i) keys.push(Key::Down);
  keys.push({Key::F1, Key::Esc, Key::Esc});
  BOWLMEMA();
  // Change: the picker, then the name field and the team number.
  go_to("BOWLER", 1);
  keys.push({Key::F1, Key::Enter, Key::F1});
  for (int i = 0; i < 14; ++i) keys.push(Key::Down);
  keys.push({Key::F1, Key::Esc, Key::Esc});
  BOWLMEMC();
  // Teams: the name field of Add.
  select("TEAM");
  keys.push({Key::F1, Key::Esc, Key::Esc});
  BOWLTEMA();
  const std::vector<std::string> expected = {"BOWLMEMA/CBNAME", "BOWLMEMA/CBSEX",  "BOWLMEMF/",
                                             "BOWLMEMC/BNAME",  "BOWLMEMC/BTEAMNO", "BOWLTEMA/CTEAMNAME"};
  EXPECT_EQ(seen, expected);
}

TEST_F(HelpNames, MenusGiveTheMenuVariable) {
  s.tables().close_all();
  keys.push({Key::F1, Key::Esc});
  BOWLMEMM();
  keys.push({Key::F1, Key::Esc});
  BOWLTEMM();
  const std::vector<std::string> expected = {"BOWLMEMM/NCHOICE", "BOWLTEMM/NCHOICE"};
  EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace lr::test
