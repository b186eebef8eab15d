/*
 * Prints the women's section, then selects the men within the same report run and prints them
 * through the same lambda.
 */
#include "reports/ranked_list.h"

#include "league/settings.h"
#include "reports/frame.h"
#include "reports/layout.h"

namespace lr {

namespace {

RecordTest regulars_of(std::string sex, const RecordTest& also) {
  // The test holds its own copies of sex and also, so it stays valid after the call that built it.
  return [sex = std::move(sex), also](const Table& t) {
    return t.str("BTYPE") == "R" && t.str("BSEX") == sex && (!also || also(t));
  };
}

}  // namespace

void print_ranked_list(const RankedList& list) {
  const std::string date = date_text(DFLTDATE());
  run_report({.table = "BOWLER", .index = list.key, .filter = regulars_of("F", list.also), .message = list.message},
             [&](ReportRun& r) {
               const auto section = [&](const std::string& title) {
                 const Heading heading = list.heading(title + date);
                 // The rank counts lines, so members with equal figures get successive ranks. A
                 // section without members prints no heading.
                 for (int rank = 1; !r.area.eof(); r.area.skip(), ++rank) {
                   r.page.page_rule(heading);
                   r.page.line(list.line(rank, r.area));
                 }
               };
               section(list.women_title);
               // Puts the count back to kNoPage, so the men's first page_rule prints their own
               // heading.
               r.page.end_section();
               r.select(regulars_of("M", list.also));
               section(list.men_title);
             });
}

}  // namespace lr
