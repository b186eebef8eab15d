/*
 * Lays out the member entry screen from one static table, which both the drawing of labels and the
 * building of input fields walk. draw_member_form puts up the fixed texts, and add_member_fields
 * turns each row into a Field whose name and checks depend on Add or Change and whose binding
 * comes from the caller. The team number row has no check in the table; check_member_team looks a
 * number up in TEAM and reports through show_team_place.
 */
#include "members/member_form.h"

#include "db/tables.h"
#include "platform/table/selection_scope.h"
#include "platform/screen/screen.h"
#include "platform/table/workarea.h"
#include "kit/notify.h"
#include "kit/proper_case.h"
#include "kit/screen_lines.h"
#include "league/member_rules.h"

namespace lr {
namespace {

// A name or address: the first letter forced to a capital, 30 places (the
// width of the table's fields, so nothing typed is lost when stored).
const std::string kNamePicture = "!" + std::string(29, 'X');

constexpr int kTeamPlaceRow = 18;
constexpr int kTeamPlaceCol = 45;
constexpr int kTeamPlaceWidth = 38;

}  // namespace

// Built on the first call and returned by reference from then on. Row order is the order in which
// fields join the form. The rows with an empty label are the phone numbers and the extension,
// which sit on the same screen row as their area code.
const std::vector<MemberFormField>& member_form_fields() {
  static const std::vector<MemberFormField> fields = {
      {5, 20, "          Name:", "cBName", "BNAME", kNamePicture, MemberCheck::ProperOnAdd},
      {6, 20, "Street Address:", "cBStreet", "BSTREET", kNamePicture, MemberCheck::ProperOnAdd},
      {7, 18, "City, Prov/State:", "cBCityProv", "BCITYPROV", kNamePicture, MemberCheck::ProperOnAdd},
      {8, 19, "Postal/Zip Code:", "cBPostalCd", "BPOSTALCD", "!!!!!!!!!!"},
      {10, 20, "    Home Phone:", "nBHAreaCd", "BHAREACD", "@Z 999"},
      {10, 40, "", "nBHPhone", "BHPHONE", "@Z 999-9999"},
      {11, 20, "    Work Phone:", "nBWAreaCd", "BWAREACD", "@Z 999"},
      {11, 40, "", "nBWPhone", "BWPHONE", "@Z 999-9999"},
      {11, 50, "", "nBWExt", "BWEXT", "@Z 9999"},
      {13, 19, "ABC/WIBC Number:", "cBABCWIBC", "BABCWIBCNO", "!!!!!!!!!"},
      {14, 20, "     Sex (M/F):", "cBSex", "BSEX", "!", MemberCheck::Sex},
      {15, 20, "Type of bowler:", "cBType", "BTYPE", "!", MemberCheck::Type},
      {16, 19, "Last Year's Avg:", "nBStartAvg", "BSTARTAVG", "@Z 999.9", MemberCheck::Average},
      {16, 45, "Last Year's Handicap:", "nBLYrHcap", "BLYRHCAP", "@Z 9999", MemberCheck::Handicap},
      {18, 20, "   Team Number:", "nBTeamNo", "BTEAMNO", "@Z 9999"},
      {19, 20, "      Position:", "nBPosition", "BPOSITION", "@Z 9", MemberCheck::Position},
  };
  return fields;
}

// A label is followed by one blank: "City, Prov/State:" is 17 long at column 18, so its field
// starts at 18 + 17 + 1 = 36. The shorter starting columns of longer labels are what keep the
// fields lined up.
int field_column(const MemberFormField& f) {
  if (f.label.empty()) return f.col;
  return f.col + static_cast<int>(f.label.size()) + 1;
}

void draw_member_form(MemberForm form) {
  std::vector<ScreenText> texts = {
      {3, 20, " Member Number:"},
      {15, 45, "(R-regular, S-spare or I-inactive)"},
  };
  for (const MemberFormField& f : member_form_fields())
    if (!f.label.empty()) texts.push_back({f.row, f.col, f.label});
  // The hint occupies the team place itself, so the first show_team_place call wipes it.
  if (form == MemberForm::Add) texts.push_back({kTeamPlaceRow, kTeamPlaceCol, "Enter 0 if not assigned to any team"});
  draw_texts(texts);
}

void add_member_fields(FormBuilder& builder, MemberForm form,
                       const std::function<Binding(const MemberFormField&)>& bind_for) {
  for (const MemberFormField& f : member_form_fields()) {
    // Add and Change share the layout but not the name: Add uses the variable's name, Change the
    // table field's.
    Field field{.row = f.row,
                .col = field_column(f),
                .name = form == MemberForm::Add ? f.add_name : f.field,
                .bind = bind_for(f),
                .picture = f.picture};
    switch (f.check) {
      case MemberCheck::None:
        break;
      case MemberCheck::ProperOnAdd:
        // On Change the field gets no check, so capitals already stored are not reworked.
        if (form == MemberForm::Add) field.check = [](Get& g) { return AS_PROPER(g); };
        break;
      case MemberCheck::Sex:
        field.check = [](Get& g) { return valid_sex(as_text(g.value())); };
        break;
      case MemberCheck::Type:
        field.check = [](Get& g) { return valid_type(as_text(g.value())); };
        break;
      case MemberCheck::Average:
      case MemberCheck::Handicap:
        // Both bounds are callables, not numbers, and average and handicap share the same upper
        // one.
        field.range = Range{[] { return 0.0; }, last_year_limit};
        break;
      case MemberCheck::Position:
        field.range = Range{[] { return 0.0; }, position_limit};
        break;
    }
    builder.add(std::move(field));
  }
}

void show_team_place(const std::string& text) {
  Screen& s = screen();
  // Clearing first keeps the tail of a longer text from showing: "Team does not exist" has 19
  // characters and would leave the end of a 30-character name behind it.
  s.clear(kTeamPlaceRow, kTeamPlaceCol, kTeamPlaceRow, kTeamPlaceCol + kTeamPlaceWidth - 1);
  s.say(kTeamPlaceRow, kTeamPlaceCol, text.substr(0, kTeamPlaceWidth));
}

bool check_member_team(double team) {
  NumberCheck found;
  std::string name;
  {
    // The inner block destroys the SelectionScope before anything is shown or notified, which is
    // why the name is kept in a local declared outside it.
    SelectionScope back("TEAM");
    WorkArea& teams = back.area();
    found = go_to_number(teams, team);
    if (found == NumberCheck::Found) name = teams.str("TNAME");
  }
  switch (found) {
    case NumberCheck::Found:
      show_team_place(name);
      return true;
    case NumberCheck::Missing:
      show_team_place("Team does not exist");
      notify("The team entered does not exist.");
      return false;
    case NumberCheck::Deleted:
      show_team_place("Team has been deleted");
      notify("The team entered has previously been deleted.");
      return false;
  }
  // Reached only for a value outside the three cases, which counts as a team that cannot be
  // joined.
  return false;
}

}  // namespace lr
