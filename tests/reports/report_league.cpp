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
  s.tables().close_all();
  reset_settings();
}

void ReportLeague::seed_team(const TeamSeed& t) {
  WorkArea& w = s.tables().select("TEAM");
  w.append_blank();
  fill_new_team(w, s.clock().today());
  w.set_num("TNO", w.recno());
  w.set_str("TNAME", t.name);
  w.set_num("TPTSQ1", t.q1);
  w.set_num("TPTSQ2", t.q2);
  w.set_num("TPTSQ3", t.q3);
  w.set_num("TPTSQ4", t.q4);
  w.set_num("TPTSYTD", t.ytd);
  w.commit();
}

void ReportLeague::seed_member(const std::string& name) {
  WorkArea& w = s.tables().select("BOWLER");
  w.append_blank();
  fill_new_bowler(w, s.clock().today());
  w.set_num("BNO", w.recno());
  w.set_str("BNAME", name);
  w.commit();
}

void ReportLeague::seed_member(const MemberSeed& m) {
  WorkArea& w = s.tables().select("BOWLER");
  w.append_blank();
  fill_new_bowler(w, s.clock().today());
  w.set_num("BNO", w.recno());
  w.set_str("BNAME", m.name);
  w.set_str("BTYPE", m.type);
  w.set_str("BSEX", m.sex);
  w.set_num("BTEAMNO", m.team);
  w.set_num("BPOSITION", m.position);
  w.set_num("BHCAP", m.hcap);
  w.set_num("BAVG", m.avg);
  w.set_num("BNGAMES", m.games);
  w.set_num("BHIGAME", m.high_game);
  w.set_num("BHIGAMEH", m.high_game_h);
  w.set_num("BHISERIES", m.high_series);
  w.set_num("BHISERIESH", m.high_series_h);
  w.set_num("BSTARTAVG", m.start_avg);
  w.set_str("BSTREET", m.street);
  w.set_str("BCITYPROV", m.city);
  w.set_str("BPOSTALCD", m.postal);
  w.set_str("BABCWIBCNO", m.abc);
  w.set_num("BHAREACD", m.home_area);
  w.set_num("BHPHONE", m.home_phone);
  w.set_num("BWAREACD", m.work_area);
  w.set_num("BWPHONE", m.work_phone);
  w.set_num("BWEXT", m.work_ext);
  w.commit();
}

void ReportLeague::seed_award(const AwardSeed& a) {
  WorkArea& w = s.tables().select("AWARDS");
  w.append_blank();
  w.set_date("ADATE", day(a.date));
  w.set_str("AGTYPE", "R");
  w.set_num("ABNO", a.member);
  w.set_num("ASCORE1", a.s1);
  w.set_num("ASCORE2", a.s2);
  w.set_num("ASCORE3", a.s3);
  w.set_num("AAVG", a.avg);
  w.set_num("AHCAP", a.hcap);
  w.set_num("AGAMES", a.games);
  w.set_num("ASERIES", a.series);
  w.set_num("ASERIESH", a.series + 3 * a.hcap);
  w.set_str("AAWARD", a.award);
  w.commit();
}

void ReportLeague::seed_night(const NightSeed& n) {
  WorkArea& w = s.tables().select("TSCORES");
  w.append_blank();
  w.set_date("TSDATE", day(n.date));
  w.set_str("TSGTYPE", n.type);
  w.set_num("TSTNO", n.team);
  w.set_num("TSCORE1", n.g1);
  w.set_num("TSCORE2", n.g2);
  w.set_num("TSCORE3", n.g3);
  w.set_num("TSHCAP", n.hcap);
  w.set_num("TSERIES", n.g1 + n.g2 + n.g3);
  w.set_num("TSERIESH", n.g1 + n.g2 + n.g3 + 3 * n.hcap);
  w.set_num("TSPOINTS1", n.p1);
  w.set_num("TSPOINTS2", n.p2);
  w.set_num("TSPOINTS3", n.p3);
  w.set_num("TSPOINTSB", n.bonus);
  w.set_num("TSPOINTS", n.total);
  w.commit();
}

void ReportLeague::seed_score(const ScoreSeed& sd) {
  WorkArea& w = s.tables().select("SCORES");
  w.append_blank();
  w.set_date("SDATE", day(sd.date));
  w.set_str("SGTYPE", "R");
  w.set_num("STNO", sd.team);
  w.set_num("SPOSITION", sd.position);
  w.set_num("SBNO", sd.member);
  w.set_num("SSCORE1", sd.g1);
  w.set_num("SSCORE2", sd.g2);
  w.set_num("SSCORE3", sd.g3);
  w.set_num("SHCAP", sd.hcap);
  w.set_str("SSTYPE1", sd.types.substr(0, 1));
  w.set_str("SSTYPE2", sd.types.substr(1, 1));
  w.set_str("SSTYPE3", sd.types.substr(2, 1));
  w.commit();
}

std::string ReportLeague::printed() {
  std::ifstream in(out, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace lr::test
