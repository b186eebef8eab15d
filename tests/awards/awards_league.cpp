#include "awards_league.h"

#include "db/indexes.h"
#include "db/keys.h"
#include "db/tables.h"
#include "kit/colours.h"
#include "league/settings.h"

namespace lr::test {

AwardsLeague::AwardsLeague() {
  reset_settings();
  use_palette(kColourPalette);
  SCMARK(200);
  SCPERCENT(0.9);
  HCAPMIN(0);
  s.tables().set_data_directory(dir.str());
  CRMEMDB();
  CRAWARDDB();
  CRSCDB();
  reopen();
}

AwardsLeague::~AwardsLeague() { reset_settings(); }

void AwardsLeague::reopen() {
  WorkAreas& a = s.tables();
  a.close_all();
  a.use("BOWLER");
  a.use("AWARDS");
  WorkArea& scores = a.use("SCORES");
  attach_index(scores, kScoresIndexFile, SCORESD_KEY);
  scores.set_order(0);
  a.select("AWARDS");
}

void AwardsLeague::seed_member(const std::string& name, bool deleted) {
  WorkArea& b = *s.tables().find("BOWLER");
  b.append_blank();
  fill_new_bowler(b, s.clock().today());
  b.set_str("BNAME", name);
  b.set_str("BSTREET", "12 " + name + " Street");
  b.set_str("BSEX", "F");
  b.set_str("BTYPE", "R");
  b.set_deleted(deleted);
  b.go_top();
}

void AwardsLeague::seed_score(const ScoreSeed& sc) {
  WorkArea& w = *s.tables().find("SCORES");
  w.append_blank();
  w.set_date("SDATE", sc.date);
  w.set_str("SGTYPE", sc.type);
  w.set_num("SBNO", sc.member);
  w.set_num("STNO", sc.team);
  w.set_num("SPOSITION", sc.position);
  w.set_num("SSCORE1", sc.games[0]);
  w.set_num("SSCORE2", sc.games[1]);
  w.set_num("SSCORE3", sc.games[2]);
  w.set_num("SHCAP", sc.handicap);
  for (const char* t : {"SSTYPE1", "SSTYPE2", "SSTYPE3"}) w.set_str(t, "R");
  w.go_top();
}

void AwardsLeague::seed_award(const AwardSeed& a) {
  WorkArea& w = *s.tables().find("AWARDS");
  w.append_blank();
  w.set_date("ADATE", a.date);
  w.set_str("AGTYPE", a.type);
  w.set_num("ABNO", a.member);
  w.set_num("ASCORE1", a.games[0]);
  w.set_num("ASCORE2", a.games[1]);
  w.set_num("ASCORE3", a.games[2]);
  w.set_num("AAVG", a.average);
  w.set_num("AHCAP", a.handicap);
  w.set_num("AGAMES", a.count);
  const double series = a.games[0] + a.games[1] + a.games[2];
  w.set_num("ASERIES", series);
  w.set_num("ASERIESH", series + 3 * a.handicap);
  w.set_str("AAWARD", a.text);
  w.go_top();
}

std::vector<AwardRow> AwardsLeague::awards_on_disk() {
  s.tables().close_all();
  WorkArea& a = s.tables().use("AWARDS");
  std::vector<AwardRow> rows;
  for (uint32_t r = 1; r <= a.rec_count(); ++r) {
    a.go_to(r);
    AwardRow row;
    row.deleted = a.deleted();
    for (int i = 1; i <= a.field_count(); ++i) row.fields.emplace_back(a.table().raw(i));
    rows.push_back(row);
  }
  s.tables().close_all();
  return rows;
}

double AwardsLeague::award_num(const AwardRow& r, const std::string& field) const {
  const auto& layout = awards_fields();
  for (std::size_t i = 0; i < layout.size(); ++i)
    if (layout[i].name == field) return std::stod(r.fields[i]);
  ADD_FAILURE() << "no field " << field;
  return 0;
}

}  // namespace lr::test
