/*
 * Draws the award screen and supplies the entry fields laid over it. show_award prints the labels,
 * the member and the scores, then hands the derived rows to show_award_figures, which a caller
 * runs again once the average has been edited. add_award_fields turns a table of positions into
 * form fields whose storage the caller picks. AWARDS and BOWLER must be open before the relation
 * is made.
 */
#include "awards/award_screen.h"

#include <optional>
#include <string>
#include <vector>

#include "league/award_figures.h"
#include "awards/awards.h"
#include "platform/core/error.h"
#include "platform/screen/screen.h"
#include "platform/ui/picture.h"
#include "league/limits.h"
#include "league/settings.h"

namespace lr {
namespace {

// One entry field: where it stands, its names and how it is read.
struct EntryField {
  int row, col;
  const char* add_name;  // the variable on Add
  const char* field;     // the AWARDS field, the name on Change
  const char* picture;
  bool average = false;   // ranged 0 to 300 (450 with five pins)
  bool handicap = false;  // ADJHCAP before it is edited
  bool games = false;     // ranged to the width of AGAMES
  int width = 0;
};

const std::vector<EntryField>& entry_fields() {
  // Positions match the values show_award prints without a form: the average is drawn six wide
  // from column 66, so its five-character picture starts at 67 and both end at column 71.
  static const std::vector<EntryField> f = {
      {5, 37, "cAward", "AAWARD", "", false, false, false, 40},
      {9, 67, "nAvg", "AAVG", "@Z 999.9", true},
      {11, 66, "nHcap", "AHCAP", "@Z 9999", false, true},
      {12, 66, "nGames", "AGAMES", "@Z 9999", false, false, true},
  };
  return f;
}

std::array<double, 3> games_of(const AwardRecord& a) { return {a.ASCORE1, a.ASCORE2, a.ASCORE3}; }

std::string in(double v, int width, int decimals = 0) { return number_text(v, width, decimals); }

}  // namespace

// Only the presence of `entry` counts here; Add and Change get the same labels. The caller must
// already have BOWLER on the member of ABNO, as nothing here looks it up.
void show_award(const AwardRecord& a, const WorkArea& bowler, std::optional<AwardForm> entry) {
  Screen& s = screen();
  s.show_cursor(false);
  s.say(5, 5, " Member Number: " + in(a.ABNO, 4));
  s.say(5, 30, entry ? "Award:" : "Award: " + a.AAWARD);
  s.say(8, 5, "          Name: " + bowler.str("BNAME"));
  s.say(9, 5, "Street Address: " + bowler.str("BSTREET"));
  s.say(10, 3, "City, Prov/State: " + bowler.str("BCITYPROV"));
  s.say(11, 4, "Postal/Zip Code: " + bowler.str("BPOSTALCD"));
  s.say(13, 4, "ABC/WIBC Number: " + bowler.str("BABCWIBCNO"));
  s.say(14, 5, "           Sex: " + bowler.str("BSEX"));
  s.say(16, 5, "   Game Scores: " + in(a.ASCORE1, 5) + in(a.ASCORE2, 5) + in(a.ASCORE3, 5));
  s.say(8, 50, "   Date Bowled: " + a.ADATE.dtoc());
  s.say(9, 50, entry ? "       Average:" : "       Average: " + in(a.AAVG, 6, 1));
  s.say(11, 50, entry ? "      Handicap:" : "      Handicap: " + in(a.AHCAP, 4));
  s.say(12, 50, entry ? "   No of Games:" : "   No of Games: " + in(a.AGAMES, 4));
  s.say(13, 50, "  Type of Game: ");
  s.say(13, 66, game_type_word(a.AGTYPE));
  s.say(16, 50, "  Series Total: " + in(a.ASERIES, 5));
  show_award_figures(a);
}

void show_award_figures(const AwardRecord& a) {
  // The series is the stored ASERIES, not a new sum of the three games, so whoever fills the
  // record must keep them in agreement.
  const AwardFigures f = award_figures(a.AAVG, games_of(a), a.ASERIES);
  Screen& s = screen();
  s.say(10, 50, "Average Series: " + in(f.average_series, 6, 1));
  s.say(17, 5, " Pins Over Avg: " + in(f.game_over[0], 5) + in(f.game_over[1], 5) + in(f.game_over[2], 5));
  s.say(17, 50, " Pins Over Avg: " + in(f.series_over, 5));
}

void add_award_fields(FormBuilder& form, AwardForm mode,
                      const std::function<Binding(const std::string& field)>& bind_field) {
  const Binding average = bind_field("AAVG");
  for (const EntryField& e : entry_fields()) {
    Field f{.row = e.row, .col = e.col, .name = mode == AwardForm::Add ? e.add_name : e.field,
            .bind = bind_field(e.field), .picture = e.picture, .width = e.width};
    if (e.average) f.range = Range([] { return 0.0; }, [] { return highest_game(); });
    // The picture has room for four digits, so 1000 can be typed; this range is what refuses it.
    if (e.games) f.range = Range(0, 999);
    // The hook holds its own copy of the binding because it runs after this function has returned.
    // It reads the average on entry to the field, so an average just typed already counts.
    if (e.handicap) f.when = [average](Get& g) { return ADJHCAP(g, as_number(average.get())); };
    form.add(std::move(f));
  }
}

WorkArea& open_area(std::string_view alias) {
  WorkArea* a = work_areas().find(alias);
  // The pointer is used on the next line, so fail must not return.
  if (!a) fail(Error{"open", std::string(alias), "the table is not open"});
  return *a;
}

AwardMemberRelation::AwardMemberRelation() : awards_(open_area("AWARDS")) {
  awards_.set_relation(open_area("BOWLER"), [](const Table& t) {
    const double member = t.num("ABNO");
    // ABNO is tested before the cast because converting a negative double to an unsigned type is
    // undefined.
    return member >= 1 ? static_cast<uint32_t>(member) : 0u;  // 0: no record (eof)
  });
}

AwardMemberRelation::~AwardMemberRelation() { awards_.clear_relations(); }

}  // namespace lr
