/*
 * Builds the full-width rows of a working screen, so each new text covers the whole of the old
 * one. SHOWSCRN comes first, since it wipes everything; the other writers then replace single
 * rows, switching colour under a KeepColour.
 */
#include "kit/screen_lines.h"

#include "platform/keys/keyboard.h"
#include "kit/keep_colour.h"
#include "kit/colours.h"

namespace lr {
namespace {

void centred_line(int row, std::string_view text) { screen().say(row, 0, centre80(text)); }

}  // namespace

std::string centre80(std::string_view text) {
  constexpr std::size_t w = Screen::kCols;
  if (text.size() >= w) return std::string(text.substr(0, w));
  const std::size_t left = (w - text.size()) / 2;
  std::string line(left, ' ');
  line += text;
  line.resize(w, ' ');
  return line;
}

std::string title_line(std::string_view title) {
  std::string line(kTitlePrefix);
  line += title;
  // Cuts as well as pads: after the 23-character prefix a title has 49 columns, and the date
  // starts at column 72 whatever the title's length.
  line.resize(72, ' ');
  return line + today().dtoc();
}

void SHOWSCRN(std::string_view title) {
  Screen& s = screen();
  ScreenUpdate u(s);
  TCOLOR();
  s.clear_all();
  s.say(ScreenRows::kTitle, 0, title_line(title));
  NCOLOR();
  // Rows 0 and 1 keep the title colour; the instruction row lies inside this area, so its menu
  // colour has to be painted afterwards.
  s.clear(2, 0, Screen::kRows - 1, Screen::kCols - 1);
  MCOLOR();
  s.clear(ScreenRows::kTodo, 0, ScreenRows::kTodo, Screen::kCols - 1);
  NCOLOR();
}

void SHOWTODO(std::string_view text) {
  KeepColour keep;
  MCOLOR();
  // Trailing blanks would count as text and push the words left of centre.
  centred_line(ScreenRows::kTodo, rtrim(text));
}

void SHOWRESULT(std::string_view text) {
  KeepColour keep;
  NCOLOR();
  centred_line(ScreenRows::kResult, rtrim(text));
}

void SHOWERROR(std::string_view text) {
  KeepColour keep;
  NCOLOR();
  centred_line(ScreenRows::kError, rtrim(text));
}

void SHOWINFO() {
  KeepColour keep;
  NCOLOR();
  screen().clear(ScreenRows::kInfo1, 0, ScreenRows::kInfo2, Screen::kCols - 1);
  screen().set_cursor(ScreenRows::kInfo1, 0);
}

void SHOWINFO(std::string_view first) {
  KeepColour keep;
  NCOLOR();
  ScreenUpdate u(screen());
  centred_line(ScreenRows::kInfo1, first);
  screen().clear(ScreenRows::kInfo2, 0, ScreenRows::kInfo2, Screen::kCols - 1);
}

void SHOWINFO(std::string_view first, std::string_view second) {
  KeepColour keep;
  NCOLOR();
  ScreenUpdate u(screen());
  centred_line(ScreenRows::kInfo1, first);
  centred_line(ScreenRows::kInfo2, second);
}

void SHOWMINST() { SHOWINFO(kMenuHint1, kMenuHint2); }

}  // namespace lr
