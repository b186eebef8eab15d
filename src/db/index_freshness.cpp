/*
 * Walks the permanent indexes at start and passes over those whose file times and stamp show no
 * change. For the others it opens the table, digests its keys, compares them with the index file
 * and rebuilds the index on a mismatch. Indexes whose own file or table is absent are skipped.
 */
#include "db/index_freshness.h"

#include <algorithm>
#include <string>

#include "db/index_check.h"
#include "db/indexes.h"
#include "db/league_files.h"
#include "platform/screen/screen.h"
#include "platform/table/file_times.h"
#include "platform/table/workarea.h"

namespace lr {

bool check_indexes_written_behind(const LeagueStamp& stamp, const std::vector<std::string>& built) {
  WorkAreas& areas = work_areas();
  bool rebuilt = false;
  for (const LeagueIndex& ix : league_indexes()) {
    if (!areas.exists(ix.table) || !areas.exists(ix.file, ".NTX")) continue;
    const std::string index_path = areas.path_of(ix.file, ".NTX"), table_path = areas.path_of(ix.table);
    const bool in_step = written_in_step(table_path, index_path);
    const bool built_now = std::find(built.begin(), built.end(), ix.file) != built.end();
    // An index built during this start cannot be expected to match the earlier stamp, so being
    // listed in built replaces that test. Its table must still match the stamp.
    if (in_step && stamp.unchanged(table_path) && (built_now || stamp.unchanged(index_path))) continue;

    const std::string table(ix.table), index(ix.file);
    if (!in_step)
      screen().console_line(table + " and its index " + index + " were not left in step: checking the index");
    WorkArea& area = areas.use(ix.table);
    const std::string why = index_problem(area, index_path, index, *ix.key, table_keys(area, *ix.key));
    if (!why.empty()) {
      screen().console_line(why);
      screen().console_line(index + " does not agree with " + table + ": building it again");
      build_index(area, ix.file, *ix.key);
      rebuilt = true;
    }
    // Closing comes first, so that nothing done to the files on closing can part their times after
    // they are matched.
    areas.close(area);
    mark_in_step(index_path, table_path);
  }
  return rebuilt;
}

}  // namespace lr
