/*
 * Builds whole pages and CSV files as strings out of a SiteContent, which holds the league data
 * with its standings and average lists already worked out. A page function opens the frame with
 * begin_page, appends its tables to one string and closes with end_page, on an early return too.
 * Text from the tables goes through html() before it meets markup, while the CSV functions hand it
 * raw to CsvWriter. SiteContent refers to the league data and its lists point into it, so that
 * data must outlive it and stay unmoved.
 */
#include "publish/site_pages.h"

#include "league/award_figures.h"
#include "league/member_figures.h"
#include "platform/core/csv_writer.h"
#include "publish/page_frame.h"
#include "publish/web_text.h"

namespace lr {
namespace {

// A blank name falls back on the number, so team 7 reads "Team 7". The result is not escaped:
// callers pass it through html().
std::string team_name(const SiteTeam& t) {
  return t.name.empty() ? "Team " + std::to_string(t.number) : t.name;
}

// The two tables take the same teams in two orders, by season total and by the current quarter;
// rows follow the lists as given and nothing is sorted here.
void standings_tables(std::string& out, const SiteContent& c) {
  const Standings& s = c.standings;
  out += "<h2>Team points, year to date</h2>\n<table>\n<thead><tr><th class=\"name\">Team</th>";
  for (int q = 1; q <= 4; ++q) ((out += "<th>") += quarter_ordinal(q)) += "</th>";
  out += "<th>Total</th></tr></thead>\n<tbody>\n";
  for (const SiteTeam* t : s.year_to_date) {
    Row r(out);
    r.name(html(team_name(*t)));
    // As the Team Points List prints them: blank for no points.
    for (double q : t->quarters) r.cell(figure_or_blank(q, 2));
    r.cell(figure_or_blank(t->year_to_date, 2));
  }
  out += "</tbody>\n</table>\n";
  ((out += "<h2>") += quarter_ordinal(s.quarter)) += " quarter</h2>\n<table>\n<thead><tr><th class=\"name\">Team</th>"
                                                      "<th>Points</th></tr></thead>\n<tbody>\n";
  // s.quarter counts from 1 and the array from 0, so quarter 3 reads quarters[2]. A team without
  // points shows 0.00 here, where the table above leaves a blank.
  for (const SiteTeam* t : s.quarter_order)
    Row(out).name(html(team_name(*t))).cell(figure(t->quarters[static_cast<size_t>(s.quarter - 1)], 2));
  out += "</tbody>\n</table>\n";
}

void latest_night_table(std::string& out, const SiteContent& c) {
  const LeagueData& d = c.league;
  ((out += "<h2>The night of ") += iso_date(d.latest_night)) += "</h2>\n";
  // The first record's game type speaks for the whole night, and a regular night gets no note. The
  // empty test has to come first, as front() needs an element.
  if (!d.latest.empty() && d.latest.front().game_type != kGameRegular)
    ((out += "<p class=\"note\">") += html(game_type_word(std::string(1, d.latest.front().game_type)))) +=
        " night.</p>\n";
  out += "<p class=\"note\">Games and series with handicap, and the points each team won.</p>\n"
         "<table>\n<thead><tr><th class=\"name\">Team</th><th>Game 1</th><th>Game 2</th><th>Game 3</th>"
         "<th>Series</th><th>Points</th></tr></thead>\n<tbody>\n";
  for (const TeamScoreRecord& n : d.latest) {
    const int number = static_cast<int>(n.team);
    // A number that finds no team still gets its row, named by the number alone.
    const SiteTeam* t = d.team(number);
    Row r(out);
    r.name(html(t ? team_name(*t) : "Team " + std::to_string(number)));
    // Summed from the same three figures the game cells show, so games of 600, 620 and 580 with
    // handicap give a series of 1800.
    double series = 0;
    for (size_t g = 0; g < 3; ++g) {
      series += n.with_handicap(g);
      r.cell(figure(n.with_handicap(g)));
    }
    r.cell(figure(series)).cell(figure(n.total_points, 2));
  }
  out += "</tbody>\n</table>\n";
}

// Five headings span both rows and two split into scratch and handicap, which makes nine columns.
// The cells of statistics_row and the colspan of the group rows in averages_page have to agree
// with that.
void statistics_head(std::string& out) {
  out += "<thead><tr><th class=\"name\" rowspan=\"2\">Name</th><th rowspan=\"2\">Games</th><th rowspan=\"2\">Pins</th>"
         "<th rowspan=\"2\">Avg</th><th rowspan=\"2\">Hcp</th><th colspan=\"2\">High game</th>"
         "<th colspan=\"2\">High series</th></tr>\n<tr><th>Scr</th><th>Hcp</th><th>Scr</th><th>Hcp</th></tr></thead>\n";
}

void statistics_row(std::string& out, const SiteContent& c, const SiteMember& m) {
  Row(out)
      .name(c.member_link(m, ""))
      .cell(figure(m.games))
      .cell(figure(total_pins(m.average, m.games)))
      .cell(figure(shown_average(m.average), 1))
      .cell(figure(m.handicap))
      .cell(figure(m.high_game))
      .cell(figure(m.high_game_h))
      .cell(figure(m.high_series))
      .cell(figure(m.high_series_h));
}

// The Averages List of one sex: rank, name, total pins, games, average, handicap.
void ranked_table(std::string& out, const SiteContent& c, std::string_view title,
                  const std::vector<const SiteMember*>& members) {
  // With only one sex among the ranked members, the other gets neither heading nor empty table.
  if (members.empty()) return;
  ((out += "<h3>") += title) += "</h3>\n<table>\n<thead><tr><th>Rank</th><th class=\"name\">Name</th><th>Pins</th>"
                                "<th>Games</th><th>Avg</th><th>Hcp</th></tr></thead>\n<tbody>\n";
  int rank = 0;
  for (const SiteMember* m : members) {
    // As the report ranks: each member the next rank, ties too.
    Row(out)
        .cell(std::to_string(++rank))
        .name(c.member_link(*m, ""))
        .cell(figure(total_pins(m->average, m->games)))
        .cell(figure(m->games))
        .cell(figure(shown_average(m->average), 1))
        .cell(figure(m->handicap));
  }
  out += "</tbody>\n</table>\n";
}

}  // namespace

// has_page gets a slot for each member number and an unused slot 0, so 3 members make 4 slots. All
// start false: until the flags are set, member_link gives plain names without links.
SiteContent::SiteContent(const LeagueData& d)
    : league(d), standings(team_standings(d)), averages(average_lists(d)), has_page(d.members.size() + 1, false),
      title(html(d.name.empty() ? "The league" : d.name)) {}

// Zero, negative numbers and numbers past the roster answer false. The test against 1 comes before
// the casts, which would turn a negative number into a huge index.
bool SiteContent::page_of(int member) const {
  return member >= 1 && static_cast<size_t>(member) < has_page.size() && has_page[static_cast<size_t>(member)];
}

// The result is finished markup and goes into a page as it is; a second html() would show the tags
// as text.
std::string SiteContent::member_link(const SiteMember& m, std::string_view up) const {
  const std::string name = html(m.name.empty() ? "Member " + std::to_string(m.number) : m.name);
  if (!page_of(m.number)) return name;
  return "<a href=\"" + std::string(up) + bowler_page_name(m.number) + "\">" + name + "</a>";
}

std::string index_page(const SiteContent& c) {
  std::string out;
  begin_page(out, c.title, "Standings", "");
  const Date latest = c.league.latest_night;
  if (latest.blank())
    out += "<p>No team nights have been bowled yet.</p>\n";
  else
    ((out += "<p>The standings after the night of ") += iso_date(latest)) += ".</p>\n";
  if (c.standings.year_to_date.empty())
    out += "<p>No teams have been set up yet.</p>\n";
  else
    standings_tables(out, c);
  if (!c.league.latest.empty()) latest_night_table(out, c);
  end_page(out, "");
  return out;
}

std::string averages_page(const SiteContent& c) {
  std::string out;
  begin_page(out, c.title, "Averages", "");
  const AverageLists& a = c.averages;
  // by_team holds each active member, those without a team in a last group, so it is empty only
  // when nobody is active.
  if (a.by_team.empty()) {
    out += "<p>No members have been added yet.</p>\n";
    end_page(out, "");
    return out;
  }
  out += "<p class=\"note\">This season's games, pins, average and handicap; high game and series scratch (Scr) and "
         "with handicap (Hcp).</p>\n<h2>By team</h2>\n<table class=\"cards stats\">\n";
  statistics_head(out);
  // Each group is a tbody of one shared table, which keeps the columns aligned from team to team.
  for (const TeamGroup& g : a.by_team) {
    ((out += "<tbody>\n<tr><th class=\"name\" colspan=\"9\">") += html(g.team ? team_name(*g.team) : "No team")) +=
        "</th></tr>\n";
    for (const SiteMember* m : g.members) statistics_row(out, c, *m);
    out += "</tbody>\n";
  }
  out += "</table>\n";
  if (!a.women.empty() || !a.men.empty()) {
    out += "<h2>Ranked by average</h2>\n<p class=\"note\">The regular members, as the Averages List ranks them.</p>\n";
    ranked_table(out, c, "Women", a.women);
    ranked_table(out, c, "Men", a.men);
  }
  end_page(out, "");
  return out;
}

std::string awards_page(const SiteContent& c) {
  std::string out;
  begin_page(out, c.title, "Awards", "");
  const LeagueData& d = c.league;
  if (d.awards.empty()) {
    out += "<p>No awards have been earned yet this season.</p>\n";
    end_page(out, "");
    return out;
  }
  out += "<table class=\"cards\">\n<thead><tr><th class=\"name\">Date</th><th class=\"name\">Member</th>"
         "<th class=\"text\">Award</th><th>Games</th><th>Series</th></tr></thead>\n<tbody>\n";
  for (const SiteAward& a : d.awards) {
    // A member who is unknown or marked deleted leaves the name blank, but the award keeps its
    // row, so the count under the table matches the rows.
    const SiteMember* m = d.member(a.member);
    Row(out)
        .date(iso_date(a.date))
        .name(m && !m->deleted ? c.member_link(*m, "") : std::string())
        .text("Award", html(a.award))
        .cell("Games", figure(a.games[0]) + " " + figure(a.games[1]) + " " + figure(a.games[2]))
        .cell("Series", figure(a.series));
  }
  out += "</tbody>\n</table>\n";
  ((out += "<p>") += std::to_string(d.awards.size())) += " awards earned so far this season.</p>\n";
  end_page(out, "");
  return out;
}

std::string standings_csv(const SiteContent& c) {
  std::string out;
  CsvWriter csv(out);
  csv.field("Team").field("Name");
  for (int q = 1; q <= 4; ++q) csv.field(std::string(quarter_ordinal(q)) + " quarter");
  csv.field("Year to date").end_row();
  for (const SiteTeam* t : c.standings.year_to_date) {
    // The name goes out as stored: a blank one stays blank, without the "Team 7" wording of the
    // pages, since the number has its own column.
    csv.field(std::to_string(t->number)).text(t->name);
    for (double q : t->quarters) csv.field(figure(q, 2));
    csv.field(figure(t->year_to_date, 2)).end_row();
  }
  return out;
}

std::string averages_csv(const SiteContent& c) {
  std::string out;
  CsvWriter csv(out);
  for (const char* h : {"Member", "Name", "Sex", "Team", "Team name", "Games", "Pins", "Average", "Handicap",
                        "High game", "High game with handicap", "High series", "High series with handicap"})
    csv.field(h);
  csv.end_row();
  // Rows come in roster order, not in the order of the averages page, and their fields must keep
  // step with the thirteen headings above.
  for (const SiteMember& m : c.league.members) {
    if (!m.active()) continue;
    const SiteTeam* t = c.league.team(m.team);
    csv.field(std::to_string(m.number)).text(m.name).field(m.sex);
    // Without a team both fields are still written, empty, so that the later columns stay in
    // place.
    csv.field(t ? std::to_string(t->number) : "").text(t ? t->name : "");
    csv.field(figure(m.games)).field(figure(total_pins(m.average, m.games))).field(figure(shown_average(m.average), 1));
    csv.field(figure(m.handicap)).field(figure(m.high_game)).field(figure(m.high_game_h));
    csv.field(figure(m.high_series)).field(figure(m.high_series_h)).end_row();
  }
  return out;
}

}  // namespace lr
