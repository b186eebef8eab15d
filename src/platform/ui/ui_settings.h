#pragma once
// Run-wide options of the forms and menus, fixed once at start-up (and reset
// by each test session). Insert mode lives here too because it carries over
// from one field and one form to the next, as users expect.

namespace lr {

struct UiSettings {
  bool menu_wrap = true;         // light-bar menus wrap from the last item to the first
  int message_row = 24;          // row of a menu item's message; -1: none shown
  bool message_centred = true;   // centred in 80 columns, else from column 0
  bool exit_at_ends = false;     // Up on the first / Down on the last field end a form
  bool four_digit_years = false; // dates as yyyy.mm.dd
  bool insert = false;           // insert mode of the field editor (Ins toggles)
};

UiSettings& ui_settings();

}  // namespace lr
