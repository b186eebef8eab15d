#pragma once
// The run-wide stack of saved screens: the whole screen, the cursor (place,
// shape, visibility) and the current colour.

#include <cstddef>

namespace lr {

// Pushes the current screen state.
void DP_PUSHVID();
// Puts back the most recent state and drops it; does nothing when the stack
// is empty.
void DP_POPVIDE();
// How many states are pushed.
std::size_t screen_stack_depth();

}  // namespace lr
