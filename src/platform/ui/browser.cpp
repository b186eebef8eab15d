/*
 * Runs a bar over records that are reached through the caller's callbacks. A movement key first
 * moves the caller's current record or the column and adjusts the bar; refresh then rebuilds the
 * window around that record and corrects the bar where too few records lie above or below. On the
 * next turn of the loop the handler hears what happened and decides whether to go on. The position
 * of the source is shared state: drawing moves it, so refresh marks it and goes back to it.
 */
#include "platform/ui/browser.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "platform/keys/keyboard.h"
#include "platform/screen/screen.h"
#include "platform/ui/read_context.h"

namespace lr {

namespace {

// Holds the layout and the bar for one call of browse. It keeps references to the Browse and its
// source, so both must outlive it.
class BrowseRun {
 public:
  explicit BrowseRun(const Browse& b)
      : b_(b), src_(b.source), spec_(b.colour.empty() ? screen().pairs() : parse_colour(b.colour)) {
    const int footing = b.footing_sep.empty() ? 0 : 1;
    // With top 2 and bottom 20 the records get rows 4 to 20, which is 17, or 16 with a footing; a
    // window too low still counts as one row.
    rows_ = std::max(1, b.bottom - footing - (b.top + 2) + 1);
  }

  int rows() const { return rows_; }
  int& bar() { return bar_; }
  void set_column(int c) { column_ = c; }

  // Reads whatever record is current now, so the source must stand on the right one before a row
  // is drawn. A column without a value function shows blanks.
  std::string cell(std::size_t i) const {
    std::string v = b_.columns[i].value ? b_.columns[i].value() : std::string();
    v.resize(width(i), ' ');
    return v;
  }

  std::string line() const {
    std::string t;
    for (std::size_t i = 0; i < b_.columns.size(); ++i) {
      if (i) t += b_.column_sep;
      t += cell(i);
    }
    return t;
  }

  void put_row(int row, const std::string& text, Attr a, bool lit = false) {
    std::string t = text;
    t.resize(static_cast<std::size_t>(b_.right - b_.left + 1), ' ');
    screen().put(row, b_.left, t, a, lit);
  }

  // The record row; on the bar either the whole row or its current cell is
  // highlighted.
  void put_record(int row, bool on_bar) {
    if (!on_bar || !b_.cell_bar) {
      put_row(row, line(), spec_[on_bar ? kEnhanced : kStandard], on_bar);
      return;
    }
    put_row(row, line(), spec_[kStandard]);
    const std::size_t i = static_cast<std::size_t>(column_ - 1);
    // Without columns there is no cell to light. A cell that starts beyond the right edge is
    // skipped, and one that crosses it is cut there.
    if (i < b_.columns.size() && cell_left(i) <= b_.right) {
      std::string c = cell(i);
      c.resize(std::min<std::size_t>(c.size(), static_cast<std::size_t>(b_.right - cell_left(i) + 1)));
      screen().put(row, cell_left(i), c, spec_[kEnhanced], true);
    }
  }

  // A rule under (or over) the columns: the column widths in horizontal
  // lines, joined by `joint`, run on to the window's width.
  std::string rule(const std::string& joint) const {
    std::string sep;
    for (std::size_t i = 0; i < b_.columns.size(); ++i) {
      // The joint needs the length of column_sep, or the crossings drift away from the bars
      // between the cells.
      if (i) sep += joint;
      sep += std::string(width(i), '\xC4');
    }
    const std::size_t w = static_cast<std::size_t>(b_.right - b_.left + 1);
    if (sep.size() < w) sep += std::string(w - sep.size(), '\xC4');
    return sep;
  }

  void draw_headings() {
    std::string h;
    for (std::size_t i = 0; i < b_.columns.size(); ++i) {
      if (i) h += b_.column_sep;
      std::string t = b_.columns[i].heading;
      t.resize(width(i), ' ');
      h += t;
    }
    put_row(b_.top, h, spec_[kStandard]);
    put_row(b_.top + 1, rule(b_.heading_sep), spec_[kStandard]);
    if (!b_.footing_sep.empty()) put_row(b_.bottom, rule(b_.footing_sep), spec_[kStandard]);
  }

  // Draws the window around the current record, which stays current.
  void refresh() {
    ScreenUpdate u(screen());
    draw_headings();
    const int first = b_.top + 2;
    if (src_.empty && src_.empty()) {
      for (int r = 0; r < rows_; ++r) put_row(first + r, "", spec_[kStandard]);
      return;
    }
    const long mark = src_.position();
    // The window is filled: with fewer records after the current one than
    // rows below the bar, the bar moves down as far as records before it
    // allow (a record near the end is not shown alone at the top).
    const long after = std::labs(src_.skip(rows_ - 1));
    src_.go(mark);
    // With 10 rows, the bar at 0 and 3 records after the current one, want is max(0, 9 - 3) = 6.
    // If only 2 records lie before it, skip moves 2 and the bar ends on row 2.
    const int want = std::max(bar_, rows_ - 1 - static_cast<int>(after));
    bar_ = static_cast<int>(std::labs(src_.skip(-want)));
    int r = 0;
    for (; r < rows_; ++r) {
      if (r > 0 && src_.skip(1) == 0) break;
      put_record(first + r, r == bar_);
    }
    for (; r < rows_; ++r) put_row(first + r, "", spec_[kStandard]);
    // Drawing left the source on the last record shown; the marked one must be current again for
    // the handler and the next move.
    src_.go(mark);
    const std::size_t i = static_cast<std::size_t>(column_ - 1);
    screen().set_cursor(first + bar_, b_.cell_bar && i < b_.columns.size() ? cell_left(i) : b_.left);
  }

 private:
  std::size_t width(std::size_t i) const { return static_cast<std::size_t>(std::max(0, b_.columns[i].width)); }
  int cell_left(std::size_t i) const {
    int c = b_.left;
    for (std::size_t j = 0; j < i; ++j) c += static_cast<int>(width(j) + b_.column_sep.size());
    return c;
  }

  const Browse& b_;
  const BrowseSource& src_;
  ColourSpec spec_;
  int rows_ = 1;
  int bar_ = 0;
  int column_ = 1;
};

}  // namespace

bool browse(const Browse& b) {
  const BrowseSource& src = b.source;
  ReadingScope scope;
  BrowseRun run(b);
  const int ncols = std::max(1, static_cast<int>(b.columns.size()));
  int column = 1;
  run.refresh();
  auto empty = [&] { return src.empty && src.empty(); };
  if (empty()) {
    // The source may stand past its last record, so the first one is tried before the browse
    // counts as empty.
    src.top();
    run.refresh();
  }
  // Without a mode the handler is not called: a browse with records waits for its first key, an
  // empty one reports at once.
  std::optional<BrowseMode> mode;
  if (empty()) mode = BrowseMode::Empty;
  for (;;) {
    if (mode) {
      switch (b.handler ? b.handler(*mode, column) : BrowseAction::Continue) {
        case BrowseAction::Abort: return false;
        case BrowseAction::Select:
          if (!empty()) return true;
          return false;
        case BrowseAction::Continue: break;
        case BrowseAction::Redraw: run.refresh(); break;
      }
    }
    const Key k = keyboard().wait();
    if (keyboard().dispatch(k)) {
      // Otherwise the handler would be told of the previous key's outcome a second time.
      mode.reset();
      continue;
    }
    if (empty()) {
      mode = BrowseMode::Empty;
      continue;
    }
    mode = BrowseMode::Idle;
    int& bar = run.bar();
    switch (k) {
      case Key::Down:
        if (src.skip(1) == 0) mode = BrowseMode::HitBottom;
        else bar = std::min(bar + 1, run.rows() - 1);
        break;
      case Key::Up:
        if (src.skip(-1) == 0) mode = BrowseMode::HitTop;
        else bar = std::max(bar - 1, 0);
        break;
      case Key::PgDn: {
        // With 10 rows and 4 records left, moved is 4 and the bar goes to row 9. A full page
        // leaves the bar where it was, subject to the correction in refresh.
        const long moved = std::labs(src.skip(run.rows()));
        if (moved == 0) mode = BrowseMode::HitBottom;
        // Short of a whole window: the last page, with the bar at its foot.
        else if (moved < run.rows()) bar = run.rows() - 1;
        break;
      }
      case Key::PgUp:
        if (src.skip(-run.rows()) == 0) mode = BrowseMode::HitTop;
        break;
      case Key::CtrlPgUp:
        src.top();
        bar = 0;
        break;
      case Key::CtrlPgDn:
        src.bottom();
        bar = run.rows() - 1;
        break;
      case Key::Home:
      case Key::End:
        if (b.column_keys) {
          column = k == Key::Home ? 1 : ncols;
        } else if (k == Key::Home) {
          src.top();
          bar = 0;
        } else {
          src.bottom();
          bar = run.rows() - 1;
        }
        break;
      case Key::CtrlLeft:
      case Key::CtrlHome:
        if (b.column_keys) column = 1;
        else mode = BrowseMode::Exception;
        break;
      case Key::CtrlRight:
      case Key::CtrlEnd:
        if (b.column_keys) column = ncols;
        else mode = BrowseMode::Exception;
        break;
      case Key::Left: column = std::max(1, column - 1); break;
      case Key::Right: column = std::min(ncols, column + 1); break;
      default: mode = BrowseMode::Exception; break;
    }
    run.set_column(column);
    // An unhandled key moved nothing, so the window is left as it is; the handler can still ask
    // for Redraw.
    if (*mode != BrowseMode::Exception) run.refresh();
  }
}

}  // namespace lr
