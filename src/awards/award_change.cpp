// BOWLAWFC: correcting the text, average, handicap or games count of an
// award. Its date, game type, member and games stay as they were logged.
#include <vector>

#include "awards/award_screen.h"
#include "awards/awards.h"
#include "db/ft_field.h"
#include "platform/core/proc_scope.h"
#include "platform/table/workarea.h"
#include "platform/ui/table_binding.h"
#include "shell/hold_screen.h"
#include "shell/screen_lines.h"
#include "shell/yes_no.h"

namespace lr {
namespace {

std::vector<Value> copy_record(const WorkArea& awards) {
  std::vector<Value> copy;
  for (int i = 1; i <= awards.field_count(); ++i) copy.push_back(awards.get(i));
  return copy;
}

void put_back(WorkArea& awards, const std::vector<Value>& copy) {
  for (std::size_t i = 0; i < copy.size(); ++i) awards.put(static_cast<int>(i + 1), copy[i]);
}

// The award chosen already: true when changed.
bool change_one(WorkArea& awards, const WorkArea& bowler) {
  const std::vector<Value> copy = copy_record(awards);
  SHOWSCRN("Award Change");
  show_award(read_award(awards), bowler, AwardForm::Change);
  FormBuilder form;
  add_award_fields(form, AwardForm::Change, [&awards](const std::string& f) { return bind(awards, f); });
  HOLDSCRN();
  SHOWTODO("Change information shown and press PgDn");
  Key k = Key::Esc;
  try {
    k = form.read();
  } catch (...) {
    put_back(awards, copy);  // the run ends inside the form: nothing was accepted
    throw;
  }
  show_award_figures(read_award(awards));
  if (k == Key::Esc) {
    put_back(awards, copy);
    awards.commit();
    return false;
  }
  awards.set_num("ASERIESH", awards.num("ASERIES") + 3 * awards.num("AHCAP"));
  awards.commit();
  return true;
}

}  // namespace

void BOWLAWFC() {
  ProcScope scope("BOWLAWFC");
  WorkArea& awards = open_area("AWARDS");
  const WorkArea& bowler = open_area("BOWLER");
  for (;;) {
    if (!BOWLAWFF()) return;
    SHOWRESULT(change_one(awards, bowler) ? "Award Information has been changed"
                                          : "Award Information has not been changed");
    SHOWTODO("Press Y to change another award or press Esc to exit");
    if (!GETYORN()) return;
  }
}

}  // namespace lr
