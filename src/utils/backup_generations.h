#pragma once
// The generations of the backup: before a backup replaces the set in the
// backup location, the set it replaces moves into a subdirectory there named
// by the date it was taken ("20270103", a second one of that day
// "20270103.2"), so a bad night backed up over a good one can still be
// undone by hand. The newest kKeptGenerations stay; older ones go, the
// oldest first. Restore reads the set in the backup location itself.
//
// Pure: names in, names out.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/date.h"

namespace lr {

inline constexpr std::size_t kKeptGenerations = 5;

struct Generation {
  Date date;
  int number = 1;  // 1 for "20270103", 2 for "20270103.2" ...
  friend auto operator<=>(const Generation&, const Generation&) = default;
};

// The generation a directory name stands for; nullopt for any other name.
std::optional<Generation> generation_of(std::string_view name);

// The name for a set taken on `date`, next to the directories there are.
std::string generation_name(Date date, const std::vector<std::string>& directories);

// Of the directories, the generations beyond the newest `keep`, the oldest
// first.
std::vector<std::string> generations_beyond(const std::vector<std::string>& directories, std::size_t keep);

}  // namespace lr
