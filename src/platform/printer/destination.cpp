/*
 * Maps destination numbers to device names, and device names to a path or command on the host.
 * host_target lets an environment variable override the built-in device, and prints_on_paper then
 * judges the target it returned by asking the file system what the path is.
 */
#include "platform/printer/destination.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>

#include "platform/core/text.h"
#include "platform/dos/dos.h"

namespace lr {

namespace {

struct DefaultDevice {
  const char* name;
  const char* host;
};

// The order is the destination number that port_device uses as index: 3 gives COM1.
constexpr std::array<DefaultDevice, 5> kDevices = {{
    {"LPT1", "/dev/lp0"},
    {"LPT2", "/dev/lp1"},
    {"LPT3", "/dev/lp2"},
    {"COM1", "/dev/ttyS0"},
    {"COM2", "/dev/ttyS1"},
}};

}  // namespace

std::optional<std::string> port_device(int port) {
  if (port < 0 || port >= static_cast<int>(kDevices.size())) return std::nullopt;
  return std::string(kDevices[static_cast<std::size_t>(port)].name);
}

bool names_pdf(std::string_view name) {
  return name.size() >= 4 && ascii_iequal(name.substr(name.size() - 4), ".pdf");
}

std::optional<HostTarget> host_target(std::string_view device) {
  for (const DefaultDevice& d : kDevices) {
    if (device != d.name) continue;
    HostTarget t;
    const std::optional<std::string> set = dos().getenv(std::string("LANEROLL_") + d.name);
    // A variable set to nothing leaves the default device in place, and value[0] below relies on
    // the text not being empty.
    if (!set || set->empty()) {
      t.text = d.host;
      return t;
    }
    t.configured = true;
    const std::string_view value = *set;
    if (value[0] == '|' || (value.size() > 3 && ascii_iequal(value.substr(0, 4), "pdf|"))) {
      t.kind = HostTarget::Kind::Command;
      t.pdf = value[0] != '|';
      // Cuts at the first bar, so further pipes stay in the command: "pdf|a | b" gives the command
      // "a | b" with pdf set.
      t.text = value.substr(value.find('|') + 1);
    } else {
      t.text = value;
      t.pdf = names_pdf(value);
    }
    return t;
  }
  return std::nullopt;
}

bool prints_on_paper(const HostTarget& target) {
  if (target.kind == HostTarget::Kind::Command) return false;
  struct stat st {};
  // Anything there that is not a regular file counts as paper, a named pipe included.
  if (stat(target.text.c_str(), &st) == 0) return !S_ISREG(st.st_mode);
  // A missing default device still counts as paper, and so does a path that stat fails on for
  // another reason, such as a lack of permission.
  return !(errno == ENOENT && target.configured);
}

}  // namespace lr
