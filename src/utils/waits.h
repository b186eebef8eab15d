#pragma once
// The utilities' waits: for a key, and the short pauses between steps that
// a key cuts short. Hot keys (F1) run and do not count as the key.

#include "platform/keys/key.h"

namespace lr {

Key wait_for_key();
void pause_for(double seconds);

}  // namespace lr
