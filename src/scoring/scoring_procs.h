#pragma once
// The scoring subsystem's procedures, run from the Scoring Functions menu
// with the scoring tables open as the menu leaves them.

namespace lr {

// The Scoring Functions menu: opens BOWLER, TEAM, SCORES (index SCORESD),
// TSCORES (index TSCORESD) and AWARDS, runs the chosen action, and closes
// every table when left.
void BOWLSCFM();
// Opens the scoring tables as the menu does, SCORES selected.
void open_scoring_tables();

// A league night's scores, team by team.
void BOWLSCFA();
// One member's scores that count for no team.
void BOWLSCFI();
// One team's scores of a night, listed.
void BOWLSCFL();
// Team points by the ranking method.
void BOWLSCFT();
// Team points entered or changed by hand.
void BOWLSCFP();

}  // namespace lr
