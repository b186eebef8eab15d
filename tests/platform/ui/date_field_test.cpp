// Two-digit years typed into a date field: the year nearest today, at most
// 50 years back and 49 ahead.

#include <gtest/gtest.h>

#include "platform/ui/form.h"
#include "support/session.h"

namespace lr {
namespace {

TEST(DateField, TwoDigitYearIsTheNearestWithinFiftyBackAndFortyNineAhead) {
  const struct {
    const char* typed;
    int y, m, d;
  } cases[] = {
      {"261222", 2026, 12, 22},
      {"270101", 2027, 1, 1},
      {"751231", 2075, 12, 31},  // 49 years ahead
      {"760101", 1976, 1, 1},    // 50 back rather than 50 ahead
      {"991231", 1999, 12, 31},
      {"000229", 2000, 2, 29},
      {"251222", 2025, 12, 22},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    test::Session s;  // today is 2026-12-22
    Date day;
    Form form;
    form.add({.row = 9, .col = 20, .bind = bind(day), .picture = "@D"});
    s.keys().type(c.typed);  // the last digit ends the field
    EXPECT_EQ(form.read(), key_of(static_cast<unsigned char>(c.typed[5])));
    EXPECT_EQ(day, *Date::from_ymd(c.y, c.m, c.d));
  }
}

}  // namespace
}  // namespace lr
