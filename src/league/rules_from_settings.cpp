// The scoring rules as the league has them set: each routine here reads the
// settings store and hands over to the rule that takes its inputs plainly.
#include "league/absent.h"
#include "league/basis.h"
#include "league/handicap.h"
#include "league/limits.h"
#include "league/member_rules.h"
#include "league/post_games.h"
#include "league/scoring_rules.h"

#include "league/settings.h"

namespace lr {

// Reads ISFIVEPIN() on each call, so a change of that setting shows in the next limit asked for.
double highest_game() { return highest_game(ISFIVEPIN()); }
double highest_handicap() { return highest_handicap(ISFIVEPIN()); }

HandicapRules current_handicap_rules() {
  // The values follow the member order of HandicapRules. All five are doubles, so reordering the
  // struct would mix them up without a compile error.
  return HandicapRules{SCMARK(), SCPERCENT(), HCAPMIN(), highest_handicap(), lowest_handicap()};
}

// The result is a snapshot: rules already handed out do not follow later changes to the store. The
// highest game replaces the struct's default of 300, so the absentee limit suits five-pin too.
ScoringRules current_scoring_rules() {
  ScoringRules r;
  r.handicap = current_handicap_rules();
  r.established_games = ESTAVG();
  r.default_avg_men = DEFAVGM();
  r.default_avg_women = DEFAVGF();
  r.absent_share = ABPERCENT();
  r.absent_pins = ABPINS();
  r.highest_game = highest_game();
  return r;
}

// JDOEAVG(x) calls this, so mark, allowance and minimum must be in the store before the vacancy
// score is set.
double CALC_HCP(double average) { return handicap_for(average, current_handicap_rules()); }

Basis CALC_BASIS(const MemberRecord& m) { return basis_for(m, current_scoring_rules()); }

double CALC_ABSENT(double basis_average) {
  return absent_score(basis_average, current_scoring_rules());
}

// Needs only the handicap rules, because the average comes from the night itself and not from the
// defaults.
double first_night_handicap(const MemberRecord& m, double night_handicap, double series,
                            double absent_pins, int counted_games) {
  return first_night_handicap(m, night_handicap, series, absent_pins, counted_games,
                              current_handicap_rules());
}

// Changes m in place under the rules in force at the time of the call, not those of the night's
// date.
bool POST_GAMES(MemberRecord& m, Date night, char game_type, const Games3& games,
                const ScoreTypes3& types, int counted_games, double absent_pins,
                double night_handicap, bool update_records) {
  return post_games(m, night, game_type, games, types, counted_games, absent_pins,
                    night_handicap, update_records, current_handicap_rules());
}

}  // namespace lr

namespace lr {

void start_new_member(MemberRecord& m) { start_new_member(m, current_handicap_rules()); }

void settle_last_year_handicap(MemberRecord& m) {
  settle_last_year_handicap(m, current_handicap_rules());
}

// While the stored allowance is 0, as it is before load_rules, every handicap gives the scratch
// mark.
double average_for_handicap(double handicap) {
  return average_for_handicap(handicap, current_handicap_rules());
}

}  // namespace lr
