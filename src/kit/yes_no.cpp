/*
 * Reads one form field bound to a local answer; Esc overrides whatever the field holds.
 */
#include "kit/yes_no.h"

#include "platform/ui/form.h"

namespace lr {

bool GETYORN() {
  bool answer = true;
  Form form;
  form.add({.row = 23, .col = 79, .name = "lYesNo", .bind = bind(answer), .picture = "Y"});
  return form.read() != Key::Esc && answer;
}

}  // namespace lr
