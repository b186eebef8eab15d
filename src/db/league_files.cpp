/*
 * Keeps the lists of the league's tables and permanent indexes and derives the other name lists
 * from them, so a new table or index also reaches league_file_names and, through it, case_twins.
 * Both lists are built on the first call and then handed out by reference. The functions that
 * return names build a new vector at each call.
 */
#include "db/league_files.h"

#include <algorithm>
#include <filesystem>

#include "db/layout_versions.h"
#include "db/tables.h"
#include "platform/core/text.h"
#include "platform/table/file_swap.h"
#include "platform/table/journal.h"

namespace lr {
namespace {

// The current layout must stay at the front: the repair compares a table's fields with
// layouts.front() to tell whether it still awaits an upgrade.
std::vector<std::vector<FieldDef>> layouts_of(const UpgradableTable& t) {
  std::vector<std::vector<FieldDef>> l{t.layout()};
  for (const OldLayout& old : t.old_layouts) l.push_back(first_fields(t.layout(), old.fields));
  return l;
}

}  // namespace

const std::vector<LeagueTable>& league_tables() {
  static const std::vector<LeagueTable> tables{
      {kBowlerFile, layouts_of(bowler_upgrades())},
      {kTeamFile, layouts_of(team_upgrades())},
      {kScoresFile, layouts_of(scores_upgrades())},
      {kTScoresFile, layouts_of(tscores_upgrades())},
      {kAwardsFile, {awards_fields()}},
      {kRulesFile, layouts_of(rules_upgrades())},
      {kHelpFile, {help_fields()}, true},
  };
  return tables;
}

const std::vector<LeagueIndex>& league_indexes() {
  // One static vector, so that an entry keeps its address: the repair finds the index it is
  // working on by comparing pointers to these entries.
  static const std::vector<LeagueIndex> indexes{
      {kScoresIndexFile, kScoresFile, &SCORESD_KEY},
      {kTScoresIndexFile, kTScoresFile, &TSCORESD_KEY},
  };
  return indexes;
}

std::vector<std::string> upgrade_work_files() {
  std::vector<std::string> names;
  for (const UpgradableTable* t :
       {&bowler_upgrades(), &team_upgrades(), &scores_upgrades(), &rules_upgrades()}) {
    const std::string work(t->work_file);
    names.push_back(work);
    names.push_back(std::string(t->new_file));
    // The third name is the work file's with its first three letters replaced: OLDM$$$$.DBF gives
    // TMPM$$$$.DBF.
    names.push_back("TMP" + work.substr(3));
  }
  return names;
}

std::vector<std::string> league_file_names() {
  std::vector<std::string> names;
  for (const LeagueTable& t : league_tables()) {
    names.emplace_back(t.file);
    // Cutting three letters leaves the dot, so BOWLER.DBF gives BOWLER.DBT. The name is listed
    // whether or not such a file exists.
    names.push_back(std::string(t.file.substr(0, t.file.size() - 3)) + "DBT");
  }
  for (const LeagueIndex& ix : league_indexes()) names.emplace_back(ix.file);
  names.emplace_back(kReportIndexFile);
  names.emplace_back(journal::kFileName);
  names.emplace_back(kSwapPlanFile);
  for (std::string& w : upgrade_work_files()) names.push_back(std::move(w));
  return names;
}

std::vector<std::string> held_league_file_names() {
  std::vector<std::string> names;
  for (const LeagueTable& t : league_tables()) {
    if (t.supplied) continue;  // only read, and shared with the installed copy
    names.emplace_back(t.file);
    names.push_back(std::string(t.file.substr(0, t.file.size() - 3)) + "DBT");
  }
  for (const LeagueIndex& ix : league_indexes()) names.emplace_back(ix.file);
  names.emplace_back(journal::kFileName);
  return names;
}

std::vector<std::vector<std::string>> case_twins(const std::string& host_dir) {
  std::vector<std::string> wanted;
  for (const std::string& n : league_file_names()) wanted.push_back(ascii_upper(n));
  // One group for each wanted name, at the same position.
  std::vector<std::vector<std::string>> groups(wanted.size());
  std::error_code ec;
  // With the error code a directory that cannot be opened yields no entries, and so no twins.
  for (const auto& e : std::filesystem::directory_iterator(host_dir.empty() ? "." : host_dir, ec)) {
    const std::string name = e.path().filename().string();
    const auto at = std::find(wanted.begin(), wanted.end(), ascii_upper(name));
    if (at != wanted.end()) groups[static_cast<size_t>(at - wanted.begin())].push_back(name);
  }
  std::vector<std::vector<std::string>> twins;
  for (auto& g : groups)
    if (g.size() > 1) {
      // Directory order is unspecified; sorting keeps the result the same from run to run.
      std::sort(g.begin(), g.end());
      twins.push_back(std::move(g));
    }
  return twins;
}

}  // namespace lr
