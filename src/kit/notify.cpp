/*
 * Writes the instruction line first, because the alert that follows waits for the user.
 */
#include "kit/notify.h"

#include "platform/ui/alert.h"
#include "kit/screen_lines.h"

namespace lr {

void notify(std::string_view message) {
  SHOWTODO(kPressEnter);
  alert(message);
}

void notify_lines(const std::vector<std::string>& lines) {
  SHOWTODO(kPressEnter);
  alert_lines(lines);
}

}  // namespace lr
