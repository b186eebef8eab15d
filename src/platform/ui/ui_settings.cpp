#include "platform/ui/ui_settings.h"

namespace lr {

UiSettings& ui_settings() {
  static UiSettings s;
  return s;
}

}  // namespace lr
