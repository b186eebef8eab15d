// Builds the real platform (terminal screen and keyboard, system clock, the
// table store's work areas) and runs the program; the commands that need no
// screen (--help, --check, ...) run before any of it.

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "platform/core/visible_text.h"
#include "platform/dos/program_location.h"
#include "platform/keys/keyboard.h"
#include "platform/screen/screen.h"
#include "platform/screen/terminal.h"
#include "platform/screen/terminal_check.h"
#include "platform/table/workarea.h"
#include "shell/command_mode.h"
#include "shell/laneroll.h"

int main(int argc, char** argv) {
  try {
    lr::remember_program_name(argc > 0 ? argv[0] : nullptr);
    const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (const auto status = lr::run_command_mode(words, stdout, stderr)) return *status;
    if (const auto why = lr::terminal_refusal()) {
      std::fprintf(stderr, "laneroll: %s\n", why->c_str());
      return 2;
    }
    lr::Terminal terminal;
    lr::SystemClock clock;
    lr::Keyboard keyboard(terminal, clock);
    lr::Screen screen(terminal);
    lr::WorkAreas areas([&clock] { return clock.today(); });
    lr::install_keyboard(&keyboard);
    lr::install_screen(&screen);
    lr::install_work_areas(&areas);
    int status = 0;
    try {
      status = lr::LANEROLL(words, stderr);
    } catch (const lr::TerminalQuit&) {
    }
    areas.close_all();
    lr::install_work_areas(nullptr);
    lr::install_screen(nullptr);
    lr::install_keyboard(nullptr);
    return status;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", lr::visible_on_stream(e.what()).c_str());
    return 1;
  }
}
