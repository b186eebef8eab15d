#pragma once
// The report file name of the print options.

#include <string>
#include <string_view>

namespace lr {

// The name as the program completes it: trimmed, upper case, in the data
// directory when it names no directory or drive, REPORT.PRN when it names
// only a directory, ".PRN" added when it has no extension. The data
// directory keeps its own spelling, also when the name spells it out in
// other letters. Refusals are not looked at here.
std::string complete_report_name(std::string_view name, std::string_view data_path);

// Checks and completes a report file name (alerts for a missing name, a
// wildcard, and an existing file that is not to be overwritten). True with
// the full name stored in PRTFILE.
bool FILEOK(std::string_view name);

}  // namespace lr
