#pragma once

namespace lr {

// "Exit to DOS" with Yes and No in a small box below the middle of the
// screen; true only when the user chose Yes (Esc counts as No). The screen
// under the box, the colour and the cursor position are put back.
bool CONFIRMEXI();

// The part of the screen the question's box covers (its shadow apart).
struct ExitBoxArea {
  int top, left, bottom, right;
};
ExitBoxArea confirm_exit_area();

// CONFIRMEXI asked from wherever the run stands (Esc on the terminal's
// "too small" message, inside a form): the whole screen, the shadow of the
// box included, is put back afterwards.
bool confirm_exit_anywhere();

}  // namespace lr
