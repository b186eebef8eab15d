/*
 * Keeps the saved screens in one function-local vector shared by push, pop, depth and reset, so a
 * pop restores the latest push.
 */
#include "kit/screen_stack.h"

#include <vector>

#include "platform/core/run_state.h"
#include "platform/screen/screen.h"

namespace lr {
namespace {

std::vector<SavedScreen>& stack() {
  static std::vector<SavedScreen> s;
  return s;
}

}  // namespace

void DP_PUSHVID() { stack().push_back(screen().save_all()); }

void DP_POPVIDE() {
  auto& st = stack();
  if (st.empty()) return;
  screen().restore_all(st.back());
  st.pop_back();
}

std::size_t screen_stack_depth() { return stack().size(); }

namespace {
// A reset drops the saved screens without putting any back.
const RunStateEntry kRunState{"saved screens (DP_PUSHVID)", [] { stack().clear(); }};
}  // namespace

}  // namespace lr
