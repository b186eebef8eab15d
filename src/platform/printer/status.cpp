/*
 * Finds a port's status byte in stages, from the port's host target to a trial open and, where the
 * device supports it, its status register.
 */
#include "platform/printer/status.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/printer/destination.h"

namespace lr {

std::uint8_t HostStatus::status(int port) {
  // Numbers 3 and 4 have device names too, but they are serial ports; for 0-2 port_device has a
  // name to dereference.
  if (port < 0 || port > 2) return kStatusError;
  const std::optional<HostTarget> t = host_target(*port_device(port));
  if (!t) return kStatusError;
  if (t->kind == HostTarget::Kind::Command) return kStatusReady;
  // A configured file need not exist yet, printing creates it: ready when
  // its directory is there.
  if (t->configured && access(t->text.c_str(), F_OK) != 0 && errno == ENOENT) {
    const std::filesystem::path dir = std::filesystem::path(t->text).parent_path();
    std::error_code ec;
    // A bare file name has an empty parent path, which means the current directory.
    return std::filesystem::is_directory(dir.empty() ? "." : dir, ec) ? kStatusReady : kStatusNotPoweredOn;
  }
  const int fd = open(t->text.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENXIO || errno == ENODEV) return kStatusNotPoweredOn;
    return kStatusError;
  }
  int raw = 0;
  std::uint8_t result = kStatusReady;
  // The call fails on anything but a parallel port, which leaves the result at ready. A raw D8h
  // becomes 90h, also ready.
  if (ioctl(fd, LPGETSTATUS, &raw) == 0) result = status_from_register(raw);
  close(fd);
  return result;
}

}  // namespace lr
