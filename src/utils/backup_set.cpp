/*
 * Pairs each league table with its backup file, its messages and its list of older layouts; backup
 * and restore both walk this one list, so an entry added here joins both. The array is static
 * because the returned span only points into it.
 */
#include "utils/backup_set.h"

#include "db/tables.h"

namespace lr {

std::span<const BackupTable> backup_set() {
  static const BackupTable set[] = {
      {kBowlerFile, "BOWLER.BAK", "BOWLER database backed up", "BOWLER database restored", bowler_upgrades},
      {kTeamFile, "TEAM.BAK", "TEAM database backed up", "TEAM database restored", team_upgrades},
      {kScoresFile, "SCORES.BAK", "SCORES database backed up", "SCORES database restored", scores_upgrades},
      {kTScoresFile, "TSCORES.BAK", "TEAM SCORES database backed up", "TEAM SCORES database restored",
       tscores_upgrades},
      {kRulesFile, "RULES.BAK", "LEAGUE RULES database backed up", "LEAGUE RULES database restored",
       rules_upgrades},
      {kAwardsFile, "AWARDS.BAK", "AWARDS database backed up", "AWARDS database restored", nullptr},
  };
  return set;
}

}  // namespace lr
