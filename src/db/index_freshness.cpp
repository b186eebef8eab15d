#include "db/index_freshness.h"

#include <string>

#include "db/index_check.h"
#include "db/indexes.h"
#include "db/league_files.h"
#include "platform/screen/screen.h"
#include "platform/table/file_times.h"
#include "platform/table/workarea.h"

namespace lr {

bool check_indexes_written_behind(const LeagueStamp& stamp) {
  WorkAreas& areas = work_areas();
  bool rebuilt = false;
  for (const LeagueIndex& ix : league_indexes()) {
    if (!areas.exists(ix.table) || !areas.exists(ix.file, ".NTX")) continue;
    const std::string index_path = areas.path_of(ix.file, ".NTX");
    const auto table_time = modified_ns(areas.path_of(ix.table));
    const auto index_time = modified_ns(index_path);
    const bool behind = table_time && index_time && *table_time > *index_time;
    if (!behind && stamp.unchanged(index_path) && stamp.unchanged(areas.path_of(ix.table))) continue;

    const std::string table(ix.table), index(ix.file);
    if (behind) screen().console_line(table + " was written after its index " + index + ": checking the index");
    WorkArea& area = areas.use(ix.table);
    const std::string why = index_problem(area, index_path, index, *ix.key, table_keys(area, *ix.key));
    if (!why.empty()) {
      screen().console_line(why);
      screen().console_line(index + " does not agree with " + table + ": building it again");
      build_index(area, ix.file, *ix.key);
      rebuilt = true;
    }
    areas.close(area);
    mark_written_now(index_path, table_time);
  }
  return rebuilt;
}

}  // namespace lr
