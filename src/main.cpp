// Builds the real platform (terminal screen and keyboard, system clock, the
// table store's work areas) and runs the program.

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "platform/core/visible_text.h"
#include "platform/keys/keyboard.h"
#include "platform/screen/screen.h"
#include "platform/screen/terminal.h"
#include "platform/table/workarea.h"
#include "shell/laneroll.h"

int main(int argc, char** argv) {
  try {
    const std::vector<std::string> words(argv + 1, argv + argc);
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
