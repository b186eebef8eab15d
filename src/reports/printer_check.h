#pragma once
// The printer check before a report, and the paper prompt.

#include <cstdint>
#include <optional>
#include <string_view>

namespace lr {

// The result of a parallel port's status byte: 0 ready, 2 off-line, 3 not
// powered on, 4 out of paper, 5 any other byte (1 is a bad port).
int lpt_result(std::uint8_t status);
// The error-line message of results 1 to 5; empty for 0.
std::string_view lpt_message(int result);

// Status of parallel port 0-2 (LPT1-LPT3) as a result 0-5; any other port,
// or no port at all, gives 1.
int LPTSTAT(std::optional<double> port);

// True when output may go ahead. Checks the parallel port given, or PRTPORT;
// serial ports and the report file are not checked. While the port is not
// ready, shows its message and asks "Press Y to retry or Esc to exit".
bool CHK_PRN(std::optional<double> port = std::nullopt);

// The new-page flag. With an argument it is stored; true with a destination
// other than the report file asks the user to set the paper first.
bool SET_TOP();
bool SET_TOP(bool at_top);

}  // namespace lr
