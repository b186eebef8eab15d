/*
 * Puts up the press-Enter hint, then hands the message to alert.
 */
#include "shell/notify.h"

#include "platform/ui/alert.h"
#include "shell/screen_lines.h"

namespace lr {

void notify(std::string_view message) {
  SHOWTODO(kPressEnter);
  alert(message);
}

}  // namespace lr
