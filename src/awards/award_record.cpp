/*
 * Builds an award in memory from a night's figures and works out both series totals itself; it
 * writes nothing to the table.
 */
#include "awards/award_record.h"

namespace lr {

AwardRecord award_record(Date date, char game_type, double member, double game1, double game2,
                         double game3, double average, double handicap, double games,
                         std::string_view text) {
  AwardRecord r;
  r.ADATE = date;
  r.AGTYPE = std::string(1, game_type);
  r.ABNO = member;
  r.ASCORE1 = game1;
  r.ASCORE2 = game2;
  r.ASCORE3 = game3;
  r.AAVG = average;
  r.AHCAP = handicap;
  r.AGAMES = games;
  r.ASERIES = game1 + game2 + game3;
  // Games of 150, 160 and 170 with handicap 20 give 480, then 540.
  r.ASERIESH = r.ASERIES + 3 * handicap;
  r.AAWARD = std::string(text);
  return r;
}

}  // namespace lr
