#include "league.h"

#include "db/tables.h"
#include "kit/colours.h"
#include "league/settings.h"

namespace lr::test {

League::League() {
  reset_settings();
  use_palette(kColourPalette);
  SCMARK(200);
  SCPERCENT(0.9);
  HCAPMIN(0);
  TEAMMAXP(5);
  JDOEAVG(120);  // handicap 72
  s.tables().set_data_directory(dir.str());
  fresh_league();
}

void League::fresh_league() {
  s.tables().close_all();
  CRMEMDB();
  CRTEAMDB();
  s.tables().use("BOWLER");
  s.tables().use("TEAM");
  s.tables().select("BOWLER");
}

League::~League() { reset_settings(); }

void League::seed_member(const MemberSeed& m) {
  const int was = s.tables().selected();
  WorkArea& b = s.tables().select("BOWLER");
  b.append_blank();
  fill_new_bowler(b, s.clock().today());
  b.set_str("BNAME", m.name);
  b.set_str("BTYPE", m.type);
  b.set_str("BSEX", m.sex);
  b.set_num("BTEAMNO", m.team);
  b.set_num("BPOSITION", m.position);
  b.set_num("BAVG", m.average);
  b.set_num("BHCAP", m.handicap);
  b.set_num("BNGAMES", m.games);
  b.set_num("BSTARTAVG", m.start_avg);
  b.set_num("BLYRHCAP", m.last_hcap);
  b.go_top();
  s.tables().select(was);
}

void League::seed_team(const std::string& name, bool deleted) {
  const int was = s.tables().selected();
  WorkArea& t = s.tables().select("TEAM");
  t.append_blank();
  fill_new_team(t, s.clock().today());
  t.set_str("TNAME", name);
  t.set_deleted(deleted);
  t.go_top();
  s.tables().select(was);
}

void League::go_to(const std::string& alias, uint32_t n) {
  WorkArea* a = s.tables().find(alias);
  ASSERT_NE(a, nullptr) << alias;
  a->go_to(n);
}

void League::seed_teams(int count) {
  for (int i = 1; i <= count; ++i) seed_team("Team " + std::to_string(i));
}

}  // namespace lr::test
