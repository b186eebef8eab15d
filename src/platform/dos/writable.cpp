/*
 * Tests write access ahead of time with access(), first for the directory and then for the listed
 * files it contains, and stops at the first refusal. Nothing is opened or changed.
 */
#include "platform/dos/writable.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/core/text.h"

namespace lr {
namespace {

std::string why(int err) {
  // Permission and read-only file system errors share one wording; others keep the system's text.
  if (err == EACCES || err == EROFS || err == EPERM) return "read only";
  return std::strerror(err);
}

}  // namespace

std::optional<Unwritable> first_unwritable(const std::string& host_dir, const std::vector<std::string>& files) {
  const std::string dir = host_dir.empty() ? "." : host_dir;
  // access() answers for read-only file systems as for permissions.
  if (::access(dir.c_str(), W_OK | X_OK) != 0) return Unwritable{"", why(errno)};
  std::vector<std::string> present;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    if (e.is_regular_file(ec)) present.push_back(e.path().filename().string());
  std::sort(present.begin(), present.end());  // an exact spelling first, then the others in order
  // A wanted file that is absent matches no name and is no obstacle. Where several spellings
  // differ only in case, each one is tested.
  for (const std::string& want : files)
    for (const std::string& name : present)
      if (ascii_iequal(name, want) && ::access((std::filesystem::path(dir) / name).c_str(), W_OK) != 0)
        return Unwritable{name, why(errno)};
  return std::nullopt;
}

}  // namespace lr
