#pragma once
// Numbers as text, the way the screens, the reports and the league's keys
// of a night show them. Pure text work.

#include <string>

namespace lr {

// A number right-aligned in width with decimals, rounded half away from
// zero; asterisks when it does not fit.
std::string number_text(double v, int width, int decimals);

// A number without padding, as in the range message ("2", "0.5").
std::string plain_number(double v);

}  // namespace lr
