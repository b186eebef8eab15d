#include "kit/notify.h"

#include "platform/ui/alert.h"
#include "kit/screen_lines.h"

namespace lr {

void notify(std::string_view message) {
  SHOWTODO(kPressEnter);
  alert(message);
}

}  // namespace lr
