// Reports as PDF: page for page what the printer gets, whatever the rules'
// page length; the report file chosen on the print options screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "league/settings.h"
#include "report_league.h"
#include "reports/print_options.h"
#include "reports/report_procs.h"
#include "support/dos_tree.h"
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
    seed_member({.name = "Spare \x82l\x8ane " + std::to_string(m), .type = "S", .hcap = 40, .avg = 150, .games = 9});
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

struct PdfOptions : ReportLeague {
  DosTree tree;
  std::vector<std::string> shots;
  PdfOptions() {
    tree.make_dir("c/league");
    DATAPATH("C:\\LEAGUE\\");
    PRTPORT(0);
    PRTFILE(std::string(60, ' '));
    tp.printer.direct_to_device("LPT1");
    s.keyboard().bind(Key::F10, [this] { shots.push_back(s.dump()); });
  }
};

TEST_F(PdfOptions, PdfReportFileIsChosenLikeAnyOther) {
  tree.write_file("c/league/WEEK.PDF", "last week's");
  s.keys().push({key_of('F'), Key::Enter});
  s.keys().type("week.pdf");
  s.keys().push({Key::PgDn, key_of('O')});
  BOWLRPSO();
  EXPECT_EQ(PRTPORT(), 5);
  EXPECT_EQ(PRTFILE(), "C:\\LEAGUE\\WEEK.PDF");
  EXPECT_EQ(tp.printer.destination(), tree.host("c/league/WEEK.PDF").string());
  EXPECT_FALSE(std::filesystem::exists(tree.host("c/league/WEEK.PDF"))) << "replaced, by the reports to come";
  seed_team({"Alley Cats", 10, 0, 0, 0, 10});
  BOWLRPTP();
  EXPECT_EQ(pdf_page_count(tree.host("c/league/WEEK.PDF")), 1);
}

TEST_F(PdfOptions, MissingFontIsToldWithItsPackageAndTheFormComesBack) {
  tp.printer.set_font_search({.fontconfig = false, .paths = {}});
  s.keys().push({key_of('F'), Key::Enter});
  s.keys().type("week.pdf");
  s.keys().push({Key::PgDn, Key::F10, Key::Enter, Key::Esc});
  BOWLRPSO();
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_NE(shots[0].find("DejaVu Sans Mono"), std::string::npos) << shots[0];
  EXPECT_NE(shots[0].find("Install the package fonts-dejavu-core."), std::string::npos) << shots[0];
  EXPECT_EQ(PRTPORT(), 0);
  EXPECT_EQ(tp.printer.destination(), "LPT1");
  EXPECT_EQ(s.keys().left(), 0u);
}

}  // namespace
}  // namespace lr::test
