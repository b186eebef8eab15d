/*
 * Checks the shadowed box cell by cell: frame characters, blank inside, shadow position, and
 * colours. The main test compares the whole screen with a separate description of where the shadow
 * belongs, so a stray cell is caught as well as a missing one. The other tests cover a given
 * colour, a box against the screen edge and an absent coordinate, which must return false and draw
 * nothing.
 */
#include "kit/shadbox.h"

#include <gtest/gtest.h>

#include "palette_fixture.h"

namespace lr {
namespace {

using test::attr_of;

// Holds for that one box only. The two ranges overlap at row 15, column 51, and together leave the
// row above and the column left of the shadow uncovered, which gives it its offset.
bool in_shadow(int r, int c) {
  // SHADBOX(5, 28, 14, 50): two columns right of the box, one row below it.
  return ((c == 51 || c == 52) && r >= 6 && r <= 15) || (r == 15 && c >= 29 && c <= 51);
}

TEST(ShadowBox, FrameInsideAndShadowCells) {
  test::PaletteSession s;
  // The dots mark untouched cells: a blank or shadow character written outside the box would
  // replace one and be found below.
  s.screen().fill(0, 0, 24, 79, '.', 0x07);
  ASSERT_TRUE(SHADBOX(5, 28, 14, 50));
  const Screen& sc = s.screen();
  const Attr menu = attr_of(kColourPalette.menu), shadow = attr_of(kColourPalette.shadow);

  EXPECT_EQ(sc.cell(5, 28).ch, 218);
  EXPECT_EQ(sc.cell(5, 50).ch, 191);
  EXPECT_EQ(sc.cell(14, 50).ch, 217);
  EXPECT_EQ(sc.cell(14, 28).ch, 192);
  EXPECT_EQ(sc.cell(5, 40).ch, 196);
  EXPECT_EQ(sc.cell(14, 29).ch, 196);
  EXPECT_EQ(sc.cell(9, 28).ch, 179);
  EXPECT_EQ(sc.cell(9, 50).ch, 179);
  EXPECT_EQ(sc.row_text(9, 29, 49), std::string(21, ' '));

  for (int r = 0; r < Screen::kRows; ++r)
    for (int c = 0; c < Screen::kCols; ++c) {
      const Cell& cell = sc.cell(r, c);
      if (in_shadow(r, c)) {
        EXPECT_EQ(cell.ch, 219) << r << "," << c;
        EXPECT_EQ(cell.attr, shadow) << r << "," << c;
      } else if (r >= 5 && r <= 14 && c >= 28 && c <= 50) {
        EXPECT_EQ(cell.attr, menu) << r << "," << c;
      } else {
        EXPECT_EQ(cell.ch, '.') << "outside the box and shadow at " << r << "," << c;
      }
    }
  EXPECT_EQ(sc.colour(), kColourPalette.normal);
}

TEST(ShadowBox, GivenColourIsUsedAndCallerColourKept) {
  test::PaletteSession s;
  MCOLOR();
  ASSERT_TRUE(SHADBOX(3, 10, 8, 30, std::string(kColourPalette.help)));
  EXPECT_EQ(s.screen().cell(3, 10).attr, attr_of(kColourPalette.help));
  EXPECT_EQ(s.screen().cell(5, 20).attr, attr_of(kColourPalette.help));
  EXPECT_EQ(s.screen().colour(), kColourPalette.menu);
}

TEST(ShadowBox, ShadowIsClippedAtTheScreenEdge) {
  test::PaletteSession s;
  // The box ends in the last row and column, so its shadow would fall in row 25 and columns 80 and
  // 81, none of which exist.
  ASSERT_TRUE(SHADBOX(20, 60, 24, 79));
  EXPECT_EQ(s.screen().cell(24, 79).ch, 217);
  EXPECT_EQ(s.screen().cell(0, 0).ch, ' ') << "no wrap into the top of the screen";
}

TEST(ShadowBox, MissingCoordinateDrawsNothing) {
  test::PaletteSession s;
  const SavedScreen before = s.screen().save_all();
  EXPECT_FALSE(SHADBOX(5, 28, 14, std::nullopt));
  EXPECT_FALSE(SHADBOX(std::nullopt, 28, 14, 50));
  EXPECT_TRUE(s.screen().save_all().cells == before.cells);
}

}  // namespace
}  // namespace lr
