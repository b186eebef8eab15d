#pragma once
// The AWARDS record of one award: read from and appended to the table, and LOG_AWARD.

#include <string>
#include <string_view>

#include "league/award_rules.h"
#include "platform/core/date.h"
#include "platform/table/workarea.h"

namespace lr {

struct AwardRecord {
  Date ADATE;
  std::string AGTYPE;
  double ABNO = 0;
  double ASCORE1 = 0, ASCORE2 = 0, ASCORE3 = 0;
  double AAVG = 0;
  double AHCAP = 0;
  double AGAMES = 0;
  double ASERIES = 0;   // the three games
  double ASERIESH = 0;  // the series and the handicap of each of the three games
  std::string AAWARD;

  friend bool operator==(const AwardRecord&, const AwardRecord&) = default;
};

AwardRecord award_record(Date date, char game_type, double member, double game1, double game2,
                         double game3, double average, double handicap, double games,
                         std::string_view text);

// The current record of an AWARDS area.
AwardRecord read_award(const WorkArea& awards);

// Appends the record to the open AWARDS table and selects again the work
// area that was selected before.
void append_award_record(const AwardRecord& r);

// Appends the award to the open AWARDS table and leaves the work area that
// was selected before selected again. It checks nothing: the caller has
// decided that the award is earned.
void LOG_AWARD(Date date, char game_type, double member, double game1, double game2,
               double game3, double average, double handicap, double games,
               std::string_view text);

// The sink CHK_AWARDS logs through.
class LogAwardSink : public AwardSink {
 public:
  void award(const AwardNight& night, std::string_view text) override;
};

// check_awards under the league's settings, logging each award with
// LOG_AWARD; true when there was one.
bool CHK_AWARDS(Date date, char game_type, double member, const std::string& sex,
                const Games3& games, const ScoreTypes3& types, double average, double handicap,
                double games_count);

}  // namespace lr
