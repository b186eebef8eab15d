/*
 * Checks member codes and limits, and keeps last year's average and handicap in step when a member
 * is added, changed by hand or moved into a new season. New members and new seasons share
 * clear_season, so both start from the same empty figures.
 */
#include "league/member_rules.h"

#include "platform/core/error.h"
#include "league/arith.h"
#include "league/limits.h"
#include "league/post_games.h"
#include "league/settings.h"

namespace lr {
namespace {

void clear_season(MemberRecord& m) {
  m.BAVG = m.BHCAP = m.BNGAMES = 0;
  m.BHIGAME = m.BHIGAMEH = m.BHISERIES = m.BHISERIESH = 0;
  m.BLOGAME = m.BLOGAMEH = kNoLowGame;
  m.BLOSERIES = m.BLOSERIESH = kNoLowSeries;
}

}  // namespace

bool valid_sex(std::string_view code) { return code == "M" || code == "F"; }
bool valid_type(std::string_view code) { return code == "R" || code == "S" || code == "I"; }
bool may_have_team(std::string_view type) { return type != "S" && type != "I"; }
double last_year_limit() { return highest_game(); }
double position_limit() { return TEAMMAXP(); }

void start_new_member(MemberRecord& m, const HandicapRules& rules) {
  clear_season(m);
  if (m.BSTARTAVG != 0 && m.BLYRHCAP == 0) m.BLYRHCAP = handicap_for(m.BSTARTAVG, rules);
}

void settle_last_year_handicap(MemberRecord& m, const HandicapRules& rules) {
  if (m.BSTARTAVG != 0 && m.BLYRHCAP == 0 && m.BNGAMES < kStartAverageGames)
    m.BLYRHCAP = handicap_for(m.BSTARTAVG, rules);
  else if (m.BSTARTAVG == 0 && m.BLYRHCAP != 0)
    m.BLYRHCAP = 0;
}

// The copies must come before clear_season, which zeroes BAVG and BHCAP.
void start_new_season(MemberRecord& m, Date today) {
  m.BSTARTAVG = ROUND(m.BAVG, 1);
  m.BLYRHCAP = m.BHCAP;
  clear_season(m);
  m.BLUDATE = today;
}

// With mark 200 and allowance 0.8, handicap 16 gives 200 - 20 = 180. An average of 179 also earns
// 16, so the original average cannot be recovered exactly.
double average_for_handicap(double handicap, const HandicapRules& rules) {
  return ROUND(rules.scratch_mark - safe_div(handicap, rules.allowance), 1);
}

}  // namespace lr
