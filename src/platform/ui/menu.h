#pragma once
// The light-bar menu: items at a row and column; the bar moves with the
// cursor keys, a hot-key letter (either case) chooses its item at once, Enter
// chooses the item under the bar, Esc gives 0. The message of the item under
// the bar stands on the message row. Each change is drawn as one update.

#include <functional>
#include <string>
#include <vector>

namespace lr {

struct MenuItem {
  int row = 0;
  int col = 0;
  std::string text{};
  std::string message{};
  int hot = 0;  // position of the hot-key letter in the text
  // Items (1-based) that these keys lead to from this one; 0: the usual move.
  struct Moves {
    int home = 0, end = 0, up = 0, down = 0, left = 0, right = 0;
  } moves{};
};

struct Menu {
  std::vector<MenuItem> items{};
  std::string colour{};    // items standard, bar enhanced; empty: the current colour
  std::string hot_colour{};  // hot-key letter: first pair, second pair on the bar; empty: none
  std::string variable = "nChoice";  // the name context help is given
  // The rest of the menu's screen (title, box, instructions), drawn in the
  // same screen update as the items, so the whole menu appears at once.
  std::function<void()> frame{};
};

// Runs the menu with the bar on item start (1-based; out of range: the
// first); returns the item chosen, 0 on Esc.
int run_menu(const Menu& menu, int start);

// Run-wide: what runs each time a menu has been drawn, before it waits for
// a key, so when the user is back at a menu between one task and the next
// (the program's top writes the league's web site then). Empty: nothing.
// Returns the action it replaces.
using AtMenuAction = std::function<void()>;
AtMenuAction set_at_menu_action(AtMenuAction action);

}  // namespace lr
