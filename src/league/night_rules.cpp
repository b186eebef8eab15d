// The rules of a team's night as the league has them set.
#include "league/team_night.h"
#include "league/settings.h"

namespace lr {

NightRules current_night_rules() {
  NightRules r;
  r.scoring = current_scoring_rules();
  r.max_players = static_cast<int>(TEAMMAXP());
  r.min_players = static_cast<int>(TEAMMINP());
  r.prebowls_at_quarter_end = ISPBQTOK();
  r.spares_at_quarter_end = ISSPQTOK();
  r.vacancy_score = JDOEAVG();
  r.vacancy_handicap = JDOEHCAP();
  return r;
}

}  // namespace lr
