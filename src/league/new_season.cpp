#include "league/new_season.h"

#include "league/arith.h"

namespace lr {

MemberRecord member_for_new_season(const MemberRecord& m, Date today) {
  MemberRecord n;
  n.BNO = m.BNO;
  n.BSEX = m.BSEX;
  n.BSTARTAVG = ROUND(m.BAVG, 1);
  n.BLYRHCAP = m.BHCAP;
  n.BLUDATE = today;
  return n;  // the rest as a new member's: 0, lows 999 and 9999
}

}  // namespace lr
