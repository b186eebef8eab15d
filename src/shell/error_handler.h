#pragma once
// The program's handler for the errors it does not handle itself: an alert
// with the error and the buttons "Quit" and, where the failed operation
// allows them, "Retry" and "Default". Quit ends the program with status 1
// after writing the error and the chain of running procedures to standard
// error, with the terminal put back first so the text can be read.

#include <string>
#include <vector>

#include "platform/core/error.h"

namespace lr {

// Makes the alert the run-wide error handler (lr::set_error_handler).
void install_error_handler();

// The handler itself: returns Retry or Default as chosen, or ends the run.
ErrorAction handle_program_error(const Error& e);

// The buttons the alert offers for the error, in order.
std::vector<std::string> error_buttons(const Error& e);

// What Quit writes: the error text (control bytes as escapes, so that a
// name read from a damaged file cannot act on the terminal), then one
// "Called from" line per running procedure, innermost first.
std::string error_report(const Error& e, const std::vector<std::string>& chain);

// Puts the terminal back, writes the report to standard error, closes the
// tables and exits with status 1. Expects the screen and the work areas
// installed.
[[noreturn]] void quit_on_error(const Error& e);

}  // namespace lr
