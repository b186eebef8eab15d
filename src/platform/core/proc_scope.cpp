/*
 * Keeps a stack of procedure names that scopes push on entry and pop on exit, also when an
 * exception unwinds them.
 */
#include "platform/core/proc_scope.h"

#include <cassert>

#include "platform/core/run_state.h"

namespace lr {
namespace {

std::vector<const char*>& chain() {
  static std::vector<const char*> c;
  return c;
}

}  // namespace

// Only the pointer is kept, so the name must outlive the scope, as a literal does.
ProcScope::ProcScope(const char* name) { chain().push_back(name); }

ProcScope::~ProcScope() {
  assert(!chain().empty());
  chain().pop_back();
}

std::vector<std::string> proc_chain() {
  const auto& c = chain();
  return {c.rbegin(), c.rend()};
}

std::string current_proc() { return chain().empty() ? std::string() : chain().back(); }

namespace {
const RunStateEntry kRunState{"chain of procedures (ProcScope)", nullptr};
}  // namespace

}  // namespace lr
