#pragma once
// The light-bar menu of a maintenance subsystem: it opens the subsystem's
// tables when entered, runs one action per item until the last item ("Quit")
// or Esc, and then closes every table.

#include <functional>
#include <string>
#include <vector>

namespace lr {

struct SubsystemItem {
  std::string text;     // padded to the menu's width when drawn
  std::string message;  // on the instruction line while highlighted
  std::function<void()> action;  // empty: leaves the menu
};

struct SubsystemMenu {
  std::string title;
  int top, left, bottom, right;  // the shadowed box
  int first_row, col, width;     // items one per row from first_row
  std::vector<SubsystemItem> items;
  std::vector<std::string> tables;  // opened in this order...
  std::string current;              // ...and this one selected for the actions
                                    // (empty: none, the actions open their own)
  // Opens the tables in place of `tables` (indexes to attach, orders to set).
  std::function<void()> open{};
};

void run_subsystem_menu(const SubsystemMenu& m);

}  // namespace lr
