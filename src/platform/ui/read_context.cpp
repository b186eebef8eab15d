/*
 * Keeps the open ReadingScopes as a chain from the innermost outwards, which the two lookup
 * functions read.
 */
#include "platform/ui/read_context.h"

#include "platform/core/run_state.h"
#include "platform/ui/picture.h"

namespace lr {

namespace {
ReadingScope*& innermost() {
  static ReadingScope* s = nullptr;
  return s;
}
}  // namespace

// outer_ takes the old head before the body replaces it; scopes must close in reverse order of
// opening, or the chain breaks.
ReadingScope::ReadingScope(std::string name, Form* form)
    : name_(std::move(name)), form_(form), outer_(innermost()) {
  innermost() = this;
}

ReadingScope::~ReadingScope() { innermost() = outer_; }

// Asks the innermost scope alone: one without a name hides the names outside it.
std::string current_field_name() {
  const ReadingScope* s = innermost();
  if (!s) return {};
  std::string n = s->name_;
  for (auto& c : n) c = static_cast<char>(cp437_upper(static_cast<unsigned char>(c)));
  return n;
}

// Searches outwards, so a menu or memo opened over a form still finds that form.
Form* current_form() {
  for (const ReadingScope* s = innermost(); s; s = s->outer_)
    if (s->form_) return s->form_;
  return nullptr;
}

namespace {
const RunStateEntry kRunState{"field being read (ReadingScope)", nullptr};
}  // namespace

}  // namespace lr
