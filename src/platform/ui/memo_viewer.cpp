/*
 * Splits a text into paragraphs, wraps each to the window width and shows the result in a
 * scrolling window until Esc. wrap_text finds the paragraphs and leaves the word breaking to
 * wrap_line. view_memo wraps once, then only moves the index of the first visible line and
 * redraws. What the window covered is not put back on return.
 */
#include "platform/ui/memo_viewer.h"

#include <algorithm>

#include "platform/keys/keyboard.h"
#include "platform/screen/screen.h"
#include "platform/ui/read_context.h"
#include "platform/ui/wrap.h"

namespace lr {


// An empty text gives no lines, as does a width of zero or less.
std::vector<std::string> wrap_text(std::string_view text, int width) {
  std::vector<std::string> lines;
  if (width <= 0) return lines;
  std::string para;
  bool pending = false;  // a paragraph was started (even an empty one)
  auto flush = [&] {
    wrap_line(para, static_cast<std::size_t>(width), lines);
    para.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    pending = true;
    // The blank is added only when the paragraph has text that does not already end in one, so
    // "word" and "word " both join the next word with a single blank.
    if (c == 0x8D && i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;
      if (!para.empty() && para.back() != ' ') para += ' ';
    } else if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      flush();
      pending = false;
    } else if (c == '\t') {
      para += ' ';
    } else if (c == 0x1A) {
      break;  // end of a memo
    } else {
      para += static_cast<char>(c);
    }
  }
  // Text after the last line end still counts as a paragraph; a text ending in CR LF gets no extra
  // empty one.
  if (pending) flush();
  return lines;
}

void view_memo(std::string_view text, int top, int left, int bottom, int right, std::string_view colour) {
  Screen& s = screen();
  const Attr a = colour.empty() ? s.attr(kStandard) : parse_colour(colour)[kStandard];
  const int width = right - left + 1, height = bottom - top + 1;
  if (width <= 0 || height <= 0) return;
  const std::vector<std::string> lines = wrap_text(text, width);
  // The highest line that may stand at the top: 30 lines in a window of 10 rows give 20; a text
  // that fits gives 0 and cannot scroll.
  const int last_top = std::max(0, static_cast<int>(lines.size()) - height);
  // Read before the cursor is hidden, so that Esc can restore the state the caller had.
  const bool visible = s.cursor_visible();
  ReadingScope scope;
  s.show_cursor(false);

  int first = 0;
  auto draw = [&] {
    ScreenUpdate u(s);
    s.fill(top, left, bottom, right, ' ', a);
    for (int r = 0; r < height && first + r < static_cast<int>(lines.size()); ++r)
      s.put(top + r, left, lines[static_cast<std::size_t>(first + r)], a);
  };
  draw();
  for (;;) {
    const Key k = keyboard().wait();
    if (keyboard().dispatch(k)) continue;
    int to = first;
    switch (k) {
      case Key::Esc:
        s.show_cursor(visible);
        return;
      case Key::Up: to = first - 1; break;
      case Key::Down: to = first + 1; break;
      case Key::PgUp: to = first - height; break;
      case Key::PgDn: to = first + height; break;
      case Key::Home:
      case Key::CtrlHome:
      case Key::CtrlPgUp: to = 0; break;
      case Key::End:
      case Key::CtrlEnd:
      case Key::CtrlPgDn: to = last_top; break;
      default: break;
    }
    to = std::clamp(to, 0, last_top);
    if (to != first) {
      first = to;
      draw();
    }
  }
}

}  // namespace lr
