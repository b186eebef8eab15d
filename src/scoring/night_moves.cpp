// The moves of the team points browser, kept inside one night of TSCORES
// (its date index in control): the night's first and last record, and
// skipping that stops at either end of the night.
#include <string>

#include "platform/core/proc_scope.h"
#include "platform/table/workarea.h"
#include "scoring/team_points.h"

namespace lr {

void GOTOTOP(std::string_view date) {
  ProcScope scope("GOTOTOP");
  work_areas().current().seek(date, true);
}

void GOTOBOTT(std::string_view date) {
  ProcScope scope("GOTOBOTT");
  WorkArea& ts = work_areas().current();
  // The first key past every key of the night, then one back.
  std::string past(date);
  if (!past.empty()) past.back() = static_cast<char>(past.back() + 1);
  ts.seek(past, true);
  ts.skip(-1);
}

long TBSKIP(long n, std::string_view date, const DateTextFn& record_date) {
  ProcScope scope("TBSKIP");
  WorkArea& ts = work_areas().current();
  if (ts.rec_count() == 0) return 0;
  long moved = 0;
  if (n > 0) {
    while (moved < n) {
      ts.skip(1);
      if (ts.eof() || record_date() != date) {
        ts.skip(-1);
        break;
      }
      ++moved;
    }
  } else {
    while (moved > n) {
      ts.skip(-1);
      if (ts.bof()) break;  // still on the first record
      if (record_date() != date) {
        ts.skip(1);
        break;
      }
      --moved;
    }
  }
  return moved;
}

}  // namespace lr
