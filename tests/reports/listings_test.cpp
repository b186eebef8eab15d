// The member listings: scores audit, spares list, address list and awards
// list, printed to a report file and compared with the pages laid out by
// hand.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "league/settings.h"
#include "report_league.h"
#include "reports/address_block.h"
#include "reports/frame.h"
#include "reports/layout.h"
#include "reports/report_procs.h"

namespace lr::test {
namespace {

struct Listings : ReportLeague {
  Listings() {
    // The audit and the address list carry today's date, the others the
    // report date.
    DFLTDATE(day("26.11.01"));
  }
  // Member 2, Ann Smith, picked from the list (the second row).
  void pick_ann() {
    s.keys().push({Key::Down, Key::Enter});
  }
  void totals_expected(const std::vector<std::string>& page, const std::string& pinfall, const std::string& games,
                       const std::string& average) {
    ASSERT_GE(page.size(), 4u);
    const std::size_t n = page.size();
    EXPECT_EQ(page[n - 4], "");
    EXPECT_EQ(page[n - 3], blanks(30) + "Pinfall:" + pinfall);
    EXPECT_EQ(page[n - 2], blanks(30) + "Games  :" + games);
    EXPECT_EQ(page[n - 1], average);
  }
};

TEST_F(Listings, AuditListsTheMembersRecordsWithTheirMarksAndTotals) {
  seed_member("Bo Other");
  seed_member("Ann Smith   ");
  seed_score({.date = "26.09.03", .member = 2, .g1 = 180, .g2 = 201, .g3 = 165, .hcap = 20});
  seed_score({.date = "26.09.03", .member = 1, .g1 = 100, .g2 = 100, .g3 = 100, .hcap = 50});
  seed_score({.date = "26.09.10", .member = 2, .g1 = 150, .g2 = 150, .g3 = 150, .hcap = 20, .types = "MMM"});
  seed_score({.date = "26.09.17", .member = 2, .g1 = 190, .g2 = 210, .g3 = 175, .hcap = 18, .types = "PRR"});
  seed_score({.date = "26.09.24", .member = 2, .g1 = 100, .g2 = 120, .g3 = 140, .hcap = 18});
  // The game types of the records, as stored.
  const char* const types[] = {"R", "R", "Q", "T", "X"};
  WorkArea& sc = s.tables().select("SCORES");
  for (uint32_t i = 1; i <= 5; ++i) {
    sc.go_to(i);
    sc.set_str("SGTYPE", types[i - 1]);
  }
  sc.commit();
  pick_ann();
  BOWLRPMA();
  EXPECT_EQ(readable(printed()), readable(golden("scores_audit.txt")));
}

TEST_F(Listings, AuditBreaksThePageByTheLineCount) {
  const struct {
    int records;
    std::vector<std::size_t> page_lines;
    std::string last_heading_line;  // the line before the totals' blank line
  } cases[] = {
      // 57 records fill page 1; page 2 repeats the 6-line heading.
      {60, {6 + 57, 6 + 3 + 1 + 4}, centred("Notes: (M)-absent/missing score (P)-prebowl score")},
      // The notes line ends page 1; the totals go under the first four
      // heading lines.
      {57, {6 + 57 + 1, 4 + 4}, rule()},
      {56, {6 + 56 + 1, 4 + 4}, rule()},
      // The notes line is not counted: the totals stay while the count
      // after the records plus their 4 lines is at most 62, so 52 records
      // make a page as long as a full one (63 lines).
      {53, {6 + 53 + 1, 4 + 4}, rule()},
      {52, {6 + 52 + 1 + 4}, centred("Notes: (M)-absent/missing score (P)-prebowl score")},
      {51, {6 + 51 + 1 + 4}, centred("Notes: (M)-absent/missing score (P)-prebowl score")},
  };
  seed_member("Bo Other");
  seed_member("Ann Smith");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.records);
    s.tables().select("SCORES").zap();
    tp.printer.direct_to_file(out);
    for (int i = 0; i < c.records; ++i) seed_score({.date = "26.09.03", .member = 2, .g1 = 150, .g2 = 160, .g3 = 170});
    pick_ann();
    BOWLRPMA();
    const auto pages = pages_of(printed());
    ASSERT_EQ(pages.size(), c.page_lines.size());
    for (std::size_t p = 0; p < pages.size(); ++p) EXPECT_EQ(pages[p].size(), c.page_lines[p]) << "page " << p;
    EXPECT_EQ(pages.back()[0], centred("Thursday Mixed"));
    EXPECT_EQ(pages.back()[2], centred("for Ann Smith"));
    const auto& last = pages.back();
    EXPECT_EQ(last[last.size() - 5], c.last_heading_line);
    totals_expected(last, num(480.0 * c.records, 8), num(3.0 * c.records, 8), blanks(30) + "Average:     160.0");
  }
}

TEST_F(Listings, AuditOfAMemberWithoutScoresIsTheNotesAndZeroTotals) {
  seed_member("Bo Other");
  seed_member("Ann Smith");
  pick_ann();
  BOWLRPMA();
  const auto pages = pages_of(printed());
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_EQ(pages[0].size(), 5u);
  EXPECT_EQ(pages[0][0], centred("Notes: (M)-absent/missing score (P)-prebowl score"));
  totals_expected(pages[0], num(0, 8), num(0, 8), centred("Average:" + num(0, 10, 1)));
}

TEST_F(Listings, AuditLeftInThePickerPrintsNothing) {
  seed_member("Ann Smith");
  s.keys().pause();  // typed in the list, not waiting before the report
  s.keys().push(Key::Esc);
  BOWLRPMA();
  EXPECT_EQ(printed(), "");
}

TEST_F(Listings, SparesListInMemberNumberOrder) {
  seed_member(MemberSeed{.name = "Reg Ular", .average = 170, .games = 9});
  seed_member({.name = "Sue Spare", .type = "S", .average = 150.46, .handicap = 45, .games = 12});
  seed_member(MemberSeed{.name = "Al Spare", .type = "S"});
  seed_member(MemberSeed{.name = "In Active", .type = "I"});
  DFLTDATE(day("26.12.22"));
  BOWLRPSL();
  EXPECT_EQ(readable(printed()), readable(golden("spares_list.txt")));
}

TEST_F(Listings, AddressListInThreeSectionsWithThePhoneTexts) {
  seed_team({"Alley Cats"});
  seed_team({"Pin Pals"});
  seed_member({.name = "Reg One", .team = 1, .position = 2, .street = "12 Main St", .city = "Guelph, ON",
               .postal = "N1H 2X3", .abc = "123456789", .home_area = 519, .home_phone = 5551234,
               .work_phone = 5550001, .work_ext = 12});
  // An area code without a number shows neither.
  seed_member({.name = "Reg Two", .team = 1, .position = 1, .home_area = 519, .work_area = 905});
  seed_member({.name = "Spa Re", .type = "S", .home_phone = 8241234, .work_area = 416, .work_phone = 1234,
               .work_ext = 7});
  seed_member({.name = "In Active", .type = "I", .team = 2});
  BOWLRPML();
  EXPECT_EQ(readable(printed()), readable(golden("address_list.txt")));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "REPORT.NTX"));
}

TEST_F(Listings, PhoneTexts) {
  const struct {
    double area, phone, ext;
    std::string home, work;
  } cases[] = {
      {0, 0, 0, " ", " "},
      {519, 0, 44, " ", " "},
      {0, 5551234, 0, "Home Phone: 555-1234", "Work Phone: 555-1234"},
      {519, 5551234, 0, "Home Phone: (519) 555-1234", "Work Phone: (519) 555-1234"},
      {5, 1234, 1, "Home Phone: (  5)    -1234", "Work Phone: (  5)    -1234 Ext:   1"},
      {905, 5551234, 4321, "Home Phone: (905) 555-1234", "Work Phone: (905) 555-1234 Ext:4321"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(home_phone_text(c.area, c.phone), c.home);
    EXPECT_EQ(work_phone_text(c.area, c.phone, c.ext), c.work);
  }
}

TEST_F(Listings, AddressListBlocksDoNotStartAtTheFootOfAPage) {
  for (int i = 1; i <= 12; ++i) seed_member(MemberSeed{.name = "Member " + std::to_string(i)});
  MemberSeed spare{.name = "Only Spare", .type = "S"};
  seed_member(spare);
  BOWLRPML();
  const auto pages = pages_of(printed());
  // Blocks of 5 under a 4-line heading: a block starts while count + 4 is
  // at most 62, so 11 a page; the spares on a page of their own.
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0].size(), 4u + 11 * 5);
  EXPECT_EQ(pages[1].size(), 4u + 5);
  EXPECT_EQ(pages[2][1], centred("League Spares Address List as of 26.12.22"));
  EXPECT_EQ(pages[2].size(), 4u + 5);
}

TEST_F(Listings, AwardsListWithItsCountLine) {
  seed_member("Ann Smith");
  seed_award({.date = day("26.10.01"), .member = 1, .games = {200, 210, 190}, .average = 180, .handicap = 20,
              .count = 30, .text = "Triplicate"});
  // A member number past the last record; the whole part of 179.9999 is 179.
  seed_award({.date = day("26.10.08"), .member = 99, .games = {250, 150, 160}, .average = 179.9999,
              .handicap = 18, .count = 21, .text = "250 Game"});
  DFLTDATE(day("26.12.22"));
  BOWLRPAW();
  EXPECT_EQ(readable(printed()), readable(golden("awards_list.txt")));
}

TEST_F(Listings, EmptyListingsPrintNothing) {
  seed_member("Reg Ular");  // no spares, no awards
  BOWLRPSL();
  BOWLRPAW();
  EXPECT_EQ(printed(), "");
}

}  // namespace
}  // namespace lr::test
