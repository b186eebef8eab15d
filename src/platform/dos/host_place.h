#pragma once
// What a DOS path stands for on this computer, for the messages that name a
// drive letter: the host directory behind it, or, for a letter that stands
// for none, the variable that maps it. Host text (UTF-8): the screen shows it
// through host_text_on_screen.

#include <string>
#include <string_view>

namespace lr {

struct HostPlace {
  std::string first, second;  // two lines of at most 80 columns for short paths; second may be empty
};

// For a path that is there: where it is. For one that is not: where it would
// be and what to do, or that its drive is not mapped and how to map it
// (LANEROLL_DRIVE_B=...).
HostPlace host_place(std::string_view dos_path);

// "LANEROLL_DRIVE_B" for a path on drive B: (the current drive for a path
// without one).
std::string drive_variable(std::string_view dos_path);

}  // namespace lr
