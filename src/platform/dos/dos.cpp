/*
 * Maps the program's DOS paths to host paths. The constructor settles the current drive and
 * directory once; resolve chooses between the default and the current directory, and resolve_plain
 * reduces the path to components and walks them down from the drive root, with match_entry finding
 * each on the host. Callers share one Dos through dos(), which install_dos can replace.
 */
#include "platform/dos/dos.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "platform/core/run_state.h"
#include "platform/core/text.h"

#include "platform/dos/names.h"

namespace fs = std::filesystem;

namespace lr {
namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

}  // namespace

fs::path match_entry(const fs::path& dir, const std::string& name) {
  std::error_code ec;
  // symlink_status does not follow links, so a link whose target is gone still counts as an exact
  // match.
  if (fs::symlink_status(dir / name, ec).type() != fs::file_type::not_found && !ec) return dir / name;
  std::optional<std::string> best;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    // The host lists entries in no fixed order, so the least name wins: with Bowler.dbf and
    // bowler.dbf present, BOWLER.DBF finds Bowler.dbf.
    if (ascii_iequal(entry, name) && (!best || entry < *best)) best = entry;
  }
  return dir / (best ? *best : name);
}

DriveSplit split_drive(std::string_view p) {
  if (p.size() >= 2 && p[1] == ':' && drive_letter(p[0])) return {drive_letter(p[0]), p.substr(2)};
  return {0, p};
}

Dos::Dos(DriveTable drives, const fs::path& host_cwd, EnvLookup env)
    : drives_(std::move(drives)), env_(std::move(env)) {
  if (auto place = drives_.locate(host_cwd)) {
    current_drive_ = place->letter;
    current_below_ = place->below;
    return;
  }
  if (drives_.root('C')) {
    current_drive_ = 'C';
    return;
  }
  for (char l = 'A'; l <= 'Z'; ++l)
    if (drives_.root(l)) {
      current_drive_ = l;
      return;
    }
}

Dos Dos::from_host() {
  const EnvLookup env = host_environment();
  std::error_code ec;
  fs::path cwd = fs::current_path(ec);
  if (ec) cwd = "/";
  return Dos(DriveTable::from_environment(env), cwd, env);
}

std::string Dos::current_dir() const {
  std::string d;
  for (const auto& c : current_below_) {
    // A path ending in a separator iterates with an empty last component, which would leave a
    // stray backslash.
    if (c.empty()) continue;
    if (!d.empty()) d += '\\';
    d += c.string();
  }
  return d;
}

std::string Dos::current_path() const {
  if (!current_drive_) return {};
  return std::string(1, current_drive_) + ":\\" + current_dir();
}

bool Dos::drive_exists(char letter) const {
  const auto root = drives_.root(letter);
  std::error_code ec;
  return root && fs::is_directory(*root, ec);
}

std::optional<fs::path> Dos::resolve(std::string_view dos_path) const {
  // Only a bare name lives in the default directory: a name with a
  // directory in it is found from the current one, as DOS does.
  const auto split = split_drive(dos_path);
  const bool bare = std::none_of(split.rest.begin(), split.rest.end(), is_separator);
  if (!split.drive && bare && !default_dir_.empty()) return resolve_plain(default_dir_ + std::string(dos_path));
  return resolve_plain(dos_path);
}

std::optional<fs::path> Dos::resolve_plain(std::string_view dos_path) const {
  const auto split = split_drive(dos_path);
  const char drive = split.drive ? split.drive : current_drive_;
  const auto root = drives_.root(drive);
  if (!root) return std::nullopt;

  std::vector<std::string> parts;
  const bool absolute = !split.rest.empty() && is_separator(split.rest.front());
  // No current directory is kept for other drives, so "D:X.DBF" starts at the root of D: unless D:
  // is current.
  if (!absolute && drive == current_drive_)
    for (const auto& c : current_below_)
      if (!c.empty()) parts.push_back(c.string());

  std::size_t start = 0;
  const std::string_view rest = split.rest;
  while (start <= rest.size()) {
    std::size_t end = start;
    while (end < rest.size() && !is_separator(rest[end])) ++end;
    const std::string part(rest.substr(start, end - start));
    if (part == "..") {
      // ".." is settled on the list before the host is asked: from home\me, "..\X.DBF" leaves home
      // and X.DBF, and at the root it does nothing.
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }

  fs::path host = *root;
  for (const auto& p : parts) host = match_entry(host, p);
  return host;
}

namespace {
Dos*& installed() {
  static Dos* d = nullptr;
  return d;
}
}  // namespace

Dos& dos() {
  if (Dos* d = installed()) return *d;
  // Built once, so a later change of the host working directory is not seen.
  static Dos host = Dos::from_host();
  return host;
}

Dos* install_dos(Dos* d) {
  // The pointer is not owned: d must stay alive while installed, and passing the returned one back
  // restores the earlier state.
  Dos* before = installed();
  installed() = d;
  return before;
}

namespace {
const RunStateEntry kRunState{"DOS drives and directory (install_dos)", nullptr};
}  // namespace

}  // namespace lr
