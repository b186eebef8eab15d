#include "kit/hold_screen.h"

#include <memory>

#include "platform/ui/form.h"

namespace lr {

void HOLDSCRN() {
  auto hold = std::make_shared<std::string>(" ");
  building_form().add({
      .row = 23,
      .col = 79,
      .name = "cHoldScrn",
      .bind = {[hold] { return Value(*hold); }, [hold](const Value& v) { *hold = as_text(v); }},
      .check = [](Get& g) { return as_text(g.value()) == " "; },
      .colour = "X",
      .typing = false,  // a key typed there must not lock the form
  });
}

bool hold_accepted() {
  FormBuilder hold;
  HOLDSCRN();
  return hold.read() != Key::Esc;
}

}  // namespace lr
