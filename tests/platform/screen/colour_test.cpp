/*
 * Checks how colour text becomes attribute bytes, from a single pair up to the strings of the two
 * palettes. A pair gives one byte, with the background in the high four bits and the foreground in
 * the low four; a comma-separated string gives one such byte for each slot. The palette test
 * relies on both steps, since it parses the palettes' own strings and compares their slots with
 * fixed bytes.
 */
#include "platform/screen/colour.h"

#include <gtest/gtest.h>

namespace lr {
namespace {

struct PairCase {
  const char* text;
  Attr attr;
};

TEST(ColourPair, EveryLetterBrightAndInvisible) {
  // A + adds 8 to the foreground: W+/B is 7 + 8 over 1, so 0x1F. The order of two letters does not
  // matter, GR and RG both giving 6. X takes the background's own colour, so X/B is 0x11.
  const PairCase cases[] = {
      {"N/N", 0x00},   {"B/N", 0x01},   {"G/N", 0x02},    {"BG/N", 0x03},  {"R/N", 0x04},
      {"RB/N", 0x05},  {"GR/N", 0x06},  {"RG/N", 0x06},   {"W/N", 0x07},   {"N/B", 0x10},
      {"N/G", 0x20},   {"N/BG", 0x30},  {"N/R", 0x40},    {"N/RB", 0x50},  {"N/GR", 0x60},
      {"N/W", 0x70},   {"W+/B", 0x1F},  {"BG+/N", 0x0B},  {"RG+/N", 0x0E}, {"B+/N", 0x09},
      {"N+/W", 0x78},  {"w+/b", 0x1F},  {"bg/rb", 0x53},  {"X", 0x00},     {"X/B", 0x11},
      {" W / B ", 0x17},
  };
  for (const auto& c : cases) {
    auto a = parse_pair(c.text);
    // Stops before the dereference below, which is undefined on an empty optional.
    ASSERT_TRUE(a.has_value()) << c.text;
    EXPECT_EQ(*a, c.attr) << c.text;
  }
}

TEST(ColourPair, InvisiblePairsShowNothing) {
  EXPECT_TRUE(attr_invisible(*parse_pair("X")));
  EXPECT_TRUE(attr_invisible(*parse_pair("X/BG")));
  EXPECT_FALSE(attr_invisible(*parse_pair("W/N")));
  EXPECT_FALSE(attr_invisible(*parse_pair("N+/N")));  // dark grey on black shows
}

TEST(ColourPair, NotAColour) {
  for (const char* t : {"", "Y/N", "W/Q", "WW/N", "W/BGR"}) EXPECT_FALSE(parse_pair(t).has_value()) << t;
}

struct StringCase {
  const char* text;
  std::array<Attr, kSlotCount> slots;
};

TEST(ColourString, SlotsInOrderAndEmptyOnesKeepTheirDefault) {
  // A slot that is empty, missing or unreadable keeps its default: ",W+/N" changes only the
  // second, and "junk,W/B" still has its second pair read.
  const StringCase cases[] = {
      {"", {0x07, 0x70, 0x00, 0x00, 0x70}},
      {"W+/B,N/BG,,,N/W", {0x1F, 0x30, 0x00, 0x00, 0x70}},
      {"W+/N,N/W,,,N/W", {0x0F, 0x70, 0x00, 0x00, 0x70}},
      {"N/W,W+/N", {0x70, 0x0F, 0x00, 0x00, 0x70}},
      {",W+/N", {0x07, 0x0F, 0x00, 0x00, 0x70}},
      {"B/W,RG+/N", {0x71, 0x0E, 0x00, 0x00, 0x70}},
      {"BG+/N", {0x0B, 0x70, 0x00, 0x00, 0x70}},
      {"r/g,g/r,b/bg,w/rb,gr/n", {0x24, 0x42, 0x31, 0x57, 0x06}},
      {",,,,X", {0x07, 0x70, 0x00, 0x00, 0x00}},
      {"junk,W/B", {0x07, 0x17, 0x00, 0x00, 0x70}},
  };
  for (const auto& c : cases) {
    const ColourSpec pairs = parse_colour(c.text);
    for (int s = 0; s < kSlotCount; ++s)
      EXPECT_EQ(pairs.slot[s], c.slots[s]) << '"' << c.text << "\" slot " << s;
  }
}

// Text with a single pair has no second one to give, and the result is empty rather than that
// first pair.
TEST(ColourString, EnhancedColourPutsTheSecondPairFirst) {
  EXPECT_EQ(enhanced_colour("N/W,W+/N"), "W+/N");
  EXPECT_EQ(parse_colour(enhanced_colour(kColourPalette.hot_key))[kStandard], 0x0E);
  EXPECT_EQ(enhanced_colour("W/N"), "");
}

TEST(Palettes, AttributesOfBothPalettes) {
  struct Row {
    const char* colour;
    const char* mono;
    Attr colour_std, mono_std;
  };
  const Row rows[] = {
      {kColourPalette.normal, kMonoPalette.normal, 0x1F, 0x0F},
      {kColourPalette.title, kMonoPalette.title, 0x0B, 0x0F},
      {kColourPalette.help, kMonoPalette.help, 0x30, 0x70},
      {kColourPalette.shadow, kMonoPalette.shadow, 0x00, 0x00},
      {kColourPalette.menu, kMonoPalette.menu, 0x70, 0x70},
      {kColourPalette.hot_key, kMonoPalette.hot_key, 0x71, 0x0F},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(parse_colour(r.colour)[kStandard], r.colour_std) << r.colour;
    EXPECT_EQ(parse_colour(r.mono)[kStandard], r.mono_std) << r.mono;
  }
  EXPECT_EQ(parse_colour(kColourPalette.normal)[kEnhanced], 0x30);
  EXPECT_EQ(parse_colour(kColourPalette.normal)[kUnselected], 0x70);
  EXPECT_EQ(parse_colour(kMonoPalette.normal)[kEnhanced], 0x70);
  EXPECT_EQ(parse_colour(kColourPalette.menu)[kEnhanced], 0x0F);
  EXPECT_EQ(parse_colour(kMonoPalette.hot_key)[kEnhanced], 0x09);
}

}  // namespace
}  // namespace lr
