#pragma once
// Members maintenance: the Member Functions menu, adding, changing, retiring
// and listing members, the member picker and the name look-ups.

#include <string>

namespace lr {

// The Member Functions menu. Opens BOWLER and TEAM, closes every table
// when left.
void BOWLMEMM();

// Add, change, delete (make inactive) and list; each loops until the user
// declines another. BOWLER is the current table and TEAM is open.
void BOWLMEMA();
void BOWLMEMC();
void BOWLMEMD();
void BOWLMEML();

// The member picker over the current table in its current order, from the
// current record: true with the chosen member current.
bool BOWLMEMF();

// Names by number, 30 characters. Member 0 is "John Doe", team 0 "Team not
// assigned"; a number past the last record gives "Member Not Found" or
// "Team Not Found". A deleted team still gives its name. The caller's
// selected area and the looked-up table's record stay as they were.
std::string GETBNAME(double number);
std::string GETTNAME(double number);

}  // namespace lr
