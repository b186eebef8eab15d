/*
 * Asks whether to leave the program in a small menu box and puts the screen back afterwards.
 * CONFIRMEXI saves and restores the box's own rectangle, the colour and the cursor, while
 * confirm_exit_anywhere wraps it in a save of the whole screen.
 */
#include "shell/confirm_exit.h"

#include "platform/core/proc_scope.h"
#include "platform/screen/screen.h"
#include "platform/ui/menu.h"
#include "kit/colours.h"
#include "kit/shadbox.h"

namespace lr {

namespace {

// Half the screen height plus six rows, eight columns left of the middle.
constexpr int kTop = Screen::kRows / 2 + 6;  // 18
constexpr int kLeft = Screen::kCols / 2 - 8;  // 32
constexpr int kBottom = kTop + 3;
// The box spans columns 32 to 48; the title and both items are 11 characters wide and start at 35,
// so they end at 45, inside the frame.
constexpr int kRight = kLeft + 16;
constexpr int kItemCol = kLeft + 3;

}  // namespace

bool CONFIRMEXI() {
  ProcScope proc("CONFIRMEXI");
  Screen& s = screen();
  const std::string colour = s.colour();
  const int row = s.row(), col = s.col();
  const SavedRect under = s.save(kTop, kLeft, kBottom, kRight);

  Menu menu;
  menu.items = {
      {.row = kTop + 1, .col = kItemCol, .text = "    Yes    ", .hot = 4},
      {.row = kTop + 2, .col = kItemCol, .text = "    No     ", .hot = 4},
  };
  menu.colour = MCOLOR();
  menu.hot_colour = TRCOLOR();
  menu.frame = [&s] {
    SHADBOX(kTop, kLeft, kBottom, kRight, MCOLOR());
    s.say(kTop, kItemCol, "Exit to DOS");
  };
  const int choice = run_menu(menu, 1);

  s.restore(under);
  s.set_colour(colour);
  s.set_cursor(row, col);
  // Yes is the first item, so another result counts as no.
  return choice == 1;
}

ExitBoxArea confirm_exit_area() { return {kTop, kLeft, kBottom, kRight}; }

bool confirm_exit_anywhere() {
  Screen& s = screen();
  const SavedScreen before = s.save_all();
  const bool yes = CONFIRMEXI();
  s.restore_all(before);
  return yes;
}

}  // namespace lr
