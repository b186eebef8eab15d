/*
 * Answers queries about host files and copies or erases them, given DOS paths. A path goes through
 * dos().resolve() first, and a failed resolve ends the call with an empty, false or error result.
 * The work is then done with POSIX calls on the host path. Listing and size queries skip
 * dot-files, while the existence test, copying and erasing accept them.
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

#include "platform/dos/dos.h"
#include "platform/dos/names.h"

namespace fs = std::filesystem;

namespace lr {
namespace {

bool hidden(const fs::path& p) {
  const std::string n = p.filename().string();
  return !n.empty() && n.front() == '.';
}

std::optional<struct stat> host_stat(const fs::path& p) {
  struct stat st{};
  if (::stat(p.c_str(), &st) != 0) return std::nullopt;
  return st;
}

// stat() follows symbolic links, so a link to a regular file counts as ordinary; the dot test
// looks at the link's own name.
bool ordinary(const fs::path& p) {
  const auto st = host_stat(p);
  return st && S_ISREG(st->st_mode) && !hidden(p);
}

// Closes a descriptor when it goes out of scope.
struct Fd {
  int fd = -1;
  explicit Fd(int f) : fd(f) {}
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  // Hands the descriptor to the caller and leaves -1 behind, so the destructor does not close it
  // again.
  int release() {
    const int f = fd;
    fd = -1;
    return f;
  }
};

Error copy_error(const char* operation, std::string_view file, const std::string& why) {
  Error e;
  e.operation = operation;
  e.file = std::string(file);
  e.message = why;
  e.can_retry = true;
  return e;
}

std::string reason(int err) { return std::strerror(err); }

// write() may take fewer bytes than asked, so the loop advances by what was taken and repeats a
// call that a signal interrupted.
bool write_all(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

// Syncing a file does not cover its directory entry, so the rename needs a sync of its own.
// Failure is ignored: by then the copy is already in place.
void sync_directory(const fs::path& dir) {
  const int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (d < 0) return;
  ::fsync(d);
  ::close(d);
}

}  // namespace

std::vector<DirEntry> find_files(std::string_view dos_pattern) {
  // The separator stays with the directory: "C:\DATA\*.DBF" gives "C:\DATA\" and "*.DBF", and
  // "C:*.DBF" gives "C:" and "*.DBF". Without a separator the directory part is empty and the
  // whole text is the pattern.
  const auto cut = dos_pattern.find_last_of("\\/:");
  const std::string_view dir = cut == std::string_view::npos ? std::string_view() : dos_pattern.substr(0, cut + 1);
  const std::string_view pattern = cut == std::string_view::npos ? dos_pattern : dos_pattern.substr(cut + 1);
  std::vector<DirEntry> found;
  const auto host_dir = dos().resolve(dir);
  if (!host_dir) return found;
  std::error_code ec;
  // The error code form keeps an unreadable directory from throwing; the loop ends and what was
  // found so far is returned.
  for (fs::directory_iterator it(*host_dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!wildcard_match(pattern, name) || !ordinary(it->path())) continue;
    const auto st = host_stat(it->path());
    // A file that vanished after the ordinary() test is listed with size 0.
    found.push_back({name, st ? static_cast<std::uint64_t>(st->st_size) : 0});
  }
  // Directory iteration has no defined order, so the names are sorted, by byte value and therefore
  // with regard to case.
  std::sort(found.begin(), found.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  return found;
}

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

  Fd in(::open(src->c_str(), O_RDONLY));
  if (in.fd < 0) return copy_error("read", from, reason(errno));
  // Asking the open descriptor, not the path, makes the type and mode those of the very file being
  // read. The mode is needed again later, since mkstemp() creates files that only the owner can
  // access.
  struct stat st{};
  if (::fstat(in.fd, &st) != 0) return copy_error("read", from, reason(errno));
  if (!S_ISREG(st.st_mode)) return copy_error("read", from, "not an ordinary file");

  const fs::path dir = dst->parent_path();
  // The temporary file shares the target's directory because rename() cannot cross file systems.
  // Its leading dot hides it from find_files, and mkstemp() replaces the X's in place, so the
  // string holds the real name afterwards.
  std::string temp = (dir / ("." + dst->filename().string() + ".XXXXXX")).string();
  Fd out(::mkstemp(temp.data()));
  if (out.fd < 0) return copy_error("write", to, reason(errno));

  // The error number comes in as an argument, read before unlink() can overwrite errno. Each
  // failure after the temporary file exists leaves through here, so that none is left behind.
  auto give_up = [&](const char* op, std::string_view file, int err) {
    ::unlink(temp.c_str());
    return copy_error(op, file, reason(err));
  };

  std::vector<char> buf(64 * 1024);
  for (;;) {
    const ssize_t n = ::read(in.fd, buf.data(), buf.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return give_up("read", from, errno);
    }
    if (n == 0) break;
    if (!write_all(out.fd, buf.data(), static_cast<std::size_t>(n))) return give_up("write", to, errno);
  }
  ::fchmod(out.fd, st.st_mode & 0777);
  // The data must reach the disk before the rename; otherwise a crash could leave the new name on
  // incomplete contents.
  if (::fsync(out.fd) != 0) return give_up("write", to, errno);
  // close() can still report a delayed write error, so it is checked here and not left to the
  // destructor.
  if (::close(out.release()) != 0) return give_up("write", to, errno);
  // The rename replaces an old target in one step, so other programs see either the old file or
  // the whole new one.
  if (::rename(temp.c_str(), dst->c_str()) != 0) return give_up("write", to, errno);
  sync_directory(dir);
  return std::nullopt;
}

bool erase_file(std::string_view dos_name) {
  const auto p = dos().resolve(dos_name);
  if (!p) return false;
  const auto st = host_stat(*p);
  // The type test refuses directories. For a symbolic link it looks at the target, but unlink()
  // removes the link itself.
  return st && S_ISREG(st->st_mode) && ::unlink(p->c_str()) == 0;
}

std::optional<std::uint64_t> free_space(int drive_number) {
  Dos& d = dos();
  // Number 3 becomes 'A' + 2, which is 'C'. Numbers below 0 or above 26 become 0 and end in
  // nullopt.
  const char letter = drive_number == 0 ? d.current_drive()
                      : (drive_number >= 1 && drive_number <= 26) ? static_cast<char>('A' + drive_number - 1)
                                                                   : 0;
  if (!letter || !d.drive_exists(letter)) return std::nullopt;
  struct statvfs vfs{};
  if (::statvfs(d.drives().root(letter)->c_str(), &vfs) != 0) return std::nullopt;
  // f_bavail leaves out blocks reserved for the superuser, and the cast makes the multiplication
  // 64 bits wide.
  return static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
}

}  // namespace lr
