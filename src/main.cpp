// Builds the real platform (terminal screen and keyboard, system clock, the
// table store's work areas) and runs the program; the commands that need no
// screen (--help, --check, ...) run before any of it.

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "platform/core/error.h"
#include "platform/core/stop_signal.h"
#include "platform/core/visible_text.h"
#include "platform/dos/program_location.h"
#include "platform/keys/keyboard.h"
#include "platform/screen/screen.h"
#include "platform/screen/terminal.h"
#include "platform/screen/terminal_check.h"
#include "platform/table/workarea.h"
#include "shell/command_mode.h"
#include "shell/command_table.h"
#include "shell/confirm_exit.h"
#include "shell/laneroll.h"

int main(int argc, char** argv) {
  int status = 0;
  int stopped_by = 0;  // the stop signal that ended the run
  std::string trouble;  // written once the terminal is back
  {
    // Noted from here on, acted on at the next key wait.
    const lr::StopSignals stop_signals;
    try {
      lr::remember_program_name(argc > 0 ? argv[0] : nullptr);
      const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
      if (const auto done = lr::run_command_mode(words, stdout, stderr)) return *done;
      if (const auto why = lr::terminal_refusal()) {
        std::fprintf(stderr, "laneroll: %s\n", why->c_str());
        return lr::kExitUsage;
      }
      lr::Terminal terminal;
      lr::SystemClock clock;
      lr::Keyboard keyboard(terminal, clock);
      lr::Screen screen(terminal);
      lr::WorkAreas areas([&clock] { return clock.today(); });
      lr::install_keyboard(&keyboard);
      lr::install_screen(&screen);
      lr::install_work_areas(&areas);
      // Esc on the "terminal too small" message asks as the main menu does.
      const lr::ExitBoxArea box = lr::confirm_exit_area();
      terminal.set_quit_question(lr::confirm_exit_anywhere, box.top, box.left, box.bottom, box.right);
      try {
        status = lr::LANEROLL(words, stderr);
      } catch (const lr::TerminalQuit&) {
      } catch (const lr::StopRequested& stop) {
        stopped_by = stop.signal;
      }
      // However the run ended, what the forms stored in the current records
      // is written now, as on Exit to DOS; nobody is left to answer an
      // alert, so a failure is reported after the terminal is back.
      lr::set_error_handler(nullptr);
      try {
        areas.close_all();
      } catch (const std::exception& e) {
        trouble = e.what();
        status = 1;
      }
      terminal.set_quit_question(nullptr, 0, 0, 0, 0);
      lr::install_work_areas(nullptr);
      lr::install_screen(nullptr);
      lr::install_keyboard(nullptr);
    } catch (const std::exception& e) {
      trouble = e.what();
      status = 1;
    }
    if (!stopped_by) stopped_by = lr::stop_signal();
  }
  if (!trouble.empty()) std::fprintf(stderr, "%s\n", lr::visible_on_stream(trouble).c_str());
  if (stopped_by) lr::end_by_signal(stopped_by);
  return status;
}
