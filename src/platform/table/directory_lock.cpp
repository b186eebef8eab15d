#include "platform/table/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/table/log.h"

namespace lr {

DirectoryLock::DirectoryLock(const std::string& host_dir) {
#ifdef O_DIRECTORY
  fd_.reset(::open(host_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
#else
  fd_.reset(::open(host_dir.c_str(), O_RDONLY | O_CLOEXEC));
#endif
  if (!fd_.open()) return;
  while (::flock(fd_.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    in_use_ = errno == EWOULDBLOCK;
    fd_.reset();
    return;
  }
}

DirectoryLock::~DirectoryLock() {
  // Whoever claims the directory next finds the last commit voided on disk.
  // A failure leaves the journal whole, and its step is kept at the next start.
  if (fd_.open()) journal::log().checkpoint();
}

}  // namespace lr
