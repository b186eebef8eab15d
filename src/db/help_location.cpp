/*
 * Picks the help table by trying the data directory first and then the installed directories,
 * taking the first place that has both files.
 */
#include "db/help_location.h"

#include <filesystem>

#include "db/tables.h"
#include "platform/dos/program_location.h"
#include "platform/table/dbf.h"
#include "platform/table/file.h"

namespace lr {

// With /opt/x/bin the result is /opt/x/share/laneroll. A trailing slash would make parent_path
// return bin itself, so the directory is passed without one.
std::vector<std::string> installed_help_dirs(const std::string& program_dir) {
  const std::filesystem::path bin(program_dir);
  return {(bin.parent_path() / "share" / "laneroll").string()};
}

std::optional<std::string> help_table_path(const WorkAreas& areas,
                                           const std::optional<std::string>& program_dir) {
  // A table without its memo file is passed over, and the search goes on.
  auto with_memo = [](const std::string& dbf) { return host_file_exists(dbf) && host_file_exists(memo_path_for(dbf)); };
  const std::string own = areas.path_of(kHelpFile);
  if (with_memo(own)) return own;
  if (!program_dir) return std::nullopt;
  for (const std::string& dir : installed_help_dirs(*program_dir)) {
    const std::string dbf = dir + "/" + std::string(kHelpFile);
    if (with_memo(dbf)) return dbf;
  }
  return std::nullopt;
}

std::optional<std::string> help_table_path(const WorkAreas& areas) {
  return help_table_path(areas, program_directory());
}

}  // namespace lr
