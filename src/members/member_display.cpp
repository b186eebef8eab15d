#include "members/member_display.h"

#include <optional>
#include <string>
#include <vector>

#include "members/members.h"
#include "platform/screen/screen.h"
#include "platform/ui/form.h"
#include "platform/ui/picture.h"
#include "league/arith.h"

namespace lr {
namespace {

enum class Shown { Text, Number, TypeWord, TeamName };

// One value of the display: the label at (row, col) and the value right
// after it (a value without label stands at the column itself).
struct DisplayItem {
  int row, col;
  std::string label;
  std::string field;
  Shown shown = Shown::Text;
  std::string picture{};
  std::optional<double> blank_at{};  // the "no game yet" value, shown as blanks
  bool round1 = false;               // the average, to one decimal
};

// Left column: labels end at column 20. Right column: labels at 50, values at 66.
const std::vector<DisplayItem>& display_items() {
  static const std::vector<DisplayItem> items = {
      {3, 30, " Member Number: ", "BNO", Shown::Number, "9999"},
      {5, 5, "          Name: ", "BNAME"},
      {6, 5, "Street Address: ", "BSTREET"},
      {7, 3, "City, Prov/State: ", "BCITYPROV"},
      {8, 4, "Postal/Zip Code: ", "BPOSTALCD"},
      {10, 5, "    Home Phone: ", "BHAREACD", Shown::Number, "@Z 999"},
      {10, 25, "", "BHPHONE", Shown::Number, "@Z 999-9999"},
      {11, 5, "    Work Phone: ", "BWAREACD", Shown::Number, "@Z 999"},
      {11, 25, "", "BWPHONE", Shown::Number, "@Z 999-9999"},
      {11, 35, "", "BWEXT", Shown::Number, "@Z 9999"},
      {13, 4, "ABC/WIBC Number: ", "BABCWIBCNO"},
      {14, 5, "           Sex: ", "BSEX"},
      {15, 5, "Type of bowler: ", "BTYPE", Shown::TypeWord},
      {16, 4, "Last Year's Avg: ", "BSTARTAVG", Shown::Number, "9999.9"},
      {17, 5, "  and Handicap: ", "BLYRHCAP", Shown::Number, "9999"},
      {18, 5, "          Team: ", "BTEAMNO", Shown::Number, "9999"},
      {18, 27, "", "BTEAMNO", Shown::TeamName},
      {19, 5, "      Position: ", "BPOSITION", Shown::Number, "9999"},
      {5, 50, "       Average: ", "BAVG", Shown::Number, "9999.9", {}, true},
      {6, 50, "      Handicap: ", "BHCAP", Shown::Number, "9999"},
      {7, 50, "   Total Games: ", "BNGAMES", Shown::Number, "9999"},
      {9, 50, "  Highest Game: ", "BHIGAME", Shown::Number, "9999", 0},
      {10, 50, " with Handicap: ", "BHIGAMEH", Shown::Number, "9999", 0},
      {12, 50, "   Lowest Game: ", "BLOGAME", Shown::Number, "9999", 999},
      {13, 50, " with Handicap: ", "BLOGAMEH", Shown::Number, "9999", 999},
      {15, 50, "Highest Series: ", "BHISERIES", Shown::Number, "9999", 0},
      {16, 50, " with Handicap: ", "BHISERIESH", Shown::Number, "9999", 0},
      {18, 50, " Lowest Series: ", "BLOSERIES", Shown::Number, "9999", 9999},
      {19, 50, " with Handicap: ", "BLOSERIESH", Shown::Number, "9999", 9999},
  };
  return items;
}

std::string type_word(const std::string& code) {
  if (code == "R") return "Regular";
  if (code == "S") return "Spare";
  if (code == "I") return "Inactive";
  return "Unknown";
}

std::string shown_value(const DisplayItem& it, const WorkArea& bowler) {
  switch (it.shown) {
    case Shown::Text:
      return bowler.str(it.field);
    case Shown::TypeWord:
      return type_word(bowler.str(it.field));
    case Shown::TeamName:
      return GETTNAME(bowler.num(it.field));
    case Shown::Number: {
      double v = bowler.num(it.field);
      if (it.blank_at && v == *it.blank_at) return std::string(Picture::parse(it.picture).mask.size(), ' ');
      if (it.round1) v = ROUND(v, 1);
      return transform(Value(v), it.picture);
    }
  }
  return {};
}

void draw_item(const DisplayItem& it, const WorkArea& bowler) {
  Screen& s = screen();
  if (!it.label.empty()) s.say(it.row, it.col, it.label);
  s.say(it.row, it.col + static_cast<int>(it.label.size()), shown_value(it, bowler));
}

}  // namespace

void show_member(const WorkArea& bowler) {
  screen().show_cursor(false);
  for (const DisplayItem& it : display_items()) draw_item(it, bowler);
}

void show_member_inactive(const WorkArea& bowler) {
  Screen& s = screen();
  s.say(15, 21, "Inactive");
  s.say(18, 21, std::string(4, ' '));
  // The name is blanked to its full width: a long team name must not show
  // through. That reaches into the right column, so its item on this row is
  // drawn again.
  std::string none = "Team not assigned";
  none.resize(30, ' ');
  s.say(18, 27, none);
  for (const DisplayItem& it : display_items())
    if (it.row == 18 && it.col > 27) draw_item(it, bowler);
  s.say(19, 21, std::string(4, ' '));
}

}  // namespace lr
