#pragma once
// A directory with its subdirectories as one value, for steps that make and
// remove directories (a backup keeping the set it replaces): every file by
// its path below the directory, each directory as "NAME/" (empty ones too),
// hidden names included.

#include <string>

#include "support/crash_points.h"

namespace lr::test {

Files tree_of(const std::string& dir);
// Makes the directory hold exactly that tree.
void restore_tree(const std::string& dir, const Files& tree);

}  // namespace lr::test
