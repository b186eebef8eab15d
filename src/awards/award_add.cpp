// BOWLAWFA: an award added by hand, resting on a night the member bowled.
#include <optional>
#include <string>

#include "league/award_figures.h"
#include "awards/award_record.h"
#include "awards/award_screen.h"
#include "awards/awards.h"
#include "db/indexes.h"
#include "db/keys.h"
#include "db/score_records.h"
#include "db/tables.h"
#include "members/members.h"
#include "platform/core/proc_scope.h"
#include "platform/core/text.h"
#include "platform/keys/keyboard.h"
#include "platform/screen/screen.h"
#include "platform/table/transaction.h"
#include "platform/table/selection_scope.h"
#include "platform/table/workarea.h"
#include "platform/ui/display.h"
#include "kit/hold_screen.h"
#include "kit/notify.h"
#include "kit/screen_lines.h"
#include "league/settings.h"
#include "kit/yes_no.h"

namespace lr {
namespace {

const std::vector<ScreenText>& first_screen_texts() {
  static const std::vector<ScreenText> t = {
      {4, 10, "Member Number:"},
      {6, 10, "Enter the member number or leave zero to look it up."},
      {8, 10, "Games were played on:"},
      {10, 10, "Enter the date when the games were bowled."},
      {15, 10, "Note this function should only be used to add awards "},
      {16, 10, "which are not automatically detected when scores are "},
      {17, 10, "entered. Such as 7-10 Splits, All Spare Game, etc.   "},
      {18, 10, "Note. All awards must be based on actual games bowled."},
  };
  return t;
}

// The member number and the date; false on Esc.
bool ask_member_and_date(double& member, Date& date) {
  SHOWSCRN("Add Award");
  draw_texts(first_screen_texts());
  FormBuilder form;
  form.add({.row = 4, .col = 25, .name = "nBNo", .bind = bind(member), .picture = "@Z 9999"});
  form.add({.row = 8, .col = 32, .name = "dGDate", .bind = bind(date), .picture = "@D"});
  HOLDSCRN();
  SHOWTODO("Enter information and press PgDn or ESC to exit");
  return form.read() != Key::Esc;
}

// Leaves BOWLER on the member. A number that names no live member brings
// up the member pick list; false when nobody is picked there. The list
// starts on the member BOWLER stood on, the one chosen last.
bool settle_member(WorkArea& bowler, double& member) {
  if (member != 0) {
    const uint32_t stood_on = bowler.recno();
    if (go_to_number(bowler, member) == NumberCheck::Found) return true;
    bowler.go_to(stood_on);
  }
  bool picked = false;
  {
    SelectionScope list("BOWLER");
    picked = BOWLMEMF();
  }
  if (picked) member = bowler.num("BNO");
  return picked;
}

// The award the night proposes.
AwardRecord proposed_award(const ScoreRecord& night, double member, Date date) {
  const double handicap = night.handicap;
  return award_record(date, night.game_type, member, night.games[0], night.games[1], night.games[2],
                      proposed_average(handicap, SCMARK(), SCPERCENT()), handicap, 0,
                      std::string(40, ' '));
}

// SCORES back in record order whatever happens in between.
struct NaturalOrderAfter {
  WorkArea& scores;
  ~NaturalOrderAfter() { scores.set_order(0); }
};

// The award the member's scores of that date propose; nothing after the
// alert that says what was missing.
std::optional<AwardRecord> find_night(WorkArea& scores, const WorkArea& bowler, double member,
                                      Date date) {
  if (scores.order_count() == 0) attach_index(scores, kScoresIndexFile, SCORESD_KEY);
  NaturalOrderAfter natural{scores};
  scores.set_order(1);
  if (!scores.seek(key_dtoc(date))) {
    notify("No games were recorded for " + date.dtoc());
    return std::nullopt;
  }
  for (; !scores.eof(); scores.skip()) {
    const ScoreRecord night = read_score(scores);
    if (night.date != date) break;
    if (night.member == member) return proposed_award(night, member, date);
  }
  notify("No games were recorded;for " + rtrim(bowler.str("BNAME")) + ";on " + date.dtoc());
  return std::nullopt;
}

Binding bind_entry(AwardRecord& a, const std::string& field) {
  if (field == "AAWARD") return bind(a.AAWARD);
  if (field == "AAVG") return bind(a.AAVG);
  if (field == "AHCAP") return bind(a.AHCAP);
  return bind(a.AGAMES);
}

// The second screen; true when the award was logged.
bool add_award(AwardRecord a, const WorkArea& bowler) {
  SHOWSCRN("Add Award");
  show_award(a, bowler, AwardForm::Add);
  FormBuilder form;
  add_award_fields(form, AwardForm::Add, [&a](const std::string& f) { return bind_entry(a, f); });
  HOLDSCRN();
  SHOWTODO("Enter information and press PgDn to add or ESC to ignore");
  const Key k = form.read();
  show_award_figures(a);
  if (k == Key::Esc) return false;
  Transaction t;  // the record and the count in the header, or neither
  LOG_AWARD(a.ADATE, a.AGTYPE.empty() ? ' ' : a.AGTYPE.front(), a.ABNO, a.ASCORE1, a.ASCORE2,
            a.ASCORE3, a.AAVG, a.AHCAP, a.AGAMES, a.AAWARD);
  t.commit();
  return true;
}

}  // namespace

void BOWLAWFA() {
  ProcScope scope("BOWLAWFA");
  WorkArea& bowler = open_area("BOWLER");
  WorkArea& scores = open_area("SCORES");
  Date date = DFLTDATE();
  for (;;) {
    double member = 0;
    if (!ask_member_and_date(member, date)) return;
    DFLTDATE(date);
    if (!settle_member(bowler, member)) return;
    if (const auto proposed = find_night(scores, bowler, member, date))
      SHOWRESULT(add_award(*proposed, bowler) ? "Award has been added" : "Award has not been added");
    SHOWTODO("Press Y to add another award or Esc to exit");
    if (!GETYORN()) return;
  }
}

}  // namespace lr
