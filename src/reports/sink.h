#pragma once
// Where a report's text goes: lines and page ends, nothing else. The printer
// sink turns them into the printed bytes; another sink may render the same
// report differently.

#include <string_view>

namespace lr {

class ReportSink {
 public:
  virtual ~ReportSink() = default;
  // One line of at most 80 characters (CP437), without line-break characters.
  virtual void line(std::string_view text) = 0;
  // The end of a page.
  virtual void form_feed() = 0;
};

// To the printer output: CR LF before each line's text, a form feed (12) at
// the end of a page.
class PrinterSink : public ReportSink {
 public:
  void line(std::string_view text) override;
  void form_feed() override;
};

}  // namespace lr
