#pragma once
// The run-wide state. Every singleton the program keeps for a whole run (the
// settings store, the radio groups of the form being built, ...) registers
// here how it is put back to its value before start-up, so that a test
// session can start each case as a fresh run would, whichever layers the
// test program links.
//
//   namespace { const RunStateEntry kEntry{"settings store", reset_settings}; }

#include <string_view>
#include <vector>

namespace lr {

// reset: puts the singleton back to its value before start-up. nullptr for
// one that its owner installs for a scope and takes back at the scope's end
// (the screen, keyboard and work areas that main() or a test session
// installs, the DOS of a test's drive tree, the chain of procedures, the
// form being built): resetting it under a live scope would break the owner.
class RunStateEntry {
 public:
  RunStateEntry(std::string_view name, void (*reset)());
};

// Puts every registered singleton back, in the order they registered.
void reset_run_state();

// The names of the registered singletons, in that order.
std::vector<std::string_view> run_state_names();

}  // namespace lr
