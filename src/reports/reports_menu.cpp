// BOWLRPTM: the reports menu, two boxes of items, and the weekly batch.
#include "reports/reports_menu.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "db/indexes.h"
#include "db/keys.h"
#include "db/tables.h"
#include "kit/screen_lines.h"
#include "kit/shadbox.h"
#include "kit/colours.h"
#include "platform/core/proc_scope.h"
#include "platform/core/text.h"
#include "platform/keys/keyboard.h"
#include "platform/printer/printer.h"
#include "platform/screen/screen.h"
#include "platform/table/workarea.h"
#include "platform/ui/menu.h"
#include "reports/frame.h"
#include "reports/print_options.h"
#include "reports/printer_check.h"
#include "reports/report_date.h"
#include "reports/report_procs.h"

namespace lr {

namespace {

// The date is asked once and stored in DFLTDATE. The reports are then called directly, not through
// their menu items, so the prompt does not come up again between them.
void weekly_batch() {
  RPT_DATE();
  run_batch(weekly_reports());
}

// The menu's items, in menu order: down the left box, then down the right
// one. A report's row names its procedure; a new report takes its place
// in the order here, and the boxes make room (layout below).
constexpr ReportsMenuItem kItems[] = {
    {"Averages List", 'V', "Print a report of members, ranked by average", true, "BOWLRPAL", BOWLRPAL},
    {"ABC/WIBC Awards List", 'A', "Print a report of all members qualified for ABC/WIBC Awards", true, "BOWLRPAW",
     BOWLRPAW},
    {"Best Scratch Score", 'B', "Print a report of members, ranked by best scratch score", true, "BOWLRPBS", BOWLRPBS},
    {"Best Handicaped Score", 'E', "Print a report of members, ranked by best handicaped score", true, "BOWLRPBH",
     BOWLRPBH},
    {"Fee Statements", 'F', "Print team fee statements for all league teams", false, "BOWLRPFS", BOWLRPFS},
    {"High Scratch Series", 'H', "Print a report of members, ranked by high scratch series", true, "BOWLRPHS",
     BOWLRPHS},
    {"High Handicaped Series", 'G', "Print a report of members, ranked by high handicaped series", true, "BOWLRPHH",
     BOWLRPHH},
    {"Most Improved Average", 'I', "Print a report of members, ranked by most improved average", true, "BOWLRPIA",
     BOWLRPIA},
    {"Member Address List", 'M', "Print a list of bowlers, by member number", false, "BOWLRPML", BOWLRPML},
    {"Member Scores Audit", 'U', "Print an audit of an individual's scores", false, "BOWLRPMA", BOWLRPMA},
    {"Member Statistics", 'T', "Print Member Statistics by Name", true, "BOWLRPMS", BOWLRPMS},
    {"Roster and Statistics", 'D', "Print League Roster an Statistics Report", true, "BOWLRPTR", BOWLRPTR},
    {"Scores Recap", 'R', "Print Scoring Recap Report for a Given Date", false, "BOWLRPSR", BOWLRPSR},
    {"Score Sheets", 'S', "Print Score Sheets for all League Teams", true, "BOWLRPSS", BOWLRPSS},
    {"Spares List", 'P', "Print a listing of all league spares with average and handicap", true, "BOWLRPSL",
     BOWLRPSL},
    {"Summary Report", 'Y', "Print of Summary report of all league statistics", true, "BOWLRPSM", BOWLRPSM},
    {"Team Points List", 'N', "Print a report of Team Points Standings (Aggregate and Quarter)", true, "BOWLRPTP",
     BOWLRPTP},
    {"Team Points Recap", 'C', "Print a report of the Team Points for a Given Date", false, "BOWLRPPR", BOWLRPPR},
    {"Turkey Shoot Sheets", 'K', "Print Score Sheets for Turkey Shoot", true, "BOWLRPTS", BOWLRPTS},
    {"Weekly Reports", 'W', "Print all of the standard reports listed", false, nullptr, weekly_batch},
    {"Set Print Options", 'O', "Set Printing Options for all Reports", false, nullptr, BOWLRPSO},
    {"Quit", 'Q', "Return to the Main Menu", false, nullptr, nullptr},
};

// Two boxes of eleven rows from row 6, as long as the items fit; more items
// make both boxes longer, down to row 17 (the bottom edge on row 18, the
// shadow on row 19, above the menu's instructions on row 20).
constexpr int kFirstRow = 6;
constexpr int rows_for(std::size_t count) { return std::max(11, static_cast<int>((count + 1) / 2)); }
constexpr int kRows = rows_for(std::size(kItems));
static_assert(kFirstRow + kRows <= 18, "the reports menu holds 24 items at most");
constexpr int kLeftCol = 10, kRightCol = 50;
constexpr int kItemWidth = 22;

constexpr BatchReport kWeekly[] = {
    {"BOWLRPTP", BOWLRPTP},
    {"BOWLRPSM", BOWLRPSM},
    {"BOWLRPTR", BOWLRPTR},
    {"BOWLRPAL", BOWLRPAL},
    {"BOWLRPAW", BOWLRPAW},
    {"BOWLRPBS", BOWLRPBS},
    {"BOWLRPBH", BOWLRPBH},
    {"BOWLRPHS", BOWLRPHS},
    {"BOWLRPHH", BOWLRPHH},
    {"BOWLRPIA", BOWLRPIA},
    {"BOWLRPSL", BOWLRPSL},
    {"BOWLRPSS", BOWLRPSS},
};

// The hot key's place: the first capital of that letter in the text (the R
// of "Scores Recap" is Recap's), else its first small one.
int hot_position(const std::string& text, char hot) {
  // The hot letters are stored as capitals, so this exact search finds capitals: R in "Scores
  // Recap" gives 7, not the small r at 3.
  if (const std::size_t at = text.find(hot); at != std::string::npos) return static_cast<int>(at);
  // Reached when the text has no such capital: V in "Averages List" gives 1.
  for (std::size_t i = 0; i < text.size(); ++i)
    if (ascii_upper(text[i]) == hot) return static_cast<int>(i);
  // A letter that is not in the text at all falls back to the first character.
  return 0;
}

Menu build_menu() {
  Menu m;
  const int count = static_cast<int>(std::size(kItems));
  for (int i = 0; i < count; ++i) {
    const ReportsMenuItem& it = kItems[static_cast<std::size_t>(i)];
    const MenuPlace at = reports_menu_place(static_cast<std::size_t>(i));
    std::string text(it.text);
    text.resize(kItemWidth, ' ');
    MenuItem mi{.row = at.row, .col = at.col, .text = text, .message = std::string(it.message),
                .hot = hot_position(text, it.hot)};
    // Left and Right jump to the item on the same row of the other box (the
    // last one when that row is empty).
    const int other = std::min(i < kRows ? i + kRows : i - kRows, count - 1);
    mi.moves.left = other + 1;
    mi.moves.right = other + 1;
    m.items.push_back(std::move(mi));
  }
  m.colour = MCOLOR();
  m.hot_colour = TRCOLOR();
  m.variable = "nChoice";
  m.frame = [] {
    SHOWSCRN("League Reports Menu");
    SHADBOX(kFirstRow - 1, 8, kFirstRow + kRows, 33, MCOLOR());
    SHADBOX(kFirstRow - 1, 48, kFirstRow + kRows, 73, MCOLOR());
    NCOLOR();
    SHOWMINST();
    MCOLOR();
  };
  return m;
}

// Opens the tables once for the whole stay in the menu; BOWLRPTM closes them on leaving. The
// reports rely on this, as the roster does when it looks up the TEAM area for a team's records.
void open_tables() {
  WorkAreas& areas = work_areas();
  areas.use("BOWLER");
  areas.use("TEAM");
  WorkArea& scores = areas.use("SCORES");
  attach_index(scores, kScoresIndexFile, SCORESD_KEY);
  WorkArea& tscores = areas.use("TSCORES");
  attach_index(tscores, kTScoresIndexFile, TSCORESD_KEY);
  areas.use("AWARDS");
}

}  // namespace

std::span<const ReportsMenuItem> reports_menu_items() { return kItems; }

MenuPlace reports_menu_place(std::size_t item, std::size_t count) {
  const int i = static_cast<int>(item), rows = rows_for(count);
  return {kFirstRow + i % rows, i < rows ? kLeftCol : kRightCol};
}

std::span<const BatchReport> weekly_reports() { return kWeekly; }

void run_batch(std::span<const BatchReport> reports) {
  // The batch's reports go out together: a PDF file is made once, at the
  // end, with the reports printed before one that was abandoned.
  printer().hold();
  try {
    for (const BatchReport& r : reports) r.run();
  } catch (const ReportAbandoned&) {
    printer().release();
    throw;
  } catch (...) {
    try {
      printer().release();
    } catch (const PrinterError&) {
      // The failure on its way out is the one to tell.
    }
    throw;
  }
  printer().release();
}

void BOWLRPTM() {
  ProcScope proc("BOWLRPTM");
  open_tables();
  const int quit = static_cast<int>(std::size(kItems));
  int choice = quit;
  for (;;) {
    SET_TOP(false);
    keyboard().flush();
    const int chosen = run_menu(build_menu(), choice);
    NCOLOR();
    SHOWINFO();
    if (chosen == 0 || chosen == quit) break;
    choice = chosen;
    const ReportsMenuItem& it = kItems[static_cast<std::size_t>(chosen - 1)];
    run_guarded([&it] {
      if (it.dated) RPT_DATE();
      it.action();
    });
  }
  NCOLOR();
  screen().clear_all();
  screen().set_cursor(0, 0);
  work_areas().close_all();
}

}  // namespace lr
