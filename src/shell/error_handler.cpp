#include "shell/error_handler.h"

#include <cstdio>
#include <cstdlib>

#include "platform/core/proc_scope.h"
#include "platform/core/visible_text.h"
#include "platform/core/cp437.h"
#include "platform/screen/screen.h"
#include "platform/table/workarea.h"
#include "platform/ui/alert.h"
#include "kit/keep_colour.h"
#include "kit/screen_lines.h"
#include "kit/colours.h"
#include "shell/command_table.h"

namespace lr {
namespace {

constexpr const char* kRepairAdvice = "To mend the league, choose Quit and run: laneroll --repair";

// The alert's lines: what failed on which file, then why.
// The file name comes from the host, the reason often does (the system's
// message); either may hold bytes read from a damaged file.
std::string alert_text(const Error& e) {
  std::string head = e.operation.empty() ? std::string("Error") : "Cannot " + e.operation;
  if (!e.file.empty()) head += " " + host_text_on_screen(e.file);
  std::string text = e.message.empty() ? head : head + ";" + host_text_on_screen(e.message);
  if (e.damaged_table) text += std::string(";;") + kRepairAdvice;
  return text;
}

std::string instruction(const Error& e) {
  std::string t = "Select Quit to end the program";
  if (e.can_retry && e.can_default) return t + ", Retry to try again or Default to go on";
  if (e.can_retry) return t + " or Retry to try again";
  if (e.can_default) return t + " or Default to go on";
  return t;
}

}  // namespace

std::vector<std::string> error_buttons(const Error& e) {
  std::vector<std::string> b{"Quit"};
  if (e.can_retry) b.push_back("Retry");
  if (e.can_default) b.push_back("Default");
  return b;
}

std::string error_report(const Error& e, const std::vector<std::string>& chain) {
  std::string r = visible_on_stream(e.text()) + "\n";
  for (const auto& p : chain) r += "Called from " + p + "\n";
  return r;
}

void quit_on_error(const Error& e) {
  const std::string report = error_report(e, proc_chain());
  screen().backend().release();
  std::fputs(report.c_str(), stderr);
  if (e.damaged_table) {
    const std::string dir = work_areas().data_directory();
    std::fprintf(stderr, "To mend the league, run: laneroll --repair %s\n", visible_on_stream(dir.empty() ? "." : dir).c_str());
  }
  std::fflush(stderr);
  // Ending the run closes the tables, so that what was written to them before
  // the error is on the disk. A failure now has nowhere to go: it is dropped.
  set_error_handler(nullptr);
  try {
    work_areas().close_all();
  } catch (...) {
  }
  std::exit(kExitFailed);
}

ErrorAction handle_program_error(const Error& e) {
  const auto buttons = error_buttons(e);
  const SavedScreen before = screen().save_all();
  int choice = 0;
  {
    KeepColour keep;
    SHOWTODO(instruction(e));
    MCOLOR();
    // Esc does not end the program by accident: the alert stays until a
    // button is chosen.
    while (choice == 0) choice = alert(alert_text(e), buttons);
  }
  const std::string& chosen = buttons.at(static_cast<std::size_t>(choice - 1));
  if (chosen == "Quit") quit_on_error(e);
  screen().restore_all(before);
  return chosen == "Retry" ? ErrorAction::Retry : ErrorAction::Default;
}

void install_error_handler() { set_error_handler(handle_program_error); }

}  // namespace lr
