#pragma once
// The page line count of a report and the rule that starts a new page.
//
// The count is 9999 while no page has been begun. Before each detail unit a
// report asks page_rule(heading, lookahead): when the count (plus the
// look-ahead) is greater than MAXLPP, the page ends with a form feed (unless
// none was begun), the heading is printed and the count becomes the number of
// heading lines. A count equal to MAXLPP still lets one more line follow:
// with 62 lines and a 6-line heading a page holds 57 detail lines.

#include <string>
#include <string_view>
#include <vector>

#include "reports/sink.h"

namespace lr {

using Heading = std::vector<std::string>;

class Page {
 public:
  static constexpr int kNoPage = 9999;

  explicit Page(ReportSink& sink) : sink_(sink) {}

  int count() const { return count_; }
  void set_count(int n) { count_ = n; }
  bool begun() const { return count_ != kNoPage; }

  // Prints a line and counts it.
  void line(std::string_view text = {});
  // Prints a line without counting it (blocks that count fewer lines than
  // they print).
  void uncounted(std::string_view text = {});
  // A form feed; the count is left alone.
  void form_feed() { sink_.form_feed(); }

  // count + lookahead > MAXLPP.
  bool full(int lookahead = 0) const;
  // A form feed unless no page was begun, then the heading; the count becomes
  // the heading's lines.
  void new_page(const Heading& heading);
  // new_page when full(lookahead); true when a page was started.
  bool page_rule(const Heading& heading, int lookahead = 0);
  // A sub-heading inside a section (spares, inactive members): when count + 2
  // is greater than MAXLPP a new page (the text right under its heading),
  // else a blank line before it; either way the count grows by 2.
  void sub_heading(const Heading& heading, std::string_view text);
  // The end of a section that starts on a page of its own: a form feed if a
  // page was begun, and no page begun.
  void end_section();

 private:
  ReportSink& sink_;
  int count_ = kNoPage;
};

}  // namespace lr
