#pragma once
// The real display and keyboard: a terminal driven through ncursesw. It shows
// the screen buffer at the top left (CP437 bytes as their glyphs, PC colours
// as terminal colours, or readable monochrome), and reads keys from the
// terminal's byte stream.
//
// One Terminal per run. While it lives the terminal is in program mode; it is
// put back as it was when the Terminal ends, on exit(), on SIGQUIT and
// SIGABRT (the signal then ends the program as usual), and when a second
// stop signal ends the program at once (platform/core/stop_signal.h). A key
// wait throws StopRequested once a stop signal is noted.

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "platform/keys/decode.h"
#include "platform/keys/keyboard.h"
#include "platform/screen/screen.h"

namespace lr {

// Thrown by a key wait when the user confirmed the end after Esc on the
// "terminal too small" message, or when the terminal has already been
// released: the program ends cleanly. Not a std::exception, so that no
// catch-all for errors swallows it.
struct TerminalQuit {};

// How a cell's attribute shows on a terminal: colours (PC numbers 0-15 for
// the foreground, 0-7 for the background) or, without colours, plain /
// bold / reverse video.
struct CellStyle {
  int fg = 7, bg = 0;
  bool bold = false;
  bool reverse = false;
  bool blank = false;  // draw a blank instead of the character
};
// colours: the terminal has colours; sixteen: it has the eight bright ones.
CellStyle cell_style(Attr a, bool colours, bool sixteen, bool lit = false);

// Whether the user asked for no colours: NO_COLOR (its value, nullptr when
// unset) set to anything but the empty text, "0" included. The screen then
// shows as on a terminal without colours (the monochrome look).
bool no_colour_asked(const char* no_color);

class Terminal : public ScreenBackend, public KeySource {
 public:
  static constexpr int kMinRows = 25;
  static constexpr int kMinCols = 80;

  // Takes over the terminal on standard input and output; throws
  // std::runtime_error when there is no usable terminal.
  Terminal();
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Esc on the "too small" message asks this question (the program's own
  // exit confirmation, drawn on the screen buffer) before ending the run;
  // true ends it (TerminalQuit), false goes on waiting for the window to
  // grow. While it is asked, a window still too small shows the part of the
  // screen from top/left to bottom/right (the question's box). Without a
  // question, Esc ends the run at once.
  void set_quit_question(std::function<bool()> ask, int top, int left, int bottom, int right);

  void present(const Screen& s) override;
  bool colour_capable() const override { return colours_; }
  void release() override;
  std::optional<Key> read(double timeout) override;

 private:
  bool too_small() const;
  void show_too_small();
  void show_question(const Screen& s);
  void wait_until_big_enough();
  void draw_all();
  void draw_cell(int row, int col, const Cell& c);
  void place_cursor();
  int pair_for(int fg, int bg) const;
  // Reads one input code waiting at most ms milliseconds (-1: for ever);
  // -1 when none came. Throws StopRequested once a stop signal is noted.
  int get_code(int ms);
  void take_keys();

  bool active_ = false;
  bool colours_ = false;
  bool sixteen_ = false;
  bool utf8_ = false;
  // The terminal's line-drawing set (acsc) when the locale cannot show the
  // glyphs and the terminal can switch to it (smacs); else empty.
  std::string acsc_;
  bool small_shown_ = false;
  bool asking_ = false;  // the quit question is being asked
  std::function<bool()> ask_quit_;
  int ask_top_ = 0, ask_left_ = 0, ask_bottom_ = 0, ask_right_ = 0;
  int cursor_mode_ = -1;
  KeyDecoder decoder_;
  std::deque<Key> keys_;
  const Screen* last_screen_ = nullptr;
  std::array<Cell, Screen::kRows * Screen::kCols> shown_{};
  bool shown_valid_ = false;
};

}  // namespace lr
