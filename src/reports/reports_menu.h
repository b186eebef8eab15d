#pragma once
// The reports menu and its weekly batch.

#include <cstddef>
#include <functional>
#include <span>
#include <string_view>

namespace lr {

// "Produce Reports" of the main menu.
void BOWLRPTM();

// One item of the reports menu.
struct ReportsMenuItem {
  std::string_view text;
  char hot;                   // its hot key: the first capital of that letter in the text, else a small one
  std::string_view message;   // on the instruction line while the bar is on it
  bool dated;                 // asks for the report date first
  const char* procedure;      // the report's procedure name (a print job's name); nullptr: no report
  void (*action)();           // nullptr: Quit
};

// The items in menu order.
std::span<const ReportsMenuItem> reports_menu_items();

// Where item i (from 0) of a menu of `count` items stands: down the left
// box, then down the right one; 22 items make the two boxes of eleven, a few
// more make both boxes longer (24 at the most).
struct MenuPlace {
  int row, col;
  bool operator==(const MenuPlace&) const = default;
};
MenuPlace reports_menu_place(std::size_t item, std::size_t count = reports_menu_items().size());

struct BatchReport {
  const char* name;
  void (*run)();
};

// The twelve reports of the weekly batch, in printing order.
std::span<const BatchReport> weekly_reports();

// Runs the reports one after the other under the report date already asked;
// the first report abandoned ends the batch (ReportAbandoned goes on to the
// caller).
void run_batch(std::span<const BatchReport> reports);

}  // namespace lr
