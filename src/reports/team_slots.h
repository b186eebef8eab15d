#pragma once
// The lineup slots of a team on the score sheets and fee statements, and the
// title a team is printed under.

#include <string>
#include <vector>

namespace lr {

// TEAMMAXP slots, each starting as `vacant`. Members go into the next slot
// one after the other; once the slots are full each further member is
// written over the last one.
template <typename Slot>
class TeamSlots {
 public:
  TeamSlots(int slots, const Slot& vacant) : slots_(static_cast<std::size_t>(slots > 0 ? slots : 1), vacant) {}
  void add(const Slot& s) {
    slots_[filled_ < slots_.size() ? filled_ : slots_.size() - 1] = s;
    ++filled_;
  }
  const std::vector<Slot>& slots() const { return slots_; }

 private:
  std::vector<Slot> slots_;
  std::size_t filled_ = 0;
};

// The team number right-aligned in 4, a blank and the team's name, without
// trailing blanks.
std::string team_title(double team);

}  // namespace lr
