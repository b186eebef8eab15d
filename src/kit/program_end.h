#pragma once
// Ending the run from inside a screen, as "Exit to DOS" would: start-up
// catches it around the main menu and ends the program normally.

namespace lr {

struct EndProgram {};

}  // namespace lr
