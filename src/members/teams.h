#pragma once
// Teams maintenance: the Team Functions menu, adding, renaming, deleting and
// listing teams, the team picker and a team's line-up.

namespace lr {

// The Team Functions menu. Opens BOWLER and TEAM, closes every table when
// left.
void BOWLTEMM();

// Add, rename, delete and list; each loops until the user declines another.
// TEAM is the current table and BOWLER is open.
void BOWLTEMA();
void BOWLTEMC();
void BOWLTEMD();
void BOWLTEML();

// The team picker over the current table in its current order, from the
// current record (deleted teams are not listed): true with the chosen team
// current.
bool BOWLTEMF();

// Draws the team's line-up from row 9 down; true when at least one member
// is on the team. Searches BOWLER and selects the caller's area again.
bool BOWLTELM(double team);

}  // namespace lr
