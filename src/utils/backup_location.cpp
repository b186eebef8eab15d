/*
 * Finds the backup set and its generations on the host, finishes work that was cut off there, and
 * removes old generations. A removal goes in two steps, a rename to a hidden name and then the
 * emptying, and the hidden name carries the old one, so settle_backup_location can resume it from
 * the directory listing alone. The set's files are looked up through set_file_in, so names outside
 * backup_set() are left alone.
 */
#include "utils/backup_location.h"

#include <sys/stat.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "league/settings.h"
#include "platform/dos/dos.h"
#include "platform/dos/disk.h"
#include "platform/table/file_swap.h"
#include "utils/backup_generations.h"
#include "utils/backup_set.h"

namespace fs = std::filesystem;

namespace lr {
namespace {

// A generation on its way out: renamed to this and then emptied.
constexpr std::string_view kDroppedPrefix = ".lrdrop.";

std::string in_dir(const std::string& dir, const std::string& name) { return (fs::path(dir) / name).string(); }

// The link itself is looked at, not its target: a symbolic link does not count as a file of the
// set. An error reads as no file.
bool is_file(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(fs::symlink_status(p, ec));
}

// The host name of the set's file `backup` in dir, when there is one.
std::optional<std::string> set_file_in(const std::string& dir, std::string_view backup) {
  const fs::path p = match_entry(dir, std::string(backup));
  if (!is_file(p)) return std::nullopt;
  return p.filename().string();
}

bool holds_set_files(const std::string& dir) {
  for (const BackupTable& t : backup_set())
    if (set_file_in(dir, t.backup)) return true;
  return false;
}

// The generations' directories: dated names holding a file of the set.
std::vector<std::string> generations_in(const std::string& dir) {
  std::vector<std::string> found;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // A dated name alone is not enough: a user's own "20270103" directory without a file of the
    // set is never counted or dropped.
    if (generation_of(name) && it->is_directory(ec) && holds_set_files(it->path().string())) found.push_back(name);
  }
  return found;
}

// Erases the set's files in a dropped generation, then the directory; one
// that holds other files goes back under `name`.
void empty_dropped(const std::string& dir, const std::string& hidden, const std::string& name) {
  const std::string path = in_dir(dir, hidden);
  for (const BackupTable& t : backup_set())
    if (const auto f = set_file_in(path, t.backup))
      disk::retry("erase", name + "/" + *f, [&] { return disk::remove(in_dir(path, *f)); });
  disk::retry("write", name, [&] { return disk::sync_directory(path); });
  // The removal fails while other files remain inside; the directory then takes its dated name
  // back, and holding no set file any more, generations_in passes over it.
  if (disk::remove_outside(path) != 0)
    disk::retry("write", name, [&] { return disk::rename(path, in_dir(dir, name)); });
  disk::retry("write", dir, [&] { return disk::sync_directory(dir); });
}

}  // namespace

std::optional<std::string> backup_host_directory() {
  // Resolves a file name inside the location and takes its parent, so that an empty BKUPPATH()
  // still gives a directory.
  const auto p = dos().resolve(BKUPPATH() + std::string(backup_set().front().backup));
  if (!p) return std::nullopt;
  return p->parent_path().string();
}

void settle_backup_location(const std::string& dir) {
  // The cut-off swap comes first, so the set and its generations are settled before the leftover
  // removals are.
  recover_file_swap(dir);
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The text after the prefix is the generation's own name: ".lrdrop.20270103" is emptied as
    // "20270103".
    if (name.rfind(kDroppedPrefix, 0) == 0 && it->is_directory(ec))
      empty_dropped(dir, name, name.substr(kDroppedPrefix.size()));
  }
}

std::vector<std::string> backup_files_in(const std::string& dir) {
  std::vector<std::string> found;
  for (const BackupTable& t : backup_set())
    if (const auto f = set_file_in(dir, t.backup)) found.push_back(*f);
  return found;
}

std::optional<Date> backup_set_date(const std::string& dir) {
  std::optional<Date> newest;
  for (const std::string& f : backup_files_in(dir)) {
    struct stat st {};
    // A file whose time cannot be read is passed over; with none readable the result is nullopt,
    // and the caller must choose a day.
    if (::stat(in_dir(dir, f).c_str(), &st) != 0) continue;
    std::tm local{};
    const std::time_t when = st.st_mtime;
    if (!::localtime_r(&when, &local)) continue;
    const auto d = Date::from_ymd(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    if (d && (!newest || *d > *newest)) newest = d;
  }
  return newest;
}

void drop_old_generations(const std::string& dir) {
  for (const std::string& name : generations_beyond(generations_in(dir), kKeptGenerations)) {
    const std::string hidden = std::string(kDroppedPrefix) + name;
    // Gone from view whole before any of its files goes.
    disk::retry("write", name, [&] { return disk::rename(in_dir(dir, name), in_dir(dir, hidden)); });
    // The rename is synced before empty_dropped erases anything, so that a half-emptied set is not
    // found under its dated name after a power cut.
    disk::retry("write", dir, [&] { return disk::sync_directory(dir); });
    empty_dropped(dir, hidden, name);
  }
}

}  // namespace lr
