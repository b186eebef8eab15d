#pragma once
// The ABC/WIBC award rules applied to one member's night.

#include <string>
#include <string_view>

#include "platform/core/date.h"
#include "league/night.h"

namespace lr {

// One member's night as the awards are judged and logged.
struct AwardNight {
  Date date;
  char game_type = 'R';
  double member = 0;     // member number; 0 is the vacancy bowler
  std::string sex;       // BSEX
  Games3 games{};        // as stored with his scores, absentee scores included
  ScoreTypes3 types{'R', 'R', 'R'};
  double average = 0;    // BAVG before this night, not rounded
  double handicap = 0;   // the night handicap
  double games_count = 0;  // BNGAMES before this night
};

// Where the awards a night earns go, one call per award, in the rules' order.
class AwardSink {
 public:
  virtual ~AwardSink() = default;
  virtual void award(const AwardNight& night, std::string_view text) = 0;
};

struct AwardLeague {
  bool senior = false;    // ISSENIOR()
  bool five_pin = false;  // ISFIVEPIN(): the rules are for ten pins only
};

// Hands every award the night earns to the sink; true when there was one.
// A five-pin league and the vacancy bowler earn nothing.
bool check_awards(const AwardNight& night, const AwardLeague& league, AwardSink& sink);

}  // namespace lr
