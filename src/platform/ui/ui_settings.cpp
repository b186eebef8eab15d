/*
 * Keeps the single settings object, built on first use, and pairs it with a reset to the defaults.
 */
#include "platform/ui/ui_settings.h"

#include "platform/core/run_state.h"

namespace lr {

UiSettings& ui_settings() {
  static UiSettings s;
  return s;
}

namespace {
const RunStateEntry kUiSettingsEntry{"form and menu options (ui_settings)",
                                     [] { ui_settings() = UiSettings{}; }};
}  // namespace

}  // namespace lr
