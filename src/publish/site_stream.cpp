#include "publish/site_stream.h"

#include "league/member_figures.h"
#include "platform/core/csv_writer.h"
#include "publish/page_frame.h"
#include "publish/web_text.h"

namespace lr {
namespace {

void put2(std::string& out, int v) {
  out += static_cast<char>('0' + v / 10 % 10);
  out += static_cast<char>('0' + v % 10);
}

void append_int(std::string& out, long v) {
  char buf[24];
  int n = 0;
  const bool minus = v < 0;
  unsigned long u = minus ? 0UL - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
  do {
    buf[n++] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  if (minus) out += '-';
  while (n > 0) out += buf[--n];
}

std::string code_text(char c) { return c == ' ' ? std::string() : std::string(1, c); }

// "[1, 2, 3]" of figures.
template <class Seq>
void json_figures(std::string& out, const Seq& values, int decimals) {
  out += '[';
  bool first = true;
  for (double v : values) {
    if (!first) out += ", ";
    first = false;
    append_figure(out, v, decimals);
  }
  out += ']';
}

void json_key(std::string& out, std::string_view key) { ((out += '"') += key) += "\": "; }

void json_numbers(std::string& out, const std::vector<int>& numbers) {
  out += '[';
  for (size_t i = 0; i < numbers.size(); ++i) {
    if (i) out += ", ";
    append_int(out, numbers[i]);
  }
  out += ']';
}

template <class T>
std::vector<int> numbers_of(const std::vector<const T*>& items) {
  std::vector<int> n;
  for (const T* t : items) n.push_back(t->number);
  return n;
}

void json_head(std::string& out, const SiteContent& c) {
  const LeagueData& d = c.league;
  out += kSiteSignature;
  out += "  \"version\": 1,\n  \"league\": {\"name\": ";
  append_json_string(out, d.name);
  out += ", \"latest_night\": ";
  if (d.latest_night.blank())
    out += "null";
  else
    append_json_string(out, iso_date(d.latest_night));
  out += ", \"current_quarter\": ";
  append_int(out, c.standings.quarter);
  out += "},\n  \"teams\": [";
  for (size_t i = 0; i < d.teams.size(); ++i) {
    const SiteTeam& t = d.teams[i];
    out += i ? ",\n    {" : "\n    {";
    json_key(out, "number");
    append_int(out, t.number);
    out += ", ";
    json_key(out, "name");
    append_json_string(out, t.name);
    out += t.deleted ? ", \"deleted\": true, " : ", \"deleted\": false, ";
    json_key(out, "quarters");
    json_figures(out, t.quarters, 2);
    out += ", ";
    json_key(out, "year_to_date");
    append_figure(out, t.year_to_date, 2);
    out += '}';
  }
  out += d.teams.empty() ? "],\n" : "\n  ],\n";
  out += "  \"standings\": {\"year_to_date\": ";
  json_numbers(out, numbers_of(c.standings.year_to_date));
  out += ", \"quarter\": ";
  json_numbers(out, numbers_of(c.standings.quarter_order));
  out += "},\n  \"latest_night\": ";
  if (d.latest.empty()) {
    out += "null";
  } else {
    out += "{\"date\": ";
    append_json_string(out, iso_date(d.latest_night));
    out += ", \"teams\": [";
    for (size_t i = 0; i < d.latest.size(); ++i) {
      const TeamScoreRecord& n = d.latest[i];
      out += i ? ",\n    {" : "\n    {";
      json_key(out, "team");
      append_figure(out, n.team);
      out += ", ";
      json_key(out, "game_type");
      append_json_string(out, code_text(n.game_type));
      std::array<double, 3> games{};
      for (size_t g = 0; g < 3; ++g) games[g] = n.with_handicap(g);
      out += ", ";
      json_key(out, "games_with_handicap");
      json_figures(out, games, 0);
      out += ", ";
      json_key(out, "series_with_handicap");
      append_figure(out, games[0] + games[1] + games[2]);
      out += ", ";
      json_key(out, "points");
      json_figures(out, std::array<double, 3>{n.points[0], n.points[1], n.points[2]}, 2);
      out += ", ";
      json_key(out, "bonus");
      append_figure(out, n.points[3], 2);
      out += ", ";
      json_key(out, "total");
      append_figure(out, n.total_points, 2);
      out += '}';
    }
    out += "\n  ]}";
  }
  out += ",\n  \"awards\": [";
  for (size_t i = 0; i < d.awards.size(); ++i) {
    const SiteAward& a = d.awards[i];
    out += i ? ",\n    {" : "\n    {";
    json_key(out, "date");
    append_json_string(out, iso_date(a.date));
    out += ", ";
    json_key(out, "game_type");
    append_json_string(out, code_text(a.game_type));
    out += ", ";
    json_key(out, "member");
    append_int(out, a.member);
    out += ", ";
    json_key(out, "award");
    append_json_string(out, a.award);
    out += ", ";
    json_key(out, "games");
    json_figures(out, a.games, 0);
    out += ", ";
    json_key(out, "series");
    append_figure(out, a.series);
    out += ", ";
    json_key(out, "average");
    append_figure(out, a.average, 1);
    out += ", ";
    json_key(out, "handicap");
    append_figure(out, a.handicap);
    out += ", ";
    json_key(out, "average_games");
    append_figure(out, a.based_on_games);
    out += '}';
  }
  out += d.awards.empty() ? "],\n" : "\n  ],\n";
  out += "  \"scores\": [";
}

void json_tail(SiteDirectory::File& file, const SiteContent& c,
               const std::vector<std::vector<MemberNight>>& nights, bool any_scores) {
  std::string& out = file.text();
  const LeagueData& d = c.league;
  out += any_scores ? "\n  ],\n" : "],\n";
  out += "  \"members\": [";
  bool first = true;
  for (const SiteMember& m : d.members) {
    if (m.deleted) continue;
    out += first ? "\n    {" : ",\n    {";
    first = false;
    json_key(out, "number");
    append_int(out, m.number);
    out += ", ";
    json_key(out, "name");
    append_json_string(out, m.name);
    out += ", ";
    json_key(out, "sex");
    append_json_string(out, m.sex);
    out += ", ";
    json_key(out, "team");
    if (m.team != 0)
      append_int(out, m.team);
    else
      out += "null";
    out += m.active() ? ", \"active\": true, " : ", \"active\": false, ";
    json_key(out, "page");
    if (c.page_of(m.number))
      append_json_string(out, bowler_page_name(m.number));
    else
      out += "null";
    const std::pair<const char*, std::string> figures[] = {
        {"games", figure(m.games)},
        {"pins", figure(total_pins(m.average, m.games))},
        {"average", figure(shown_average(m.average), 1)},
        {"handicap", figure(m.handicap)},
        {"high_game", figure(m.high_game)},
        {"high_game_handicap", figure(m.high_game_h)},
        {"high_series", figure(m.high_series)},
        {"high_series_handicap", figure(m.high_series_h)},
    };
    for (const auto& [key, value] : figures) {
      out += ", ";
      json_key(out, key);
      out += value;
    }
    // The nights of his page, each with the average it left him.
    out += ", \"nights\": [";
    const auto& own = nights[static_cast<size_t>(m.number)];
    for (size_t i = 0; i < own.size(); ++i) {
      out += i ? ", [\"" : "[\"";
      append_yyyymmdd(out, own[i].date);
      out += "\", ";
      append_figure(out, own[i].average_tenths / 10.0, 1);
      out += ']';
    }
    out += "]}";
    file.spill();
  }
  out += first ? "],\n" : "\n  ],\n";
  out += "  \"averages\": {\"by_team\": [";
  const AverageLists& a = c.averages;
  for (size_t i = 0; i < a.by_team.size(); ++i) {
    out += i ? ", {\"team\": " : "{\"team\": ";
    if (a.by_team[i].team)
      append_int(out, a.by_team[i].team->number);
    else
      out += "null";
    out += ", \"members\": ";
    json_numbers(out, numbers_of(a.by_team[i].members));
    out += '}';
  }
  out += "], \"women\": ";
  json_numbers(out, numbers_of(a.women));
  out += ", \"men\": ";
  json_numbers(out, numbers_of(a.men));
  out += "}\n}\n";
}

}  // namespace

void append_yyyymmdd(std::string& out, uint32_t d) {
  put2(out, static_cast<int>(d / 1000000));
  put2(out, static_cast<int>(d / 10000 % 100));
  out += '-';
  put2(out, static_cast<int>(d / 100 % 100));
  out += '-';
  put2(out, static_cast<int>(d % 100));
}

void append_iso_date(std::string& out, Date d) {
  if (d.blank()) return;
  const Date::YearMonthDay c = d.ymd();
  put2(out, c.year / 100);
  put2(out, c.year % 100);
  out += '-';
  put2(out, c.month);
  out += '-';
  put2(out, c.day);
}

ScoreFiles::ScoreFiles(SiteDirectory& site, const SiteContent& c)
    : d_(c.league), csv_(site.open("scores.csv")), json_(site.open("league.json")) {
  writer_ = std::make_unique<CsvWriter>(csv_->text());
  for (const char* h : {"Date", "Game type", "Member", "Member name", "Team", "Team name", "Position", "Game 1",
                        "Type 1", "Game 2", "Type 2", "Game 3", "Type 3", "Series", "Handicap"})
    writer_->field(h);
  writer_->end_row();
  json_head(json_->text(), c);
}

ScoreFiles::~ScoreFiles() = default;

void ScoreFiles::add(const ScoreRecord& s) {
  // scores.csv
  std::string date;
  append_iso_date(date, s.date);
  std::string num;
  const auto whole = [&](double v) -> const std::string& {
    num.clear();
    append_figure(num, v);
    return num;
  };
  // A member no longer in the roster (a record marked deleted) is not named.
  const SiteMember* member = d_.member(static_cast<int>(s.member));
  const SiteTeam* team = d_.team(static_cast<int>(s.team));
  CsvWriter& w = *writer_;
  w.field(date).field(code_text(s.game_type)).field(whole(s.member));
  w.text(s.member == 0 ? "John Doe" : member && !member->deleted ? member->name : "");
  w.field(whole(s.team)).text(team ? team->name : "");
  w.field(whole(s.position));
  for (int g = 0; g < 3; ++g) w.field(whole(s.games[static_cast<size_t>(g)])).field(code_text(s.types[static_cast<size_t>(g)]));
  w.field(whole(series_of(s.games))).field(whole(s.handicap)).end_row();
  csv_->spill();

  // league.json
  std::string& j = json_->text();
  j += first_ ? "\n    {\"date\": \"" : ",\n    {\"date\": \"";
  first_ = false;
  j += date;
  j += "\", \"game_type\": ";
  append_json_string(j, code_text(s.game_type));
  j += ", \"member\": ";
  append_figure(j, s.member);
  j += ", \"team\": ";
  append_figure(j, s.team);
  j += ", \"position\": ";
  append_figure(j, s.position);
  j += ", \"games\": ";
  json_figures(j, s.games, 0);
  j += ", \"score_types\": [";
  for (int g = 0; g < 3; ++g) {
    if (g) j += ", ";
    append_json_string(j, code_text(s.types[static_cast<size_t>(g)]));
  }
  j += "], \"series\": ";
  append_figure(j, series_of(s.games));
  j += ", \"handicap\": ";
  append_figure(j, s.handicap);
  j += '}';
  json_->spill();
}

void ScoreFiles::finish(const SiteContent& c, const std::vector<std::vector<MemberNight>>& nights) {
  json_tail(*json_, c, nights, !first_);
  csv_->finish();
  json_->finish();
}

}  // namespace lr
