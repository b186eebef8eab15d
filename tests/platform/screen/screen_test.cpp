/*
 * Drives an 80-column text screen over a headless backend and reads the cells back to check
 * drawing, saving, scrolling and console output. The tests write known characters and attributes,
 * run an operation and then look at the area it should change and often at the cells around it.
 * Coordinates are row then column from zero, and rectangles include their last row and column. The
 * backend's count of presents shows when changes are sent out.
 */
#include "platform/screen/screen.h"

#include <gtest/gtest.h>

namespace lr {
namespace {

class ScreenTest : public ::testing::Test {
 protected:
  // Must be declared before s, which is built on it: members are constructed in this order and
  // destroyed in reverse.
  HeadlessBackend backend;
  Screen s{backend};
  // Row r as text, trailing blanks removed.
  std::string row(int r) {
    std::string t = s.row_text(r);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
  }
};

TEST_F(ScreenTest, PutClipsAtTheRightEdgeAndNeverWraps) {
  // Columns 76 to 79 take ABCD; EFG is dropped rather than carried to row 4.
  s.put(3, 76, "ABCDEFG", 0x1F);
  EXPECT_EQ(s.row_text(3, 76, 79), "ABCD");
  EXPECT_EQ(row(4), "");
  EXPECT_EQ(s.cell(3, 79).attr, 0x1F);
  s.put(25, 0, "off", 0x07);
  s.put(-1, 0, "off", 0x07);
  for (int r = 0; r < Screen::kRows; ++r) EXPECT_EQ(row(r).find("off"), std::string::npos);
}

TEST_F(ScreenTest, SaveAndRestoreARectangle) {
  // Row r is filled with the letter 'A' + r, so after the restore row 5 must read F and row 7 H.
  for (int r = 0; r < Screen::kRows; ++r) s.put(r, 0, std::string(80, static_cast<char>('A' + r)), 0x1F);
  const SavedRect saved = s.save(5, 10, 7, 20);
  s.set_colour("N/W");
  s.clear(4, 5, 8, 30);
  s.put(6, 12, "changed", 0x4E);
  s.restore(saved);
  EXPECT_EQ(s.row_text(5, 10, 20), std::string(11, 'F'));
  EXPECT_EQ(s.row_text(7, 10, 20), std::string(11, 'H'));
  EXPECT_EQ(s.cell(6, 12).attr, 0x1F);
  // outside the saved rectangle the clearing stays
  EXPECT_EQ(s.row_text(6, 5, 9), "     ");
  EXPECT_EQ(s.cell(6, 9).attr, 0x70);
  EXPECT_EQ(s.row_text(4, 10, 20), std::string(11, ' '));
}

TEST_F(ScreenTest, SaveAndRestoreTheWholeScreenWithCursorAndColour) {
  s.set_colour("W+/B,N/BG");
  s.put(0, 0, "top", 0x1F);
  s.put(24, 77, "end", 0x30);
  s.set_cursor(12, 40);
  s.show_cursor(false);
  s.set_cursor_shape(CursorShape::Insert);
  const SavedScreen saved = s.save_all();

  s.set_colour("N/W");
  s.clear_all();
  s.set_cursor(1, 1);
  s.show_cursor(true);
  s.set_cursor_shape(CursorShape::Normal);
  s.restore_all(saved);

  EXPECT_EQ(row(0), "top");
  EXPECT_EQ(s.row_text(24, 77, 79), "end");
  EXPECT_EQ(s.cell(24, 79).attr, 0x30);
  EXPECT_EQ(s.row(), 12);
  EXPECT_EQ(s.col(), 40);
  EXPECT_FALSE(s.cursor_visible());
  EXPECT_EQ(s.cursor_shape(), CursorShape::Insert);
  EXPECT_EQ(s.colour(), "W+/B,N/BG");
  EXPECT_EQ(s.attr(kEnhanced), 0x30);
}

TEST_F(ScreenTest, ScrollARectangleUpAndDown) {
  for (int r = 0; r < 6; ++r) s.put(r, 0, std::string(10, static_cast<char>('0' + r)), 0x07);
  s.set_colour("N/W");
  s.scroll(1, 2, 4, 5, 1);  // rows 1-4, columns 2-5, up one
  EXPECT_EQ(row(0), "0000000000");
  // Columns 2 to 5 now hold row 2's digits while the rest of the row keeps its own.
  EXPECT_EQ(row(1), "1122221111");
  EXPECT_EQ(row(3), "3344443333");
  EXPECT_EQ(row(4), "44    4444");
  EXPECT_EQ(s.cell(4, 3).attr, 0x70);  // the new row is in the current colour
  EXPECT_EQ(row(5), "5555555555");
  // A negative count moves down: rows 1 and 2 become blank and their old contents land on rows 3
  // and 4.
  s.scroll(1, 2, 4, 5, -2);
  EXPECT_EQ(row(1), "11    1111");
  EXPECT_EQ(row(2), "22    2222");
  EXPECT_EQ(row(3), "3322223333");
  EXPECT_EQ(row(4), "4433334444");
  // A count of zero blanks the whole rectangle instead of leaving it alone.
  s.scroll(1, 2, 4, 5, 0);
  for (int r = 1; r <= 4; ++r) EXPECT_EQ(s.row_text(r, 2, 5), "    ");
}

TEST_F(ScreenTest, BoxDrawsASingleLineFrameAndLeavesTheInside) {
  s.put(3, 11, "inside", 0x07);
  s.box(2, 10, 4, 20, 0x70);
  EXPECT_EQ(s.row_text(2, 10, 20), "\xDA" + std::string(9, '\xC4') + "\xBF");
  EXPECT_EQ(s.row_text(3, 10, 20), "\xB3inside   \xB3");
  EXPECT_EQ(s.row_text(4, 10, 20), "\xC0" + std::string(9, '\xC4') + "\xD9");
  EXPECT_EQ(s.cell(2, 10).attr, 0x70);
  EXPECT_EQ(s.cell(3, 11).attr, 0x07);
}

TEST_F(ScreenTest, BufferedUpdatePresentsOnceAtTheEnd) {
  const int before = backend.presents();
  {
    ScreenUpdate outer(s);
    s.clear_all();
    {
      ScreenUpdate inner(s);
      s.box(5, 28, 14, 50, 0x70);
      s.say(6, 30, "Awards Functions");
    }
    s.say(7, 30, "Members Functions");
    // The inner update has ended by now, but only the end of the outermost one presents.
    EXPECT_EQ(backend.presents(), before);
  }
  EXPECT_EQ(backend.presents(), before + 1);
  s.say(8, 30, "x");
  EXPECT_EQ(backend.presents(), before + 2);
}

TEST_F(ScreenTest, ConsoleLinesScrollAtTheBottom) {
  s.set_cursor(22, 0);
  // The line goes on the row below the cursor, so from row 22 the first lands on 23.
  s.console_line("one");
  s.console_line("two");
  EXPECT_EQ(row(23), "one");
  EXPECT_EQ(row(24), "two");
  s.console_line("three");
  EXPECT_EQ(row(22), "one");
  EXPECT_EQ(row(23), "two");
  EXPECT_EQ(row(24), "three");
}

TEST_F(ScreenTest, LongConsoleLineRunsOnToTheNextRow) {
  s.set_cursor(21, 0);
  // The text is 102 characters long: 80 fill row 22 and the other 22 go on row 23.
  const std::string path = "        Current setting -->LANEROLL /D" + std::string(60, 'x') + "\\<--";
  s.console_line(path);
  s.console_line("next");
  EXPECT_EQ(row(22), path.substr(0, 80));
  EXPECT_EQ(row(23), path.substr(80));
  EXPECT_EQ(row(24), "next");
  s.console_line(std::string(80, 'y'));  // exactly one row wide: one row
  EXPECT_EQ(row(23), "next");
  EXPECT_EQ(row(24), std::string(80, 'y'));
}

}  // namespace
}  // namespace lr
