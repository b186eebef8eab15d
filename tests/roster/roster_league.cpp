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

void RosterLeague::seed_member(const Seed& m) {
  WorkArea& b = s.tables().select("BOWLER");
  b.append_blank();
  fill_new_bowler(b, s.clock().today());
  b.set_str("BNAME", m.name);
  b.set_str("BSEX", m.sex);
  b.set_str("BTYPE", m.type);
  b.set_num("BTEAMNO", m.team);
  b.set_num("BPOSITION", m.position);
  b.set_num("BSTARTAVG", m.start_avg);
  b.set_num("BLYRHCAP", m.last_hcap);
  b.set_num("BNGAMES", m.games);
  b.set_num("BAVG", m.average);
}

void RosterLeague::seed_team(const std::string& name, bool deleted) {
  WorkArea& t = s.tables().select("TEAM");
  t.append_blank();
  fill_new_team(t, s.clock().today());
  t.set_str("TNAME", name);
  t.set_deleted(deleted);
}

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
