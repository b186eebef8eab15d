// Reports as PDF: page for page what the printer gets, whatever the rules'
// page length.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "league/settings.h"
#include "report_league.h"
#include "reports/report_procs.h"
#include "support/pdf_read.h"

namespace lr::test {
namespace {

struct PdfPages : ReportLeague {
  std::filesystem::path week = dir.path() / "WEEK.PDF";
  // The report as text, then as PDF; the text.
  std::string both(void (*report)()) {
    tp.printer.direct_to_file(out);
    report();
    const std::string text = printed();
    tp.printer.direct_to_file(week);
    report();
    return text;
  }
};

// The spares list breaks its pages by the line count: at 56, 62 and 999.
TEST_F(PdfPages, PagesBreakWhereThePrinterBreaksThem) {
  for (int m = 1; m <= 130; ++m)
    seed_member({.name = "Spare \x82l\x8ane " + std::to_string(m), .type = "S", .average = 150, .handicap = 40, .games = 9});
  for (const int length : {56, 62, 999}) {
    SCOPED_TRACE(length);
    MAXLPP(length);
    const std::string text = both(BOWLRPSL);
    const long feeds = std::count(text.begin(), text.end(), '\f');
    if (length == 999) EXPECT_EQ(feeds, 1);
    else EXPECT_GT(feeds, 3);
    EXPECT_EQ(pdf_page_count(week), feeds);
    EXPECT_EQ(pdf_page_lines(week), printed_page_lines(text));
  }
}

TEST_F(PdfPages, OnePageReport) {
  seed_team({"Alley Cats", 10, 0, 0, 0, 10});
  seed_team({"Pin Pals", 8, 0, 0, 0, 8});
  const std::string text = both(BOWLRPTP);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 1);
  EXPECT_EQ(pdf_page_count(week), 1);
  EXPECT_EQ(pdf_page_lines(week), printed_page_lines(text));
  EXPECT_EQ(pdf_bookmarks(week), (std::vector<std::pair<std::string, int>>{{"Team Points List", 1}}));
}

}  // namespace
}  // namespace lr::test
