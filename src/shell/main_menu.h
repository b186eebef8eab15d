#pragma once
// The main menu: one item per subsystem and Quit, run until the user
// confirms the exit.

#include <vector>

namespace lr {

struct MainMenuItem {
  int row;
  const char* text;
  const char* message;
  void (*action)();  // nullptr: Quit
};

// The items in menu order (Quit last).
const std::vector<MainMenuItem>& main_menu_items();

// Runs the menu until the exit is confirmed. The light bar starts on Quit,
// then stays on the item chosen last; after an Esc that did not end the
// run it stands on the first item.
void main_menu();

}  // namespace lr
