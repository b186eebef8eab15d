#include "platform/ui/browser.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "platform/keys/keyboard.h"
#include "platform/screen/screen.h"
#include "platform/ui/read_context.h"

namespace lr {

namespace {

class BrowseRun {
 public:
  explicit BrowseRun(const Browse& b)
      : b_(b), src_(b.source), spec_(b.colour.empty() ? screen().pairs() : parse_colour(b.colour)) {
    rows_ = std::max(1, b.bottom - (b.top + 2) + 1);
  }

  int rows() const { return rows_; }
  int& bar() { return bar_; }

  std::string line() const {
    std::string t;
    for (std::size_t i = 0; i < b_.columns.size(); ++i) {
      if (i) t += " \xB3 ";
      std::string v = b_.columns[i].value ? b_.columns[i].value() : std::string();
      v.resize(static_cast<std::size_t>(std::max(0, b_.columns[i].width)), ' ');
      t += v;
    }
    return t;
  }

  void put_row(int row, const std::string& text, Attr a) {
    std::string t = text;
    t.resize(static_cast<std::size_t>(b_.right - b_.left + 1), ' ');
    screen().put(row, b_.left, t, a);
  }

  void draw_headings() {
    std::string h, sep;
    for (std::size_t i = 0; i < b_.columns.size(); ++i) {
      if (i) {
        h += " \xB3 ";
        sep += "\xC4\xC5\xC4";
      }
      std::string t = b_.columns[i].heading;
      t.resize(static_cast<std::size_t>(std::max(0, b_.columns[i].width)), ' ');
      h += t;
      sep += std::string(static_cast<std::size_t>(std::max(0, b_.columns[i].width)), '\xC4');
    }
    const std::size_t w = static_cast<std::size_t>(b_.right - b_.left + 1);
    if (sep.size() < w) sep += std::string(w - sep.size(), '\xC4');
    put_row(b_.top, h, spec_[kStandard]);
    put_row(b_.top + 1, sep, spec_[kStandard]);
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
    bar_ = static_cast<int>(std::labs(src_.skip(-bar_)));
    int r = 0;
    for (; r < rows_; ++r) {
      if (r > 0 && src_.skip(1) == 0) break;
      put_row(first + r, line(), spec_[r == bar_ ? kEnhanced : kStandard]);
    }
    for (; r < rows_; ++r) put_row(first + r, "", spec_[kStandard]);
    src_.go(mark);
    screen().set_cursor(first + bar_, b_.left);
  }

 private:
  const Browse& b_;
  const BrowseSource& src_;
  ColourSpec spec_;
  int rows_ = 1;
  int bar_ = 0;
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
    src.top();
    run.refresh();
  }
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
      }
    }
    const Key k = keyboard().wait();
    if (keyboard().dispatch(k)) {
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
      case Key::Home:
        src.top();
        bar = 0;
        break;
      case Key::CtrlPgDn:
      case Key::End:
        src.bottom();
        bar = run.rows() - 1;
        break;
      case Key::Left: column = std::max(1, column - 1); break;
      case Key::Right: column = std::min(ncols, column + 1); break;
      default: mode = BrowseMode::Exception; break;
    }
    if (*mode != BrowseMode::Exception) run.refresh();
  }
}

}  // namespace lr
