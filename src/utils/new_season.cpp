// Preparing the tables for a new season: scores, team scores and awards
// emptied, members and teams starting again from last season's figures.
#include <string>
#include <string_view>

#include "db/keys.h"
#include "db/member_table.h"
#include "db/tables.h"
#include "kit/screen_lines.h"
#include "kit/yes_no.h"
#include "league/new_season.h"
#include "platform/table/empty_table.h"
#include "platform/table/file_swap.h"
#include "platform/table/workarea.h"
#include "utils/staged_tables.h"
#include "utils/utils.h"
#include "utils/waits.h"

namespace lr {
namespace {

struct TeamReset {
  const char* field;
  double value;
};

// A team's figures at the start of a season, as for a new team.
constexpr TeamReset kTeamReset[] = {
    {"TAVG", 0},        {"THCAP", 0},      {"TPTSQ1", 0},        {"TPTSQ2", 0},       {"TPTSQ3", 0},
    {"TPTSQ4", 0},      {"TPTSYTD", 0},    {"THIGAME", 0},       {"THIGAMEH", 0},     {"THISERIES", 0},
    {"THISERIESH", 0},  {"TLOGAME", 9999}, {"TLOGAMEH", 9999},   {"TLOSERIES", 9999}, {"TLOSERIESH", 9999},
};

// The table emptied (and its index with it), staged.
void stage_emptied(FileSwap& swap, std::string_view table, std::string_view index, const KeyDef* key) {
  WorkAreas& areas = work_areas();
  const std::string staged = swap.stage(name_in_data_directory(table));
  // Opened first as the table store opens any table, so that a damaged or
  // busy table is told by its own name and stops everything here.
  with_table_alone(areas.path_of(table), "OLD", [&](WorkArea&) {
    write_empty_table(areas.path_of(table), staged, std::string(table), areas.today());
  });
  with_table_alone(staged, "EMPTIED", [&](WorkArea& a) {
    if (key) stage_index(swap, a, index, *key);
  });
}

// A copy of the table with `reset` applied to every record shown (records
// marked deleted keep their old values), staged.
void stage_reset(FileSwap& swap, std::string_view table, const std::function<void(WorkArea&)>& reset) {
  WorkAreas& areas = work_areas();
  with_table_alone(areas.path_of(table), "OLD", [](WorkArea&) {});  // told by its own name
  const std::string staged = swap.stage_copy(name_in_data_directory(table), areas.path_of(table), std::string(table));
  with_table_alone(staged, "RESET", [&](WorkArea& a) { a.for_each(reset); });
}

void reset_member(WorkArea& bowler) {
  write_member(bowler, member_for_new_season(read_member(bowler), work_areas().today()));
}

void reset_team(WorkArea& team) {
  for (const TeamReset& r : kTeamReset) team.set_num(r.field, r.value);
  team.set_date("TLUDATE", work_areas().today());
}

// Every table is prepared beside the league's own, then all take their
// places at once: a run cut off half-way leaves the old season whole.
void reset_tables() {
  WorkAreas& areas = work_areas();
  SHOWERROR("Scoring database is being cleared");
  areas.close_all();
  FileSwap swap(areas.data_directory());
  stage_emptied(swap, kScoresFile, kScoresIndexFile, &SCORESD_KEY);
  pause_for(1);
  SHOWERROR("Team Scoring database is being cleared");
  stage_emptied(swap, kTScoresFile, kTScoresIndexFile, &TSCORESD_KEY);
  pause_for(1);
  SHOWERROR("Awards Database is being cleared");
  stage_emptied(swap, kAwardsFile, {}, nullptr);
  pause_for(1);
  SHOWERROR("League Member Database is being reset");
  stage_reset(swap, kBowlerFile, reset_member);
  pause_for(1);
  SHOWERROR("League Team Database is being reset");
  stage_reset(swap, kTeamFile, reset_team);
  swap.commit();
  pause_for(1);
}

}  // namespace

void start_new_season() {
  SHOWERROR("Warning ... Databases are about to be reset. Last Season's data will be lost.");
  SHOWTODO("Press Y to reset last season's data or Esc to exit");
  if (GETYORN()) {
    SHOWRESULT("Databases being prepared for a new season");
    reset_tables();
    SHOWRESULT("All databases are ready for a new season");
  } else {
    SHOWRESULT("Database setup for a new season cancelled");
  }
  pause_for(2);
}

}  // namespace lr
