#include "platform/screen/terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/stop_signal.h"
#include "platform/core/cp437.h"
#include "platform/keys/terminfo.h"
#include "platform/screen/line_drawing.h"

namespace lr {
namespace {

// What a signal handler needs to give the terminal back without calling into
// curses: the mode the terminal had before, and the bytes that leave the
// program's screen mode. Kept outside the Terminal because a handler can
// reach nothing else.
struct SavedTerminal {
  termios mode{};
  bool have_mode = false;
  char reset[256] = {};
  std::size_t reset_len = 0;
  volatile std::sig_atomic_t active = 0;
};
SavedTerminal g_saved;

// The stop signals (SIGTERM, SIGHUP, SIGINT) are noted and acted on at the
// next key wait (stop_signal.h); these end the program where it stands.
constexpr int kSignals[] = {SIGQUIT, SIGABRT};

// Async-signal-safe: write(2) and tcsetattr only.
void restore_raw() {
  if (!g_saved.active) return;
  g_saved.active = 0;
  std::size_t done = 0;
  while (done < g_saved.reset_len) {
    const ssize_t n = ::write(STDOUT_FILENO, g_saved.reset + done, g_saved.reset_len - done);
    if (n <= 0 && errno != EINTR) break;
    if (n > 0) done += static_cast<std::size_t>(n);
  }
  if (g_saved.have_mode) ::tcsetattr(STDIN_FILENO, TCSANOW, &g_saved.mode);
}

extern "C" void restore_on_signal(int sig) {
  const int saved_errno = errno;
  restore_raw();
  std::signal(sig, SIG_DFL);
  errno = saved_errno;
  std::raise(sig);  // delivered as soon as the handler returns
}

extern "C" void restore_at_exit() {
  if (g_saved.active) {
    g_saved.active = 0;
    endwin();
  }
}

void add_cap(const char* name) {
  char* s = tigetstr(const_cast<char*>(name));
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return;
  const std::size_t n = std::strlen(s);
  if (g_saved.reset_len + n >= sizeof g_saved.reset) return;
  std::memcpy(g_saved.reset + g_saved.reset_len, s, n);
  g_saved.reset_len += n;
}

void install_restore_hooks() {
  g_saved.reset_len = 0;
  for (const char* cap : {"sgr0", "cnorm", "rmkx", "rmcup"}) add_cap(cap);
  struct sigaction sa{};
  sa.sa_handler = restore_on_signal;
  sigemptyset(&sa.sa_mask);
  for (int s : kSignals) sigaction(s, &sa, nullptr);
  set_emergency_restore(restore_raw);
  static bool at_exit_set = false;
  if (!at_exit_set) at_exit_set = std::atexit(restore_at_exit) == 0;
  g_saved.active = 1;
}

// PC colour numbers (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta,
// 6 brown, 7 white) to curses colours; bright ones are 8 above.
int curses_colour(int pc) {
  static constexpr int kMap[8] = {COLOR_BLACK, COLOR_BLUE, COLOR_GREEN, COLOR_CYAN,
                                  COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
  return kMap[pc & 7] + ((pc & 8) ? 8 : 0);
}

std::vector<std::string> wrap(const std::string& text, int width) {
  std::vector<std::string> lines;
  std::string line, word;
  auto flush_word = [&] {
    if (word.empty()) return;
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    word.clear();
  };
  for (char c : text) {
    if (c == ' ')
      flush_word();
    else
      word += c;
  }
  flush_word();
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

CellStyle cell_style(Attr a, bool colours, bool sixteen, bool lit) {
  const int fg = attr_fg(a), bg = attr_bg(a);
  CellStyle s;
  if (colours) {
    s.fg = sixteen ? fg : (fg & 7);
    s.bg = bg;
    s.bold = !sixteen && (fg & 8);
    return s;
  }
  // Without colours what is being worked on (the field being edited, the
  // light bar, the chosen button) shows in reverse video and everything
  // else plain, whatever its colours: the monochrome palette gives the
  // field being edited and the others the same pair, and a light
  // background for whole boxes, so the colours alone cannot say which is
  // which. A bright foreground is bold; a pair whose colours are equal
  // shows blanks.
  s.fg = 7;
  s.bg = 0;
  s.reverse = lit;
  if (attr_invisible(a)) {
    s.blank = true;
    return s;
  }
  s.bold = (fg & 8) != 0;
  return s;
}

bool no_colour_asked(const char* no_color) { return no_color != nullptr && *no_color != '\0'; }

Terminal::Terminal() : decoder_(cp437_closest) {
  // The character set only: the terminal's UTF-8 or not. Numbers keep the
  // point whatever the locale writes them with, since the program reads
  // and prints them with the C library (85.5 typed is 85.5, not 85).
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  utf8_ = codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
    throw std::runtime_error("Laneroll must be started in a terminal");
  g_saved.have_mode = tcgetattr(STDIN_FILENO, &g_saved.mode) == 0;
  if (newterm(nullptr, stdout, stdin) == nullptr) {
    const char* term = std::getenv("TERM");
    throw std::runtime_error(std::string("Laneroll cannot use this terminal (TERM=") +
                             (term ? term : "") + ")");
  }
  active_ = true;
  raw();  // Ctrl+C and Ctrl+Z are keys, so no table is left half written
  noecho();
  nonl();
  keypad(stdscr, FALSE);  // sequences are decoded by KeyDecoder
  meta(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  leaveok(stdscr, FALSE);
  set_escdelay(25);
  decoder_.set_terminal_sequences(terminal_key_sequences());
  if (!utf8_) {
    const char* acsc = tigetstr(const_cast<char*>("acsc"));
    const char* smacs = tigetstr(const_cast<char*>("smacs"));
    auto present = [](const char* cap) { return cap != nullptr && cap != reinterpret_cast<char*>(-1) && *cap; };
    if (present(acsc) && present(smacs)) acsc_ = acsc;
  }

  colours_ = !no_colour_asked(std::getenv("NO_COLOR")) && has_colors() && start_color() == OK && COLOR_PAIRS >= 64;
  if (colours_) {
    sixteen_ = COLORS >= 16 && COLOR_PAIRS > 8 * 16;
    const int fgs = sixteen_ ? 16 : 8;
    for (int bg = 0; bg < 8; ++bg)
      for (int fg = 0; fg < fgs; ++fg) {
        const int p = pair_for(fg, bg);
        if (p > 0) init_pair(static_cast<short>(p), static_cast<short>(curses_colour(fg)),
                             static_cast<short>(curses_colour(bg)));
      }
  }
  install_restore_hooks();
  curs_set(0);
  cursor_mode_ = 0;
}

Terminal::~Terminal() { release(); }

void Terminal::release() {
  if (!active_) return;
  active_ = false;
  g_saved.active = 0;
  set_emergency_restore(nullptr);
  curs_set(1);
  endwin();
  SCREEN* s = set_term(nullptr);
  if (s) delscreen(s);
  for (int sig : kSignals) std::signal(sig, SIG_DFL);
}

int Terminal::pair_for(int fg, int bg) const {
  if (sixteen_) return 1 + bg * 16 + fg;
  if (COLOR_PAIRS > 64) return 1 + bg * 8 + (fg & 7);
  // Only 64 pairs: pair 0 (fixed to the terminal's white on black) takes W/N.
  return bg * 8 + (7 - (fg & 7));
}

bool Terminal::too_small() const { return LINES < kMinRows || COLS < kMinCols; }

void Terminal::show_too_small() {
  werase(stdscr);
  const std::string text = "Laneroll needs a terminal of at least 80 columns by 25 rows; this one has " +
                           std::to_string(COLS) + " columns by " + std::to_string(LINES) +
                           " rows. Make the window larger, or press Esc to end.";
  int row = 0;
  for (const auto& line : wrap(text, COLS > 0 ? COLS : 1)) {
    if (row >= LINES) break;
    mvwaddnstr(stdscr, row++, 0, line.c_str(), COLS);
  }
  curs_set(0);
  cursor_mode_ = 0;
  wrefresh(stdscr);
  small_shown_ = true;
  shown_valid_ = false;
}

void Terminal::set_quit_question(std::function<bool()> ask, int top, int left, int bottom, int right) {
  ask_quit_ = std::move(ask);
  ask_top_ = top;
  ask_left_ = left;
  ask_bottom_ = bottom;
  ask_right_ = right;
}

// The question's box in the middle of a window too small for the screen
// (clipped when even the box does not fit).
void Terminal::show_question(const Screen& s) {
  werase(stdscr);
  const int rows = ask_bottom_ - ask_top_ + 1, cols = ask_right_ - ask_left_ + 1;
  const int top = std::max(0, (LINES - rows) / 2), left = std::max(0, (COLS - cols) / 2);
  for (int r = 0; r < rows && top + r < LINES; ++r)
    for (int c = 0; c < cols && left + c < COLS; ++c)
      draw_cell(top + r, left + c, s.cell(ask_top_ + r, ask_left_ + c));
  curs_set(0);
  cursor_mode_ = 0;
  wrefresh(stdscr);
  small_shown_ = true;
  shown_valid_ = false;
}

void Terminal::wait_until_big_enough() {
  while (too_small()) {
    show_too_small();
    const int c = get_code(-1);
    if (c != 0x1B) continue;
    if (get_code(25) != -1) {
      while (get_code(0) != -1) {
      }  // the rest of a key's sequence
      continue;
    }
    if (!ask_quit_) throw TerminalQuit{};
    bool yes = false;
    {
      struct Asking {
        bool& flag;
        ~Asking() { flag = false; }
      } asking{asking_};
      asking_ = true;
      yes = ask_quit_();
    }
    if (yes) throw TerminalQuit{};
  }
  small_shown_ = false;
  if (last_screen_) present(*last_screen_);
}

void Terminal::draw_cell(int row, int col, const Cell& c) {
  const CellStyle st = cell_style(c.attr, colours_, sixteen_, c.lit);
  attr_t at = A_NORMAL;
  if (st.bold) at |= A_BOLD;
  if (st.reverse) at |= A_REVERSE;
  const short pair = colours_ ? static_cast<short>(pair_for(st.fg, st.bg)) : 0;
  wchar_t wc[2] = {L' ', L'\0'};
  if (!st.blank && c.ch != 0) {
    if (utf8_) {
      wc[0] = static_cast<wchar_t>(cp437_glyph(c.ch));
    } else if (const auto letter = acs_letter(c.ch, acsc_)) {
      wc[0] = static_cast<wchar_t>(*letter);
      at |= A_ALTCHARSET;
    } else {
      wc[0] = static_cast<wchar_t>(static_cast<unsigned char>(cp437_ascii(c.ch)));
    }
  }
  cchar_t cc;
  setcchar(&cc, wc, at, pair, nullptr);
  mvwadd_wch(stdscr, row, col, &cc);  // the bottom-right cell reports ERR but is drawn
}

void Terminal::present(const Screen& s) {
  last_screen_ = &s;
  if (!active_) return;
  if (too_small()) {
    if (asking_)
      show_question(s);
    else
      show_too_small();
    return;
  }
  if (!shown_valid_) {
    werase(stdscr);
    clearok(curscr, TRUE);
  }
  for (int r = 0; r < Screen::kRows; ++r)
    for (int c = 0; c < Screen::kCols; ++c) {
      const Cell& cell = s.cell(r, c);
      Cell& old = shown_[r * Screen::kCols + c];
      if (shown_valid_ && old == cell) continue;
      draw_cell(r, c, cell);
      old = cell;
    }
  shown_valid_ = true;
  place_cursor();
  wrefresh(stdscr);
}

void Terminal::place_cursor() {
  const Screen& s = *last_screen_;
  int mode = 0;
  if (s.cursor_visible() && s.cursor_shape() != CursorShape::None)
    mode = s.cursor_shape() == CursorShape::Insert ? 2 : 1;
  if (mode != cursor_mode_) {
    if (curs_set(mode) == ERR && mode == 2) curs_set(1);
    cursor_mode_ = mode;
  }
  wmove(stdscr, s.row(), s.col());
}

int Terminal::get_code(int ms) {
  // Long waits go in slices, so a stop signal is seen even where the read
  // is restarted after it.
  constexpr int kSlice = 100;
  using steady = std::chrono::steady_clock;
  const auto end = steady::now() + std::chrono::milliseconds(ms < 0 ? 0 : ms);
  for (;;) {
    throw_if_stop_requested();
    int slice = kSlice;
    if (ms >= 0) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - steady::now()).count();
      slice = static_cast<int>(std::clamp<long long>(left, 0, kSlice));
    }
    wtimeout(stdscr, slice);
    const int c = wgetch(stdscr);
    if (c != ERR) return c;
    if (ms >= 0 && steady::now() >= end) return -1;
  }
}

void Terminal::take_keys() {
  while (auto k = decoder_.next()) {
    if (*k != Key::Resize) {
      keys_.push_back(*k);
      continue;
    }
    if (too_small()) {
      if (asking_ && last_screen_)
        show_question(*last_screen_);
      else
        show_too_small();
    } else if (last_screen_) {
      shown_valid_ = false;
      small_shown_ = false;
      present(*last_screen_);
    }
  }
}

std::optional<Key> Terminal::read(double timeout) {
  using steady = std::chrono::steady_clock;
  const auto start = steady::now();
  auto elapsed = [&] { return std::chrono::duration<double>(steady::now() - start).count(); };
  for (;;) {
    if (!keys_.empty()) {
      const Key k = keys_.front();
      keys_.pop_front();
      return k;
    }
    if (!active_) throw TerminalQuit{};  // the terminal was given back: nothing more can be typed
    if (too_small() && !asking_) wait_until_big_enough();
    int ms = -1;
    if (timeout >= 0) {
      const double left = timeout - elapsed();
      ms = left > 0 ? static_cast<int>(left * 1000 + 0.999) : 0;
    }
    int c = get_code(ms);
    if (c == -1) {
      if (timeout >= 0 && elapsed() >= timeout) return std::nullopt;
      continue;
    }
    // A key's whole sequence arrives in one burst; a lone Esc is waited on
    // only briefly, so Esc answers at once.
    do {
      decoder_.feed(c);
      while ((c = get_code(0)) != -1) decoder_.feed(c);
    } while (decoder_.pending() && (c = get_code(25)) != -1);
    decoder_.finish();
    take_keys();
  }
}

}  // namespace lr
