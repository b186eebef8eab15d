#pragma once
// The run the program gives a procedure in a benchmark: a headless screen
// with the colour palette start-up loads, scripted keys on a fixed day, and
// work areas of its own, installed for the lifetime of the object.

#include "kit/colours.h"
#include "platform/core/run_state.h"
#include "platform/keys/keyboard.h"
#include "platform/screen/screen.h"
#include "platform/table/workarea.h"

namespace lr::bench {

struct HeadlessRun {
  explicit HeadlessRun(Date today) : clock(today) {
    reset_run_state();
    install_keyboard(&keyboard);
    install_screen(&screen);
    install_work_areas(&areas);
    use_palette(kColourPalette);  // makes the normal colour current on the screen
  }
  ~HeadlessRun() {
    areas.close_all();
    install_work_areas(nullptr);
    install_screen(nullptr);
    install_keyboard(nullptr);
  }
  HeadlessRun(const HeadlessRun&) = delete;
  HeadlessRun& operator=(const HeadlessRun&) = delete;

  FakeClock clock;
  ScriptedKeys keys{clock};
  Keyboard keyboard{keys, clock};
  HeadlessBackend backend;
  Screen screen{backend};
  WorkAreas areas{[this] { return clock.today(); }};
};

}  // namespace lr::bench
