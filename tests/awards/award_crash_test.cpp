// An award added by hand, cut off at each disk operation by a crash or a
// power cut: after the next start's recovery every file is as before or as
// after, byte for byte, and as after once the form has added it.

#include <gtest/gtest.h>

#include "awards/awards.h"
#include "awards_league.h"
#include "league/settings.h"
#include "support/crash_points.h"

namespace lr::test {
namespace {

TEST_F(AwardsLeague, AnAwardAddedIsThereWhollyOrNotAtAll) {
  const Date night = *Date::from_ymd(2026, 10, 6);
  seed_member("Ann Smith");
  seed_member("Bea Jones");
  DFLTDATE(night);
  seed_score({.date = night, .member = 2, .games = {201, 179, 245}, .handicap = 36});
  s.tables().close_all();
  const Files before = snapshot(dir.str());
  auto add = [&] {
    reopen();
    RecordingKeys k(s);
    k.type("2");
    k.push({Key::Enter, Key::PgDn});
    k.type("7-10 Split");
    k.push({Key::PgDn, Key::Esc});
    BOWLAWFA();
    s.tables().close_all();
  };
  const uint64_t ops = count_writes(add);
  const Files after = snapshot(dir.str());
  ASSERT_NE(difference(before, after), "");
  EXPECT_EQ(each_stop_leaves_before_or_after(dir.str(), before, after, ops, add), "");
}

}  // namespace
}  // namespace lr::test
