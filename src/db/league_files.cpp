/*
 * Lists the tables, indexes and upgrade work files of a league for the check and the repair,
 * taking the old layouts and work names from the upgrade data.
 */
#include "db/league_files.h"

#include "db/layout_versions.h"
#include "db/tables.h"

namespace lr {
namespace {

// An old layout is a prefix of the current one, so BOWLER gives the full layout, then its first 22
// and first 23 fields. This holds only while new fields are appended at the end.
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
  static const std::vector<LeagueIndex> indexes{
      {kScoresIndexFile, kScoresFile, &SCORESD_KEY},
      {kTScoresIndexFile, kTScoresFile, &TSCORESD_KEY},
  };
  return indexes;
}

std::vector<std::string> upgrade_work_files() {
  std::vector<std::string> names;
  // TSCORES is left out because it shares the work names of SCORES, which would otherwise be
  // listed twice.
  for (const UpgradableTable* t :
       {&bowler_upgrades(), &team_upgrades(), &scores_upgrades(), &rules_upgrades()}) {
    const std::string work(t->work_file);
    names.push_back(work);
    names.push_back(std::string(t->new_file));
    // Swaps the first three letters: OLDM$$$$.DBF gives TMPM$$$$.DBF.
    names.push_back("TMP" + work.substr(3));
  }
  return names;
}

}  // namespace lr
