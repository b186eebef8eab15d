// The common frame of a report: the page line count rule, abandoning, and
// the work area put back whatever happened.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "league/settings.h"
#include "platform/core/text.h"
#include "platform/keys/keyboard.h"
#include "report_league.h"
#include "reports/frame.h"
#include "reports/layout.h"
#include "reports/page.h"
#include "reports/report_procs.h"
#include "support/dos_tree.h"

namespace lr::test {
namespace {

// Lines and page ends as they come.
struct CollectSink : ReportSink {
  // Starts with one empty page so that back() is valid; each form feed opens another, so n feeds
  // leave n + 1 pages.
  std::vector<std::vector<std::string>> pages{{}};
  void line(std::string_view t) override { pages.back().emplace_back(t); }
  void form_feed() override { pages.emplace_back(); }
};

// A page takes lines until heading and details together reach MAXLPP + 1: with 62 and a heading of
// 6, that is 63 - 6 = 57 details. With 999 all 200 details fit on one page, and the second page
// the test asks for is the empty one opened by the closing form feed.
TEST(PageRule, DetailLinesAPage) {
  const struct {
    double maxlpp;
    int heading;
    std::size_t per_page;
  } cases[] = {{62, 6, 57}, {56, 6, 51}, {62, 7, 56}, {62, 4, 59}, {999, 6, 200}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.maxlpp);
    reset_settings();
    MAXLPP(c.maxlpp);
    CollectSink sink;
    Page page(sink);
    const Heading heading(static_cast<std::size_t>(c.heading), "heading");
    for (int i = 0; i < 200; ++i) {
      page.page_rule(heading);
      page.line("detail");
    }
    page.end_section();
    ASSERT_GE(sink.pages.size(), 2u);
    EXPECT_EQ(sink.pages[0].size(), c.heading + c.per_page);
    EXPECT_EQ(sink.pages[0][static_cast<std::size_t>(c.heading)], "detail");
    EXPECT_TRUE(sink.pages.back().empty()) << "the section ends with a form feed";
    EXPECT_FALSE(page.begun());
  }
  // Puts MAXLPP back, so that the last case does not leak into later tests.
  reset_settings();
}

TEST(PageRule, EmptySectionTakesNoPage) {
  CollectSink sink;
  Page page(sink);
  page.end_section();
  page.end_section();
  EXPECT_EQ(sink.pages.size(), 1u);
  EXPECT_TRUE(sink.pages[0].empty());
}

// The second argument is the number of lines that must still fit. At 56 the sum is 63, over the
// limit of 62, so the page turns and the count restarts at 1 for the one heading line.
TEST(PageRule, LookAheadMovesABlockToTheNextPage) {
  reset_settings();
  MAXLPP(62);
  CollectSink sink;
  Page page(sink);
  page.new_page({"h"});
  page.set_count(55);
  EXPECT_FALSE(page.page_rule({"h"}, 7)) << "55 + 7 = 62 still fits";
  page.set_count(56);
  EXPECT_TRUE(page.page_rule({"h"}, 7));
  EXPECT_EQ(page.count(), 1);
  EXPECT_EQ(sink.pages.size(), 2u);
}

TEST(Layout, CentredTextsAndNumbers) {
  // Of the 5 spare blanks the odd one goes to the right.
  EXPECT_EQ(centred("ab", 7), "  ab   ");
  EXPECT_EQ(centred("abc", 7), "  abc  ");
  EXPECT_EQ(centred(std::string(90, 'x')).size(), 80u);
  EXPECT_EQ(num(12.345, 7, 2), "  12.35");
  EXPECT_EQ(num(-2.5, 4), "  -3") << "half away from zero";
  EXPECT_EQ(num(12345, 4), "****");
  EXPECT_EQ(num_blank_zero(0, 7, 2), "       ");
  EXPECT_EQ(num_blank_zero(0.5, 7, 2), "   0.50");
  // Columns count from 1, so "Team" follows five blanks. Column 3 is already passed, and the text
  // is added at the end instead of overwriting.
  EXPECT_EQ(Line().at(6, "Team").at(3, "x").str(), "     Teamx");
}

// Only Pin Pals passes the plan's filter of more than 3 points, and it is record 2, so a filter or
// order left behind would show as a wrong first record.
struct Frame : ReportLeague {
  Frame() {
    seed_team({"Alley Cats", 0, 0, 0, 0, 2});
    seed_team({"Pin Pals", 0, 0, 0, 0, 5});
  }
  bool report_index_exists() const { return std::filesystem::exists(dir.path() / "REPORT.NTX"); }
  ReportPlan plan() const {
    return {.table = "TEAM",
            .index = "Descend(TPTSYTD)",
            .filter = [](const Table& t) { return t.num("TPTSYTD") > 3; },
            .message = "Printing ... Please wait"};
  }
};

TEST_F(Frame, ReportIsListedInItsOrderAndTheAreaPutBack) {
  std::vector<std::string> seen;
  run_report(plan(), [&](ReportRun& r) {
    EXPECT_TRUE(report_index_exists());
    for (; !r.area.eof(); r.area.skip()) seen.push_back(rtrim(r.area.str("TNAME")));
    // Drops the filter, so the second listing has both teams. Their first quarters are equal at 0,
    // and they come in record order.
    r.select({});
    r.reindex("Descend(TPTSQ1)");
    for (; !r.area.eof(); r.area.skip()) seen.push_back(rtrim(r.area.str("TNAME")));
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"Pin Pals", "Alley Cats", "Pin Pals"}));
  EXPECT_FALSE(report_index_exists());
  WorkArea& team = s.tables().select("TEAM");
  EXPECT_EQ(team.order(), 0);
  EXPECT_EQ(team.order_count(), 0);
  team.go_top();
  EXPECT_EQ(team.recno(), 1u) << "natural order, no filter";
  EXPECT_EQ(printed(), "") << "an empty report sends nothing, not even a form feed";
}

// The page is begun before the throw, so the cleanup has an open print job to end as well as an
// index to remove. The error itself must still reach the caller.
TEST_F(Frame, FailureInsideTheReportStillPutsEverythingBack) {
  EXPECT_THROW(run_report(plan(), [](ReportRun& r) {
                 r.page.new_page({"heading"});
                 throw PrinterError("the printer went away");
               }),
               PrinterError);
  EXPECT_FALSE(report_index_exists());
  EXPECT_FALSE(tp.printer.printing());
  WorkArea& team = s.tables().select("TEAM");
  EXPECT_EQ(team.order_count(), 0);
  team.go_top();
  EXPECT_EQ(team.recno(), 1u);
  // The scores area keeps its permanent index.
  EXPECT_EQ(s.tables().select("SCORES").order_count(), 1);
}

// The key is queued before the report starts, so neither the body nor the index may ever come
// about.
TEST_F(Frame, WaitingEscAbandonsBeforeAnythingIsSetUp) {
  s.keys().push(Key::Esc);
  bool ran = false;
  EXPECT_THROW(run_report(plan(), [&](ReportRun&) { ran = true; }), ReportAbandoned);
  EXPECT_FALSE(ran);
  EXPECT_FALSE(report_index_exists());
  EXPECT_FALSE(new_page_flag()) << "no paper asked for";
  EXPECT_EQ(s.keyboard().peek(), Key::Esc) << "the Esc is looked at, not taken";
}

TEST_F(Frame, FailingPrintCommandIsToldAsTypedAndTheReportAbandoned) {
  // The leading bar makes the port a command, here one that writes to stderr and exits with 1.
  DosTree tree(DosTree::Env{{"LANEROLL_LPT1", "|echo 'lp: no such printer' >&2; exit 1"}});
  PRTPORT(0);
  tp.printer.direct_to_device("LPT1");
  std::string shot;
  // F10 copies the screen while the alert is up, so it must be queued ahead of the Enter that
  // closes the alert.
  s.keyboard().bind(Key::F10, [&] { shot = s.dump(); });
  s.keys().push({Key::F10, Key::Enter});  // the alert (a command takes no paper)
  EXPECT_FALSE(run_guarded(BOWLRPTP));
  EXPECT_NE(shot.find("no such printer' >&2; exit 1\" failed"), std::string::npos) << "the command as typed\n" << shot;
  EXPECT_NE(shot.find("status 1)."), std::string::npos) << shot;
  EXPECT_NE(shot.find("lp: no such printer"), std::string::npos) << shot;
  EXPECT_FALSE(report_index_exists());
  // Both keys were used, so the alert did come up and wait.
  EXPECT_EQ(s.keys().left(), 0u);
}

}  // namespace
}  // namespace lr::test
