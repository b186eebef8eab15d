#pragma once
// What follows every step that reached the league's tables: a committed
// transaction that changed a file, and a committed file swap (a restore, a
// new season). There is one observer at a time, and the program's top
// registers it (shell/publish_after_steps.h writes the league's web site
// again). The step is done when the observer runs, so nothing the observer
// does may fail it or undo it: an exception from the observer is dropped
// here, and a step taken inside the observer tells no one.

#include <functional>

namespace lr {

using StepObserver = std::function<void()>;

// Sets the observer (empty: none) and returns the one it replaces.
StepObserver set_step_observer(StepObserver observer);

// Transaction::commit and FileSwap::commit call it once their step is on
// the disk and no transaction is open.
void step_done() noexcept;

}  // namespace lr
