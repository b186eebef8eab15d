/*
 * Draws into an in-memory grid of cells and has the backend show it. Drawing calls finish with
 * refresh(), which presents at once unless an update is open; compound operations hold a
 * ScreenUpdate so that their steps appear together. Updates nest by a counter, and closing the
 * outermost one presents. Rectangles include all four of their edges.
 */
#include "platform/screen/screen.h"

#include <algorithm>
#include <cassert>

#include "platform/core/run_state.h"

namespace lr {

Screen::Screen(ScreenBackend& backend) : backend_(backend) { set_colour(""); }

// Cells already drawn keep their attributes, so nothing is presented here.
void Screen::set_colour(std::string_view colour_string) {
  colour_text_ = std::string(colour_string);
  spec_ = parse_colour(colour_string);
}

std::string Screen::row_text(int row, int from, int to) const {
  std::string t;
  if (row < 0 || row >= kRows) return t;
  // Both ends are clipped and inclusive; a range left empty gives an empty string.
  from = std::max(from, 0);
  to = std::min(to, kCols - 1);
  for (int c = from; c <= to; ++c) t += static_cast<char>(cells_[index(row, c)].ch);
  return t;
}

// The column counts on through clipped characters, so text put at column -2 shows from its third
// character. The cursor is clamped: five characters at column 78 leave it at 79, not 83. With a
// row off the screen nothing is written, but the cursor still moves.
void Screen::put(int row, int col, std::string_view text, Attr a, bool lit) {
  int c = col;
  for (unsigned char ch : text) {
    if (inside(row, c)) cells_[index(row, c)] = Cell{ch, a, lit};
    ++c;
  }
  row_ = std::clamp(row, 0, kRows - 1);
  col_ = std::clamp(c, 0, kCols - 1);
  refresh();
}

// Cells are replaced whole, so any lit mark in the rectangle is dropped.
void Screen::fill(int top, int left, int bottom, int right, uint8_t ch, Attr a) {
  top = std::max(top, 0);
  left = std::max(left, 0);
  bottom = std::min(bottom, kRows - 1);
  right = std::min(right, kCols - 1);
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) cells_[index(r, c)] = Cell{ch, a};
  refresh();
}

void Screen::clear(int top, int left, int bottom, int right) {
  fill(top, left, bottom, right, ' ', attr(kStandard));
}

void Screen::clear_all() {
  ScreenUpdate u(*this);
  clear(0, 0, kRows - 1, kCols - 1);
  set_cursor(0, 0);
}

void Screen::scroll(int top, int left, int bottom, int right, int n) {
  top = std::max(top, 0);
  left = std::max(left, 0);
  bottom = std::min(bottom, kRows - 1);
  right = std::min(right, kCols - 1);
  if (top > bottom || left > right) return;
  const int height = bottom - top + 1;
  const Cell blank{' ', attr(kStandard)};
  // When the shift is at least the height, no row survives, so this is the same as blanking.
  if (n == 0 || n >= height || -n >= height) {
    fill(top, left, bottom, right, ' ', blank.attr);
    return;
  }
  if (n > 0) {
    // Going down from the top, each row is read before it is overwritten: with n = 1, row 0 takes
    // row 1, then row 1 takes row 2.
    for (int r = top; r <= bottom; ++r)
      for (int c = left; c <= right; ++c)
        cells_[index(r, c)] = r + n <= bottom ? cells_[index(r + n, c)] : blank;
  } else {
    // Scrolling down needs the opposite order; from the top, the first row would be copied over
    // all the others.
    for (int r = bottom; r >= top; --r)
      for (int c = left; c <= right; ++c)
        cells_[index(r, c)] = r + n >= top ? cells_[index(r + n, c)] : blank;
  }
  refresh();
}

void Screen::box(int top, int left, int bottom, int right, Attr a) {
  ScreenUpdate u(*this);
  // The sides stop short of the corners, which are drawn last. The inside of the frame is left as
  // it was.
  for (int c = left + 1; c < right; ++c) {
    if (inside(top, c)) cells_[index(top, c)] = Cell{0xC4, a};
    if (inside(bottom, c)) cells_[index(bottom, c)] = Cell{0xC4, a};
  }
  for (int r = top + 1; r < bottom; ++r) {
    if (inside(r, left)) cells_[index(r, left)] = Cell{0xB3, a};
    if (inside(r, right)) cells_[index(r, right)] = Cell{0xB3, a};
  }
  auto corner = [&](int r, int c, uint8_t ch) {
    if (inside(r, c)) cells_[index(r, c)] = Cell{ch, a};
  };
  corner(top, left, 0xDA);
  corner(top, right, 0xBF);
  corner(bottom, right, 0xD9);
  corner(bottom, left, 0xC0);
}

SavedRect Screen::save(int top, int left, int bottom, int right) const {
  // The clipped limits are what is stored, so restore can write without checking them again.
  SavedRect s{std::max(top, 0), std::max(left, 0), std::min(bottom, kRows - 1),
              std::min(right, kCols - 1), {}};
  for (int r = s.top; r <= s.bottom; ++r)
    for (int c = s.left; c <= s.right; ++c) s.cells.push_back(cells_[index(r, c)]);
  return s;
}

// Reads the cells in the row-by-row order save wrote them; the limits and the cell count must
// still agree.
void Screen::restore(const SavedRect& s) {
  std::size_t i = 0;
  for (int r = s.top; r <= s.bottom; ++r)
    for (int c = s.left; c <= s.right; ++c) cells_[index(r, c)] = s.cells[i++];
  refresh();
}

SavedScreen Screen::save_all() const {
  return SavedScreen{cells_, row_, col_, cursor_visible_, shape_, colour_text_};
}

void Screen::restore_all(const SavedScreen& s) {
  cells_ = s.cells;
  row_ = s.row;
  col_ = s.col;
  cursor_visible_ = s.cursor_visible;
  shape_ = s.shape;
  // Only the colour text is saved, so the pairs are parsed again from it.
  set_colour(s.colour);
  refresh();
}

void Screen::set_cursor(int row, int col) {
  row_ = std::clamp(row, 0, kRows - 1);
  col_ = std::clamp(col, 0, kCols - 1);
  refresh();
}

void Screen::show_cursor(bool on) {
  cursor_visible_ = on;
  refresh();
}

void Screen::console_line(std::string_view text) {
  ScreenUpdate u(*this);
  // A line wider than the screen runs on to the next row, as on the
  // console, so the end of a long path stays readable.
  do {
    // 200 characters go out as rows of 80, 80 and 40. An empty text still passes through once and
    // moves down a line.
    const std::string_view part = text.substr(0, std::min<std::size_t>(text.size(), kCols));
    text.remove_prefix(part.size());
    // put leaves the cursor on the row it wrote, so each part lands one row below the last.
    int r = row_ + 1;
    if (r >= kRows) {
      scroll(0, 0, kRows - 1, kCols - 1, 1);
      r = kRows - 1;
    }
    put(r, 0, part, attr(kStandard));
  } while (!text.empty());
}

void Screen::end_update() {
  assert(updates_open_ > 0);
  // Closing an inner update takes the count from 2 to 1 and shows nothing.
  if (--updates_open_ == 0) backend_.present(*this);
}

void Screen::refresh() {
  if (updates_open_ == 0) backend_.present(*this);
}

namespace {
Screen* g_screen = nullptr;
}

// install_screen must have been called with a live Screen before this.
Screen& screen() {
  assert(g_screen && "no screen installed");
  return *g_screen;
}

// Keeps only the pointer: the caller still owns the Screen and must keep it alive while it is
// installed.
void install_screen(Screen* s) { g_screen = s; }

namespace {
const RunStateEntry kRunState{"screen (install_screen)", nullptr};
}  // namespace

}  // namespace lr
