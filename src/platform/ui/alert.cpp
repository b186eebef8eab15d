/*
 * Draws a message box over whatever is on the screen, runs its own key loop until a button is
 * chosen or Esc is pressed, then puts the screen and the cursor back. The one-string form only
 * splits its text and hands over to the form that takes lines, which does the layout, drawing and
 * reading. The size is worked out first, because the rectangle beneath has to be saved before
 * anything is drawn on it. Buttons count from 1, which leaves 0 free for Esc.
 */
#include "platform/ui/alert.h"

#include <algorithm>

#include "platform/keys/keyboard.h"
#include "platform/screen/screen.h"
#include "platform/ui/picture.h"
#include "platform/ui/read_context.h"
#include "platform/ui/wrap.h"

namespace lr {

namespace {

// Empty pieces are kept: "a;;b" gives "a", "" and "b", so a doubled ';' makes a blank line, and an
// empty text gives one empty line.
std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  for (;;) {
    const auto semi = text.find(';');
    lines.emplace_back(text.substr(0, semi));
    if (semi == std::string_view::npos) break;
    text.remove_prefix(semi + 1);
  }
  return lines;
}

}  // namespace

int alert(std::string_view message, const std::vector<std::string>& buttons, std::string_view colour) {
  return alert_lines(split_lines(message), buttons, colour);
}

int alert_lines(const std::vector<std::string>& given_lines, const std::vector<std::string>& given,
                std::string_view colour) {
  const std::vector<std::string> buttons = given.empty() ? std::vector<std::string>{"Ok"} : given;
  constexpr int kMaxInner = Screen::kCols - 4;
  // A line too long for the box goes on over further lines, cut at blanks:
  // cutting it short could change what it says.
  std::vector<std::string> lines;
  for (const std::string& l : given_lines) wrap_line(l, kMaxInner, lines);
  // Four rows go to the frame, the blank row and the buttons; lines beyond the rest are dropped so
  // that the box stays on the screen.
  constexpr std::size_t kMaxLines = Screen::kRows - 4;
  if (lines.size() > kMaxLines) lines.resize(kMaxLines);

  // Buttons are " text " two columns apart.
  int buttons_width = 0;
  // "Yes" and "No" take 5 + 4 columns, plus 2 for the one gap: 11.
  for (const auto& b : buttons) buttons_width += static_cast<int>(b.size()) + 2;
  buttons_width += 2 * (static_cast<int>(buttons.size()) - 1);
  int inner = std::min(kMaxInner, buttons_width);
  for (const auto& l : lines) inner = std::max(inner, static_cast<int>(l.size()));

  const int height = static_cast<int>(lines.size()) + 4;  // frame, lines, blank, buttons, frame
  const int width = inner + 4;                            // frame and one blank each side
  const int top = (Screen::kRows - height) / 2;
  const int left = (Screen::kCols - width) / 2;
  const int bottom = top + height - 1, right = left + width - 1;

  Screen& s = screen();
  const ColourSpec pairs = colour.empty() ? s.pairs() : parse_colour(colour);
  const SavedRect under = s.save(top, left, bottom, right);
  const int row0 = s.row(), col0 = s.col();
  const bool visible = s.cursor_visible();
  ReadingScope scope;

  const int button_row = bottom - 1;
  const int button_col = left + 2 + (inner - std::min(inner, buttons_width)) / 2;
  auto draw_buttons = [&](int chosen) {
    ScreenUpdate u(s);
    int c = button_col;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      const bool on = static_cast<int>(i) + 1 == chosen;
      s.put(button_row, c, " " + buttons[i] + " ", pairs[on ? kEnhanced : kStandard], on);
      // Text, its two blanks and the gap of two: after "Yes" the next button starts 7 columns on.
      c += static_cast<int>(buttons[i].size()) + 4;
    }
  };

  {
    ScreenUpdate u(s);
    s.show_cursor(false);
    s.fill(top, left, bottom, right, ' ', pairs[kStandard]);
    s.box(top, left, bottom, right, pairs[kStandard]);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const int len = static_cast<int>(lines[i].size());
      s.put(top + 1 + static_cast<int>(i), left + 2 + (inner - len) / 2, lines[i], pairs[kStandard]);
    }
    draw_buttons(1);
  }

  const int n = static_cast<int>(buttons.size());
  int chosen = 1;
  // -1 means no answer yet, since 0 is already the answer for Esc.
  int result = -1;
  while (result < 0) {
    const Key k = keyboard().wait();
    // A key that dispatch handles goes no further, so it cannot also choose a button.
    if (keyboard().dispatch(k)) continue;
    switch (k) {
      case Key::Esc: result = 0; break;
      case Key::Enter: result = chosen; break;
      case Key::Left:
      case Key::ShiftTab: chosen = chosen == 1 ? n : chosen - 1; break;
      case Key::Right:
      case Key::Tab: chosen = chosen == n ? 1 : chosen + 1; break;
      default:
        if (is_char(k)) {
          const unsigned char c = cp437_upper(char_of(k));
          // Case is ignored, and of two buttons with the same first letter the leftmost wins.
          for (int i = 0; i < n; ++i)
            if (!buttons[static_cast<std::size_t>(i)].empty() &&
                cp437_upper(static_cast<unsigned char>(buttons[static_cast<std::size_t>(i)][0])) == c) {
              result = i + 1;
              break;
            }
        }
        break;
    }
    if (result < 0) draw_buttons(chosen);
  }

  ScreenUpdate u(s);
  s.restore(under);
  s.set_cursor(row0, col0);
  s.show_cursor(visible);
  return result;
}

}  // namespace lr
