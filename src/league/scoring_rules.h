#pragma once
// The league rules that a member's night is scored by.

#include "league/handicap.h"

namespace lr {

struct ScoringRules {
  HandicapRules handicap;
  double established_games = 0;  // ESTAVG(): games before the season average is used
  double default_avg_men = 0;    // DEFAVGM()
  double default_avg_women = 0;  // DEFAVGF()
  double absent_share = 0;       // ABPERCENT(): 0.9 for 90 percent
  double absent_pins = 0;        // ABPINS()
  double highest_game = 300;     // highest_game(): no absentee score is more
};

// The rules as the settings store holds them now.
ScoringRules current_scoring_rules();

}  // namespace lr
