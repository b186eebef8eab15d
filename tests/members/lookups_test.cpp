/*
 * Checks the lookups that turn a member or team number into a name of fixed width. They must
 * answer for number 0, for a deleted team and for numbers without a record, and must leave the
 * caller's selected table and record positions as they found them.
 */
#include <gtest/gtest.h>

#include "league.h"
#include "members/members.h"

namespace lr::test {
namespace {

class Lookups : public League {
 protected:
  Lookups() {
    seed_member({.name = "Ann Lee"});
    seed_member({.name = "Ben Ode"});
    seed_team("Pin Pals");
    seed_team("Folded", true);
  }
};

std::string pad30(std::string s) {
  s.resize(30, ' ');
  return s;
}

TEST_F(Lookups, NamesByNumberPaddedToThirty) {
  const std::pair<double, std::string> members[] = {
      {0, "John Doe"}, {1, "Ann Lee"}, {2, "Ben Ode"}, {3, "Member Not Found"}, {-1, "Member Not Found"}};
  for (const auto& [n, name] : members) EXPECT_EQ(GETBNAME(n), pad30(name)) << n;
  const std::pair<double, std::string> teams[] = {
      {0, "Team not assigned"}, {1, "Pin Pals"}, {2, "Folded"}, {3, "Team Not Found"}};
  for (const auto& [n, name] : teams) EXPECT_EQ(GETTNAME(n), pad30(name)) << n;
}

TEST_F(Lookups, CallersTableAndRecordStayAsTheyWere) {
  WorkArea& teams = s.tables().select("TEAM");
  teams.go_to(1);
  s.tables().find("BOWLER")->go_to(2);
  EXPECT_EQ(GETBNAME(1), pad30("Ann Lee"));
  EXPECT_EQ(GETTNAME(2), pad30("Folded"));
  EXPECT_EQ(&s.tables().current(), &teams);
  EXPECT_EQ(teams.recno(), 1u);
  EXPECT_EQ(s.tables().find("BOWLER")->recno(), 2u);
  // A table walked to its end stays there.
  WorkArea& bowler = s.tables().select("BOWLER");
  // Skipping from the last record reaches end of file, a position that going back to a record
  // number would not restore.
  bowler.go_bottom();
  bowler.skip();
  ASSERT_TRUE(bowler.eof());
  GETBNAME(1);
  EXPECT_TRUE(bowler.eof());
}

}  // namespace
}  // namespace lr::test
