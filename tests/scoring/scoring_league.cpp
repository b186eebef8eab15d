#include "scoring_league.h"

#include "db/tables.h"
#include "league/settings.h"
#include "scoring/scoring_procs.h"

namespace lr::test {

double Row::num(const std::string& name) const { return as_number(f.at(name)); }

std::string Row::str(const std::string& name) const {
  std::string t = as_text(f.at(name));
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

Date Row::date(const std::string& name) const { return as_date(f.at(name)); }

Date night_date() { return *Date::from_ymd(2026, 12, 15); }

ScoringLeague::ScoringLeague() {
  reset_settings();
  NCOLOR("W+/B,N/BG,,,N/W");
  MCOLOR("N/W,W+/N");
  TRCOLOR("B/W,RG+/N");
  SCOLOR("N/N");
  TCOLOR("BG+/N");
  SCMARK(200);
  SCPERCENT(0.9);
  HCAPMIN(0);
  TEAMMAXP(4);
  TEAMMINP(3);
  ESTAVG(0);
  DEFAVGM(150);
  DEFAVGF(130);
  ABPERCENT(0.9);
  ABPINS(0);
  ISPBQTOK(true);
  ISSPQTOK(true);
  JDOEAVG(120);  // handicap 72
  DFLTDATE(night_date());
  NCOLOR();
  s.tables().set_data_directory(dir.str());
  fresh_league();
}

void ScoringLeague::fresh_league() {
  s.tables().close_all();
  CRMEMDB();
  CRTEAMDB();
  CRSCDB();
  CRTSCDB();
  CRAWARDDB();
  open_scoring_tables();
}

ScoringLeague::~ScoringLeague() { reset_settings(); }

double ScoringLeague::add_bowler(const Bowler& m) {
  const int was = s.tables().selected();
  WorkArea& b = s.tables().select("BOWLER");
  b.append_blank();
  fill_new_bowler(b, s.clock().today());
  b.set_str("BNAME", m.name);
  b.set_str("BTYPE", m.type);
  b.set_str("BSEX", m.sex);
  b.set_num("BTEAMNO", m.team);
  b.set_num("BPOSITION", m.position);
  b.set_num("BAVG", m.average);
  b.set_num("BHCAP", m.handicap);
  b.set_num("BNGAMES", m.games);
  b.set_num("BSTARTAVG", m.start_avg);
  b.set_deleted(m.deleted);
  const double n = b.recno();
  b.go_top();
  s.tables().select(was);
  return n;
}

double ScoringLeague::add_team(const std::string& name, bool deleted) {
  const int was = s.tables().selected();
  WorkArea& t = s.tables().select("TEAM");
  t.append_blank();
  fill_new_team(t, s.clock().today());
  t.set_str("TNAME", name);
  t.set_deleted(deleted);
  const double n = t.recno();
  t.go_top();
  s.tables().select(was);
  return n;
}

void ScoringLeague::night(char game_type, double number) {
  keys.push(Key::Enter);
  if (game_type)
    keys.type(std::string(1, game_type));
  else
    keys.push(Key::Enter);
  if (number != 0) keys.type(std::to_string(static_cast<int>(number)));
  keys.push(Key::PgDn);
}

void ScoringLeague::games(const std::vector<int>& scores) {
  for (int g : scores) {
    const std::string t = std::to_string(g);
    keys.type(t);
    if (t.size() < 3) keys.push(Key::Enter);
  }
}

void ScoringLeague::accept_and_record() { keys.push({Key::PgDn, Key::Enter}); }

std::vector<Row> ScoringLeague::read_back(const std::string& file) {
  s.tables().close_all();
  WorkArea& a = s.tables().use(file);
  std::vector<Row> rows;
  for (uint32_t r = 1; r <= a.rec_count(); ++r) {
    a.go_to(r);
    Row row;
    row.deleted = a.deleted();
    for (int i = 1; i <= a.field_count(); ++i) row.f[a.field(i).name] = a.get(i);
    rows.push_back(std::move(row));
  }
  s.tables().close_all();
  return rows;
}

Row ScoringLeague::bowler(double number) {
  return read_back("BOWLER").at(static_cast<std::size_t>(number) - 1);
}

Row ScoringLeague::team(double number) {
  return read_back("TEAM").at(static_cast<std::size_t>(number) - 1);
}

}  // namespace lr::test

namespace lr::test {

void expect_row(const Row& row, const std::vector<Want>& want, const std::string& trace) {
  SCOPED_TRACE(trace);
  for (const Want& w : want) {
    auto it = row.f.find(w.field);
    if (it == row.f.end()) {
      ADD_FAILURE() << "no field " << w.field;
      continue;
    }
    switch (type_of(w.value)) {
      case ValueType::Number:
        EXPECT_DOUBLE_EQ(row.num(w.field), as_number(w.value)) << w.field;
        break;
      case ValueType::Text:
        EXPECT_EQ(row.str(w.field), as_text(w.value)) << w.field;
        break;
      case ValueType::Date:
        EXPECT_EQ(row.date(w.field).dtos(), as_date(w.value).dtos()) << w.field;
        break;
      case ValueType::Logical:
        EXPECT_EQ(as_logical(it->second), as_logical(w.value)) << w.field;
        break;
    }
  }
}

std::string picture_row(const std::string& picture, int r) {
  std::size_t at = 0;
  for (int i = 0; i < r && at != std::string::npos; ++i) {
    at = picture.find('\n', at);
    if (at != std::string::npos) ++at;
  }
  if (at == std::string::npos) return {};
  return picture.substr(at, picture.find('\n', at) - at);
}

std::string picture_at(const RecordingKeys& k, int r, int c, const std::string& text, int from) {
  const int i = k.find(r, c, text, from);
  if (i < 0) {
    ADD_FAILURE() << "no screen shows \"" << text << "\" at " << r << "," << c;
    return {};
  }
  return k.screens()[static_cast<std::size_t>(i)];
}

}  // namespace lr::test

namespace lr::test {

std::string centred(std::string_view text) {
  return std::string((80 - text.size()) / 2, ' ') + std::string(text);
}

std::string row_of(std::initializer_list<std::pair<int, std::string>> parts) {
  std::string r(80, ' ');
  for (const auto& [col, text] : parts) r.replace(static_cast<std::size_t>(col), text.size(), text);
  while (!r.empty() && r.back() == ' ') r.pop_back();
  return r;
}

}  // namespace lr::test
