#pragma once

namespace lr {

// "Exit to DOS" with Yes and No in a small box below the middle of the
// screen; true only when the user chose Yes (Esc counts as No). The screen
// under the box, the colour and the cursor position are put back.
bool CONFIRMEXI();

}  // namespace lr
