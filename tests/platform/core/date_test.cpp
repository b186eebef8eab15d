/*
 * Checks the date type at its edges: stored and shown text, dates that do not exist, counting by
 * serial number, and the century chosen for two-digit years. A date that cannot be read comes back
 * in two ways, blank from from_dtos and nullopt from parse_dtoc. Today is passed in by the tests,
 * so the results do not depend on the day they run.
 */
#include "platform/core/date.h"

#include <gtest/gtest.h>

namespace lr {
namespace {

Date d(int y, int m, int dd) { return *Date::from_ymd(y, m, dd); }

TEST(Date, StoredAndShownForms) {
  EXPECT_EQ(d(1993, 11, 2).dtos(), "19931102");
  EXPECT_EQ(d(1993, 11, 2).dtoc(), "93.11.02");
  EXPECT_EQ(d(2026, 12, 22).dtoc(true), "2026.12.22");
  EXPECT_EQ(Date().dtos(), "        ");
  EXPECT_EQ(Date().dtoc(), "  .  .  ");
  EXPECT_EQ(Date::from_dtos("19931102"), d(1993, 11, 2));
  EXPECT_TRUE(Date::from_dtos("        ").blank());
  EXPECT_TRUE(Date::from_dtos("1993**02").blank());
  EXPECT_TRUE(Date::from_dtos("19930230").blank());
}

TEST(Date, ImpossibleDatesAreRefused) {
  EXPECT_FALSE(Date::from_ymd(2025, 2, 29));
  EXPECT_TRUE(Date::from_ymd(2024, 2, 29));
  EXPECT_FALSE(Date::from_ymd(1900, 2, 29));
  EXPECT_TRUE(Date::from_ymd(2000, 2, 29));
  EXPECT_FALSE(Date::from_ymd(2026, 13, 1));
  EXPECT_FALSE(Date::from_ymd(2026, 4, 31));
}

TEST(Date, SerialsOrderAndCount) {
  EXPECT_EQ(d(2000, 3, 1).serial() - d(2000, 2, 28).serial(), 2);
  EXPECT_EQ(d(1999, 12, 31).plus_days(1), d(2000, 1, 1));
  EXPECT_LT(d(1993, 11, 2), d(1993, 11, 3));
}

TEST(Date, TwoDigitYearsNearestToday) {
  const Date today = d(2026, 12, 22);
  // The nearer century wins, and a tie goes to the past: 75 is 49 years ahead as 2075 and 51 back
  // as 1975, while 76 is 50 away either way and becomes 1976.
  struct Case {
    int yy, year;
  } cases[] = {{26, 2026}, {75, 2075}, {76, 1976}, {93, 1993}, {0, 2000}, {99, 1999}};
  for (auto c : cases) EXPECT_EQ(expand_two_digit_year(c.yy, today), c.year) << c.yy;
}

TEST(Date, ParsesTypedDates) {
  const Date today = d(2026, 12, 22);
  EXPECT_EQ(parse_dtoc("26.12.22", today), d(2026, 12, 22));
  EXPECT_EQ(parse_dtoc("93.11.02", today), d(1993, 11, 2));
  EXPECT_EQ(parse_dtoc("1993.11.02", today), d(1993, 11, 2));
  EXPECT_EQ(parse_dtoc("  .  .  ", today), Date());
  EXPECT_EQ(parse_dtoc("93.02.30", today), std::nullopt);
  EXPECT_EQ(parse_dtoc("93.1x.02", today), std::nullopt);
}

}  // namespace
}  // namespace lr
