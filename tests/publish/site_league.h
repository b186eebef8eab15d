#pragma once
// The league the site's tests publish: small, and with what a site can get
// wrong. Two teams tied on points for the year (and in the quarter), a
// team deleted after its night was posted, a member made inactive who has
// scores, a member without games, a spare with individual scores, a record
// marked deleted, a night posted late for an earlier date, a prebowler's
// two records, a vacancy, absentee scores; names with accents (CP437),
// HTML's special characters and a spreadsheet formula, names as long as
// the fields hold without a blank to wrap at; and an address,
// phone numbers and an ABC/WIBC number on every member, which no file of
// the site may hold.

#include <string>
#include <vector>

#include "platform/table/workarea.h"

namespace lr::test {

// CP437 bytes of the names (as the tables hold them) and their UTF-8.
inline constexpr const char* kAccentedCp437 = "Zo\x89 \x8Fngstr\x94m";
inline constexpr const char* kAccentedUtf8 = "Zo\xC3\xAB \xC3\x85ngstr\xC3\xB6m";
inline constexpr const char* kMarkupName = "<b>Bob</b> & \"Co\"";
inline constexpr const char* kFormulaName = "=HYPERLINK(\"x\")";
inline constexpr const char* kLeagueName = "Thursday Mixed & Friends";
// 30 letters, all the name fields hold, in the capitals of an old roster.
inline constexpr const char* kLongName = "WOLFESCHLEGELSTEINHAUSENBERGER";

// Texts of the roster that never reach the site.
const std::vector<std::string>& private_texts();

// Writes the league's six tables into the data directory of `areas` (the
// session's), and closes them.
void write_site_league(WorkAreas& areas);

// Members (record numbers) the tests speak of.
inline constexpr int kZoe = 1, kBob = 2, kInactive = 3, kNoGames = 4, kSpare = 5, kMarkedDeleted = 6,
                     kFormula = 7;
// Teams: 1 and 2 tie; 3 is deleted.
inline constexpr int kDeletedTeam = 3;

}  // namespace lr::test
