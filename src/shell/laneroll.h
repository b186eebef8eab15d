#pragma once
// The program: start-up, the main menu and the end of the run.

#include <string>
#include <vector>

namespace lr {

// Runs the program on the installed screen, keyboard, work areas and DOS
// with the words of the command line (only the first nine count). Returns
// the exit status: 0 after the user confirmed the exit, non-zero when the
// data directory does not exist (after telling the user on the console).
int LANEROLL(const std::vector<std::string>& words);

}  // namespace lr
