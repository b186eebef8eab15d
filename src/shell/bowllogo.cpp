/*
 * Draws the title in block letters and the version line as one screen update, waits for the time
 * limit or a key, then clears the screen.
 */
#include "shell/bowllogo.h"

#include <string>
#include <string_view>

#include "platform/core/proc_scope.h"
#include "platform/keys/keyboard.h"
#include "platform/screen/screen.h"
#include "shell/block_font.h"
#include "kit/colours.h"
#include "shell/version.h"

namespace lr {
namespace {

struct TitleLine {
  int top;
  int left;
  std::string_view text;
};

// Each text is kBlockRows high, so the first fills rows 1 to 7 and the second rows 9 to 15, with
// row 8 blank between them.
constexpr TitleLine kTitle[] = {
    {1, 7, "Quillmoor's"},
    {9, 10, "Laneroll"},
};
const std::string kVersion = "Version " + std::string(kVersionNumber);
constexpr int kVersionRow = 24;
constexpr double kShowSeconds = 3;

}  // namespace

void BOWLLOGO() {
  ProcScope proc("BOWLLOGO");
  Screen& s = screen();
  NCOLOR();  // makes the normal colour current
  {
    ScreenUpdate update(s);
    s.clear_all();
    for (const TitleLine& line : kTitle) {
      const auto rows = block_text(line.text);
      for (int r = 0; r < kBlockRows; ++r) s.say(line.top + r, line.left, rows[r]);
    }
    s.say(kVersionRow, (Screen::kCols - static_cast<int>(kVersion.size())) / 2, kVersion);
  }
  keyboard().wait_for(kShowSeconds);
  s.clear_all();
}

}  // namespace lr
