#pragma once
// The program's version: the title screen shows it, --version prints it and
// the build takes the package's version from this line.

#include <string_view>

namespace lr {

inline constexpr std::string_view kVersionNumber = "1.50a";

}  // namespace lr
