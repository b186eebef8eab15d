/*
 * Shows the main menu from a single table of items and runs the chosen subsystem, over and over,
 * until the exit is confirmed. main_menu builds a new Menu from that table on each round, hands it
 * to run_menu with the item to start on, and uses the number it gets back to find the action. An
 * action runs to its end and then control comes back to the loop.
 */
#include "shell/main_menu.h"

#include <string>

#include "platform/keys/keyboard.h"
#include "platform/screen/screen.h"
#include "platform/ui/menu.h"
#include "awards/awards.h"
#include "members/members.h"
#include "members/teams.h"
#include "reports/reports_menu.h"
#include "rules/bowlrule.h"
#include "scoring/scoring_procs.h"
#include "shell/confirm_exit.h"
#include "utils/utils.h"
#include "kit/screen_lines.h"
#include "kit/colours.h"
#include "kit/shadbox.h"

namespace lr {

namespace {

// Items fill columns 30 to 48; draw_frame puts its box two columns either side, from 28 to 50. The
// width is that of the longest text, "Rules of the League".
constexpr int kItemCol = 30;
constexpr int kItemWidth = 19;

// Gives the items one width: "Quit" gets 15 blanks. A text longer than kItemWidth would be cut, so
// a longer item needs a wider constant.
std::string padded(const char* text) {
  std::string t = text;
  t.resize(kItemWidth, ' ');
  return t;
}

// The colours are read at each build, so a change made by an action shows when the menu comes
// back.
Menu build_menu() {
  Menu m;
  for (const MainMenuItem& it : main_menu_items())
    m.items.push_back({.row = it.row, .col = kItemCol, .text = padded(it.text), .message = it.message, .hot = 0});
  m.colour = MCOLOR();
  m.hot_colour = TRCOLOR();
  return m;
}

// The frame of the menu; run_menu draws it and the items in one update.
void draw_frame() {
  SHOWSCRN("Main Menu");
  SHADBOX(5, kItemCol - 2, 14, kItemCol + kItemWidth + 1, MCOLOR());
  SHOWMINST();
}

}  // namespace

// The order here is the numbering main_menu relies on. Rows 6 to 13 lie inside the box that
// draw_frame draws from row 5 to 14, so a further item needs a taller box.
const std::vector<MainMenuItem>& main_menu_items() {
  static const std::vector<MainMenuItem> items = {
      {6, "Awards Functions", "Add, Change, Delete or List ABC/WIBC Awards", BOWLAWFM},
      {7, "Members Functions", "Add, Change, Delete or List League Members", BOWLMEMM},
      {8, "Rules of the League", "Modify Rules and Options for your League", BOWLRULE},
      {9, "Scoring Functions", "Add or List Scores and Team Point Ranking for a given night",
       BOWLSCFM},
      {10, "Team Functions", "Add, Change, Delete or List League Teams", BOWLTEMM},
      {11, "Produce Reports", "Produce Various Printed Reports for the League", BOWLRPTM},
      {12, "Utility Functions", "Backup and Restore Databases and New Season Setup", BOWLUFNM},
      {13, "Quit", "Leave Quillmoor's Laneroll and Return to DOS", nullptr},
  };
  return items;
}

void main_menu() {
  const auto& items = main_menu_items();
  const int quit = static_cast<int>(items.size());
  int choice = quit;
  for (;;) {
    keyboard().flush();
    Menu menu = build_menu();
    menu.frame = [] {
      draw_frame();
      MCOLOR();
    };
    const int chosen = run_menu(menu, choice);
    SHOWINFO();
    NCOLOR();
    // Esc (0) and Quit must be caught here: 0 would index before the first item, and Quit has no
    // action to call.
    if (chosen == 0 || chosen == quit) {
      if (CONFIRMEXI()) return;
      choice = chosen == 0 ? 1 : quit;
      continue;
    }
    choice = chosen;
    // Choices count from 1 and the vector from 0: choice 3 runs items[2], BOWLRULE.
    items[static_cast<std::size_t>(chosen - 1)].action();
  }
}

}  // namespace lr
