#include "platform/table/file_times.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

namespace lr {

std::optional<int64_t> modified_ns(const std::string& host_path) {
  struct stat st {};
  if (::stat(host_path.c_str(), &st) != 0) return std::nullopt;
  return int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec;
}

void mark_written_now(const std::string& host_path, std::optional<int64_t> not_before) noexcept {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const int64_t now_ns = int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
  if (!not_before || *not_before <= now_ns) {
    ::utimensat(AT_FDCWD, host_path.c_str(), nullptr, 0);
    return;
  }
  const timespec times[2] = {{0, UTIME_OMIT},
                             {static_cast<time_t>(*not_before / 1'000'000'000), static_cast<long>(*not_before % 1'000'000'000)}};
  ::utimensat(AT_FDCWD, host_path.c_str(), times, 0);
}

}  // namespace lr
