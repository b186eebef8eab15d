#pragma once
// The pieces every printed line is made of: 80 columns, centred texts,
// rules, numbers right-aligned in their field, and the standard heading.

#include <string>
#include <string_view>

#include "platform/core/date.h"
#include "reports/page.h"

namespace lr {

inline constexpr int kReportWidth = 80;

// The text in a field of `width`: half the spare width (rounded down) on the
// left, the rest blanks on the right; a longer text is cut.
std::string centred(std::string_view text, int width = kReportWidth);
// 80 hyphens.
std::string rule();
std::string blanks(int n);
// The text cut or blank-filled to width.
std::string fit(std::string_view text, int width);
// A number right-aligned in width with decimals, rounded half away from zero;
// asterisks across the field when it does not fit.
std::string num(double v, int width, int decimals = 0);
// The same, but blanks of the field's width for zero.
std::string num_blank_zero(double v, int width, int decimals = 0);
// A date as the program shows dates.
std::string date_text(Date d);

// A line built from texts placed at 1-based columns, left to right.
class Line {
 public:
  // Blanks up to the column, then the text (a column already passed
  // appends directly).
  Line& at(int col, std::string_view text);
  const std::string& str() const { return s_; }
  operator std::string_view() const { return s_; }

 private:
  std::string s_;
};

// The standard heading: the league name (trimmed) centred, the title
// centred, a rule, a blank line.
Heading standard_heading(std::string_view title);

}  // namespace lr
