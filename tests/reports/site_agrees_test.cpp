// The web site and the printed reports of one league agree: the standings
// in the Team Points List's order with its points, the Averages List's
// ranks and figures, and every member's statistics as the Member
// Statistics print them. The tables stay open as the reports menu keeps
// them while the site is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "db/tables.h"
#include "platform/core/text.h"
#include "publish/publish.h"
#include "report_league.h"
#include "reports/report_procs.h"
#include "support/session.h"

namespace lr::test {
namespace {

namespace fs = std::filesystem;

std::string trim(std::string_view s) {
  const size_t a = s.find_first_not_of(' ');
  return a == std::string_view::npos ? "" : rtrim(s.substr(a));
}

// The fields of a printed line between 1-based columns.
std::string field(const std::string& line, int from, int to) {
  if (static_cast<int>(line.size()) < from) return "";
  return trim(line.substr(static_cast<size_t>(from - 1), static_cast<size_t>(to - from + 1)));
}

// A CSV without quoted fields, its heading left off, by its first column.
std::map<std::string, std::vector<std::string>> csv_rows(const std::string& text, std::vector<std::string>* order) {
  std::map<std::string, std::vector<std::string>> rows;
  std::istringstream in(text.substr(3));
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> cells;
    std::stringstream cs(line);
    for (std::string c; std::getline(cs, c, ',');) cells.push_back(c);
    if (order) order->push_back(cells.at(0));
    rows[cells.at(0)] = cells;
  }
  return rows;
}

std::vector<std::string> json_list(const std::string& json, const std::string& key) {
  std::smatch m;
  std::vector<std::string> out;
  if (!std::regex_search(json, m, std::regex("\"" + key + "\": \\[([0-9, ]*)\\]"))) return out;
  std::stringstream s(m[1].str());
  for (std::string n; std::getline(s, n, ',');) out.push_back(trim(n));
  return out;
}

class SiteAndReports : public ReportLeague {
 protected:
  SiteAndReports() {
    CRRULEDB();
    WorkArea& rules = s.tables().use("RULES");
    rules.append_blank();
    fill_new_rules(rules);
    rules.set_str("LNAME", "Thursday Mixed");
    rules.commit();
    // Ties on the year and in the quarter, points of zero, a quarter
    // in which only some teams scored.
    seed_team({"Alley Cats", 10.5, 7, 2.25, 0, 19.75});
    seed_team({"Pin Pals", 12, 5.5, 2.25, 0, 19.75});
    seed_team({"Gutter Gang", 0, 9, 0, 0, 9});
    seed_team({"Strike Force", 8, 0, 3.5, 0, 11.5});
    seed_team({"Spare Lanes", 0, 0, 0, 0, 0});
    // Averages that tie once rounded, a half that rounds up, pins that
    // are not whole, spares and an inactive member outside the lists.
    seed_member({.name = "Ann Archer", .sex = "F", .team = 1, .position = 1, .average = 180.04, .handicap = 18, .games = 33,
                 .high_game = 233, .high_game_h = 251, .high_series = 601, .high_series_h = 655});
    seed_member({.name = "Bea Baker", .sex = "F", .team = 2, .position = 1, .average = 180.01, .handicap = 18, .games = 27,
                 .high_game = 220, .high_game_h = 238, .high_series = 590, .high_series_h = 644});
    seed_member({.name = "Cal Cole", .team = 1, .position = 2, .average = 179.95, .handicap = 18, .games = 30});
    seed_member({.name = "Dan Dunn", .team = 2, .position = 2, .average = 190.3333, .handicap = 9, .games = 9});
    seed_member({.name = "Eve Evans", .type = "S", .sex = "F", .average = 155.5, .handicap = 40, .games = 6});
    seed_member({.name = "Fay Fox", .type = "I", .sex = "F", .average = 140, .games = 3});
    seed_member(MemberSeed{.name = "Gus Gray", .team = 4, .position = 1});
    // On the disk, as every step of the program leaves its tables.
    s.tables().commit_all();
    site = dir.path() / "site";
    publish_league(s.tables(), site.string());
  }
  fs::path site;
};

TEST_F(SiteAndReports, TheStandingsAreTheTeamPointsListsOrderAndPoints) {
  BOWLRPTP();
  const auto pages = pages_of(printed());
  ASSERT_EQ(pages.size(), 1u);
  std::vector<std::string> order;
  const auto rows = csv_rows(file_bytes(site / "standings.csv"), &order);
  // Aggregate lines follow the 7 heading lines, one per team.
  std::vector<std::string> printed_order;
  for (size_t i = 7; i < 7 + rows.size(); ++i) {
    const std::string& line = pages[0][i];
    const std::string team = field(line, 1, 4);
    printed_order.push_back(team);
    const auto& row = rows.at(team);
    EXPECT_EQ(row.at(1), field(line, 6, 35));
    for (int q = 0; q < 4; ++q) {
      const std::string shown = field(line, 36 + 9 * q, 42 + 9 * q);
      EXPECT_EQ(row.at(static_cast<size_t>(2 + q)), shown.empty() ? "0.00" : shown) << line;
    }
    EXPECT_EQ(row.at(6), field(line, 72, 78).empty() ? "0.00" : field(line, 72, 78)) << line;
  }
  EXPECT_EQ(order, printed_order);
  // The quarter standings: the 3rd quarter's, in the report's order.
  const std::string json = file_bytes(site / "league.json");
  EXPECT_NE(json.find("\"current_quarter\": 3"), std::string::npos);
  std::vector<std::string> quarter_printed;
  for (const std::string& line : pages[0])
    if (line.size() >= 62 && line.substr(0, 18) == std::string(18, ' ') &&
        std::regex_match(field(line, 19, 22), std::regex("[0-9]+")))
      quarter_printed.push_back(field(line, 19, 22));
  EXPECT_EQ(json_list(json, "quarter"), quarter_printed);
  EXPECT_NE(file_bytes(site / "index.html").find("<h2>3rd quarter</h2>"), std::string::npos);
}

TEST_F(SiteAndReports, TheAveragesAreTheAveragesListsRanksAndFigures) {
  BOWLRPAL();
  const auto pages = pages_of(printed());
  const auto rows = csv_rows(file_bytes(site / "averages.csv"), nullptr);
  const std::string json = file_bytes(site / "league.json");
  std::map<std::string, std::string> number_of;
  for (const auto& [number, row] : rows) number_of[row.at(1)] = number;
  // Women on the first page, men on the second, after 6 heading lines.
  const char* lists[] = {"women", "men"};
  ASSERT_EQ(pages.size(), 2u);
  for (size_t p = 0; p < 2; ++p) {
    std::vector<std::string> printed_order;
    for (size_t i = 6; i < pages[p].size(); ++i) {
      const std::string& line = pages[p][i];
      const std::string number = number_of.at(field(line, 10, 39));
      printed_order.push_back(number);
      EXPECT_EQ(field(line, 3, 7), std::to_string(printed_order.size())) << "rank";
      const auto& row = rows.at(number);
      EXPECT_EQ(row.at(6), field(line, 42, 47)) << line;   // pins
      EXPECT_EQ(row.at(5), field(line, 51, 55)) << line;   // games
      EXPECT_EQ(row.at(7), field(line, 60, 64)) << line;   // average
      EXPECT_EQ(row.at(8), field(line, 69, 72)) << line;   // handicap
    }
    EXPECT_EQ(json_list(json, lists[p]), printed_order) << lists[p];
  }
}

TEST_F(SiteAndReports, EveryMembersFiguresAreTheStatisticsReports) {
  BOWLRPMS();
  const auto rows = csv_rows(file_bytes(site / "averages.csv"), nullptr);
  std::map<std::string, const std::vector<std::string>*> by_name;
  for (const auto& [number, row] : rows) by_name[row.at(1)] = &row;
  int compared = 0;
  for (const auto& page : pages_of(printed()))
    for (const std::string& line : page) {
      const auto it = by_name.find(field(line, 4, 33));
      if (line.size() < 75 || it == by_name.end()) continue;
      const auto& row = *it->second;
      // Handicap, pins, games, average, high game and series.
      const std::string printed_figures[] = {field(line, 34, 37), field(line, 39, 44), field(line, 46, 48),
                                             field(line, 51, 55), field(line, 58, 60), field(line, 63, 65),
                                             field(line, 67, 70), field(line, 72, 75)};
      const std::string site_figures[] = {row.at(8), row.at(6), row.at(5), row.at(7),
                                          row.at(9), row.at(10), row.at(11), row.at(12)};
      for (int i = 0; i < 8; ++i) EXPECT_EQ(site_figures[i], printed_figures[i]) << line;
      ++compared;
    }
  EXPECT_EQ(compared, 6) << "every active member";
}

}  // namespace
}  // namespace lr::test
