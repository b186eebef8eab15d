/*
 * Looks up a team's night in SCORES and builds its line-up from BOWLER. load_lineup scans BOWLER
 * from the top, seating each match through seat_current_member, and does not return to the record
 * it started from.
 */
#include "scoring/night_lineup.h"

#include <cstddef>

#include "db/keys.h"
#include "db/member_table.h"

namespace lr {

bool night_entered(WorkArea& scores, Date date, double team) {
  scores.set_order(1);
  const bool found = scores.seek(key_dtoc(date) + key_str(team, 4, 0));
  scores.set_order(0);
  return found;
}

void seat_current_member(NightPosition& p, const WorkArea& bowler, const NightRules& rules) {
  seat_member(p, read_member(bowler), bowler.str("BNAME"), rules.scoring);
}

std::vector<NightPosition> load_lineup(WorkArea& bowler, double team, const NightRules& rules) {
  // A negative player count cast to size_t would become a huge size, so it gives no places.
  const std::size_t places = rules.max_players > 0 ? static_cast<std::size_t>(rules.max_players) : 0;
  std::vector<NightPosition> positions(places);
  for (NightPosition& p : positions) make_vacant(p, rules);
  std::size_t filled = 0;
  const int team_field = bowler.field_pos("BTEAMNO");
  for (bowler.go_top(); filled < places && !bowler.eof(); bowler.skip()) {
    if (bowler.num(team_field) != team) continue;
    NightPosition& p = positions[filled++];
    seat_current_member(p, bowler, rules);
    // The key uses p.member, so the member must be seated first.
    p.order_key = order_key(bowler.num("BPOSITION"), p.member.BNO);
  }
  sort_lineup(positions);
  return positions;
}

}  // namespace lr
