#pragma once
// Whether the program can draw its screen on the terminal it was started
// in, asked before the screen is touched.

#include <optional>
#include <string>

namespace lr {

// Why the terminal cannot carry the program's screen (standard input or
// output is not a terminal, TERM names no terminal the system knows, or the
// terminal cannot place the cursor, as TERM=dumb cannot), or nullopt when
// it can.
std::optional<std::string> terminal_refusal();

}  // namespace lr
