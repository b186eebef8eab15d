/*
 * Sets up the league the roster tests share and runs imports on it. The data directory is set
 * before any table is created; the tables are then closed, and BOWLER and TEAM reopened for
 * seeding. Settings are reset at both ends, so no test passes its own on.
 */
#include "roster_league.h"

#include "db/tables.h"
#include "league/settings.h"

namespace lr::test {

RosterLeague::RosterLeague() {
  reset_settings();
  WorkAreas& a = s.tables();
  a.set_data_directory(dir.str());
  CRMEMDB();
  CRTEAMDB();
  CRRULEDB();
  WorkArea& rules = a.use("RULES");
  rules.append_blank();
  fill_new_rules(rules);
  a.close_all();
  a.use("BOWLER");
  a.use("TEAM");
}

RosterLeague::~RosterLeague() { reset_settings(); }

roster::ImportResults RosterLeague::import(std::optional<std::string> teams, std::optional<std::string> members,
                                           bool write) {
  s.tables().close_all();
  roster::ImportResults r = roster::import_roster(s.tables(), {std::move(teams), std::move(members)}, write);
  s.tables().close_all();
  return r;
}

std::string RosterLeague::faults_of(const roster::ImportResult& r) {
  std::string out;
  for (const roster::Fault& f : r.faults) out += f.text("roster.csv") + "\n";
  return out;
}

}  // namespace lr::test
