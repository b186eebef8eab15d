#pragma once
// The program: start-up, the main menu and the end of the run.

#include <cstdio>
#include <string>
#include <vector>

namespace lr {

// Runs the program on the installed screen, keyboard, work areas and DOS
// with the words of the command line (only the first nine count). Returns
// the exit status: 0 after the user confirmed the exit, non-zero when the
// data directory does not exist (after telling the user on the console).
// echo: where that message is written again once the terminal is given
// back, so that it is still there to read after the program ended (main
// passes stderr); nullptr: nowhere.
int LANEROLL(const std::vector<std::string>& words, std::FILE* echo = nullptr);

}  // namespace lr
