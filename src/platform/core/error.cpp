/*
 * Sends each error to one replaceable handler and lets the caller go on only with an action that
 * error permits. Any other answer becomes a Failure, as does every error while the default handler
 * is in place.
 */
#include "platform/core/error.h"

#include <utility>

#include "platform/core/run_state.h"

namespace lr {
namespace {

ErrorAction throwing_handler(const Error& e) { throw Failure(e); }

ErrorHandler& handler_slot() {
  static ErrorHandler h = throwing_handler;
  return h;
}

}  // namespace

std::string Error::text() const {
  std::string t = operation.empty() ? std::string("Error") : "Cannot " + operation;
  if (!file.empty()) t += " " + file;
  if (!message.empty()) t += ": " + message;
  return t;
}

void set_error_handler(ErrorHandler h) { handler_slot() = h ? std::move(h) : throwing_handler; }

ErrorHandler error_handler() { return handler_slot(); }

ErrorAction handle_error(const Error& e) {
  const ErrorAction a = handler_slot()(e);
  if ((a == ErrorAction::Retry && e.can_retry) || (a == ErrorAction::Default && e.can_default))
    return a;
  throw Failure(e);
}

void fail(Error e) {
  // With both flags cleared the handler still sees the error, but handle_error throws whichever
  // action it returns.
  e.can_retry = e.can_default = false;
  handle_error(e);
  throw Failure(std::move(e));
}

namespace {
const RunStateEntry kRunState{"error handler (set_error_handler)", [] { set_error_handler(nullptr); }};
}  // namespace

}  // namespace lr
