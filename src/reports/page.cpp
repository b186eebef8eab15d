/*
 * Writes report lines to the sink and keeps the count that decides page breaks. kNoPage exceeds
 * any ordinary MAXLPP, so full() is true before the first page and page_rule prints the heading
 * without a special case.
 */
#include "reports/page.h"

#include "league/settings.h"

namespace lr {

void Page::line(std::string_view text) {
  sink_.line(text);
  // Counting up from kNoPage would make begun() true with no page started.
  if (count_ != kNoPage) ++count_;
}

void Page::uncounted(std::string_view text) { sink_.line(text); }

bool Page::full(int lookahead) const { return count_ + lookahead > MAXLPP(); }

void Page::new_page(const Heading& heading) {
  if (begun()) sink_.form_feed();
  for (const std::string& h : heading) sink_.line(h);
  count_ = static_cast<int>(heading.size());
}

bool Page::page_rule(const Heading& heading, int lookahead) {
  if (!full(lookahead)) return false;
  new_page(heading);
  return true;
}

void Page::sub_heading(const Heading& heading, std::string_view text) {
  if (full(2)) {
    new_page(heading);
    sink_.line(text);
    // After a 6-line heading the count is 8, with 7 lines printed.
    count_ += 2;  // as if the blank line above it had been printed
    return;
  }
  line();
  line(text);
}

void Page::end_section() {
  if (begun()) sink_.form_feed();
  count_ = kNoPage;
}

}  // namespace lr
