#pragma once
// The backup location on the host: the newest set (the six .BAK files that
// Restore reads) and, in subdirectories named by their dates, the sets it
// replaced (backup_generations.h).
//
// A backup writes its new set whole under hidden names beside the old one,
// then replaces the old set in one FileSwap whose plan also moves the old
// files into their generation's directory: after a crash or a power cut at
// any point, the location holds the old set (and the old generations) or
// the new set with the old one kept, never a mixture. A crash leaves the
// swap's plan or its hidden files there; settle_backup_location finishes or
// throws them away before anything reads or writes the location again.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/date.h"

namespace lr {

// The host directory BKUPPATH() stands for (the data directory when it is
// empty); nullopt when its drive stands for none.
std::optional<std::string> backup_host_directory();

// Finishes a backup (or throws away its hidden files) that a crash cut off
// in the location, and the removal of a generation. Errors go to the error
// handler.
void settle_backup_location(const std::string& dir);

// The host names of the set's files that are in the location now, in the
// set's order, each as the directory spells it.
std::vector<std::string> backup_files_in(const std::string& dir);

// The day the set in the location was taken: the newest day its files were
// written.
std::optional<Date> backup_set_date(const std::string& dir);

// The generations beyond the newest kKeptGenerations go, the oldest first:
// each is renamed to a hidden name (gone at once, whole), then its set's
// files and the directory are erased. A directory that holds other files
// too keeps them and its name, and is no generation from then on.
void drop_old_generations(const std::string& dir);

}  // namespace lr
