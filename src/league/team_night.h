#pragma once
// A team's league night while it is being entered: the positions of the
// line-up with their games, and the night computation that turns what was
// typed into absentee scores, counted games, handicaps and the team's
// totals. No table and no screen: the entry screens fill a TeamNight, the
// posting writes it.

#include <array>
#include <string>
#include <vector>

#include "platform/core/date.h"
#include "league/member_record.h"
#include "league/night.h"
#include "league/scoring_rules.h"

namespace lr {

// The rules a team's night is computed by, as the settings store holds them.
struct NightRules {
  ScoringRules scoring;
  int max_players = 5;              // TEAMMAXP(): positions on a team
  int min_players = 1;              // TEAMMINP(): players present for a legal game
  bool prebowls_at_quarter_end = true;  // ISPBQTOK(): prebowls count for the team then
  bool spares_at_quarter_end = true;    // ISSPQTOK(): spares may bowl for the team then
  double vacancy_score = 0;         // JDOEAVG()
  double vacancy_handicap = 0;      // JDOEHCAP()
};
NightRules current_night_rules();

// What a vacant position scores in each game: the vacancy score in whole
// pins (a game is stored as one), no more than the highest game.
double vacancy_game(const NightRules& rules);

inline constexpr const char* kVacancyName = "John Doe";
// The order key of a position that starts as a vacancy: after every member.
inline constexpr const char* kVacancyKey = "90000";

// One place in the line-up.
struct NightPosition {
  MemberRecord member;      // as loaded for this night; BNO 0 is a vacancy
  double proposed = 0;      // the number in the spares column
  std::string order_key = kVacancyKey;  // position digit, then BNO in four
  std::string name = kVacancyName;
  double basis = 0;           // basis average
  double basis_handicap = 0;  // night handicap before the first-night rule
  double handicap = 0;        // night handicap as it stands
  bool prebowl = false;
  Games3 scores{};
  ScoreTypes3 types{kScoreVacancy, kScoreVacancy, kScoreVacancy};
  Games3 prebowled{};       // prebowled games held out of the team's games
  int counted = 3;          // games bowled
  double absent_pins = 0;   // the absentee scores' sum
  double series = 0;

  bool vacant() const { return member.BNO == 0; }
  // A vacancy has bowled nothing ahead of the night, whatever its flag says.
  bool prebowled_games() const { return prebowl && !vacant(); }
  // The digit stored with the position's scores.
  int position_digit() const;
};

struct TeamNight {
  Date date;
  char game_type = kGameRegular;
  double team = 0;
  std::vector<NightPosition> positions;
  Games3 totals{};                 // scratch total of each game (0 when not legal)
  std::array<int, 3> present{};    // players present in each game
  Games3 game_handicaps{};         // the team handicap, or 0 for a game not legal
  double team_handicap = 0;        // every position's night handicap
  bool set_aside = false;          // prebowled games held out of the team's games

  double series() const { return series_of(totals); }
  double series_handicap() const { return series() + series_of(game_handicaps); }
};

// "1" followed by the member number right-aligned in four: "1  12".
std::string order_key(double position, double member);

// Makes the position a vacancy; its order key stays.
void make_vacant(NightPosition& p, const NightRules& rules);
// Puts a member (loaded now, or a spare) in the position with the basis
// average and night handicap that stand for him; its order key stays.
void seat_member(NightPosition& p, const MemberRecord& m, const std::string& name,
                 const ScoringRules& rules);

// Orders the line-up by order key, equal keys keeping their order: members by
// position on the team and number, position 0 first, vacancies last.
void sort_lineup(std::vector<NightPosition>& positions);

// What the score grid shows before the user types: absent games back to the
// 0 he typed, prebowled games marked, and prebowled games that the last pass
// held out of the team's games put back. Run before every showing of the grid.
void prepare_grid(TeamNight& night);
void prepare_position(NightPosition& p, bool set_aside);

// One position's games as typed (prepared, then edited): a game entered as 0 gets the absentee
// score (type M) unless the position is vacant; counted games, absentee pins,
// series and the first-night handicap follow.
void score_position(NightPosition& p, const ScoringRules& rules);

// The whole night from the games as typed (the grid prepared, then edited):
// prebowled games held out at the
// end of a quarter when they may not count, every position scored, the team
// handicap, and each game's total and handicap under the legal line-up rule.
void compute_night(TeamNight& night, const NightRules& rules);

// A prebowler whose games were held out of the team's games: what his own
// average is posted from. A prebowled game of 0 was not bowled.
struct PostedGames {
  Games3 games{};
  ScoreTypes3 types{};
  int counted = 0;
  double absent_pins = 0;
};
PostedGames games_to_post(const NightPosition& p, bool set_aside);

}  // namespace lr
