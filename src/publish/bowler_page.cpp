// bowler/NNNN.html: one member's season, night by night.
#include "league/award_figures.h"
#include "league/member_figures.h"
#include "publish/page_frame.h"
#include "publish/site_pages.h"
#include "publish/web_text.h"

namespace lr {
namespace {

// A game as the scores audit marks it: "(M)" for an absentee score, "(P)"
// prebowled, "(V)" a vacancy's score.
std::string game_cell(int game, char type) {
  std::string s = std::to_string(game);
  // Types 'R' and blank add no mark: 187 stays "187", while with 'M' it becomes "187 (M)".
  if (type != 'R' && type != ' ') (((s += " (") += html(std::string(1, type))) += ")");
  return s;
}

void summary(std::string& out, const SiteContent& c, const SiteMember& m) {
  // The lookup can come back null, and a deleted team can still be found; both read "No team"
  // below.
  const SiteTeam* t = c.league.team(m.team);
  out += "<table class=\"summary\">\n<tbody>\n";
  // Values go in as given, so the team's name is passed through html before it gets here.
  auto line = [&](std::string_view label, const std::string& value) {
    Row(out).name(std::string(label)).cell(value);
  };
  line("Team", t && !t->deleted ? html(t->name) : "No team");
  line("Games", figure(m.games));
  line("Pins", figure(total_pins(m.average, m.games)));
  line("Average", figure(shown_average(m.average), 1));
  line("Handicap", figure(m.handicap));
  line("High game scratch / with handicap", figure(m.high_game) + " / " + figure(m.high_game_h));
  line("High series scratch / with handicap", figure(m.high_series) + " / " + figure(m.high_series_h));
  out += "</tbody>\n</table>\n";
}

}  // namespace

std::string bowler_page(const SiteContent& c, const SiteMember& m, const std::vector<MemberNight>& nights) {
  std::string out;
  // The page lies one folder down, in bowler/, hence "../" here and in end_page. A member without
  // a name is titled by number, as in "Member 12".
  begin_page(out, c.title, html(m.name.empty() ? "Member " + std::to_string(m.number) : m.name), "../");
  summary(out, c, m);
  out += "<h2>Nights</h2>\n<p class=\"note\">(M) an absentee score, (P) prebowled games. The average is the one "
         "the night left.</p>\n<table class=\"cards nights\">\n<thead><tr><th class=\"name\">Date</th><th>Game 1</th><th>Game 2</th>"
         "<th>Game 3</th><th>Series</th><th>Hcp</th><th>Avg</th></tr></thead>\n<tbody>\n";
  for (const MemberNight& n : nights) {
    std::string date;
    append_yyyymmdd(date, n.date);
    // The word for the night's own type goes under the date; the marks on single games come from
    // n.types instead.
    if (n.game_type != 'R') ((date += "<br>") += html(game_type_word(std::string(1, n.game_type))));
    Row r(out);
    r.date(date);
    // Plain cells: on a phone the style labels them by their column.
    for (int g = 0; g < 3; ++g) r.cell(game_cell(n.games[g], n.types[g]));
    // The handicap is not added into the series: games of 150, 160 and 170 give 480. Dividing by
    // 10.0 turns 1875 tenths into 187.5, where a whole-number division would lose the last digit.
    r.cell(std::to_string(n.games[0] + n.games[1] + n.games[2]))
        .cell(std::to_string(n.handicap))
        .cell(figure(n.average_tenths / 10.0, 1));
  }
  out += "</tbody>\n</table>\n";
  // The heading and list are opened at the first matching award and closed only if opened, so a
  // member without awards gets neither.
  bool any = false;
  for (const SiteAward& a : c.league.awards) {
    if (a.member != m.number) continue;
    if (!any) out += "<h2>Awards this season</h2>\n<ul>\n";
    any = true;
    ((((out += "<li>") += iso_date(a.date)) += ": ") += html(a.award)) += " (";
    ((((out += figure(a.games[0])) += " ") += figure(a.games[1])) += " ") += figure(a.games[2]);
    ((out += ", series ") += figure(a.series)) += ")</li>\n";
  }
  if (any) out += "</ul>\n";
  end_page(out, "../");
  return out;
}

}  // namespace lr
