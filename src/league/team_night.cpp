/*
 * Carries a team's lineup from seating through scoring to the games that are posted. make_vacant
 * and seat_member fill a position, compute_night scores all positions and applies the legal-lineup
 * rule, and games_to_post picks what counts for a member's record. Scoring writes absentee scores
 * over zeros, so prepare_grid has to undo them before a night is scored again. The night's
 * set_aside flag tells later steps that the real prebowled games are in p.prebowled.
 */
#include "league/team_night.h"

#include <algorithm>
#include <utility>

#include "platform/core/number_text.h"
#include "league/absent.h"
#include "league/arith.h"
#include "league/basis.h"

namespace lr {

int NightPosition::position_digit() const {
  const char c = order_key.empty() ? '0' : order_key[0];
  // An empty key or one that starts with a non-digit gives 0.
  return c >= '0' && c <= '9' ? c - '0' : 0;
}

std::string order_key(double position, double member) {
  // The position leads, so keys sort by lineup place before member number.
  return number_text(position, 1, 0) + number_text(member, 4, 0);
}

double vacancy_game(const NightRules& rules) {
  return std::clamp(ROUND(rules.vacancy_score, 0), 0.0, rules.scoring.highest_game);
}

void make_vacant(NightPosition& p, const NightRules& rules) {
  // The fresh record has BNO 0, which makes first_night_handicap leave the vacancy handicap alone.
  p.member = MemberRecord{};
  p.member.BAVG = rules.vacancy_score;
  p.proposed = 0;
  p.name = kVacancyName;
  p.basis = rules.vacancy_score;
  p.basis_handicap = p.handicap = rules.vacancy_handicap;
  const double game = vacancy_game(rules);
  p.scores = {game, game, game};
  p.types = {kScoreVacancy, kScoreVacancy, kScoreVacancy};
}

void seat_member(NightPosition& p, const MemberRecord& m, const std::string& name,
                 const ScoringRules& rules) {
  p.member = m;
  p.proposed = m.BNO;
  p.name = name;
  const Basis b = basis_for(m, rules);
  p.basis = b.average;
  p.basis_handicap = p.handicap = b.handicap;
  // A 0 left here is scored as an absence by score_position.
  p.scores = {0, 0, 0};
  p.types = {kScoreBowled, kScoreBowled, kScoreBowled};
}

void sort_lineup(std::vector<NightPosition>& positions) {
  // Stable, so positions with equal keys keep their order.
  std::stable_sort(positions.begin(), positions.end(),
                   [](const NightPosition& a, const NightPosition& b) { return a.order_key < b.order_key; });
}

void prepare_position(NightPosition& p, bool set_aside) {
  for (int g = 0; g < 3; ++g) {
    // Without this reset an absentee score, being nonzero, would count as a bowled game at the
    // next scoring.
    if (p.types[g] == kScoreMissing) {
      p.scores[g] = 0;
      p.types[g] = kScoreBowled;
    }
  }
  if (p.prebowled_games()) {
    p.types = {kScorePrebowled, kScorePrebowled, kScorePrebowled};
    // compute_night replaced these scores with absentee ones; the bowled games survive only in
    // p.prebowled.
    if (set_aside) p.scores = p.prebowled;
  }
}

void prepare_grid(TeamNight& night) {
  for (NightPosition& p : night.positions) prepare_position(p, night.set_aside);
}

void score_position(NightPosition& p, const ScoringRules& rules) {
  p.counted = 3;
  p.absent_pins = 0;
  if (!p.vacant()) {
    for (int g = 0; g < 3; ++g) {
      // Scores of 150, 0 and 160 with an absentee score of 135 give series 445, absent_pins 135
      // and counted 2, so a first-night average is 310 / 2 = 155.
      if (p.scores[g] != 0) continue;
      p.scores[g] = absent_score(p.basis, rules);
      p.absent_pins += p.scores[g];
      --p.counted;
      p.types[g] = kScoreMissing;
    }
  }
  p.series = series_of(p.scores);
  // Starts from basis_handicap, not from p.handicap, so scoring again with changed games does not
  // build on an earlier first-night result.
  p.handicap = first_night_handicap(p.member, p.basis_handicap, p.series, p.absent_pins,
                                    p.counted, rules.handicap);
}

void compute_night(TeamNight& night, const NightRules& rules) {
  night.totals = {0, 0, 0};
  // Counts down from a full team, so an empty place lowers the count only if it is listed as a
  // vacant position.
  night.present = {rules.max_players, rules.max_players, rules.max_players};
  night.set_aside = false;
  const bool hold_out = night.game_type == kGameQuarterEnd && !rules.prebowls_at_quarter_end;
  for (NightPosition& p : night.positions) {
    if (p.vacant())
      for (int& n : night.present) --n;
    if (hold_out && p.prebowled_games()) {
      // The prebowled games count for his average only; the team gets his
      // absentee scores.
      p.prebowled = p.scores;
      // Zeros make score_position fill in absentee scores, so the games must be copied to
      // p.prebowled first.
      p.scores = {0, 0, 0};
      night.set_aside = true;
    }
    score_position(p, rules.scoring);
    for (int g = 0; g < 3; ++g) {
      if (p.types[g] == kScoreMissing) --night.present[g];
      night.totals[g] += p.scores[g];
    }
  }
  night.team_handicap = 0;
  for (const NightPosition& p : night.positions) night.team_handicap += p.handicap;
  for (int g = 0; g < 3; ++g) {
    // With a minimum of 3 in a team of 5, two vacancies and one absentee leave 2 present, and the
    // game loses both pins and handicap.
    if (night.present[g] < rules.min_players) {
      night.totals[g] = 0;
      night.game_handicaps[g] = 0;
    } else {
      night.game_handicaps[g] = night.team_handicap;
    }
  }
}

PostedGames games_to_post(const NightPosition& p, bool set_aside) {
  PostedGames out{p.scores, p.types, p.counted, p.absent_pins};
  if (!(set_aside && p.prebowled_games())) return out;
  out.games = p.prebowled;
  out.types = {kScorePrebowled, kScorePrebowled, kScorePrebowled};
  // p.counted describes the absentee scores that stood in for the team, so the prebowled games are
  // counted anew. Games of 170, 0 and 180 give 2, and the unbowled one adds no absentee pins.
  out.counted = 0;
  out.absent_pins = 0;
  for (int g = 0; g < 3; ++g) {
    if (out.games[g] != 0)
      ++out.counted;
    else
      out.types[g] = kScoreMissing;  // entered as 0: not bowled
  }
  return out;
}

}  // namespace lr
