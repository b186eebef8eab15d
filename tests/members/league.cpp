/*
 * Gives each test the same rules and two empty tables, and resets the settings afterwards so that
 * a rule changed by one test does not reach the next.
 */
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

void League::go_to(const std::string& alias, uint32_t n) {
  WorkArea* a = s.tables().find(alias);
  // A failed ASSERT leaves this helper but not the test that called it.
  ASSERT_NE(a, nullptr) << alias;
  a->go_to(n);
}

}  // namespace lr::test
