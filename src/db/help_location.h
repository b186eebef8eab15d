#pragma once
// Which help table the program reads: the data directory's own HELP.DBF
// and HELP.DBT when both are there, else the copy installed with the
// program (share/laneroll beside the bin/ directory holding it), so a
// relocated installation finds its own.

#include <optional>
#include <string>
#include <vector>

#include "platform/table/workarea.h"

namespace lr {

// The directories an installed help table is looked for in, for a program
// in `program_dir`, in order.
std::vector<std::string> installed_help_dirs(const std::string& program_dir);

// The host path of the HELP.DBF to open; nullopt when there is none with
// its memo file. `program_dir`: where the running program is.
std::optional<std::string> help_table_path(const WorkAreas& areas,
                                           const std::optional<std::string>& program_dir);
// The same for the running program.
std::optional<std::string> help_table_path(const WorkAreas& areas);

}  // namespace lr
