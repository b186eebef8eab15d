// BRTSCORES: the browser of one night's team records, the team's name beside
// each, with a cell bar for the points to edit.
#include <string>

#include "db/keys.h"
#include "db/score_records.h"
#include "platform/core/proc_scope.h"
#include "platform/keys/keyboard.h"
#include "platform/screen/screen.h"
#include "platform/table/workarea.h"
#include "platform/ui/browser.h"
#include "platform/ui/picture.h"
#include "scoring/team_points.h"
#include "kit/colours.h"

namespace lr {
namespace {

// A number field as the browser shows it: its stored width and decimals.
BrowseColumn number_column(WorkArea& area, const char* heading, const char* field) {
  // The width and decimals are copied into the closure, but the area is held by reference and the
  // field name as a bare pointer, so both must outlive the browse.
  const FieldDef& f = area.field(area.field_pos(field));
  return {heading, f.width, [&area, field, w = f.width, d = f.decimals] {
            return number_text(area.num(field), w, d);
          }};
}

// The closures keep their own copy of the date. TBSKIP, GOTOTOP and GOTOBOTT move the currently
// selected area while the date is read from ts, so ts must stay selected throughout the browse.
BrowseSource night_source(WorkArea& ts, std::string_view date) {
  const std::string night(date);
  auto record_date = [&ts] { return key_dtoc(ts.date(tscores_field::kDate)); };
  auto in_night = [&ts, night, record_date] { return !ts.eof() && record_date() == night; };
  BrowseSource s;
  s.skip = [night, record_date](long n) { return TBSKIP(n, night, record_date); };
  s.top = [night] { GOTOTOP(night); };
  s.bottom = [night] { GOTOBOTT(night); };
  // Not a pure test: when the current record is outside the night, it moves to the night's first
  // record and reports empty only if that fails too.
  s.empty = [night, in_night] {
    if (in_night()) return false;
    GOTOTOP(night);
    return !in_night();
  };
  s.position = [&ts] { return static_cast<long>(ts.recno()); };
  s.go = [&ts](long r) { ts.go_to(static_cast<uint32_t>(r)); };
  return s;
}

}  // namespace

// Expects TSCORES selected in date order and related to TEAM, so that the name column follows each
// record. The quarter must be 1 to 4, since quarter_field indexes with it unchecked.
void BRTSCORES(std::string_view date, int quarter) {
  ProcScope scope("BRTSCORES");
  WorkArea& ts = work_areas().current();
  WorkArea& teams = work_areas().area("TEAM");
  MCOLOR();
  screen().box(5, 0, 19, 79, screen().attr(kStandard));

  Browse b;
  b.top = 6;
  b.left = 1;
  b.bottom = 19;
  b.right = 78;
  b.colour = MCOLOR();
  b.heading_sep = "\xC4\xC2\xC4";
  b.column_sep = " \xB3 ";
  b.footing_sep = "\xC4\xC1\xC4";
  b.cell_bar = true;
  b.column_keys = true;
  const auto& cells = tscores_field::kPointCells;
  // The order is tied to EDITPTS, which takes column 3 as cells[0], so column 5 edits cells[2];
  // Enter on Team, Team Name or Total changes nothing.
  b.columns = {number_column(ts, "Team", tscores_field::kTeam),
               {"Team Name", teams.field(teams.field_pos("TNAME")).width, [&teams] { return teams.str("TNAME"); }},
               number_column(ts, "Game1", cells[0]),
               number_column(ts, "Game2", cells[1]),
               number_column(ts, "Game3", cells[2]),
               number_column(ts, "Bonus", cells[3]),
               number_column(ts, "Total", tscores_field::kPoints)};
  b.source = night_source(ts, date);
  b.handler = [&ts, quarter](BrowseMode mode, int column) {
    if (mode != BrowseMode::Exception) return BrowseAction::Continue;
    switch (keyboard().last()) {
      case Key::Esc: return BrowseAction::Abort;
      case Key::Enter:
        // A changed cell also changes the row's total, hence the redraw.
        EDITPTS(ts.recno(), column, quarter);
        return BrowseAction::Redraw;
      default: return BrowseAction::Continue;
    }
  };
  GOTOTOP(date);
  browse(b);
  NCOLOR();
}

}  // namespace lr
