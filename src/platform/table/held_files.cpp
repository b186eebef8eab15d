/*
 * Keeps exclusive flocks in a map keyed by device and inode, so that different paths to one file
 * meet in one entry. The constructor fills the map and publishes the object through g_run, which
 * the static methods consult; without it they change no lock. opened() and closed() move an
 * entry's open_files between 0 and 1, and keep() and follow() drop entries only at 0.
 */
#include "platform/table/held_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <set>

#include "platform/core/run_state.h"
#include "platform/core/text.h"

namespace lr {
namespace {

namespace fs = std::filesystem;

// The run's holder: installed by its scope (LANEROLL, a command), taken
// back at the scope's end.
HeldFiles* g_run = nullptr;
const RunStateEntry kRunState{"the league's files held for the run (HeldFiles)", nullptr};

std::optional<HeldFiles::Identity> identity_of(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return std::nullopt;
  return HeldFiles::Identity{st.st_dev, st.st_ino};
}

std::optional<HeldFiles::Identity> identity_at(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return HeldFiles::Identity{st.st_dev, st.st_ino};
}

std::string name_in_capitals(const std::string& path) { return ascii_upper(fs::path(path).filename().string()); }

std::string directory_of(const std::string& path) {
  const std::string d = parent_directory(path);
  return d.empty() ? "." : d;
}

// The files in `dir` that have one of `names` (in capitals), as paths.
std::vector<std::string> league_files_in(const std::string& dir, const std::vector<std::string>& names) {
  std::vector<std::string> found;
  std::error_code ec;
  // With `ec`, a directory that cannot be opened gives an empty list instead of an exception.
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    if (std::find(names.begin(), names.end(), ascii_upper(e.path().filename().string())) == names.end()) continue;
    if (e.is_regular_file(ec)) found.push_back(e.path().string());  // a symbolic link: the file it names
  }
  return found;
}

}  // namespace

int lock_open_file(int fd) {
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    return errno;
  }
  return 0;
}

HeldFiles::HeldFiles(const std::string& host_dir, const std::vector<std::string>& names)
    : dir_(host_dir.empty() ? "." : host_dir) {
  for (const std::string& n : names) names_.push_back(ascii_upper(n));
  for (const std::string& path : league_files_in(dir_, names_)) {
    // Only EWOULDBLOCK ends the start: a file that fails otherwise is left unheld and the loop
    // goes on. Clearing held_ gives up the locks taken so far, and g_run is not set.
    if (lock_at(path, name_in_capitals(path)) == EWOULDBLOCK) {
      busy_ = fs::path(path).filename().string();
      held_.clear();
      return;
    }
  }
  if (!g_run) g_run = this;
}

HeldFiles::~HeldFiles() {
  if (g_run == this) g_run = nullptr;
}

bool HeldFiles::in_directory(const std::string& path) const {
  // Compared by identity, so a symbolic link to the directory or another spelling of it still
  // matches.
  const auto here = identity_at(dir_);
  const auto there = identity_at(directory_of(path));
  return here && there && *here == *there;
}

bool HeldFiles::covers(const std::string& path) const {
  return std::find(names_.begin(), names_.end(), name_in_capitals(path)) != names_.end() && in_directory(path);
}

int HeldFiles::lock_at(const std::string& path, const std::string& name) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.open()) return errno;
  const auto id = identity_of(fd.get());
  if (!id) return errno;
  // Looked up before locking: flock on a fresh descriptor would conflict with the run's own lock
  // and report EWOULDBLOCK. A file held without a name gets one here.
  if (auto it = held_.find(*id); it != held_.end()) {
    if (!name.empty()) it->second.name = name;
    return 0;
  }
  if (const int err = lock_open_file(fd.get())) return err;  // another copy's, or a file system without locks
  held_[*id] = Held{std::move(fd), name, 0};
  return 0;
}

void HeldFiles::keep(int fd, const Identity& id, const std::string& name) {
  // The duplicate shares the caller's open file description and so its flock, which therefore
  // outlasts the caller closing `fd`.
  Fd own(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
  if (!own.open()) return;
  // The file that had the name before is no longer the league's.
  std::erase_if(held_, [&](const auto& h) { return h.second.name == name && h.second.open_files == 0; });
  held_[id] = Held{std::move(own), name, 1};
}

std::optional<int> HeldFiles::opened(int fd, const std::string& path, Identity* id, bool* held) {
  *held = false;
  if (!g_run) return std::nullopt;
  const auto me = identity_of(fd);
  if (!me) return std::nullopt;
  *id = *me;
  if (auto it = g_run->held_.find(*me); it != g_run->held_.end()) {
    if (it->second.open_files > 0) return EWOULDBLOCK;
    ++it->second.open_files;
    *held = true;
    return 0;
  }
  // Outside the league's names the lock stays on the File's own descriptor alone, and *held stays
  // false.
  if (const int err = lock_open_file(fd)) return err;
  // A league file made since the start: held from now on, under this lock.
  if (g_run->covers(path)) {
    g_run->keep(fd, *me, name_in_capitals(path));
    *held = g_run->held_.count(*me) != 0;
  }
  return 0;
}

void HeldFiles::closed(const Identity& id) {
  if (!g_run) return;
  if (auto it = g_run->held_.find(id); it != g_run->held_.end() && it->second.open_files > 0)
    --it->second.open_files;
}

std::optional<bool> HeldFiles::open_here(int fd) {
  if (!g_run) return std::nullopt;
  const auto me = identity_of(fd);
  if (!me) return std::nullopt;
  const auto it = g_run->held_.find(*me);
  if (it == g_run->held_.end()) return std::nullopt;
  return it->second.open_files > 0;
}

bool HeldFiles::renamed(int fd, const std::string& path, Identity* id) {
  if (!g_run || !g_run->covers(path)) return false;
  const auto me = identity_of(fd);
  // A file already in the map keeps its entry and count; keep() would overwrite both.
  if (!me || g_run->held_.count(*me)) return false;
  *id = *me;
  g_run->keep(fd, *me, name_in_capitals(path));
  // keep() enters nothing when the descriptor cannot be duplicated, so the map is asked.
  return g_run->held_.count(*me) != 0;
}

void HeldFiles::hold(const std::string& path) {
  if (!g_run || !g_run->in_directory(path)) return;
  // A staged file under another name is held with an empty name until lock_at() or keep() gives it
  // one.
  g_run->lock_at(path, g_run->covers(path) ? name_in_capitals(path) : std::string());
}

void HeldFiles::follow() {
  if (!g_run) return;
  HeldFiles& r = *g_run;
  std::set<Identity> named;
  for (const std::string& path : league_files_in(r.dir_, r.names_)) {
    if (r.lock_at(path, name_in_capitals(path)) != 0) continue;
    if (const auto id = identity_at(path)) named.insert(*id);
  }
  // If a name moved from inode 10 to 11, the loop locked 11 and `named` holds only 11, so 10 goes
  // unless a File has it open.
  std::erase_if(r.held_, [&](const auto& h) { return !named.count(h.first) && h.second.open_files == 0; });
}

}  // namespace lr
