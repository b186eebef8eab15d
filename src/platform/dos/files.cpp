/*
 * Answers questions about files, directories and drives named by DOS paths, and copies and erases
 * files. Path arguments first go through dos().resolve(), and a drive that is not mapped ends the
 * call there with an empty, false or error result. Queries then ask the host through stat and
 * statvfs, while changes go through the disk functions, so that they are counted and the
 * name-change guard is asked. No state is kept here between calls.
 */
#include "platform/dos/files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <system_error>
#include <unistd.h>

#include "platform/dos/disk.h"
#include "platform/dos/dos.h"
#include "platform/dos/names.h"

namespace fs = std::filesystem;

namespace lr {
namespace {

bool hidden(const fs::path& p) {
  const std::string n = p.filename().string();
  return !n.empty() && n.front() == '.';
}

// Follows symbolic links, so a link counts as what it points to. Any failure gives nullopt, not
// only a missing entry.
std::optional<struct stat> host_stat(const fs::path& p) {
  struct stat st{};
  if (::stat(p.c_str(), &st) != 0) return std::nullopt;
  return st;
}

bool ordinary(const fs::path& p) {
  const auto st = host_stat(p);
  return st && S_ISREG(st->st_mode) && !hidden(p);
}

Error copy_error(const char* operation, std::string_view file, const std::string& why) {
  Error e;
  e.operation = operation;
  e.file = std::string(file);
  e.message = why;
  e.can_retry = true;
  return e;
}

std::string reason(int err) { return std::strerror(err); }

// A name no file has beside `target`, hidden (a dot-file), for the copy
// while it is written.
std::string temporary_beside(const fs::path& target) {
  // For LEAGUE.DBF and process 1234 the first try is .LEAGUE.DBF.1234, then 1235 and so on while
  // the name is taken. The leading dot makes ordinary() refuse it, so find_files does not list a
  // half-written copy.
  const std::string stem = (target.parent_path() / ("." + target.filename().string() + ".")).string();
  for (unsigned n = static_cast<unsigned>(::getpid());; ++n) {
    const std::string p = stem + std::to_string(n % 1000000);
    if (!host_file_exists(p)) return p;
  }
}

}  // namespace

std::vector<DirEntry> find_files(std::string_view dos_pattern) {
  const auto cut = dos_pattern.find_last_of("\\/:");
  const std::string_view dir = cut == std::string_view::npos ? std::string_view() : dos_pattern.substr(0, cut + 1);
  const std::string_view pattern = cut == std::string_view::npos ? dos_pattern : dos_pattern.substr(cut + 1);
  std::vector<DirEntry> found;
  const auto host_dir = dos().resolve(dir);
  if (!host_dir) return found;
  std::error_code ec;
  // The error_code forms do not throw: a directory that cannot be opened gives an empty list, and
  // an error on the way ends the list early.
  for (fs::directory_iterator it(*host_dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!wildcard_match(pattern, name) || !ordinary(it->path())) continue;
    const auto st = host_stat(it->path());
    // The file may vanish between the two stat calls; it is then listed with size 0.
    found.push_back({name, st ? static_cast<std::uint64_t>(st->st_size) : 0});
  }
  // The host returns entries in no set order. The comparison is by byte, so B.DBF comes before
  // a.dbf.
  std::sort(found.begin(), found.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  return found;
}

// Unlike file_size, this accepts hidden dot-files too.
bool file_exists(std::string_view dos_name) {
  const auto p = dos().resolve(dos_name);
  if (!p) return false;
  const auto st = host_stat(*p);
  return st && S_ISREG(st->st_mode);
}

bool directory_exists(std::string_view dos_dir) {
  const auto p = dos().resolve(dos_dir);
  if (!p) return false;
  const auto st = host_stat(*p);
  return st && S_ISDIR(st->st_mode);
}

std::optional<std::uint64_t> file_size(std::string_view dos_name) {
  const auto p = dos().resolve(dos_name);
  if (!p || !ordinary(*p)) return std::nullopt;
  return static_cast<std::uint64_t>(host_stat(*p)->st_size);
}

std::optional<Error> copy_file(std::string_view from, std::string_view to) {
  const auto src = dos().resolve(from);
  if (!src) return copy_error("read", from, "the drive does not exist");
  const auto dst = dos().resolve(to);
  if (!dst) return copy_error("write", to, "the drive does not exist");

  struct stat st{};
  // Calls stat directly because the message needs errno, which host_stat does not pass on.
  if (::stat(src->c_str(), &st) != 0) return copy_error("read", from, reason(errno));
  if (!S_ISREG(st.st_mode)) return copy_error("read", from, "not an ordinary file");

  // Being in the target's own directory keeps the later rename within one directory, where it
  // replaces the old file in one step.
  const std::string temp = temporary_beside(*dst);
  bool reading = false;
  if (int err = disk::copy_file(src->string(), temp, &reading))
    return copy_error(reading ? "read" : "write", reading ? from : to, reason(err));
  ::chmod(temp.c_str(), st.st_mode & 0777);
  if (int err = disk::rename(temp, dst->string())) {
    disk::remove(temp);
    return copy_error("write", to, reason(err));
  }
  // The rename itself outlasts a power cut only once the directory is synced.
  if (int err = disk::sync_directory(dst->parent_path().string())) return copy_error("write", to, reason(err));
  return std::nullopt;
}

bool erase_file(std::string_view dos_name) {
  const auto p = dos().resolve(dos_name);
  if (!p) return false;
  const auto st = host_stat(*p);
  // disk::remove counts a missing file as success, so the stat before it is what makes the result
  // false when there was none.
  return st && S_ISREG(st->st_mode) && disk::remove(p->string()) == 0;
}

std::optional<std::uint64_t> free_space(int drive_number) {
  Dos& d = dos();
  // Drive number 3 gives 'A' + 3 - 1, which is C. Numbers outside 0 to 26 give 0 and so nullopt.
  const char letter = drive_number == 0 ? d.current_drive()
                      : (drive_number >= 1 && drive_number <= 26) ? static_cast<char>('A' + drive_number - 1)
                                                                   : 0;
  if (!letter || !d.drive_exists(letter)) return std::nullopt;
  const auto space = disk_space(std::string{letter, ':', '\\'});
  if (!space) return std::nullopt;
  return space->free;
}

std::optional<DiskSpace> disk_space(std::string_view dos_dir) {
  const auto p = dos().resolve(dos_dir);
  struct statvfs vfs{};
  if (!p || ::statvfs(p->c_str(), &vfs) != 0) return std::nullopt;
  // statvfs counts blocks in f_frsize units; f_bsize stands in when that is 0.
  const std::uint64_t block = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
  // 1000 available blocks of 4096 bytes give 4096000 bytes free. The block is at least 1, so a
  // caller can divide by it.
  return DiskSpace{static_cast<std::uint64_t>(vfs.f_bavail) * block, block ? block : 1};
}

}  // namespace lr
