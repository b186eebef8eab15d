#include "e2e/two_team_league.h"

#include <cstdlib>
#include <filesystem>

#include "db/tables.h"
#include "platform/table/workarea.h"

namespace lr::test {

void set_up_two_team_league(const TempDir& dir, std::span<const E2eMember> members) {
  WorkAreas areas([] { return *Date::from_ymd(2026, 12, 1); });
  areas.set_data_directory(dir.str());
  install_work_areas(&areas);
  for (auto make : {CRMEMDB, CRTEAMDB, CRSCDB, CRTSCDB, CRAWARDDB, CRRULEDB}) make();
  WorkArea& rules = areas.use("RULES");
  rules.append_blank();
  fill_new_rules(rules);
  rules.set_str("LNAME", "Friday Mixed");
  WorkArea& teams = areas.use("TEAM");
  for (const char* name : {"Pin Pals", "Alley Cats"}) {
    teams.append_blank();
    fill_new_team(teams, areas.today());
    teams.set_str("TNAME", name);
  }
  WorkArea& b = areas.use("BOWLER");
  for (const E2eMember& m : members) {
    b.append_blank();
    fill_new_bowler(b, areas.today());
    b.set_str("BNAME", m.name);
    b.set_str("BTYPE", m.type);
    b.set_str("BSEX", m.sex);
    b.set_num("BTEAMNO", m.team);
    b.set_num("BPOSITION", m.position);
    b.set_num("BAVG", m.average);
    b.set_num("BHCAP", m.handicap);
    b.set_num("BNGAMES", 30);
  }
  areas.close_all();
  install_work_areas(nullptr);
  const std::filesystem::path help = std::filesystem::path(std::getenv("LR_BINARY_DIR")) / "help";
  for (const char* f : {"HELP.DBF", "HELP.DBT"}) std::filesystem::copy_file(help / f, dir.path() / f);
}

}  // namespace lr::test
