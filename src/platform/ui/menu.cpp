/*
 * Runs a light-bar menu from the first drawing to the choice. run_menu keeps the bar as a 1-based
 * item number and turns each key into a target item, while a MenuRun holds the parsed colours and
 * does the drawing. Keys go to the keyboard's own dispatch first, and only those it leaves reach
 * the menu. Wrapping and the message row are read from the settings at each use, but the colours
 * are fixed when the MenuRun is made.
 */
#include "platform/ui/menu.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/core/run_state.h"
#include "platform/keys/keyboard.h"
#include "platform/screen/screen.h"
#include "platform/ui/picture.h"
#include "platform/ui/read_context.h"
#include "platform/ui/ui_settings.h"

namespace lr {

namespace {

AtMenuAction& at_menu() {
  static AtMenuAction a;
  return a;
}

// The entry's function puts the action back to empty, the state in which run_menu calls nothing.
const RunStateEntry kRunState{"action at a menu (menu.h)", [] { at_menu() = {}; }};

class MenuRun {
 public:
  explicit MenuRun(const Menu& m)
      : m_(m), spec_(m.colour.empty() ? screen().pairs() : parse_colour(m.colour)) {
    has_hot_ = !m.hot_colour.empty();
    if (has_hot_) hot_ = parse_colour(m.hot_colour);
    for (const auto& it : m.items)
      if (!it.message.empty()) has_messages_ = true;
  }

  int count() const { return static_cast<int>(m_.items.size()); }

  void draw_item(int i, bool bar) {
    const MenuItem& it = m_.items[static_cast<std::size_t>(i - 1)];
    Screen& s = screen();
    s.put(it.row, it.col, it.text, spec_[bar ? kEnhanced : kStandard], bar);
    // The letter is drawn over the text just put, so it must come second. A position outside the
    // text, such as -1, highlights nothing.
    if (has_hot_ && it.hot >= 0 && it.hot < static_cast<int>(it.text.size()))
      s.put(it.row, it.col + it.hot, it.text.substr(static_cast<std::size_t>(it.hot), 1),
            hot_[bar ? kEnhanced : kStandard], bar);
  }

  void draw_message(int i) {
    const UiSettings& o = ui_settings();
    if (!has_messages_ || o.message_row < 0) return;
    const std::string& msg = m_.items[static_cast<std::size_t>(i - 1)].message;
    Screen& s = screen();
    // The whole row is blanked even for an item without a message, or the previous item's message
    // would stay.
    s.fill(o.message_row, 0, o.message_row, Screen::kCols - 1, ' ', spec_[kStandard]);
    const int col = o.message_centred ? std::max(0, (Screen::kCols - static_cast<int>(msg.size())) / 2) : 0;
    s.put(o.message_row, col, msg, spec_[kStandard]);
  }

  void draw_all(int bar) {
    ScreenUpdate u(screen());
    for (int i = 1; i <= count(); ++i) draw_item(i, i == bar);
    draw_message(bar);
    place_cursor(bar);
  }

  void move(int from, int to) {
    if (to == from) return;
    ScreenUpdate u(screen());
    draw_item(from, false);
    draw_item(to, true);
    draw_message(to);
    place_cursor(to);
  }

  void place_cursor(int i) {
    const MenuItem& it = m_.items[static_cast<std::size_t>(i - 1)];
    screen().set_cursor(it.row, it.col);
  }

  // Gives 0 for no match, which run_menu tests as false; of two items with the same letter the
  // first wins.
  int hot_item(Key k) const {
    if (!is_char(k)) return 0;
    const unsigned char c = cp437_upper(char_of(k));
    for (int i = 1; i <= count(); ++i) {
      const MenuItem& it = m_.items[static_cast<std::size_t>(i - 1)];
      if (it.hot >= 0 && it.hot < static_cast<int>(it.text.size()) &&
          cp437_upper(static_cast<unsigned char>(it.text[static_cast<std::size_t>(it.hot)])) == c)
        return i;
    }
    return 0;
  }

  // With five items, Down on item 5 gives 6, which becomes 1 when menus wrap and 5 when they do
  // not.
  int step(int i, int d) const {
    const int n = i + d;
    if (n < 1) return ui_settings().menu_wrap ? count() : 1;
    if (n > count()) return ui_settings().menu_wrap ? 1 : count();
    return n;
  }

  static int pick(int special, int usual) { return special > 0 ? special : usual; }

 private:
  const Menu& m_;
  ColourSpec spec_;
  ColourSpec hot_;
  bool has_hot_ = false;
  bool has_messages_ = false;
};

}  // namespace

AtMenuAction set_at_menu_action(AtMenuAction action) { return std::exchange(at_menu(), std::move(action)); }

int run_menu(const Menu& menu, int start) {
  if (menu.items.empty()) return 0;
  ReadingScope scope(menu.variable);
  int bar = start >= 1 && start <= static_cast<int>(menu.items.size()) ? start : 1;
  // Optional because the MenuRun has to be built inside the drawing block yet live on through the
  // key loop.
  std::optional<MenuRun> made;
  {
    ScreenUpdate u(screen());
    if (menu.frame) menu.frame();
    made.emplace(menu);  // after the frame: an empty menu colour is the one it leaves current
    made->draw_all(bar);
  }
  MenuRun& run = *made;
  // Runs once per call, after the block above has closed its screen update, not after each move of
  // the bar.
  if (at_menu()) at_menu()();
  for (;;) {
    const Key k = keyboard().wait();
    if (keyboard().dispatch(k)) continue;
    const MenuItem::Moves& mv = menu.items[static_cast<std::size_t>(bar - 1)].moves;
    int to = bar;
    switch (k) {
      case Key::Esc: return 0;
      case Key::Enter: return bar;
      case Key::Up: to = MenuRun::pick(mv.up, run.step(bar, -1)); break;
      case Key::Left: to = MenuRun::pick(mv.left, run.step(bar, -1)); break;
      case Key::Down: to = MenuRun::pick(mv.down, run.step(bar, +1)); break;
      case Key::Right: to = MenuRun::pick(mv.right, run.step(bar, +1)); break;
      case Key::Home: to = MenuRun::pick(mv.home, 1); break;
      case Key::End: to = MenuRun::pick(mv.end, run.count()); break;
      default:
        if (const int h = run.hot_item(k)) {
          // The bar moves first, so the screen shows the chosen item on return.
          run.move(bar, h);
          return h;
        }
        break;
    }
    // An item's own move may name a number past the last item; the bar then stays where it is.
    if (to < 1 || to > run.count()) to = bar;
    run.move(bar, to);
    bar = to;
  }
}

}  // namespace lr
