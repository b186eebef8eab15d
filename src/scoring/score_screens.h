#pragma once
// What the score entry screens share: the night form (date, game type and a
// number), the score grid's columns and lines, and the totals block.

#include <string>
#include <vector>

#include "platform/core/date.h"
#include "platform/ui/display.h"
#include "platform/ui/form.h"
#include "league/limits.h"
#include "league/team_night.h"

namespace lr {

// The first screen of an entry: the night and a team or member number.
struct NightForm {
  std::vector<ScreenText> texts;
  int date_row, date_col;
  int type_row, type_col;
  std::string allowed_types;  // "RQTA"
  int number_row, number_col;
  std::string number_name;  // the number's field name, for help
};
const NightForm& team_night_form();
const NightForm& individual_night_form();

// Draws the form's texts and reads it; false on Esc. The date then becomes
// the run's default date.
bool read_night_form(const NightForm& f, Date& date, std::string& game_type, double& number);

// The score grid: one line per position from row 7.
struct GridLayout {
  static constexpr int kHeadRow = 6;
  static constexpr int kNumberCol = 9;
  static constexpr int kNameCol = 15;
  static constexpr int kHandicapCol = 48;
  static constexpr int kScoreCols[3] = {57, 62, 67};
  static constexpr int kSeriesCol = 71;
  static constexpr int kTotalCols[3] = {56, 61, 66};
  static constexpr int kTotalCol = 71;
};
int grid_row(std::size_t position);

// The headings of the grid and the date it was played on.
void draw_grid_heading(Date date);
// A position's member number, name and night handicap, and its games as
// typed (blank when 0).
void draw_grid_line(int row, const NightPosition& p);
// Adds the three game fields of a position to the form, named prefix1 to
// prefix3.
void add_score_fields(FormBuilder& form, int row, NightPosition& p, const std::string& prefix);
// After the computation: handicap, the three games (zeros shown) and series.
void draw_computed_line(int row, const NightPosition& p);
// The totals block under the grid.
void draw_totals(const TeamNight& night);

// Asks "Record scores ?"; true for Ok.
bool confirm_recording();
// The alert after a posting that logged an award.
void tell_awards();

}  // namespace lr
