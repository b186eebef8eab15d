#include "platform/core/run_state.h"

namespace lr {
namespace {

struct Entry {
  std::string_view name;
  void (*reset)();
};

// Built on first use: entries register from static initialisers.
std::vector<Entry>& entries() {
  static std::vector<Entry> e;
  return e;
}

}  // namespace

RunStateEntry::RunStateEntry(std::string_view name, void (*reset)()) {
  entries().push_back({name, reset});
}

void reset_run_state() {
  for (const Entry& e : entries())
    if (e.reset) e.reset();
}

std::vector<std::string_view> run_state_names() {
  std::vector<std::string_view> names;
  for (const Entry& e : entries()) names.push_back(e.name);
  return names;
}

}  // namespace lr
