#pragma once
// Team points of a night: the ranking (BOWLSCFT) and the manual browser
// (BOWLSCFP) share these pieces.

#include <functional>
#include <string>
#include <string_view>

#include "platform/table/workarea.h"

namespace lr {

// The browser of one night's TSCORES records (date as the index has it,
// "yy.mm.dd"), in team-number order; Enter edits a points cell. The carry
// of a changed total goes to `quarter` (1 to 4). TSCORES is selected with
// its date index in control and related to TEAM by TSTNO.
void BRTSCORES(std::string_view date, int quarter);

// Edits column `column` of TSCORES record `recno` in a field over the
// cell at the cursor: Game1, Game2, Game3 and Bonus (columns 3 to 6) only.
// A changed total is added to the team's quarter and year to date.
void EDITPTS(uint32_t recno, int column, int quarter);

// The browser's moves, kept inside the night of `date`.
void GOTOTOP(std::string_view date);
void GOTOBOTT(std::string_view date);
using DateTextFn = std::function<std::string()>;
long TBSKIP(long n, std::string_view date, const DateTextFn& record_date);

// The TEAM fields of the quarters, 1 to 4.
const char* quarter_field(int quarter);

// Whether v fits number field `field` of the area's table (as it would be
// stored: rounded to the field's decimals).
bool fits_field(const WorkArea& area, std::string_view field, double v);

}  // namespace lr
