/*
 * Draws and reads the screens of score entry. A NightForm holds the texts and positions of a first
 * screen, and read_night_form works from that description alone, so the team and the individual
 * entry share one reader. In the grid, the heading, lines and score fields come before typing; the
 * computed lines and the totals come after the night has been computed, because they only display
 * results. Fields are bound straight to the caller's variables, which must therefore stay in place
 * until the form has been read.
 */
#include "scoring/score_screens.h"

#include "platform/screen/screen.h"
#include "platform/ui/alert.h"
#include "platform/ui/picture.h"
#include "kit/notify.h"
#include "kit/screen_lines.h"
#include "league/settings.h"

namespace lr {

// Built on the first call and shared from then on, hence the const reference. The field columns
// follow from the labels, which start at column 20: 21 characters and a blank give 42 for the
// date, 20 give 41 for the type, 15 give 36 for the number. A changed label needs its column
// changed too.
const NightForm& team_night_form() {
  static const NightForm f{
      .texts = {{4, 20, "Games were played on:"},
                {6, 20, "Enter the date when the games"},
                {7, 20, "about to be entered were played"},
                {10, 20, "Type of game played:"},
                {12, 20, "R-regular  A-averages  Q-end of quarter  T-tournament"},
                {16, 20, "   Team Number:"}},
      .date_row = 4, .date_col = 42,
      .type_row = 10, .type_col = 41,
      .allowed_types = "RQTA",
      .number_row = 16, .number_col = 36,
      .number_name = "nTeamNo",
  };
  return f;
}

// Offers only R and A: read_night_form checks the type against allowed_types, so Q and T are
// refused here though the team form takes them.
const NightForm& individual_night_form() {
  static const NightForm f{
      .texts = {{4, 20, "Games were played on:"},
                {6, 20, "Enter the date when the games"},
                {7, 20, "about to be entered were played"},
                {9, 20, "Type of game played:"},
                {11, 20, "R-regular games  A-averages nights"},
                {13, 20, " Member Number:"},
                {15, kCentred, "Note this function should only be used to record scores "},
                {16, kCentred, "which would not used for team scores. For example, this "},
                {17, kCentred, "can be used to record scores when an extra person bowls."}},
      .date_row = 4, .date_col = 42,
      .type_row = 9, .type_col = 41,
      .allowed_types = "RA",
      .number_row = 13, .number_col = 36,
      .number_name = "nMemNo",
  };
  return f;
}

bool read_night_form(const NightForm& f, Date& date, std::string& game_type, double& number) {
  draw_texts(f.texts);
  SHOWTODO("Enter information and press PgDn or ESC to exit");
  FormBuilder form;
  form.add({.row = f.date_row, .col = f.date_col, .name = "dGameDate", .bind = bind(date),
            .picture = "@D"});
  // Copied into the check, so the lambda does not depend on the form description. With "RA"
  // allowed, "R" passes while "Q", a blank or an empty value is refused; the blank is tested by
  // itself, so it fails whatever the allowed letters are.
  const std::string allowed = f.allowed_types;
  form.add({.row = f.type_row, .col = f.type_col, .name = "cGameType", .bind = bind(game_type),
            .picture = "!",
            .check = [allowed](Get& g) {
              const std::string t = as_text(g.value());
              return t.size() == 1 && t != " " && allowed.find(t[0]) != std::string::npos;
            }});
  form.add({.row = f.number_row, .col = f.number_col, .name = f.number_name, .bind = bind(number),
            .picture = "@Z 9999"});
  screen().show_cursor(true);
  const Key k = form.read();
  screen().show_cursor(false);
  if (k == Key::Esc) return false;
  // Comes after the Esc test, so an abandoned form leaves the default date alone.
  DFLTDATE(date);
  return true;
}

// Position 0 lands on row 7 and position 4 on row 11. Row 12 belongs to the totals block, so the
// grid has room for five positions.
int grid_row(std::size_t position) { return GridLayout::kHeadRow + 1 + static_cast<int>(position); }

void draw_grid_heading(Date date) {
  draw_texts({{4, 50, "Games played " + transform(Value(date), "@D")},
              {GridLayout::kHeadRow, 14, "|-------------Name------------|"},
              {GridLayout::kHeadRow, 47, "|-HCP-|"},
              {GridLayout::kHeadRow, 55, "|----Scores----|"}});
}

namespace {

// Always exactly 30 characters: a longer name is cut before it can reach the handicap at column
// 48, and a shorter one is padded so that it overwrites whatever stood there.
std::string name30(const std::string& name) {
  std::string n = name.substr(0, 30);
  n.resize(30, ' ');
  return n;
}

}  // namespace

void draw_grid_line(int row, const NightPosition& p) {
  display(row, GridLayout::kNumberCol, p.member.BNO, "9999");
  screen().say(row, GridLayout::kNameCol, name30(p.name));
  display(row, GridLayout::kHandicapCol, p.handicap, "9999");
  for (int g = 0; g < 3; ++g) display(row, GridLayout::kScoreCols[g], p.scores[g], "@Z 999");
}

// The fields write directly into p.scores, so the vector holding the positions must not grow or be
// replaced between this call and the read. The range refuses games below 0 or above
// highest_game().
void add_score_fields(FormBuilder& form, int row, NightPosition& p, const std::string& prefix) {
  for (int g = 0; g < 3; ++g)
    form.add({.row = row, .col = GridLayout::kScoreCols[g], .name = prefix + std::to_string(g + 1),
              .bind = bind(p.scores[static_cast<std::size_t>(g)]), .picture = "@Z 999",
              .range = Range{0, highest_game()}});
}

void draw_computed_line(int row, const NightPosition& p) {
  display(row, GridLayout::kHandicapCol, p.handicap, "9999");
  for (int g = 0; g < 3; ++g) display(row, GridLayout::kScoreCols[g], p.scores[g], "999");
  display(row, GridLayout::kSeriesCol, p.series, "9999");
}

// Needs a computed night. The equals signs start at 56, 61, 66 and 71, which are kTotalCols and
// kTotalCol, so text and columns have to change together.
void draw_totals(const TeamNight& n) {
  const std::string rule = "==== ==== ==== ====";
  draw_texts({{12, 56, rule},
              {13, 21, "Sub-Total of Team Scores"},
              {14, 21, "Team Handicap"},
              {15, 56, rule},
              {16, 21, "Total Team Scores with Handicap"}});
  for (int g = 0; g < 3; ++g) {
    const int col = GridLayout::kTotalCols[g];
    display(13, col, n.totals[g], "9999");
    display(14, col, n.game_handicaps[g], "9999");
    // The game columns are added up here, while the last column of this row comes from
    // series_handicap(); the two agree only as long as TeamNight adds the same figures.
    display(16, col, n.totals[g] + n.game_handicaps[g], "9999");
  }
  display(13, GridLayout::kTotalCol, n.series(), "9999");
  display(14, GridLayout::kTotalCol, series_of(n.game_handicaps), "9999");
  display(16, GridLayout::kTotalCol, n.series_handicap(), "9999");
}

bool confirm_recording() {
  SHOWTODO("Select either Ok to record scores or Cancel to discard them");
  // Choices count from 1, so Ok is 1 and any other result is treated as Cancel, which discards the
  // scores.
  return alert("Record scores ?", {"Ok", "Cancel"}) == 1;
}

void tell_awards() {
  notify("ABC/WIBC Awards have been detected.;Use Awards Functions, List Award for details.");
}

}  // namespace lr
