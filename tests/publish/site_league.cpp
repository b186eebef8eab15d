/*
 * Fills a data directory with a small league for the tests that publish a site. The rows stand in
 * constant tables, and one function creates the database tables, writes the rules record, feeds
 * the rows through a LeagueBuilder and closes the areas. Rows refer to members and teams by record
 * number, which is the place of a row in its table counted from 1, so the order of the rows is
 * part of the data. Figures that depend on one another are typed in by hand and must be kept in
 * step.
 */
#include "publish/site_league.h"

#include <array>
#include <string_view>

#include "db/tables.h"
#include "league_support/league_builder.h"

namespace lr::test {
namespace {

// The result is dereferenced unchecked, so month and day must form a real date of 2026.
Date day(int month, int d) { return *Date::from_ymd(2026, month, d); }

struct MemberRow {
  const char* name;
  const char* sex;
  const char* type;
  int team, position;
  double average, games, handicap, high_game, high_game_h, high_series, high_series_h;
  bool deleted = false;
};

struct TeamRow {
  const char* name;
  std::array<double, 4> quarters;
  bool deleted = false;
};

// A member of 0 stands for a vacancy, and a team of 0 for scores bowled outside a team. `types`
// needs three letters, one for each game: "RMR" marks the second game alone as M.
struct ScoreRow {
  Date date;
  const char* type;
  int member, team, position;
  std::array<double, 3> games;
  const char* types;
  double hcap;
  bool deleted = false;
};

// The totals are not summed from kScores: team 1 has 600 in its first game on September 1, where
// the score rows give 180 + 120 = 300.
struct NightRow {
  Date date;
  const char* type;
  int team;
  std::array<double, 3> games;
  double hcap;
  std::array<double, 3> points;
  double bonus;
  bool deleted = false;
};

struct AwardRow {
  Date date;
  const char* type;
  int member;
  std::array<double, 3> games;
  double average, hcap, games_before;
  const char* award;
  bool deleted = false;
};

// Add new members at the end, since kZoe to kFormula are places in this table. The figures agree
// with kScores, where M games do not count: Bob has 150 + 170 + 190 + 180 + 170 = 860 in 5 games,
// so 172.0. His high game with handicap is 190 + 30 = 220, and his series 540 + 3 * 30 = 630.
const MemberRow kMembers[] = {
    // name, sex, type, team, position, average, games, hcap, hg, hgh, hs, hsh
    {kAccentedCp437, "F", "R", 1, 1, 183.3333, 9, 15, 210, 228, 600, 654},
    {kMarkupName, "M", "R", 2, 1, 172.0, 5, 25, 190, 220, 540, 630},
    {"Carl Made Inactive", "M", "I", 0, 0, 110.0, 3, 81, 120, 180, 330, 510},
    {"Dana No Games", "F", "R", 1, 2, 0, 0, 0, 0, 0, 0, 0},
    {kLongName, "F", "S", 0, 0, 150.0, 3, 45, 160, 200, 450, 570},
    {"Fred Marked Deleted", "M", "R", 2, 2, 160.0, 3, 36, 160, 185, 480, 555, true},
    {kFormulaName, "M", "R", 4, 1, 299.0, 3, 0, 300, 300, 897, 897},
};

// The first two teams tie at 10 + 4.5 = 14.5. The deleted third has the most points, 20, so it
// would lead any standings that failed to leave it out, and its row must stay to keep team 4 at
// number 4.
const TeamRow kTeams[] = {
    {"Pin Pals", {10, 4.5, 0, 0}},
    {kMarkupName, {10, 4.5, 0, 0}},
    {"Gutter Gang", {20, 0, 0, 0}, true},
    {kLongName, {14.5, 1.5, 0, 0}},
    {"Spare Lanes", {0, 0, 0, 0}},
};

// The row for August 25 comes after those of September on purpose, so record order is not date
// order. The only scores of kNoGames are in a deleted record, which is why her member row shows no
// games.
const ScoreRow kScores[] = {
    {day(9, 1), "R", kZoe, 1, 1, {180, 190, 200}, "RRR", 20},
    {day(9, 1), "R", 0, 1, 9, {120, 120, 120}, "VVV", 70},
    {day(9, 1), "R", kBob, 2, 1, {150, 135, 170}, "RMR", 30},
    {day(9, 1), "R", kMarkedDeleted, 2, 2, {160, 160, 160}, "RRR", 25},
    {day(9, 1), "R", kInactive, 4, 1, {100, 110, 120}, "RRR", 60},
    {day(9, 1), "R", 0, kDeletedTeam, 9, {120, 120, 120}, "VVV", 70},
    {day(9, 3), "R", kSpare, 0, 0, {140, 150, 160}, "RRR", 40},
    {day(9, 8), "Q", kZoe, 1, 1, {210, 200, 190}, "RRR", 18},
    {day(9, 8), "Q", kBob, 2, 1, {140, 140, 140}, "MMM", 30},
    {day(9, 8), "Q", kBob, 0, 1, {190, 180, 170}, "PPP", 30},
    {day(9, 8), "Q", kFormula, 4, 1, {300, 299, 298}, "RRR", 0},
    {day(8, 25), "R", kZoe, 1, 1, {150, 160, 170}, "RRR", 25},
    {day(9, 8), "R", kNoGames, 1, 2, {100, 100, 100}, "RRR", 0, true},
};

const NightRow kNights[] = {
    {day(9, 1), "R", 1, {600, 580, 590}, 90, {1, 2, 0}, 0},
    {day(9, 1), "R", 2, {610, 570, 600}, 80, {2, 0, 1}, 0},
    {day(9, 1), "R", 4, {590, 600, 580}, 60, {0, 1, 2}, 0},
    {day(9, 1), "R", kDeletedTeam, {360, 360, 360}, 210, {0, 0, 0}, 0},
    {day(9, 8), "Q", 1, {700, 0, 650}, 100, {2, 0, 1.5}, 1},
    {day(9, 8), "Q", 2, {690, 710, 640}, 80, {1, 2, 0.5}, 0},
    {day(9, 8), "Q", 4, {720, 680, 600}, 60, {0, 1, 1}, 0},
    {day(9, 15), "R", 1, {1, 1, 1}, 0, {0, 0, 0}, 0, true},
};

// Two awards for the same series differ in nothing but their text. The last one is itself not
// deleted, but its member is.
const AwardRow kAwards[] = {
    {day(9, 8), "Q", kFormula, {300, 299, 298}, 0, 0, 0, "300 Game Award"},
    {day(9, 8), "Q", kFormula, {300, 299, 298}, 0, 0, 0, "299 Game Award"},
    {day(9, 1), "R", kBob, {150, 135, 170}, 170.5, 26, 2, "<i>Best</i> & Co"},
    {day(9, 1), "R", kZoe, {180, 190, 200}, 160.0, 36, 3, "Deleted Award", true},
    {day(9, 1), "R", kMarkedDeleted, {160, 160, 160}, 150.0, 45, 3, "Triplicate Award"},
};

}  // namespace

// Keep these in step with the literals in write_site_league, or a search for them would prove
// nothing. The home number is listed both as bare digits and with a hyphen, as it might be printed
// either way.
const std::vector<std::string>& private_texts() {
  static const std::vector<std::string> texts = {"12 Secret Lane", "Hiddenville", "N1H2X3", "ABC987654",
                                                 "5551234",        "5559876",     "555-1234"};
  return texts;
}

// The tables are created first, then opened and filled.
void write_site_league(WorkAreas& areas) {
  CRMEMDB();
  CRTEAMDB();
  CRSCDB();
  CRTSCDB();
  CRAWARDDB();
  CRRULEDB();
  const Date made = day(8, 1);

  WorkArea& rules = areas.use("RULES");
  rules.append_blank();
  fill_new_rules(rules);
  // Set after the fill, so that the defaults cannot replace the name.
  rules.set_str("LNAME", kLeagueName);

  for (const char* table : {"BOWLER", "TEAM", "SCORES", "TSCORES", "AWARDS"}) areas.use(table);
  LeagueBuilder league(areas, made);
  for (const MemberRow& m : kMembers)
    league.member({.name = m.name, .type = m.type, .sex = m.sex, .team = double(m.team),
                   .position = double(m.position), .average = m.average, .handicap = m.handicap,
                   .games = m.games, .start_avg = 150.5, .high_game = m.high_game, .high_game_h = m.high_game_h,
                   .high_series = m.high_series, .high_series_h = m.high_series_h, .street = "12 Secret Lane",
                   .city = "Hiddenville ON", .postal = "N1H2X3", .abc = "ABC987654", .home_area = 519,
                   .home_phone = 5551234, .work_area = 226, .work_phone = 5559876, .work_ext = 4321,
                   .deleted = m.deleted});
  for (const TeamRow& t : kTeams) {
    const auto& q = t.quarters;
    // The year's points are derived from the quarters here, so a tie in kTeams needs equal sums
    // only.
    league.team({.name = t.name, .q1 = q[0], .q2 = q[1], .q3 = q[2], .q4 = q[3], .ytd = q[0] + q[1] + q[2] + q[3],
                 .deleted = t.deleted});
  }
  for (const ScoreRow& r : kScores)
    league.score({.date = r.date, .game_type = r.type[0], .member = double(r.member), .team = double(r.team),
                  .games = r.games, .types = {r.types[0], r.types[1], r.types[2]}, .handicap = r.hcap,
                  .position = double(r.position)},
                 r.deleted);
  for (const NightRow& n : kNights) {
    TeamScoreRecord night = as_posted({.date = n.date, .game_type = n.type[0], .team = double(n.team),
                                       .totals = n.games, .handicap = n.hcap});
    // The points go in after as_posted, which is given none. The bonus is the fourth entry and
    // counts in the total: 2 + 0 + 1.5 + 1 = 4.5 for team 1 on September 8.
    night.points = {n.points[0], n.points[1], n.points[2], n.bonus};
    night.total_points = n.points[0] + n.points[1] + n.points[2] + n.bonus;
    league.team_night(night, n.deleted);
  }
  for (const AwardRow& a : kAwards)
    league.award({.date = a.date, .type = a.type[0], .member = double(a.member), .games = a.games,
                  .average = a.average, .handicap = a.hcap, .count = a.games_before, .text = a.award,
                  .deleted = a.deleted});
  areas.close_all();
}

}  // namespace lr::test
