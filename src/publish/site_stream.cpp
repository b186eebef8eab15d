/*
 * Writes the CSV and the JSON side by side, one score record at a time. The ScoreFiles constructor
 * writes the CSV headings and the JSON up to an open "scores" array, each add appends one row and
 * one object, and finish closes the array, writes the members and averages and finishes both
 * files. Text is only appended, so the calls must come in that order, with finish once at the end.
 * The JSON is put together by hand: JsonObject sets the braces and commas of one object, the
 * helpers those of arrays.
 */
#include "publish/site_stream.h"

#include "league/member_figures.h"
#include "league/team_night.h"
#include "platform/core/csv_writer.h"
#include "publish/page_frame.h"
#include "publish/web_text.h"

namespace lr {
namespace {

// The digits come out lowest first and are copied backwards: -120 fills the buffer with 0, 2, 1
// and appends "-120".
void append_int(std::string& out, long v) {
  char buf[24];
  int n = 0;
  const bool minus = v < 0;
  // Negated as unsigned, because -v overflows for the lowest long.
  unsigned long u = minus ? 0UL - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
  // The body runs at least once, so that 0 gives "0" and not an empty text.
  do {
    buf[n++] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  if (minus) out += '-';
  while (n > 0) out += buf[--n];
}

// A space is the blank code and becomes an empty string in both files.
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

void json_numbers(std::string& out, const std::vector<int>& numbers) {
  out += '[';
  for (size_t i = 0; i < numbers.size(); ++i) {
    if (i) out += ", ";
    append_int(out, numbers[i]);
  }
  out += ']';
}

// Lists in the JSON refer to teams and members by number, in the order of the pointers; their
// details stand once in "teams" and "members".
template <class T>
std::vector<int> numbers_of(const std::vector<const T*>& items) {
  std::vector<int> n;
  for (const T* t : items) n.push_back(t->number);
  return n;
}

// One JSON object on one line, its members in the order written.
class JsonObject {
 public:
  // The closing brace is written by the destructor, so scope decides where it lands: a temporary
  // closes at the end of its statement, a named object at the end of its block. Whatever follows
  // the object in the text must wait until then.
  explicit JsonObject(std::string& out) : out_(out) { out_ += '{'; }
  ~JsonObject() { out_ += '}'; }
  // A copy would write a second closing brace.
  JsonObject(const JsonObject&) = delete;
  JsonObject& operator=(const JsonObject&) = delete;

  // The key written; the value follows in what it returns.
  std::string& key(std::string_view k) {
    // The key is not escaped, so it has to be a plain literal. The string returned is the shared
    // output itself, and the caller must append exactly one value before the next key.
    if (!first_) out_ += ", ";
    first_ = false;
    return ((out_ += '"') += k) += "\": ";
  }
  JsonObject& text(std::string_view k, std::string_view v) {
    append_json_string(key(k), v);
    return *this;
  }
  JsonObject& text_or_null(std::string_view k, std::string_view v) {
    if (v.empty())
      key(k) += "null";
    else
      text(k, v);
    return *this;
  }
  JsonObject& number(std::string_view k, double v, int decimals = 0) {
    append_figure(key(k), v, decimals);
    return *this;
  }
  // For numbers where zero means none: a member with team 0 gets "team": null.
  JsonObject& number_or_null(std::string_view k, double v) {
    if (v == 0)
      key(k) += "null";
    else
      number(k, v);
    return *this;
  }
  JsonObject& flag(std::string_view k, bool v) {
    key(k) += v ? "true" : "false";
    return *this;
  }
  template <class Seq>
  JsonObject& figures(std::string_view k, const Seq& values, int decimals = 0) {
    json_figures(key(k), values, decimals);
    return *this;
  }

 private:
  std::string& out_;
  bool first_ = true;
};

// The elements of an array, one a line; `write` writes element i.
template <class Write>
void json_lines(std::string& out, size_t count, Write&& write) {
  // The caller has written the opening bracket and this writes the closing one; a count of zero
  // gives [] on one line.
  for (size_t i = 0; i < count; ++i) {
    out += i ? ",\n    " : "\n    ";
    write(i);
  }
  out += count ? "\n  ]" : "]";
}

void json_head(std::string& out, const SiteContent& c) {
  const LeagueData& d = c.league;
  // The signature has to leave the outermost object open: "version" follows straight on, and
  // json_tail writes the last brace.
  out += kSiteSignature;
  out += "  \"version\": 1,\n  \"league\": ";
  JsonObject(out)
      .text("name", d.name)
      .text_or_null("latest_night", iso_date(d.latest_night))
      .number("current_quarter", c.standings.quarter);
  out += ",\n  \"teams\": [";
  json_lines(out, d.teams.size(), [&](size_t i) {
    const SiteTeam& t = d.teams[i];
    JsonObject(out)
        .number("number", t.number)
        .text("name", t.name)
        .flag("deleted", t.deleted)
        .figures("quarters", t.quarters, 2)
        .number("year_to_date", t.year_to_date, 2);
  });
  out += ",\n  \"standings\": ";
  {
    // The block ends the object before the next key is appended; without it the brace would come
    // after "latest_night".
    JsonObject standings(out);
    json_numbers(standings.key("year_to_date"), numbers_of(c.standings.year_to_date));
    json_numbers(standings.key("quarter"), numbers_of(c.standings.quarter_order));
  }
  out += ",\n  \"latest_night\": ";
  if (d.latest.empty()) {
    out += "null";
  } else {
    JsonObject night(out);
    night.text("date", iso_date(d.latest_night));
    json_lines(night.key("teams") += '[', d.latest.size(), [&](size_t i) {
      // points holds the points of the three games and, at index 3, the bonus, which goes out
      // under its own key.
      const TeamScoreRecord& n = d.latest[i];
      const std::array<double, 3> games{n.with_handicap(0), n.with_handicap(1), n.with_handicap(2)};
      JsonObject(out)
          .number("team", n.team)
          .text("game_type", code_text(n.game_type))
          .figures("games_with_handicap", games)
          .number("series_with_handicap", games[0] + games[1] + games[2])
          .figures("points", std::array<double, 3>{n.points[0], n.points[1], n.points[2]}, 2)
          .number("bonus", n.points[3], 2)
          .number("total", n.total_points, 2);
    });
  }
  out += ",\n  \"awards\": [";
  json_lines(out, d.awards.size(), [&](size_t i) {
    const SiteAward& a = d.awards[i];
    JsonObject(out)
        .text("date", iso_date(a.date))
        .text("game_type", code_text(a.game_type))
        .number("member", a.member)
        .text("award", a.award)
        .figures("games", a.games)
        .number("series", a.series)
        .number("average", a.average, 1)
        .number("handicap", a.handicap)
        .number("average_games", a.based_on_games);
  });
  // Left open on purpose: add appends the records and json_tail writes the bracket.
  out += ",\n  \"scores\": [";
}

void json_tail(SiteDirectory::File& file, const SiteContent& c, const std::vector<std::vector<MemberNight>>& nights,
               bool any_scores) {
  std::string& out = file.text();
  const LeagueData& d = c.league;
  out += any_scores ? "\n  ],\n" : "],\n";
  out += "  \"members\": [";
  // Deleted members are skipped, so a loop index can't tell which one is written first. Still true
  // after the loop, it means nobody was written and the array closes as [].
  bool first = true;
  for (const SiteMember& m : d.members) {
    if (m.deleted) continue;
    out += first ? "\n    " : ",\n    ";
    first = false;
    {
      JsonObject o(out);
      o.number("number", m.number).text("name", m.name).text("sex", m.sex).number_or_null("team", m.team);
      o.flag("active", m.active()).text_or_null("page", c.page_of(m.number) ? bowler_page_name(m.number) : "");
      o.number("games", m.games).number("pins", total_pins(m.average, m.games));
      o.number("average", shown_average(m.average), 1).number("handicap", m.handicap);
      o.number("high_game", m.high_game).number("high_game_handicap", m.high_game_h);
      o.number("high_series", m.high_series).number("high_series_handicap", m.high_series_h);
      // The nights of his page, each with the average it left him.
      std::string& list = o.key("nights") += '[';
      // Indexed by member number, so nights needs a slot for each member not deleted; one without
      // scores has an empty list there.
      const auto& own = nights[static_cast<size_t>(m.number)];
      for (size_t i = 0; i < own.size(); ++i) {
        list += i ? ", [\"" : "[\"";
        append_yyyymmdd(list, own[i].date);
        list += "\", ";
        // Divided by 10.0 to keep the tenth: 1754 gives 175.4, where whole-number division would
        // give 175.
        append_figure(list, own[i].average_tenths / 10.0, 1);
        list += ']';
      }
      list += ']';
    }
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

// writer_ appends to the text of csv_, so csv_ is declared before it and destroyed after it.
ScoreFiles::ScoreFiles(SiteDirectory& site, const SiteContent& c)
    : d_(c.league), csv_(site.open("scores.csv")), json_(site.open("league.json")) {
  writer_ = std::make_unique<CsvWriter>(csv_->text());
  // These fifteen headings must match, in order, the fields add writes for each record.
  for (const char* h : {"Date", "Game type", "Member", "Member name", "Team", "Team name", "Position", "Game 1",
                        "Type 1", "Game 2", "Type 2", "Game 3", "Type 3", "Series", "Handicap"})
    writer_->field(h);
  writer_->end_row();
  json_head(json_->text(), c);
}

// Defined here, where CsvWriter is a complete type; the header only declares it, and unique_ptr
// can't delete it there.
ScoreFiles::~ScoreFiles() = default;

void ScoreFiles::add(const ScoreRecord& s) {
  // scores.csv
  std::string date;
  append_iso_date(date, s.date);
  std::string num;
  // The results share one buffer, so each text must be used before the next call. A chain of
  // field() calls does so, being evaluated from left to right.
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
  // Member 0 is the vacancy and has a fixed name. An unknown or deleted member gets an empty name,
  // though his number is still written.
  w.text(s.member == 0 ? kVacancyName : member && !member->deleted ? member->name : "");
  w.field(whole(s.team)).text(team ? team->name : "");
  w.field(whole(s.position));
  for (int g = 0; g < 3; ++g)
    w.field(whole(s.games[static_cast<size_t>(g)])).field(code_text(s.types[static_cast<size_t>(g)]));
  w.field(whole(series_of(s.games))).field(whole(s.handicap)).end_row();
  csv_->spill();

  // league.json
  std::string& j = json_->text();
  j += first_ ? "\n    " : ",\n    ";
  first_ = false;
  {
    const std::array<std::string, 3> types{code_text(s.types[0]), code_text(s.types[1]), code_text(s.types[2])};
    JsonObject o(j);
    o.text("date", date).text("game_type", code_text(s.game_type));
    o.number("member", s.member).number("team", s.team).number("position", s.position).figures("games", s.games);
    std::string& list = o.key("score_types") += '[';
    // The first argument appends the comma and yields the same string, so the separator is out
    // before the code. Blank types stay in as "", which keeps the list level with the three games.
    for (size_t g = 0; g < 3; ++g) append_json_string(g ? list += ", " : list, types[g]);
    list += ']';
    o.number("series", series_of(s.games)).number("handicap", s.handicap);
  }
  json_->spill();
}

void ScoreFiles::finish(const SiteContent& c, const std::vector<std::vector<MemberNight>>& nights) {
  // first_ turns false with the first record added, so its opposite tells json_tail whether the
  // open array holds anything.
  json_tail(*json_, c, nights, !first_);
  csv_->finish();
  json_->finish();
}

}  // namespace lr
