#pragma once
// Where the running program's own file is, so that the files installed
// beside it (the help table) are found wherever the installation was put.

#include <optional>
#include <string>

namespace lr {

// main() hands over argv[0] once: the fallback where the system cannot say
// which file is running.
void remember_program_name(const char* argv0);

// The directory holding the running program, from the system where it can
// say (/proc/self/exe, the macOS loader), else from argv[0] (a path, or a
// name searched for in PATH); nullopt when none of them gives it.
std::optional<std::string> program_directory();

}  // namespace lr
