#pragma once

namespace lr {

// The title screen: the maker's and the program's names in block letters and
// the version, shown for up to 3 seconds or until a key (which is consumed);
// the screen is cleared afterwards.
void BOWLLOGO();

}  // namespace lr
