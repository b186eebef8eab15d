/*
 * Opens a table by host path for one callback and closes it whether or not the callback throws,
 * compares two files piece by piece, and writes an index to the path a FileSwap gives for its
 * name.
 */
#include "utils/staged_tables.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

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
    throw;
  }
  areas.close(a);  // write errors reach the caller
}

bool same_bytes(const std::string& a, const std::string& b) {
  std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
  if (!x || !y) return false;
  std::error_code ea, eb;
  // The error codes turn a size that cannot be read into false instead of an exception.
  if (std::filesystem::file_size(a, ea) != std::filesystem::file_size(b, eb) || ea || eb) return false;
  std::vector<char> bx(1 << 20), by(1 << 20);
  for (;;) {
    x.read(bx.data(), static_cast<std::streamsize>(bx.size()));
    y.read(by.data(), static_cast<std::streamsize>(by.size()));
    if (x.gcount() != y.gcount() || std::memcmp(bx.data(), by.data(), static_cast<size_t>(x.gcount())) != 0)
      return false;
    // A short last piece ends here with both streams at eof. A file of exactly 1 MiB fills the
    // first read without eof and ends on a second read of zero bytes.
    if (x.gcount() == 0 || !x) return !x.bad() && !y.bad() && x.eof() == y.eof();
  }
}

void stage_index(FileSwap& swap, WorkArea& area, std::string_view file, const KeyDef& key) {
  write_index_file(area, swap.stage(name_in_data_directory(file)), file, key);
}

}  // namespace lr
