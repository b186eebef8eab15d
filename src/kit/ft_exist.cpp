/*
 * Sorts a path by its form, then asks for the drive or the directory.
 */
#include "kit/ft_exist.h"

#include <string>

#include "platform/core/text.h"
#include "platform/dos/dos.h"
#include "platform/dos/files.h"

namespace lr {

bool FT_EXIST(std::string_view path) {
  if (path.empty()) return true;
  const auto colon = path.rfind(':');
  if (colon != std::string_view::npos && colon != 1) return false;

  std::string p = ascii_upper(path);
  while (!p.empty() && p.back() == ' ') p.pop_back();

  const bool has_drive = p.size() >= 2 && p[1] == ':';
  if (p.size() == 2 && has_drive) return dos().drive_exists(p[0]);
  // Must come before the trailing backslash is cut, or "C:\" would reach directory_exists as "C:".
  if (p.size() == 3 && p[2] == '\\' && has_drive) return dos().drive_exists(p[0]);

  if (!p.empty() && p.back() == '\\') p.pop_back();
  return directory_exists(p);
}

}  // namespace lr
