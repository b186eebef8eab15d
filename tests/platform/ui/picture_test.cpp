/*
 * Checks how values become screen text. transform() is run over a table of pictures and values,
 * and Picture::parse() is checked for how it splits a picture into functions and template. No
 * Session or form is needed here.
 */
#include "platform/ui/picture.h"

#include <gtest/gtest.h>

#include "platform/ui/ui_settings.h"

namespace lr {
namespace {

// Only for dates that exist: the result of from_ymd() is used without a test.
Date d(int y, int m, int dd) { return *Date::from_ymd(y, m, dd); }

TEST(Picture, FormatsValues) {
  struct Case {
    const char* picture;
    Value value;
    const char* shown;
  };
  // 2.675 is stored slightly below its decimal value, so plain binary rounding would give 2.67;
  // 2.68 is required. 1000 does not fit three places and shows as stars, not as cut digits.
  const Case cases[] = {
      {"999.9", 123.45, "123.5"},
      {"999.9", 2.25, "  2.3"},  // half away from zero
      {"999.99", 2.675, "  2.68"},
      {"999.99", 12.5, " 12.50"},
      {"999.99", -1.5, " -1.50"},
      {"9999", 42.0, "  42"},
      {"9999", 0.0, "   0"},
      {"999", 1000.0, "***"},
      {"9", 4.0, "4"},
      {"@Z 999", 0.0, "   "},
      {"@Z 9999", 7.0, "   7"},
      {"@Z 999.9", 0.0, "     "},
      {"@Z 999-9999", 0.0, "        "},
      {"@Z 999-9999", 5551234.0, "555-1234"},
      {"999-9999", 1234.0, "   -1234"},
      {"9,999", 1234.0, "1,234"},
      {"9,999", 12.0, "   12"},
      {"", 5.0, "         5"},
      {"!:", std::string("b:"), "B:"},
      {"!:", std::string("b"), "B:"},
      {"@!", std::string("abc d"), "ABC D"},
      {"!XXX", std::string("mary"), "Mary"},
      {"!!!!", std::string("ab"), "AB  "},
      {"", std::string("as is "), "as is "},
      {"999-9999", std::string("5551234"), "555-234 "},  // fixed text replaces the character under it
      {"Y", true, "Y"},
      {"Y", false, "N"},
      {"", true, "T"},
      {"", false, "F"},
      {"@D", d(1993, 11, 2), "93.11.02"},
      {"@D", Date(), "  .  .  "},
      {"", d(2026, 1, 5), "26.01.05"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(transform(c.value, c.picture), c.shown) << "picture \"" << c.picture << "\"";
}

TEST(Picture, FourDigitYearsWidenDates) {
  ui_settings().four_digit_years = true;
  EXPECT_EQ(transform(d(1993, 11, 2), "@D"), "1993.11.02");
  // The setting is global, so it is put back for later tests. EXPECT lets the test run on to here
  // after a failure, where ASSERT would return first.
  ui_settings().four_digit_years = false;
}

TEST(Picture, NumberHelpers) {
  // The width includes the point: 6 is three digits, the point and two decimals.
  EXPECT_EQ(number_mask(6, 2), "999.99");
  EXPECT_EQ(number_mask(4, 0), "9999");
}

TEST(Picture, ParsesFunctionsAndTemplate) {
  // Function letters are matched in capitals: "@z" counts as Z. Without an "@" the whole picture
  // is template, as "!:" shows below.
  const Picture p = Picture::parse("@z 999-9999");
  EXPECT_TRUE(p.has('Z'));
  EXPECT_EQ(p.mask, "999-9999");
  EXPECT_EQ(Picture::parse("@!").mask, "");
  EXPECT_TRUE(Picture::parse("@!").has('!'));
  EXPECT_EQ(Picture::parse("!:").functions, "");
}

}  // namespace
}  // namespace lr
