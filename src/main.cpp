// Builds the real platform (terminal screen and keyboard, system clock) and
// runs the program.

#include <cstdio>
#include <exception>

#include "platform/keys/keyboard.h"
#include "platform/screen/screen.h"
#include "platform/screen/terminal.h"
#include "shell/bowllogo.h"

int main() {
  try {
    lr::Terminal terminal;
    lr::SystemClock clock;
    lr::Keyboard keyboard(terminal, clock);
    lr::Screen screen(terminal);
    lr::install_keyboard(&keyboard);
    lr::install_screen(&screen);
    try {
      screen.show_cursor(false);
      lr::BOWLLOGO();
    } catch (const lr::TerminalQuit&) {
    }
    lr::install_screen(nullptr);
    lr::install_keyboard(nullptr);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
