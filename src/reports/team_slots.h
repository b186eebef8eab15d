#pragma once
// The lines of a team on the score sheets and fee statements, and the
// title a team is printed under.

#include <string>
#include <vector>

namespace lr {

// A team's lines: the members with a line-up position in the order they
// come (the reports' index: position, then number), then those without one
// (position 0), then vacancies up to the TEAMMAXP slots of the line-up. A
// team with more members than slots has a line for each of them after the
// line-up: every member is printed (and billed).
template <typename Slot>
class TeamSlots {
 public:
  TeamSlots(int slots, const Slot& vacant)
      : lineup_(static_cast<std::size_t>(slots > 0 ? slots : 1)), vacant_(vacant) {}
  void add(const Slot& s, double position) { (position < 1 ? unplaced_ : placed_).push_back(s); }
  std::vector<Slot> slots() const {
    std::vector<Slot> all = placed_;
    all.insert(all.end(), unplaced_.begin(), unplaced_.end());
    if (all.size() < lineup_) all.resize(lineup_, vacant_);
    return all;
  }
  // The TEAMMAXP slots of the line-up: the first lines.
  std::size_t lineup() const { return lineup_; }

 private:
  std::size_t lineup_;
  Slot vacant_;
  std::vector<Slot> placed_, unplaced_;
};

// The team number right-aligned in 4, a blank and the team's name, without
// trailing blanks.
std::string team_title(double team);

}  // namespace lr
