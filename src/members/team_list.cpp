// BOWLTEML: a team with its line-up, its high and low scores and its points.
#include <string>

#include "members/team_screen.h"
#include "members/teams.h"
#include "platform/core/proc_scope.h"
#include "platform/screen/screen.h"
#include "platform/table/workarea.h"
#include "platform/ui/picture.h"
#include "kit/screen_lines.h"
#include "kit/yes_no.h"

namespace lr {
namespace {

// One score in 5. A highest score of 9999 is a real score; a lowest one is
// still at its "none yet" value and shows as 0.
std::string high(const WorkArea& teams, const char* field) { return number_text(teams.num(field), 5, 0); }

std::string low(const WorkArea& teams, const char* field) {
  const double v = teams.num(field);
  return number_text(v == 9999 ? 0 : v, 5, 0);
}

std::string points(const WorkArea& teams, const char* field, int width) {
  return number_text(teams.num(field), width, 2);
}

void show_statistics(const WorkArea& teams) {
  const std::string gap = "   ";
  Screen& s = screen();
  s.say(18, 0,
        "  High Game:" + high(teams, "THIGAME") + gap + "High Series:" + high(teams, "THISERIES") + gap +
            "   Low Game:" + low(teams, "TLOGAME") + gap + " Low Series:" + low(teams, "TLOSERIES"));
  s.say(19, 0,
        "  with Hcap:" + high(teams, "THIGAMEH") + gap + "  with Hcap:" + high(teams, "THISERIESH") + gap +
            "  with Hcap:" + low(teams, "TLOGAMEH") + gap + "  with Hcap:" + low(teams, "TLOSERIESH"));
  s.say(21, 2,
        "Points:  1Q:" + points(teams, "TPTSQ1", 7) + "  2Q:" + points(teams, "TPTSQ2", 7) +
            "  3Q:" + points(teams, "TPTSQ3", 7) + "  4Q:" + points(teams, "TPTSQ4", 7) +
            "  Aggregate:" + points(teams, "TPTSYTD", 8));
}

}  // namespace

void BOWLTEML() {
  ProcScope scope("BOWLTEML");
  WorkArea& teams = work_areas().current();
  do {
    if (!BOWLTEMF()) return;
    SHOWSCRN("List Team");
    show_team_heading(teams.num("TNO"), teams.str("TNAME"));
    BOWLTELM(teams.num("TNO"));
    show_statistics(teams);
    SHOWTODO("Press Y to list another team or press Esc to exit");
  } while (GETYORN());
}

}  // namespace lr
