#pragma once
// The command-line options as the program looks them up. The words
// themselves are kept by PARMSET in the settings store.

#include <string_view>

namespace lr {

// 1-based position of the first kept word equal to the option as a whole,
// without regard to letter case; 0 when none is.
int PARMNO(std::string_view option);

// PARMNO(option) > 0.
bool ISPARM(std::string_view option);

}  // namespace lr
