/*
 * Moves nights between table fields and plain records, one member's or one team's at a time.
 * Reading goes either by field name from a table's current record or, for passes over a whole
 * table, through positions that ScoreFields works out once. Both ways fill the same ScoreRecord.
 * Appending makes a blank record first and then sets its fields, and a team's points go through
 * one routine whether the record is new or already there.
 */
#include "db/score_records.h"

#include <string>
#include <string_view>

#include "platform/core/error.h"
#include "platform/table/dbf.h"

namespace lr {
namespace {

constexpr const char* kGames[] = {"SSCORE1", "SSCORE2", "SSCORE3"};
constexpr const char* kTypes[] = {"SSTYPE1", "SSTYPE2", "SSTYPE3"};
constexpr const char* kTotals[] = {"TSCORE1", "TSCORE2", "TSCORE3"};

// An empty string gives a blank, so front() is not called on it and the record still gets a
// character.
char code(const std::string& field) { return field.empty() ? ' ' : field.front(); }

}  // namespace

ScoreRecord read_score(const Table& t) {
  ScoreRecord s;
  s.date = t.date(scores_field::kDate);
  s.game_type = code(t.str("SGTYPE"));
  s.member = t.num(scores_field::kMember);
  s.team = t.num(scores_field::kTeam);
  for (std::size_t g = 0; g < 3; ++g) {
    s.games[g] = t.num(kGames[g]);
    s.types[g] = code(t.str(kTypes[g]));
  }
  s.handicap = t.num("SHCAP");
  s.position = t.num(scores_field::kPosition);
  return s;
}

void append_score(WorkArea& w, const ScoreRecord& s) {
  // Has to come first: the setters below write to the current record, which would otherwise be an
  // existing one.
  w.append_blank();
  w.set_date(scores_field::kDate, s.date);
  w.set_str("SGTYPE", std::string(1, s.game_type));
  w.set_num(scores_field::kMember, s.member);
  w.set_num(scores_field::kTeam, s.team);
  for (std::size_t g = 0; g < 3; ++g) {
    w.set_num(kGames[g], s.games[g]);
    w.set_str(kTypes[g], std::string(1, s.types[g]));
  }
  w.set_num("SHCAP", s.handicap);
  w.set_num(scores_field::kPosition, s.position);
}

// Only the first game and first type are stored, and read() adds 1 and 2 to reach the others. With
// SSCORE1 at position 5, SSCORE2 and SSCORE3 must be at 6 and 7; a layout that alternates games
// and types goes to fail().
ScoreFields::ScoreFields(const Table& t)
    : date_(t.field_pos(scores_field::kDate)),
      game_type_(t.field_pos("SGTYPE")),
      member_(t.field_pos(scores_field::kMember)),
      team_(t.field_pos(scores_field::kTeam)),
      game1_(t.field_pos(kGames[0])),
      type1_(t.field_pos(kTypes[0])),
      handicap_(t.field_pos("SHCAP")),
      position_(t.field_pos(scores_field::kPosition)) {
  // The three games, and the three types, stand in a row in every layout.
  for (int g = 1; g < 3; ++g)
    if (t.field_pos(kGames[g]) != game1_ + g || t.field_pos(kTypes[g]) != type1_ + g)
      fail(Error{"read", t.name(), "the games are not in their places"});
}

// The view must come from a table with the layout the positions were taken from, since no name is
// checked here.
ScoreRecord ScoreFields::read(const RecordView& r) const {
  auto code_at = [&](int pos) {
    const std::string_view v = r.raw(pos);
    return v.empty() ? ' ' : v.front();
  };
  ScoreRecord s;
  s.date = r.date(date_);
  s.game_type = code_at(game_type_);
  s.member = r.num(member_);
  s.team = r.num(team_);
  for (int g = 0; g < 3; ++g) {
    s.games[static_cast<std::size_t>(g)] = r.num(game1_ + g);
    s.types[static_cast<std::size_t>(g)] = code_at(type1_ + g);
  }
  s.handicap = r.num(handicap_);
  // Position 0 stands for a table without the line-up field, whose records then read as position
  // 0.
  s.position = position_ ? r.num(position_) : 0;
  return s;
}

std::vector<ScoreRecord> read_team_night(WorkArea& scores, Date date, double team) {
  std::vector<ScoreRecord> night;
  for (; !scores.eof(); scores.skip()) {
    ScoreRecord s = read_score(scores);
    // Stops before the skip, so the record that ended the run stays current. The team's records
    // must therefore be adjacent in the area's order; if the first one does not match, the result
    // is empty.
    if (s.date != date || s.team != team) break;
    night.push_back(s);
  }
  return night;
}

bool scores_have_position(const WorkArea& scores) { return scores.has_field(scores_field::kPosition); }

TeamScoreRecord read_team_score(const Table& t) {
  TeamScoreRecord r;
  r.date = t.date(tscores_field::kDate);
  r.game_type = code(t.str("TSGTYPE"));
  r.team = t.num(tscores_field::kTeam);
  for (std::size_t g = 0; g < 3; ++g) r.totals[g] = t.num(kTotals[g]);
  r.handicap = t.num("TSHCAP");
  r.series = t.num("TSERIES");
  r.series_handicap = t.num("TSERIESH");
  for (std::size_t c = 0; c < r.points.size(); ++c) r.points[c] = t.num(tscores_field::kPointCells[c]);
  r.total_points = t.num(tscores_field::kPoints);
  return r;
}

void append_team_score(WorkArea& w, const TeamScoreRecord& r) {
  w.append_blank();
  w.set_date(tscores_field::kDate, r.date);
  w.set_str("TSGTYPE", std::string(1, r.game_type));
  w.set_num(tscores_field::kTeam, r.team);
  for (std::size_t g = 0; g < 3; ++g) w.set_num(kTotals[g], r.totals[g]);
  w.set_num("TSHCAP", r.handicap);
  w.set_num("TSERIES", r.series);
  w.set_num("TSERIESH", r.series_handicap);
  // Relies on the appended record still being current.
  write_team_points(w, r);
}

void write_team_points(WorkArea& w, const TeamScoreRecord& r) {
  for (std::size_t c = 0; c < r.points.size(); ++c) w.set_num(tscores_field::kPointCells[c], r.points[c]);
  // The total is stored as given, not added up from the cells: after changing cells to 2, 0, 2 and
  // 3, the caller must set total_points to 7 itself.
  w.set_num(tscores_field::kPoints, r.total_points);
}

}  // namespace lr
