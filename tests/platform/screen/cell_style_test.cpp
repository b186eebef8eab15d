#include <gtest/gtest.h>

#include "platform/screen/colour.h"
#include "platform/screen/terminal.h"

namespace lr {
namespace {

TEST(CellStyle, MonochromeStaysReadable) {
  // lit: the cell is the field being edited, the light bar or the chosen
  // button. Only that shows in reverse video, so on a terminal without
  // colours the field being edited stands out from the other fields and the
  // bar from the menu's items, which share their pairs in the monochrome
  // palette.
  struct Case {
    const char* pair;
    bool lit;
    bool bold, reverse, blank;
  };
  const Case cases[] = {
      {"W/N", false, false, false, false},  {"W+/N", false, true, false, false},
      {"N/W", false, false, false, false},  {"B+/N", false, true, false, false},
      {"N/BG", false, false, false, false}, {"N/N", false, false, false, true},
      {"X/W", false, false, false, true},   {"W+/B", false, true, false, false},
      {"N/W", true, false, true, false},    {"W+/N", true, true, true, false},
      {"N/BG", true, false, true, false},   {"X/W", true, false, true, true},
  };
  for (const auto& c : cases) {
    const CellStyle s = cell_style(*parse_pair(c.pair), false, false, c.lit);
    EXPECT_EQ(s.bold, c.bold) << c.pair << " lit " << c.lit;
    EXPECT_EQ(s.reverse, c.reverse) << c.pair << " lit " << c.lit;
    EXPECT_EQ(s.blank, c.blank) << c.pair << " lit " << c.lit;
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

namespace lr {
namespace {

TEST(NoColour, AnyValueButTheEmptyTextAsksForNoColours) {
  EXPECT_FALSE(no_colour_asked(nullptr));
  EXPECT_FALSE(no_colour_asked(""));
  EXPECT_TRUE(no_colour_asked("1"));
  EXPECT_TRUE(no_colour_asked("0"));
  EXPECT_TRUE(no_colour_asked("yes"));
}

}  // namespace
}  // namespace lr
