/*
 * Reads and copies modification times through stat and utimensat, so that two files can be
 * compared by exact equality in nanoseconds.
 */
#include "platform/table/file_times.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace lr {

std::optional<int64_t> modified_ns(const std::string& host_path) {
  struct stat st {};
  if (::stat(host_path.c_str(), &st) != 0) return std::nullopt;
  return int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec;
}

bool written_in_step(const std::string& table_path, const std::string& index_path) {
  const auto table = modified_ns(table_path), index = modified_ns(index_path);
  // Two empty optionals compare equal, so both files must be there before the times count.
  return table && index && *table == *index;
}

void mark_in_step(const std::string& index_path, const std::string& table_path) noexcept {
  struct stat st {};
  if (::stat(table_path.c_str(), &st) != 0) return;
  // The first slot is the access time, left as it is.
  const timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
  ::utimensat(AT_FDCWD, index_path.c_str(), times, 0);
}

}  // namespace lr
