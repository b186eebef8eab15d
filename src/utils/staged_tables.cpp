/*
 * Opens a staged or backup table by itself for a callback, closing it whether the callback returns
 * or throws, and writes a staged table's index under the spelling the data directory uses.
 */
#include "utils/staged_tables.h"

#include <filesystem>

#include "db/indexes.h"

namespace lr {

std::string name_in_data_directory(std::string_view file) {
  return std::filesystem::path(work_areas().path_of(file, "")).filename().string();
}

void with_table_alone(const std::string& host_path, std::string_view alias,
                       const std::function<void(WorkArea&)>& fn) {
  WorkAreas& areas = work_areas();
  WorkArea& a = areas.use(host_path, alias);
  try {
    fn(a);
  } catch (...) {
    try {
      areas.close(a);
    } catch (...) {
      // the first error is the one to tell
    }
    // The inner handler has ended by here, so this rethrows the exception from `fn`, not one from
    // the close.
    throw;
  }
  areas.close(a);  // write errors reach the caller
}

void stage_index(FileSwap& swap, WorkArea& area, std::string_view file, const KeyDef& key) {
  write_index_file(area, swap.stage(name_in_data_directory(file)), file, key);
}

}  // namespace lr
