/*
 * `wait_for_key` reads past keys that `dispatch` handles; `pause_for` ends at the first key, hot
 * or not.
 */
#include "utils/waits.h"

#include "platform/keys/keyboard.h"

namespace lr {

Key wait_for_key() {
  for (;;) {
    const Key k = keyboard().wait();
    if (!keyboard().dispatch(k)) return k;
  }
}

void pause_for(double seconds) {
  if (const auto k = keyboard().wait_for(seconds)) keyboard().dispatch(*k);
}

}  // namespace lr
