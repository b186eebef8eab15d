/*
 * Holds the upgrade data of five league tables as compile-time constants. Each old layout has an
 * array of values for the fields it lacks, the OldLayout entries view those arrays, and each
 * UpgradableTable views its OldLayout entries and names the function that supplies the current
 * layout. The accessors at the end hand out the tables, and layout_with leads from a field count
 * to the message and values that go with it.
 */
#include "db/layout_versions.h"

#include "db/tables.h"

namespace lr {

namespace {

using namespace std::string_view_literals;

// The list covers the fields beyond the old count: 22 and these 7 make 29, as do 23 and the 6 of
// kBowler23. The sv suffix makes the text a string_view outright; a bare literal is a pointer,
// which older variant rules turn into bool.
constexpr NewFieldValue kBowler22[] = {
    {"BLYRHCAP", 0.0},  {"BLOGAME", 999.0},    {"BLOGAMEH", 999.0},  {"BLOSERIES", 9999.0},
    {"BLOSERIESH", 9999.0}, {"BABCWIBCNO", ""sv}, {"BPOSITION", 0.0},
};
constexpr NewFieldValue kBowler23[] = {
    {"BLOGAME", 999.0},     {"BLOGAMEH", 999.0},  {"BLOSERIES", 9999.0},
    {"BLOSERIESH", 9999.0}, {"BABCWIBCNO", ""sv}, {"BPOSITION", 0.0},
};
constexpr NewFieldValue kTeam10[] = {
    {"THIGAME", 0.0},    {"THIGAMEH", 0.0},    {"THISERIES", 0.0},    {"THISERIESH", 0.0},
    {"TLOGAME", 9999.0}, {"TLOGAMEH", 9999.0}, {"TLOSERIES", 9999.0}, {"TLOSERIESH", 9999.0},
};
constexpr NewFieldValue kScores11[] = {{"SPOSITION", 0.0}};
constexpr NewFieldValue kTscores10[] = {
    {"TSPOINTS1", 0.0}, {"TSPOINTS2", 0.0}, {"TSPOINTS3", 0.0}, {"TSPOINTSB", 0.0}};
// MINPERTEAM stays 0: the rules editor proposes a value from the roster size.
constexpr NewFieldValue kRules8[] = {
    {"MINPERTEAM", 0.0}, {"MISSPINS", 0.0}, {"ALLOWPBQT", false}, {"ALLOWSPQT", false},
    {"SNRLEAGUE", false}, {"PAGESIZE", 62.0}, {"MINHCAP", 0.0}, {"PRNPORT", 0.0},
    {"ESTABAVG", 0.0},   {"DFLTAVGM", 0.0},  {"DFLTAVGF", 0.0},
};
// The three RULES lists meet at the same total, 8 + 11, 13 + 6 and 16 + 3 each being 19, so a
// field new to the layout belongs in all of them, with the same value.
constexpr NewFieldValue kRules13[] = {
    {"PAGESIZE", 62.0}, {"MINHCAP", 0.0},  {"PRNPORT", 0.0},
    {"ESTABAVG", 0.0},  {"DFLTAVGM", 0.0}, {"DFLTAVGF", 0.0},
};
constexpr NewFieldValue kRules16[] = {{"ESTABAVG", 0.0}, {"DFLTAVGM", 0.0}, {"DFLTAVGF", 0.0}};

constexpr OldLayout kBowlerLayouts[] = {
    {22, "Your League Members database is being converted to Version 1.10", kBowler22},
    {23, "Your League Members database is being converted to Version 1.40", kBowler23},
};
constexpr OldLayout kTeamLayouts[] = {
    {10, "Your League Team database is being converted to Version 1.40", kTeam10},
};
constexpr OldLayout kScoresLayouts[] = {
    {11, "Your League Scores Database is being converted to Version 1.40", kScores11},
};
constexpr OldLayout kTscoresLayouts[] = {
    {10, "Your League Team Scores Database is being converted to Version 1.50", kTscores10},
};
constexpr OldLayout kRulesLayouts[] = {
    {8, "Your League Rules Database is being converted to Version 1.30", kRules8},
    {13, "Your League Rules Database is being converted to Version 1.32", kRules13},
    {16, "Your League Rules Database is being converted to Version 1.50", kRules16},
};

// SCORES and TSCORES share their work file; the work file's own fields tell
// which of the two it belongs to.
constexpr UpgradableTable kBowler{"BOWLER", "OLDM$$$$.DBF", "NEWM$$$$.DBF", "", kBowlerLayouts, bowler_fields};
constexpr UpgradableTable kTeam{"TEAM", "OLDT$$$$.DBF", "NEWT$$$$.DBF", "", kTeamLayouts, team_fields};
constexpr UpgradableTable kScores{"SCORES", "OLDS$$$$.DBF", "NEWS$$$$.DBF", "SCORESD.NTX",
                                  kScoresLayouts, scores_fields};
constexpr UpgradableTable kTscores{"TSCORES", "OLDS$$$$.DBF", "NEWS$$$$.DBF", "TSCORESD.NTX",
                                   kTscoresLayouts, tscores_fields};
constexpr UpgradableTable kRules{"RULES", "OLDR$$$$.DBF", "NEWR$$$$.DBF", "", kRulesLayouts, rules_fields};

}  // namespace

// Only an exact count matches: for BOWLER 23 gives the second entry, while 24 and 29 both give
// nullptr. The pointer aims into a constant array, so it stays valid.
const OldLayout* UpgradableTable::layout_with(int field_count) const {
  for (const OldLayout& l : old_layouts)
    if (l.fields == field_count) return &l;
  return nullptr;
}

const UpgradableTable& bowler_upgrades() { return kBowler; }
const UpgradableTable& team_upgrades() { return kTeam; }
const UpgradableTable& scores_upgrades() { return kScores; }
const UpgradableTable& tscores_upgrades() { return kTscores; }
const UpgradableTable& rules_upgrades() { return kRules; }

}  // namespace lr
