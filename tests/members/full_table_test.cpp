// Adding to a table that cannot take the record: a member or team number
// its field cannot hold, a team table of another layout. Nothing is
// written, and the user is told.

#include <gtest/gtest.h>

#include <filesystem>

#include "db/tables.h"
#include "league.h"
#include "members/members.h"
#include "members/teams.h"
#include "platform/core/error.h"
#include "support/crash_points.h"

namespace lr::test {
namespace {

class FullTable : public League {
 protected:
  // Fills `alias` with blank records up to its number field's last number.
  void fill(const char* alias, uint32_t records) {
    WorkArea& a = s.tables().select(alias);
    for (uint32_t i = 0; i < records; ++i) a.append_blank();
    a.commit();
    select(alias);
  }
};

TEST_F(FullTable, NoRoomForAnotherMemberOrTeamIsSaidBeforeAnythingIsWritten) {
  const struct {
    const char* alias;
    void (*add)();
    const char* says;
    const char* result;
  } cases[] = {
      {"BOWLER", BOWLMEMA, "There is no room for another member.", "Member has not been added"},
      {"TEAM", BOWLTEMA, "There is no room for another team.", "Team has not been added"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alias);
    fresh_league();
    fill(c.alias, 9999);
    s.tables().close_all();
    const Files before = snapshot(dir.str());
    s.tables().use("BOWLER");
    s.tables().use("TEAM");
    select(c.alias);
    keys.push({Key::Enter, Key::Esc});  // the alert, then no other
    c.add();
    bool shown = false;
    for (const std::string& shot : keys.screens()) shown = shown || shot.find(c.says) != std::string::npos;
    EXPECT_TRUE(shown) << s.dump();
    EXPECT_EQ(s.row(22), centred(c.result));
    s.tables().close_all();
    EXPECT_EQ(difference(before, snapshot(dir.str())), "");
  }
  // One short of full still takes the last number.
  fresh_league();
  fill("TEAM", 9998);
  keys.type("last team\r");
  keys.push({Key::PgDn, Key::Esc});
  BOWLTEMA();
  const auto rows = read_back("TEAM");
  ASSERT_EQ(rows.size(), 9999u);
  EXPECT_EQ(rows.back().num("TNO"), 9999);
}

// A TEAM.DBF of another layout: the add fails on a field it lacks, and the
// record it had begun is not left behind.
TEST_F(FullTable, AFailedTeamAddLeavesNoHalfFilledRecord) {
  seed_teams(2);
  s.tables().close_all();
  std::filesystem::remove(dir.path() / "TEAM.DBF");
  std::vector<FieldDef> odd = team_fields();
  std::erase_if(odd, [](const FieldDef& f) { return f.name == "THISERIES"; });
  s.tables().create_table("TEAM", odd);
  WorkArea& t = s.tables().use("TEAM");
  t.append_blank();
  t.set_str("TNAME", "Old Team");
  s.tables().close_all();
  const Files before = snapshot(dir.str());
  s.tables().use("BOWLER");
  s.tables().use("TEAM");
  select("TEAM");
  keys.type("new team\r");
  keys.push(Key::PgDn);
  EXPECT_THROW(BOWLTEMA(), Failure);
  s.tables().close_all();
  EXPECT_EQ(difference(before, snapshot(dir.str())), "");
}

}  // namespace
}  // namespace lr::test
