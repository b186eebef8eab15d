/*
 * Reads a league's tables into plain structs for the site's pages. Each reader opens its table
 * through open_to_read, which turns a missing, damaged or old-layout file into LeagueUnreadable,
 * then scans it once and fills its own part of the LeagueData it is handed. Teams and members keep
 * their deleted records, so that a record number less one is an index into the vector; the two
 * lookups rest on that. Scores go to a callback one at a time and are not gathered.
 */
#include "publish/league_data.h"

#include <algorithm>
#include <memory>

#include "db/table_salvage.h"
#include "db/tables.h"
#include "platform/core/cp437.h"
#include "platform/core/error.h"
#include "platform/core/text.h"
#include "platform/table/dbf.h"
#include "platform/table/file.h"
#include "platform/table/storage.h"
#include "platform/table/workarea.h"

namespace lr {
namespace {

std::unique_ptr<Table> open_to_read(const WorkAreas& areas, std::string_view file,
                                    const std::vector<FieldDef>& layout) {
  const std::string shown(file);
  // Tested before the open, so that a missing file gets advice on how to make it; false tells the
  // caller that the bytes are not at fault.
  if (!areas.exists(file))
    throw LeagueUnreadable{shown + " is missing: start Laneroll on the league once to make it", false};
  std::unique_ptr<Table> t;
  try {
    // No lock: see league_data.h. Opening never writes.
    t = Table::open(file_storage(File(areas.path_of(file), shown, File::Mode::Open)), nullptr, Date{});
  } catch (const Failure& f) {
    // Only a failure marked as table damage becomes LeagueUnreadable. The bare throw passes the
    // others on as the same Failure.
    if (f.error().damaged_table) throw LeagueUnreadable{f.error().text(), true};
    throw;
  }
  // The readers find fields by name and some count on from one field to its neighbours, so the
  // layout must match before a record is read.
  if (!same_layout(t->fields(), layout))
    throw LeagueUnreadable{shown + " is in the layout of an earlier version: start Laneroll on the league once to "
                                   "convert it",
                           false};
  return t;
}

// A text field as UTF-8 without its trailing blanks.
std::string text(const RecordView& r, int pos) { return utf8_from_cp437(rtrim(r.raw(pos))); }

// The first byte of a field. An empty field counts as blank, so callers can compare the result
// with a letter without testing the length.
char code(const RecordView& r, int pos) {
  const std::string_view v = r.raw(pos);
  return v.empty() ? ' ' : v.front();
}

// Drops the fraction toward zero, 3.9 giving 3. The value must fit an int, as the conversion is
// undefined beyond that.
int whole(double v) { return static_cast<int>(v); }

void read_rules(const WorkAreas& areas, LeagueData& d) {
  const auto t = open_to_read(areas, kRulesFile, rules_fields());
  const int lname = t->field_pos("LNAME");
  // The scan goes on after the first record, so this flag keeps later ones from replacing the
  // name. With no record left the name stays empty.
  bool found = false;
  // The rules are the first record not marked as deleted.
  t->scan(true, [&](const RecordView& r) {
    if (!found) d.name = text(r, lname);
    found = true;
  });
}

void read_teams(const WorkAreas& areas, LeagueData& d) {
  const auto t = open_to_read(areas, kTeamFile, team_fields());
  const int name = t->field_pos("TNAME"), ytd = t->field_pos("TPTSYTD");
  const int q1 = t->field_pos("TPTSQ1");  // TPTSQ1 to TPTSQ4 stand in a row
  d.teams.reserve(t->rec_count());
  // Deleted records are taken too: leaving out record 2 would move team 3 from teams[2] to
  // teams[1], and team() would return the wrong one.
  t->scan(false, [&](const RecordView& r) {
    SiteTeam team;
    team.number = static_cast<int>(r.recno());
    team.name = text(r, name);
    team.deleted = r.deleted();
    for (int q = 0; q < 4; ++q) team.quarters[static_cast<size_t>(q)] = r.num(q1 + q);
    team.year_to_date = r.num(ytd);
    d.teams.push_back(std::move(team));
  });
}

void read_members(const WorkAreas& areas, LeagueData& d) {
  const auto t = open_to_read(areas, kBowlerFile, bowler_fields());
  auto pos = [&](const char* f) { return t->field_pos(f); };
  const int name = pos("BNAME"), sex = pos("BSEX"), type = pos("BTYPE"), team = pos("BTEAMNO"),
            position = pos("BPOSITION"), avg = pos("BAVG"), games = pos("BNGAMES"), hcap = pos("BHCAP"),
            hg = pos("BHIGAME"), hgh = pos("BHIGAMEH"), hs = pos("BHISERIES"), hsh = pos("BHISERIESH");
  d.members.reserve(t->rec_count());
  // Deleted members stay in for the same reason as deleted teams: member() finds a record by its
  // place.
  t->scan(false, [&](const RecordView& r) {
    const char s = code(r, sex), k = code(r, type);
    SiteMember m;
    m.number = static_cast<int>(r.recno());
    m.name = text(r, name);
    m.sex = s == 'M' || s == 'F' ? std::string(1, s) : std::string();
    m.deleted = r.deleted();
    m.inactive = k == 'I';
    m.regular = k == 'R';
    m.team = whole(r.num(team));
    m.position = whole(r.num(position));
    m.average = r.num(avg);
    m.games = r.num(games);
    m.handicap = r.num(hcap);
    m.high_game = r.num(hg);
    m.high_game_h = r.num(hgh);
    m.high_series = r.num(hs);
    m.high_series_h = r.num(hsh);
    d.members.push_back(std::move(m));
  });
}

void read_latest_night(const WorkAreas& areas, LeagueData& d) {
  const auto t = open_to_read(areas, kTScoresFile, tscores_fields());
  t->scan(true, [&](const RecordView& r) {
    const Date night = r.date(tscores_field::kDate);
    // One pass finds the latest night: an older record is passed over, an equal one is added, and
    // a later one first discards what was gathered. Dates of the 3rd, 10th, 3rd and 10th of a
    // month leave the two records of the 10th.
    if (night.blank() || night < d.latest_night) return;
    if (night > d.latest_night) {
      d.latest_night = night;
      d.latest.clear();
    }
    // This takes the table and not the record view, so it is called here, while the scan is at the
    // record.
    d.latest.push_back(read_team_score(r.table()));
  });
  // The night in TSCORESD order: by team, records of one team as they came.
  std::stable_sort(d.latest.begin(), d.latest.end(),
                   [](const TeamScoreRecord& a, const TeamScoreRecord& b) { return a.team < b.team; });
}

void read_awards(const WorkAreas& areas, LeagueData& d) {
  const auto t = open_to_read(areas, kAwardsFile, awards_fields());
  auto pos = [&](const char* f) { return t->field_pos(f); };
  const int date = pos("ADATE"), type = pos("AGTYPE"), member = pos("ABNO"), s1 = pos("ASCORE1"),
            avg = pos("AAVG"), hcap = pos("AHCAP"), games = pos("AGAMES"), series = pos("ASERIES"),
            award = pos("AAWARD");
  t->scan(true, [&](const RecordView& r) {
    SiteAward a;
    a.date = r.date(date);
    a.game_type = code(r, type);
    a.member = whole(r.num(member));
    // ASCORE1 and the two fields after it are read as the three games, so they must stay side by
    // side in the layout.
    for (int g = 0; g < 3; ++g) a.games[static_cast<size_t>(g)] = r.num(s1 + g);
    a.series = r.num(series);
    a.average = r.num(avg);
    a.handicap = r.num(hcap);
    a.based_on_games = r.num(games);
    a.award = text(r, award);
    d.awards.push_back(std::move(a));
  });
}

}  // namespace

// Numbers start at 1 and the vector at 0: with 12 teams, 12 gives teams[11], while 0 and 13 give
// nullptr. A deleted team is still returned, so the caller must look at its mark. The pointer
// holds only as long as the vector is not changed.
const SiteTeam* LeagueData::team(int number) const {
  return number >= 1 && static_cast<size_t>(number) <= teams.size() ? &teams[static_cast<size_t>(number - 1)]
                                                                      : nullptr;
}

// Works as team() does. publish_league passes it the member number of each score and skips the
// score's night when no record answers.
const SiteMember* LeagueData::member(int number) const {
  return number >= 1 && static_cast<size_t>(number) <= members.size() ? &members[static_cast<size_t>(number - 1)]
                                                                        : nullptr;
}

LeagueData read_league(const WorkAreas& areas) {
  LeagueData d;
  read_rules(areas, d);
  read_teams(areas, d);
  read_members(areas, d);
  read_latest_night(areas, d);
  read_awards(areas, d);
  return d;
}

// The table is open only for this call, so fn must copy what it wants to keep.
uint32_t for_each_score(const WorkAreas& areas, const std::function<void(const ScoreRecord&)>& fn) {
  const auto t = open_to_read(areas, kScoresFile, scores_fields());
  const ScoreFields fields(*t);
  return t->scan(true, [&](const RecordView& r) { fn(fields.read(r)); });
}

}  // namespace lr
