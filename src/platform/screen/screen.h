#pragma once
// The 80x25 text screen: a buffer of CP437 cells with colour attributes, the
// current colour string, the cursor, and saved areas. All drawing goes into
// the buffer; a backend shows it (the terminal, or nothing in tests).
//
// Invariants:
//  - every cell holds a byte and an attribute; nothing outside rows 0-24 and
//    columns 0-79 is ever written (drawing is clipped, never wrapped);
//  - the backend sees the buffer only when no update is open, so a whole menu
//    appears at once.

#include <array>
#include <functional>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen/colour.h"

namespace lr {

struct Cell {
  uint8_t ch = ' ';
  Attr attr = 0x07;
  // Drawn as the thing being worked on (the field being edited, the menu's
  // light bar, the chosen button): a terminal without colours shows it in
  // reverse video, whatever its colours.
  bool lit = false;
  friend bool operator==(const Cell&, const Cell&) = default;
};

enum class CursorShape { Normal, Insert, None };

class Screen;

class ScreenBackend {
 public:
  virtual ~ScreenBackend() = default;
  // Shows the buffer and the cursor.
  virtual void present(const Screen& s) = 0;
  // Whether the display can show colours (the start-up's "colour wanted").
  virtual bool colour_capable() const = 0;
  // Gives the display back as it was (before the program writes to standard
  // error and ends). Safe to call more than once.
  virtual void release() {}
};

// Keeps nothing: tests read the Screen's buffer directly.
class HeadlessBackend : public ScreenBackend {
 public:
  explicit HeadlessBackend(bool colour = true) : colour_(colour) {}
  void present(const Screen& s) override {
    ++presents_;
    if (watch_) watch_(s);
  }
  bool colour_capable() const override { return colour_; }
  int presents() const { return presents_; }
  // Called with the screen at every present (what a person would have seen
  // go by, such as progress messages); empty: nothing.
  void watch(std::function<void(const Screen&)> fn) { watch_ = std::move(fn); }

 private:
  bool colour_;
  int presents_ = 0;
  std::function<void(const Screen&)> watch_;
};

// A rectangle of cells cut from the screen, to be put back later.
struct SavedRect {
  int top = 0, left = 0, bottom = -1, right = -1;
  std::vector<Cell> cells;
};

// Everything DP_PUSHVID keeps: the whole screen, cursor and colour.
struct SavedScreen {
  std::array<Cell, 25 * 80> cells;
  int row, col;
  bool cursor_visible;
  CursorShape shape;
  std::string colour;
};

class Screen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;

  explicit Screen(ScreenBackend& backend);

  ScreenBackend& backend() { return backend_; }

  // --- colour -------------------------------------------------------------
  // Makes a colour string current (an empty text: the default W/N,N/W).
  void set_colour(std::string_view colour_string);
  const std::string& colour() const { return colour_text_; }
  const ColourSpec& pairs() const { return spec_; }
  Attr attr(ColourSlot s = kStandard) const { return spec_[s]; }

  // --- cells --------------------------------------------------------------
  const Cell& cell(int row, int col) const { return cells_[index(row, col)]; }
  // Row text as CP437 bytes, 80 characters (or the columns from..to).
  std::string row_text(int row, int from = 0, int to = kCols - 1) const;
  // Writes CP437 text in the given attribute; clipped at the right edge.
  // Leaves the cursor after the text (as the old SAY did).
  // lit: the text is the thing being worked on (see Cell::lit).
  void put(int row, int col, std::string_view text, Attr a, bool lit = false);
  // Writes in the standard pair of the current colour.
  void say(int row, int col, std::string_view text) { put(row, col, text, attr(kStandard)); }
  void fill(int top, int left, int bottom, int right, uint8_t ch, Attr a);
  // Blanks a rectangle in the standard pair of the current colour.
  void clear(int top, int left, int bottom, int right);
  void clear_all();
  // Scrolls a rectangle up by n rows (down when n < 0); n = 0 blanks it.
  void scroll(int top, int left, int bottom, int right, int n);
  // A single-line frame (codes 218 196 191 179 217 192) in the attribute.
  void box(int top, int left, int bottom, int right, Attr a);

  SavedRect save(int top, int left, int bottom, int right) const;
  void restore(const SavedRect& r);
  SavedScreen save_all() const;
  void restore_all(const SavedScreen& s);

  // --- cursor -------------------------------------------------------------
  void set_cursor(int row, int col);
  int row() const { return row_; }
  int col() const { return col_; }
  void show_cursor(bool on);
  bool cursor_visible() const { return cursor_visible_; }
  void set_cursor_shape(CursorShape s) { shape_ = s; }
  CursorShape cursor_shape() const { return shape_; }

  // --- console output -------------------------------------------------------
  // What the program writes before its screen frame exists: moves to the
  // start of the next line (scrolling the whole screen at the bottom) and
  // writes the text there, in the standard colour.
  void console_line(std::string_view text);

  // --- buffered update ------------------------------------------------------
  void begin_update() { ++updates_open_; }
  void end_update();
  // Shows the buffer now unless an update is open.
  void refresh();

 private:
  static int index(int row, int col) { return row * kCols + col; }
  static bool inside(int row, int col) { return row >= 0 && row < kRows && col >= 0 && col < kCols; }

  ScreenBackend& backend_;
  std::array<Cell, kRows * kCols> cells_{};
  std::string colour_text_;
  ColourSpec spec_;
  int row_ = 0, col_ = 0;
  bool cursor_visible_ = true;
  CursorShape shape_ = CursorShape::Normal;
  int updates_open_ = 0;
};

// Holds an update open for its lifetime: everything drawn meanwhile is shown
// at once.
class ScreenUpdate {
 public:
  explicit ScreenUpdate(Screen& s) : s_(s) { s_.begin_update(); }
  ~ScreenUpdate() { s_.end_update(); }
  ScreenUpdate(const ScreenUpdate&) = delete;
  ScreenUpdate& operator=(const ScreenUpdate&) = delete;

 private:
  Screen& s_;
};

// The run-wide screen, installed by main() or by a test session.
Screen& screen();
void install_screen(Screen* s);

}  // namespace lr
