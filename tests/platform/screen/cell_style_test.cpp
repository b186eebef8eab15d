#include <gtest/gtest.h>

#include "platform/screen/colour.h"
#include "platform/screen/terminal.h"

namespace lr {
namespace {

TEST(CellStyle, MonochromeStaysReadable) {
  struct Case {
    const char* pair;
    bool bold, reverse, blank;
  };
  const Case cases[] = {
      {"W/N", false, false, false}, {"W+/N", true, false, false}, {"N/W", false, true, false},
      {"B+/N", true, false, false}, {"N/BG", false, true, false}, {"N/N", false, false, true},
      {"X/W", false, true, true},   {"W+/B", true, false, false},
  };
  for (const auto& c : cases) {
    const CellStyle s = cell_style(*parse_pair(c.pair), false, false);
    EXPECT_EQ(s.bold, c.bold) << c.pair;
    EXPECT_EQ(s.reverse, c.reverse) << c.pair;
    EXPECT_EQ(s.blank, c.blank) << c.pair;
  }
}

TEST(CellStyle, BrightIsABrightColourWithSixteenAndBoldWithEight) {
  const Attr a = *parse_pair("W+/B");
  const CellStyle sixteen = cell_style(a, true, true);
  EXPECT_EQ(sixteen.fg, 15);
  EXPECT_EQ(sixteen.bg, 1);
  EXPECT_FALSE(sixteen.bold);
  const CellStyle eight = cell_style(a, true, false);
  EXPECT_EQ(eight.fg, 7);
  EXPECT_EQ(eight.bg, 1);
  EXPECT_TRUE(eight.bold);
  EXPECT_FALSE(eight.reverse);
}

}  // namespace
}  // namespace lr
