#pragma once
// Whether the program can write where a league's tables live: a directory
// or a table that is read only (permissions, a read-only file system) would
// otherwise be found only at the first write, after the user has typed in
// a whole form.

#include <optional>
#include <string>
#include <vector>

namespace lr {

struct Unwritable {
  std::string name;   // the file as the host spells it; empty: the directory itself
  std::string reason; // "read only", or the system's reason
};

// The host directory itself (new tables, indexes and work files are made in
// it), then each of the files named that is there (matched without regard
// to letter case), in the order given: the first the program may not write
// to; nullopt when it may write to them all.
std::optional<Unwritable> first_unwritable(const std::string& host_dir, const std::vector<std::string>& files);

}  // namespace lr
