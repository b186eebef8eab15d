#pragma once
// The league's tables as data: every layout in field order, the routines
// that create the tables, the values a new record starts with, and the rule
// for reaching a member or team by its number.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/date.h"
#include "platform/table/field.h"
#include "platform/table/workarea.h"

namespace lr {

// Table and index files of the data directory.
inline constexpr std::string_view kBowlerFile = "BOWLER.DBF";
inline constexpr std::string_view kTeamFile = "TEAM.DBF";
inline constexpr std::string_view kScoresFile = "SCORES.DBF";
inline constexpr std::string_view kTScoresFile = "TSCORES.DBF";
inline constexpr std::string_view kAwardsFile = "AWARDS.DBF";
inline constexpr std::string_view kRulesFile = "RULES.DBF";
inline constexpr std::string_view kHelpFile = "HELP.DBF";
inline constexpr std::string_view kScoresIndexFile = "SCORESD.NTX";
inline constexpr std::string_view kTScoresIndexFile = "TSCORESD.NTX";
inline constexpr std::string_view kReportIndexFile = "REPORT.NTX";

// Current layouts, in field order.
const std::vector<FieldDef>& bowler_fields();   // 29 fields
const std::vector<FieldDef>& team_fields();     // 18
const std::vector<FieldDef>& scores_fields();   // 12
const std::vector<FieldDef>& tscores_fields();  // 14
const std::vector<FieldDef>& awards_fields();   // 12
const std::vector<FieldDef>& rules_fields();    // 19
const std::vector<FieldDef>& help_fields();     // HELPPROC ... HELPTEXT (memo)

// An older layout is the first `count` fields of the current one.
std::vector<FieldDef> first_fields(const std::vector<FieldDef>& layout, int count);

// Each creates its table empty in the data directory of the work areas,
// replacing a file of that name. No record, no index.
void CRMEMDB();
void CRTEAMDB();
void CRSCDB();
void CRTSCDB();
void CRRULEDB();
void CRAWARDDB();

// The values a new record starts with, written into the current record of
// `w` (just appended): the number is the record number, the running
// figures 0, the lows 999 / 9999, the date `today`. Fields the user enters
// are left as they are.
void fill_new_bowler(WorkArea& w, Date today);
void fill_new_team(WorkArea& w, Date today);
// The starting rules of a new league (vacancy score 120, scratch 200, ...).
void fill_new_rules(WorkArea& w);

// The league's rules are the first RULES record not marked as deleted,
// whether or not deleted records are hidden. Goes there; false when the
// table holds no such record (the area is then at eof).
bool go_to_rules_record(WorkArea& rules);

// Member and team numbers are record numbers. Goes to record `number` of
// `w` and tells whether it is a live record. Outside 1..rec_count the area
// is left at eof.
enum class NumberCheck { Found, Missing, Deleted };
NumberCheck go_to_number(WorkArea& w, double number);
// Whether a record appended now (the `ahead`th appended from now) could
// carry its record number in `number_field` (BNO, TNO): false when the
// field cannot hold that number.
bool room_for_next_number(const WorkArea& w, std::string_view number_field, uint32_t ahead = 1);

}  // namespace lr
