/*
 * Holds the one observer and a running flag in a local static; the flag makes a step taken inside
 * the observer return at once.
 */
#include "platform/table/step_observer.h"

#include <utility>

#include "platform/core/run_state.h"

namespace lr {
namespace {

struct Observing {
  StepObserver observer;
  bool running = false;
};

Observing& observing() {
  static Observing o;
  return o;
}

const RunStateEntry kRunState{"step observer (step_observer.h)", [] { observing() = Observing{}; }};

}  // namespace

StepObserver set_step_observer(StepObserver observer) { return std::exchange(observing().observer, std::move(observer)); }

void step_done() noexcept {
  Observing& o = observing();
  if (!o.observer || o.running) return;
  o.running = true;
  try {
    o.observer();
  } catch (...) {
    // The step stands whatever followed it.
  }
  // Reached after an exception too, or no later step would be told.
  o.running = false;
}

}  // namespace lr
