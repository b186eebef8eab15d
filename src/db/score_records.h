#pragma once
// A member's night (SCORES) and a team's night (TSCORES) between their tables
// and the program. The field names of both tables are spelled here and in
// the layouts, keys and upgrades of db/ only; everything else reads and
// writes these records, or names a field through the constants below.

#include <array>
#include <vector>

#include "platform/core/date.h"
#include "platform/table/workarea.h"
#include "league/night.h"

namespace lr {

// The SCORES fields a filter, relation or column names on its own.
namespace scores_field {
inline constexpr const char* kDate = "SDATE";
inline constexpr const char* kMember = "SBNO";
inline constexpr const char* kTeam = "STNO";
inline constexpr const char* kPosition = "SPOSITION";
}  // namespace scores_field

// One member's three games of a night in one position (three bowled games
// of a regular night unless said otherwise).
struct ScoreRecord {
  Date date;                         // SDATE
  char game_type = kGameRegular;     // SGTYPE
  double member = 0;                 // SBNO; 0 the vacancy bowler
  double team = 0;                   // STNO; 0 counts for no team
  Games3 games{0, 0, 0};             // SSCORE1-3
  ScoreTypes3 types{kScoreBowled, kScoreBowled, kScoreBowled};  // SSTYPE1-3
  double handicap = 0;               // SHCAP
  double position = 0;               // SPOSITION; 0 for no team
};

// The current record of a SCORES table.
ScoreRecord read_score(const Table& scores);
inline ScoreRecord read_score(const WorkArea& scores) { return read_score(scores.table()); }
// A new record holding `s` (appended, current).
void append_score(WorkArea& scores, const ScoreRecord& s);

// SCORES read record after record in a pass over the whole table
// (WorkArea::scan, Table::scan): the fields by their positions, worked out
// once, as reading each field by name would look it up for every record.
class ScoreFields {
 public:
  explicit ScoreFields(const Table& scores);
  ScoreRecord read(const RecordView& r) const;

 private:
  int date_, game_type_, member_, team_, game1_, type1_, handicap_, position_;
};

// One team's records of a night, from the current record on, as the area
// moves (by line-up position through SCORESD); the area is left on the
// first record of another team or night.
std::vector<ScoreRecord> read_team_night(WorkArea& scores, Date date, double team);

// Whether a SCORES table has the line-up position (earlier versions wrote
// it without).
bool scores_have_position(const WorkArea& scores);

// The TSCORES fields a filter, relation or column names on its own: the
// team, and the point cells of the points browser, games 1-3 and the bonus
// (the cells a user may type into), and their total.
namespace tscores_field {
inline constexpr const char* kDate = "TSDATE";
inline constexpr const char* kTeam = "TSTNO";
inline constexpr std::array<const char*, 4> kPointCells = {"TSPOINTS1", "TSPOINTS2", "TSPOINTS3",
                                                           "TSPOINTSB"};
inline constexpr const char* kPoints = "TSPOINTS";
}  // namespace tscores_field

// One team's night: its scratch totals, handicap and series, and the
// points the ranking or the user gave it.
struct TeamScoreRecord {
  Date date;                           // TSDATE
  char game_type = kGameRegular;       // TSGTYPE
  double team = 0;                     // TSTNO
  Games3 totals{0, 0, 0};              // TSCORE1-3, scratch; 0 for a game not bowled
  double handicap = 0;                 // TSHCAP
  double series = 0;                   // TSERIES
  double series_handicap = 0;          // TSERIESH
  std::array<double, 4> points{0, 0, 0, 0};  // TSPOINTS1-3 and TSPOINTSB
  double total_points = 0;             // TSPOINTS

  // A game's total with the handicap; 0 for a game not bowled.
  double with_handicap(std::size_t game) const { return totals[game] != 0 ? totals[game] + handicap : 0; }
};

TeamScoreRecord read_team_score(const Table& tscores);
inline TeamScoreRecord read_team_score(const WorkArea& tscores) { return read_team_score(tscores.table()); }
void append_team_score(WorkArea& tscores, const TeamScoreRecord& t);
// Writes the point cells and their total of `t` over the current record.
void write_team_points(WorkArea& tscores, const TeamScoreRecord& t);

}  // namespace lr
