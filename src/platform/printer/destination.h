#pragma once
// Where the program's printer devices lead on the host. LPT1-LPT3 and
// COM1-COM2 are /dev/lp0-2 and /dev/ttyS0-1 unless LANEROLL_LPT1 (and so on)
// names another device or file, or "|command": a command run by /bin/sh that
// takes each report on its standard input (the system's print spooler). A
// file whose name ends in ".pdf" (any case) and "pdf|command" get the
// reports as PDF.

#include <optional>
#include <string>
#include <string_view>

namespace lr {

// The device name of a destination number: 0-2 "LPT1"-"LPT3", 3-4
// "COM1"-"COM2"; nullopt for any other number (5 is the report file).
std::optional<std::string> port_device(int port);

struct HostTarget {
  enum class Kind { Path, Command };
  Kind kind = Kind::Path;
  std::string text;        // the host path, or the command for /bin/sh
  bool configured = false;  // named by a LANEROLL_ variable (not a default)
  bool pdf = false;         // the reports go to it as PDF
};

// A file name that ends in ".pdf", in any case.
bool names_pdf(std::string_view name);

// The host target of "LPT1" ... "COM2" (upper case), read from the
// environment of the run-wide DOS; nullopt for any other name.
std::optional<HostTarget> host_target(std::string_view device);

// Whether what goes to the target comes out on paper that the user lines
// up: a device, not a regular file (one named by the environment that is not
// there yet becomes one) nor a command.
bool prints_on_paper(const HostTarget& target);

}  // namespace lr
