#pragma once
// The part of a member's BOWLER record that the averages and handicap rules
// read and write. Numbers are held as the table holds them (double), so a
// record read from the table and written back loses nothing.

#include <string>

#include "platform/core/date.h"

namespace lr {

// A member's lowest game and series before he has any.
inline constexpr double kNoLowGame = 999;
inline constexpr double kNoLowSeries = 9999;

struct MemberRecord {
  double BNO = 0;        // member number; 0 is the vacancy bowler
  std::string BSEX;      // "M" or "F"
  double BAVG = 0;       // season average, four decimals
  double BNGAMES = 0;    // games counted this season
  double BHCAP = 0;      // handicap belonging to BAVG
  double BSTARTAVG = 0;  // last year's average, one decimal; 0 is none
  double BLYRHCAP = 0;   // last year's handicap
  Date BLUDATE;          // date of the last posting
  double BHIGAME = 0;
  double BHIGAMEH = 0;
  double BHISERIES = 0;
  double BHISERIESH = 0;
  double BLOGAME = kNoLowGame;
  double BLOGAMEH = kNoLowGame;
  double BLOSERIES = kNoLowSeries;
  double BLOSERIESH = kNoLowSeries;

  friend bool operator==(const MemberRecord&, const MemberRecord&) = default;
};

}  // namespace lr
