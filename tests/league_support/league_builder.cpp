/*
 * Turns seeds into table records. Each append goes to a named work area, writes the fields and
 * ends in finish, which sets the deleted mark and moves the table back to its first record.
 * Members and teams first get the values of a new record and then those of the seed, while scores
 * and team nights go through the program's own append functions.
 */
#include "league_support/league_builder.h"

#include <initializer_list>
#include <utility>

#include "db/tables.h"

namespace lr::test {
namespace {

void set_numbers(WorkArea& w, std::initializer_list<std::pair<const char*, double>> numbers) {
  for (const auto& [field, v] : numbers) w.set_num(field, v);
}

// The appended record's mark and its number; the table back on its first
// record.
double finish(WorkArea& w, bool deleted) {
  // The mark and the number belong to the current record, so both are dealt with before go_top
  // moves away from the one just appended.
  w.set_deleted(deleted);
  const double n = w.recno();
  w.go_top();
  return n;
}

}  // namespace

TeamScoreRecord as_posted(TeamScoreRecord night) {
  night.series = series_of(night.totals);
  night.series_handicap = night.series;
  // A game of 0 adds no handicap: totals of 800, 0 and 700 with a handicap of 50 add 100 to the
  // series, not 150.
  for (double g : night.totals)
    if (g != 0) night.series_handicap += night.handicap;
  return night;
}

double LeagueBuilder::member(const MemberSeed& m) {
  WorkArea& b = tables_.area("BOWLER");
  b.append_blank();
  // The starting values go in before the seed's, which would otherwise be overwritten by them.
  fill_new_bowler(b, made_);
  b.set_str("BNAME", m.name);
  b.set_str("BTYPE", m.type);
  b.set_str("BSEX", m.sex);
  b.set_str("BSTREET", m.street);
  b.set_str("BCITYPROV", m.city);
  b.set_str("BPOSTALCD", m.postal);
  b.set_str("BABCWIBCNO", m.abc);
  set_numbers(b, {{"BTEAMNO", m.team},           {"BPOSITION", m.position},        {"BAVG", m.average},
                  {"BHCAP", m.handicap},         {"BNGAMES", m.games},             {"BSTARTAVG", m.start_avg},
                  {"BLYRHCAP", m.last_hcap},     {"BHIGAME", m.high_game},         {"BHIGAMEH", m.high_game_h},
                  {"BHISERIES", m.high_series},  {"BHISERIESH", m.high_series_h},  {"BHAREACD", m.home_area},
                  {"BHPHONE", m.home_phone},     {"BWAREACD", m.work_area},        {"BWPHONE", m.work_phone},
                  {"BWEXT", m.work_ext}});
  return finish(b, m.deleted);
}

double LeagueBuilder::team(const TeamSeed& t) {
  WorkArea& w = tables_.area("TEAM");
  w.append_blank();
  fill_new_team(w, made_);
  w.set_str("TNAME", t.name);
  set_numbers(w, {{"TPTSQ1", t.q1}, {"TPTSQ2", t.q2}, {"TPTSQ3", t.q3}, {"TPTSQ4", t.q4}, {"TPTSYTD", t.ytd}});
  return finish(w, t.deleted);
}

void LeagueBuilder::teams(int count) {
  // Names count from 1 on each call, whatever the table already holds; they match the record
  // numbers only when it starts empty.
  for (int i = 1; i <= count; ++i) team({.name = "Team " + std::to_string(i)});
}

void LeagueBuilder::score(const ScoreRecord& s, bool deleted) {
  WorkArea& w = tables_.area("SCORES");
  append_score(w, s);
  finish(w, deleted);
}

void LeagueBuilder::team_night(const TeamScoreRecord& t, bool deleted) {
  WorkArea& w = tables_.area("TSCORES");
  append_team_score(w, t);
  finish(w, deleted);
}

void LeagueBuilder::award(const AwardSeed& a) {
  WorkArea& w = tables_.area("AWARDS");
  w.append_blank();
  w.set_date("ADATE", a.date);
  w.set_str("AGTYPE", std::string(1, a.type));
  w.set_num("ABNO", a.member);
  w.set_num("ASCORE1", a.games[0]);
  w.set_num("ASCORE2", a.games[1]);
  w.set_num("ASCORE3", a.games[2]);
  w.set_num("AAVG", a.average);
  w.set_num("AHCAP", a.handicap);
  w.set_num("AGAMES", a.count);
  const double series = series_of(a.games);
  w.set_num("ASERIES", series);
  // The handicap counts three times whatever the games are, unlike in as_posted: the default 20
  // adds 60.
  w.set_num("ASERIESH", series + 3 * a.handicap);
  w.set_str("AAWARD", a.text);
  finish(w, a.deleted);
}

}  // namespace lr::test
