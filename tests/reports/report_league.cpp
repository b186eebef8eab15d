/*
 * Sets up the small league the report tests run on and turns what was printed into a form they can
 * compare. The fixture resets the settings, creates and opens the tables in a temporary directory
 * and directs the printer to a report file. A test then seeds records, runs a report and reads the
 * file back with printed(), to match it against golden() or split it with pages_of(). Meanwhile
 * the installed printer takes its port status from FakeStatus, whose list of reads also decides
 * which byte comes next.
 */
#include "report_league.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "db/indexes.h"
#include "db/keys.h"
#include "db/tables.h"
#include "kit/colours.h"
#include "league/settings.h"

namespace lr::test {

std::uint8_t FakeStatus::status(int port) {
  // The read is recorded first, so its index picks the byte: {0x18, 0x90} gives 0x18, then 0x90
  // from there on. Clearing ports_read starts the sequence again; bytes must not be empty.
  ports_read.push_back(port);
  const std::size_t n = ports_read.size() - 1;
  return n < bytes.size() ? bytes[n] : bytes.back();
}

TestPrinter::TestPrinter() : before_(install_printer(&printer)) {}
TestPrinter::~TestPrinter() { install_printer(before_); }

Date day(std::string_view t) {
  const int yy = std::stoi(std::string(t.substr(0, 2)));
  const int mm = std::stoi(std::string(t.substr(3, 2)));
  const int dd = std::stoi(std::string(t.substr(6, 2)));
  return *Date::from_ymd(2000 + yy, mm, dd);
}

std::string golden(const std::string& name) {
  std::ifstream in(std::string(LR_SOURCE_DIR) + "/tests/reports/golden/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << "no golden file " << name;
  std::string bytes, line;
  while (std::getline(in, line)) {
    if (line == "<FF>")
      bytes += '\f';
    else
      bytes += "\r\n" + line;
  }
  return bytes;
}

std::string readable(std::string_view bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes.compare(i, 2, "\r\n") == 0) {
      out += "\n";
      ++i;
    } else if (bytes[i] == '\f') {
      out += "\n<FF>";
    } else {
      out += bytes[i];
    }
  }
  return out + "\n";
}

// The printed pages: the lines between form feeds.
std::vector<std::vector<std::string>> pages_of(const std::string& bytes) {
  // Each form feed opens a new page, so after the last one an empty page is left, which the end
  // checks and drops.
  std::vector<std::vector<std::string>> pages(1);
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (bytes[i] == '\f') {
      pages.emplace_back();
      ++i;
      continue;
    }
    EXPECT_EQ(bytes.compare(i, 2, "\r\n"), 0) << "a line not started by CR LF at byte " << i;
    i += 2;
    // npos is the largest value, so min takes whichever mark exists; with neither, the line runs
    // to the end.
    const std::size_t end = std::min(bytes.find("\r\n", i), bytes.find('\f', i));
    pages.back().push_back(bytes.substr(i, end - i));
    i = end == std::string::npos ? bytes.size() : end;
  }
  EXPECT_TRUE(pages.back().empty()) << "the last page does not end with a form feed";
  pages.pop_back();
  return pages;
}

ReportLeague::ReportLeague() {
  reset_settings();
  use_palette(kColourPalette);
  LEAGUENAME("Thursday Mixed");
  MAXLPP(62);
  TEAMMAXP(4);
  TEAMMINP(3);
  DFLTDATE(day("26.12.22"));
  s.tables().set_data_directory(dir.str());
  DATAPATH(dir.str() + "/");
  CRMEMDB();
  CRTEAMDB();
  CRSCDB();
  CRTSCDB();
  CRAWARDDB();
  WorkAreas& a = s.tables();
  a.use("BOWLER");
  a.use("TEAM");
  WorkArea& sc = a.use("SCORES");
  attach_index(sc, kScoresIndexFile, SCORESD_KEY);
  WorkArea& ts = a.use("TSCORES");
  attach_index(ts, kTScoresIndexFile, TSCORESD_KEY);
  a.use("AWARDS");
  out = dir.path() / "out.prn";
  tp.printer.direct_to_file(out);
  PRTPORT(5);
}

ReportLeague::~ReportLeague() {
  // Runs before the members are destroyed, so the tables are closed while their directory still
  // exists.
  s.tables().close_all();
  reset_settings();
}

void ReportLeague::seed_night(const NightSeed& n) {
  TeamScoreRecord t{.date = day(n.date), .game_type = n.type.at(0), .team = n.team,
                    .totals = {n.g1, n.g2, n.g3}, .handicap = n.hcap, .points = {n.p1, n.p2, n.p3, n.bonus},
                    .total_points = n.total};
  t.series = series_of(t.totals);
  // The handicap counts once a game: 680 + 720 + 710 = 2110 with handicap 95 gives 2110 + 285 =
  // 2395.
  t.series_handicap = t.series + 3 * n.hcap;
  builder.team_night(t);
}

void ReportLeague::seed_score(const ScoreSeed& sd) {
  builder.score({.date = day(sd.date), .member = sd.member, .team = sd.team, .games = {sd.g1, sd.g2, sd.g3},
                .types = {sd.types.at(0), sd.types.at(1), sd.types.at(2)}, .handicap = sd.hcap,
                .position = sd.position});
}

std::string ReportLeague::printed() {
  std::ifstream in(out, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace lr::test
