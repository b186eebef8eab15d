// Builds the real platform (terminal screen and keyboard, system clock) and
// runs the program.

#include <cstdio>
#include <exception>

#include "platform/keys/keyboard.h"
#include "platform/screen/screen.h"
#include "platform/screen/terminal.h"
#include "shell/bowllogo.h"
#include "shell/settings.h"

namespace {

// The palette start-up chooses: colour when the terminal has colours.
void use_palette(const lr::Palette& p) {
  lr::NCOLOR(p.normal);
  lr::TCOLOR(p.title);
  lr::HCOLOR(p.help);
  lr::SCOLOR(p.shadow);
  lr::MCOLOR(p.menu);
  lr::TRCOLOR(p.hot_key);
  lr::NCOLOR();
}

}  // namespace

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
      use_palette(terminal.colour_capable() ? lr::kColourPalette : lr::kMonoPalette);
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
