// The roster import at its largest: 9,999 members, as many as a league holds
// (member numbers have four digits), with 100 teams, from a
// CSV file into an empty league, every row checked and then written in one
// transaction; and the same file imported again, when every row is checked
// against its member and nothing changes. At most a second each.
// Each iteration starts from a copy of the league (not timed).

#include <benchmark/benchmark.h>

#include <filesystem>

#include "db/tables.h"
#include "league/settings.h"
#include "league_gen.h"
#include "platform/table/workarea.h"
#include "roster/roster_export.h"
#include "roster/roster_import.h"

namespace lr::bench {
namespace {

namespace fs = std::filesystem;

constexpr int kMembers = 9'999;
constexpr int kTeams = 100;

// An empty league with the teams.
const std::string& league_dir() {
  static const std::string dir = [] {
    const std::string d = data_dir() + "/roster_league";
    fs::remove_all(d);
    fs::create_directories(d);
    WorkAreas areas;
    install_work_areas(&areas);
    areas.set_data_directory(d);
    CRMEMDB();
    CRTEAMDB();
    CRRULEDB();
    WorkArea& r = areas.use("RULES");
    r.append_blank();
    fill_new_rules(r);
    WorkArea& t = areas.use("TEAM");
    for (int i = 1; i <= kTeams; ++i) {
      t.append_blank();
      fill_new_team(t, areas.today());
      t.set_str("TNAME", "Team " + std::to_string(i));
    }
    areas.close_all();
    install_work_areas(nullptr);
    return d;
  }();
  return dir;
}

// A centre's list: every column of the member form, accents included.
std::string members_csv() {
  std::string csv =
      "Name,Street Address,\"City, Prov/State\",Postal/Zip Code,Home Phone,Work Phone,Ext,ABC/WIBC Number,"
      "Sex (M/F),Type of bowler,Last Year's Avg,Last Year's Handicap,Team Number,Position\r\n";
  for (int i = 1; i <= kMembers; ++i) {
    const int team = i % (kTeams + 20);  // a few on no team
    csv += "Bowler N\xC3\xBA\xC3\xB1" "ez " + std::to_string(i) + "," + std::to_string(i) + " Main Street," +
           "\"Montr\xC3\xA9" "al, QC\",H2X 1Y4,514 555-" + std::to_string(1000 + i % 9000) + ",,," +
           "AB" + std::to_string(i) + "," + (i % 3 ? "M" : "F") + "," + (team > kTeams ? "S" : "R") + "," +
           std::to_string(120 + i % 100) + ".5,," + std::to_string(team > kTeams ? 0 : team) + "," +
           std::to_string(i % 6) + "\r\n";
  }
  return csv;
}

void copy_league(const std::string& from, const std::string& to) {
  fs::remove_all(to);
  fs::create_directories(to);
  for (const auto& e : fs::directory_iterator(from)) fs::copy_file(e.path(), fs::path(to) / e.path().filename());
}

void BM_ImportAFullRoster(benchmark::State& state) {
  const std::string& league = league_dir();
  const std::string work = data_dir() + "/roster_run";
  const std::string csv = members_csv();
  WorkAreas areas;
  install_work_areas(&areas);
  for (auto _ : state) {
    state.PauseTiming();
    copy_league(league, work);
    areas.set_data_directory(work);
    state.ResumeTiming();
    const auto r = roster::import_roster(areas, {std::nullopt, csv}, true);
    areas.close_all();
    if (r.faulty() || r.members.added != kMembers) {
      state.SkipWithError(r.members.faults.empty() ? "the import added too few"
                                                   : r.members.faults.front().text("members.csv").c_str());
      break;
    }
  }
  state.counters["rows"] = kMembers;
  install_work_areas(nullptr);
  fs::remove_all(work);
}
BENCHMARK(BM_ImportAFullRoster)->Unit(benchmark::kMillisecond)->Iterations(5);

// The round trip's second half: the exported file of 9,999 members read
// back, every row compared with its member, nothing written.
void BM_ImportAFullRosterUnchanged(benchmark::State& state) {
  const std::string& league = league_dir();
  const std::string work = data_dir() + "/roster_same";
  WorkAreas areas;
  install_work_areas(&areas);
  copy_league(league, work);
  areas.set_data_directory(work);
  roster::import_roster(areas, {std::nullopt, members_csv()}, true);
  areas.close_all();
  const std::string exported = roster::export_members(areas).bytes;
  areas.close_all();
  for (auto _ : state) {
    const auto r = roster::import_roster(areas, {std::nullopt, exported}, true);
    areas.close_all();
    if (r.faulty() || r.members.changed != 0) {
      state.SkipWithError("the round trip changed members");
      break;
    }
  }
  install_work_areas(nullptr);
  fs::remove_all(work);
}
BENCHMARK(BM_ImportAFullRosterUnchanged)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace lr::bench
