/*
 * Finds the directory of the running program. The system's own answer is tried first, and the name
 * stored by remember_program_name() is used only when that fails, so the name must be stored
 * before program_directory() is called.
 */
#include "platform/dos/program_location.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#ifdef __APPLE__
#include <mach-o/dyld.h>
#endif

namespace lr {
namespace {

namespace fs = std::filesystem;

std::string& program_name() {
  static std::string name;
  return name;
}

std::optional<fs::path> from_system() {
  std::error_code ec;
  // Where /proc does not exist this sets the error code instead of throwing, and the next source
  // is tried.
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && self.is_absolute()) return self;
#ifdef __APPLE__
  char buf[4096];
  uint32_t size = sizeof buf;
  // A nonzero result means the path did not fit the buffer; the stored name then decides.
  if (_NSGetExecutablePath(buf, &size) == 0) return fs::weakly_canonical(fs::path(buf), ec);
#endif
  return std::nullopt;
}

std::optional<fs::path> from_name(const std::string& name) {
  if (name.empty()) return std::nullopt;
  std::error_code ec;
  if (name.find('/') != std::string::npos) {
    // A name with a slash is a path, not a PATH search. A relative one is resolved against the
    // current directory at the time of this call, so an earlier change of directory alters the
    // result.
    const fs::path p = fs::weakly_canonical(fs::absolute(name, ec), ec);
    if (!ec) return p;
    return std::nullopt;
  }
  const char* path = std::getenv("PATH");
  std::string_view dirs = path ? path : "";
  while (!dirs.empty()) {
    const size_t colon = dirs.find(':');
    const std::string dir(dirs.substr(0, colon));
    dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
    // An empty PATH entry stands for the current directory.
    const fs::path p = fs::path(dir.empty() ? "." : dir) / name;
    if (::access(p.c_str(), X_OK) == 0) return fs::weakly_canonical(fs::absolute(p, ec), ec);
  }
  return std::nullopt;
}

}  // namespace

void remember_program_name(const char* argv0) { program_name() = argv0 ? argv0 : ""; }

std::optional<std::string> program_directory() {
  std::optional<fs::path> p = from_system();
  if (!p) p = from_name(program_name());
  if (!p || !p->has_parent_path()) return std::nullopt;
  return p->parent_path().string();
}

}  // namespace lr
