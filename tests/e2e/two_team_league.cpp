/*
 * Writes a small league to disk in the caller's directory and leaves nothing open or installed.
 * The tables are made and filled through a local set of work areas.
 */
#include "e2e/two_team_league.h"

#include <cstdlib>
#include <filesystem>

#include "db/tables.h"
#include "platform/table/workarea.h"

namespace lr::test {

void set_up_two_team_league(const TempDir& dir, std::span<const MemberSeed> members) {
  // A fixed day keeps the league the same whenever the tests run.
  WorkAreas areas([] { return *Date::from_ymd(2026, 12, 1); });
  areas.set_data_directory(dir.str());
  install_work_areas(&areas);
  for (auto make : {CRMEMDB, CRTEAMDB, CRSCDB, CRTSCDB, CRAWARDDB, CRRULEDB}) make();
  WorkArea& rules = areas.use("RULES");
  rules.append_blank();
  fill_new_rules(rules);
  rules.set_str("LNAME", "Friday Mixed");
  areas.use("TEAM");
  areas.use("BOWLER");
  LeagueBuilder league(areas, areas.today());
  for (const char* name : {"Pin Pals", "Alley Cats"}) league.team({.name = name});
  for (const MemberSeed& m : members) league.member(m);
  // The installed pointer refers to a local, so it is taken back before the return.
  areas.close_all();
  install_work_areas(nullptr);
  const std::filesystem::path help = std::filesystem::path(std::getenv("LR_BINARY_DIR")) / "help";
  for (const char* f : {"HELP.DBF", "HELP.DBT"}) std::filesystem::copy_file(help / f, dir.path() / f);
}

}  // namespace lr::test
