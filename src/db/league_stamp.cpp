/*
 * Remembers how the league's tables and permanent indexes stood on disk, so that a later run can
 * tell which have been touched since. stamp_league writes one line of file state for each, closed
 * by a checksum; LeagueStamp::read loads them and unchanged compares one with the file as it is
 * now. The stamp has to be written after the last change to the files, as a later write makes them
 * differ from it. A stamp that is absent or does not read whole leaves the list empty, and every
 * file then counts as changed.
 */
#include "db/league_stamp.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "db/league_files.h"
#include "platform/core/text.h"
#include "platform/dos/disk.h"
#include "platform/table/file.h"
#include "platform/table/whole_file.h"

namespace lr {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kHead = "LRFILES1\n";

std::string in_dir(const std::string& dir, const std::string& name) {
  return (dir.empty() ? std::string(".") : dir) + "/" + name;
}

std::optional<LeagueStamp::State> state_of(const std::string& host_path) {
  struct stat st {};
  // Anything but a regular file has no state, so it is neither stamped nor found unchanged.
  if (::stat(host_path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  LeagueStamp::State s;
  // Device and inode tell a file put in another's place, even when size and times agree.
  s.dev = static_cast<uint64_t>(st.st_dev);
  s.ino = static_cast<uint64_t>(st.st_ino);
  s.size = static_cast<uint64_t>(st.st_size);
#ifdef __APPLE__
  s.mtime_ns = int64_t{st.st_mtimespec.tv_sec} * 1'000'000'000 + st.st_mtimespec.tv_nsec;
  // The change time also moves when a program sets the modification time back after writing.
  s.ctime_ns = int64_t{st.st_ctimespec.tv_sec} * 1'000'000'000 + st.st_ctimespec.tv_nsec;
#else
  s.mtime_ns = int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec;
  s.ctime_ns = int64_t{st.st_ctim.tv_sec} * 1'000'000'000 + st.st_ctim.tv_nsec;
#endif
  return s;
}

// The names the stamp covers: what the start judges.
bool stamped_name(const std::string& upper) {
  for (const LeagueTable& t : league_tables())
    if (!t.supplied && upper == t.file) return true;
  for (const LeagueIndex& ix : league_indexes())
    if (upper == ix.file) return true;
  return false;
}

}  // namespace

LeagueStamp LeagueStamp::read(const std::string& host_dir) {
  LeagueStamp stamp;
  const auto bytes = read_whole_file(in_dir(host_dir, kStampFile));
  // The shortest stamp is the head and the checksum line, eight hex digits and a newline, with no
  // file between them.
  if (!bytes || bytes->size() < kHead.size() + 9 || !bytes->starts_with(kHead)) return stamp;
  // The last line is the CRC-32 of everything before it.
  const size_t last = bytes->rfind('\n', bytes->size() - 2);
  if (last == std::string::npos) return stamp;
  // The body keeps its final newline, since stamp_league computes the checksum over it too.
  const std::string body = bytes->substr(0, last + 1);
  unsigned long crc = 0;
  if (std::sscanf(bytes->c_str() + last + 1, "%lx", &crc) != 1 || crc != crc32(body)) return stamp;
  std::istringstream lines(body.substr(kHead.size()));
  std::string name;
  State s;
  while (lines >> name >> s.dev >> s.ino >> s.size >> s.mtime_ns >> s.ctime_ns) stamp.files_[name] = s;
  return stamp;
}

bool LeagueStamp::unchanged(const std::string& host_path) const {
  // Stamped names are in upper case, so the host's spelling of the file does not matter.
  const auto it = files_.find(ascii_upper(fs::path(host_path).filename().string()));
  if (it == files_.end()) return false;
  const auto now = state_of(host_path);
  return now && *now == it->second;
}

void stamp_league(const std::string& host_dir) noexcept {
  try {
    std::string text(kHead);
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(host_dir.empty() ? "." : host_dir, ec)) {
      const std::string upper = ascii_upper(e.path().filename().string());
      if (!stamped_name(upper)) continue;
      const auto s = state_of(e.path().string());
      if (!s) continue;
      text += upper + " " + std::to_string(s->dev) + " " + std::to_string(s->ino) + " " + std::to_string(s->size) +
              " " + std::to_string(s->mtime_ns) + " " + std::to_string(s->ctime_ns) + "\n";
    }
    char crc[16];
    std::snprintf(crc, sizeof crc, "%08x\n", static_cast<unsigned>(crc32(text)));
    text += crc;
    const std::string path = in_dir(host_dir, kStampFile);
    const std::string temp = temporary_name(path);
    Fd fd;
    // Written under a temporary name and renamed, so that a failed write leaves the previous stamp
    // in place.
    int err = disk::open(temp, O_WRONLY | O_CREAT | O_TRUNC, fd);
    if (!err) err = disk::pwrite_all(fd.get(), text.data(), text.size(), 0);
    fd.reset();
    if (!err) err = disk::rename(temp, path);
    if (err) disk::remove(temp);
  } catch (...) {
    // Nothing of the league depends on the stamp.
  }
}

}  // namespace lr
