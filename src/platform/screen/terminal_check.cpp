/*
 * Asks terminfo, before curses starts, whether the terminal named by TERM can be used, and returns
 * the first reason against it.
 */
#include "platform/screen/terminal_check.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>

namespace lr {

std::optional<std::string> terminal_refusal() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
    return "Laneroll must be started in a terminal (its input and output are not one)";
  const char* env = std::getenv("TERM");
  const std::string term = env ? env : "";
  if (term.empty()) return "TERM is not set, so Laneroll does not know the terminal; set it (TERM=xterm, ...)";
  int err = 0;
  // With an error pointer given, setupterm() returns on failure; with a null one it would print
  // its own message and end the program.
  if (setupterm(nullptr, STDOUT_FILENO, &err) != OK)
    return "the terminal TERM=" + term + " is not one this system knows; set TERM to the terminal in use";
  const char* cup = tigetstr(const_cast<char*>("cup"));
  // tigetstr() returns null for an absent capability and -1 for a name that is not a string
  // capability.
  const bool addressable = cup != nullptr && cup != reinterpret_cast<char*>(-1);
  del_curterm(cur_term);
  if (!addressable)
    return "the terminal TERM=" + term +
           " cannot place the cursor, which the full-screen program needs; use a terminal such as xterm";
  return std::nullopt;
}

}  // namespace lr
