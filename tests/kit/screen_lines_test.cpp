/*
 * Checks the screen frame and the message lines by drawing them on a session's screen and reading
 * back text, attributes, cursor and current colour. The frame call clears the body and leaves the
 * normal colour current, while the result, error and instruction lines put the caller's colour
 * back. Expected columns follow from centring on 80 columns, with an odd blank left over on the
 * right.
 */
#include "kit/screen_lines.h"

#include <gtest/gtest.h>

#include "palette_fixture.h"

namespace lr {
namespace {

using test::attr_of;

TEST(ScreenFrame, TitleLineHoldsProgramTitleAndDate) {
  test::PaletteSession s;
  SHOWSCRN("Main Menu");
  const std::string line = s.screen().row_text(1);
  ASSERT_EQ(line.size(), 80u);
  EXPECT_EQ(line.substr(0, 32), "Quillmoor's Laneroll - Main Menu");
  // The three pieces fill the row exactly: 32 columns of title, 40 blanks and 8 columns of date
  // from column 72.
  EXPECT_EQ(line.substr(32, 40), std::string(40, ' '));
  EXPECT_EQ(line.substr(72), "26.12.22");
  EXPECT_EQ(s.screen().cell(1, 0).attr, attr_of(kColourPalette.title));
  EXPECT_EQ(s.screen().cell(0, 40).attr, attr_of(kColourPalette.title));
}

TEST(ScreenFrame, LongTitleIsCutBeforeTheDate) {
  test::PaletteSession s;
  // The 23 columns of program name and dash plus 70 x's make 93, so the text has to stop at column
  // 71 to leave the date whole.
  SHOWSCRN(std::string(70, 'x'));
  EXPECT_EQ(s.text(1, 71, 1), "x");
  EXPECT_EQ(s.text(1, 72, 8), "26.12.22");
}

TEST(ScreenFrame, BodyNormalInstructionLineMenuAndNormalLeftCurrent) {
  test::PaletteSession s;
  s.screen().say(10, 10, "left over");
  SHOWSCRN("Add Member");
  EXPECT_EQ(s.row(10), "");
  for (int r : {2, 12, 23}) EXPECT_EQ(s.screen().cell(r, 5).attr, attr_of(kColourPalette.normal)) << r;
  for (int c : {0, 40, 79}) EXPECT_EQ(s.screen().cell(24, c).attr, attr_of(kColourPalette.menu)) << c;
  EXPECT_EQ(s.screen().colour(), kColourPalette.normal);
}

TEST(ScreenLines, InstructionLineIsTrimmedAndCentred) {
  test::PaletteSession s;
  SHOWTODO("Press Enter to continue ...   ");
  // Without its three trailing blanks the text is 27 long: (80 - 27) / 2 gives 26 blanks before it
  // and 27 after. Untrimmed it would start at column 25.
  EXPECT_EQ(s.text(24, 26, 27), "Press Enter to continue ...");
  EXPECT_EQ(s.text(24, 0, 26), std::string(26, ' '));
  EXPECT_EQ(s.text(24, 53, 27), std::string(27, ' '));
  EXPECT_EQ(s.screen().cell(24, 30).attr, attr_of(kColourPalette.menu));
  EXPECT_EQ(s.screen().colour(), kColourPalette.normal) << "the caller's colour is put back";
}

TEST(ScreenLines, NewTextReplacesTheWholeLine) {
  test::PaletteSession s;
  SHOWTODO("Select a member and press Enter or ESC to exit");
  SHOWTODO("Done");
  // Four letters start at column 38; the longer text before them reached past both ends, so its
  // remains would show here if the line were not cleared first.
  EXPECT_EQ(s.row(24), std::string(38, ' ') + "Done");
  SHOWTODO(" ");
  EXPECT_EQ(s.row(24), "");
}

TEST(ScreenLines, ResultAndErrorLines) {
  test::PaletteSession s;
  // Makes the menu colour current, so that the lines drawn in normal show that they choose their
  // own colour and then restore this one.
  MCOLOR();
  SHOWRESULT("Member has been added");
  SHOWERROR("Scoring database is being cleared  ");
  EXPECT_EQ(s.row(22), std::string(29, ' ') + "Member has been added");
  EXPECT_EQ(s.row(23), std::string(23, ' ') + "Scoring database is being cleared");
  EXPECT_EQ(s.screen().cell(22, 0).attr, attr_of(kColourPalette.normal));
  EXPECT_EQ(s.screen().cell(23, 79).attr, attr_of(kColourPalette.normal));
  EXPECT_EQ(s.screen().colour(), kColourPalette.menu);
  SHOWERROR(" ");
  EXPECT_EQ(s.row(23), "");
}

TEST(ScreenLines, InformationLines) {
  test::PaletteSession s;
  const std::string first = "The team selected still has members assigned to it.    ";
  const std::string second = "They must be reassigned before the team can be deleted.";
  SHOWINFO(first, second);
  // The first text is 55 long with its four trailing blanks, as is the second, so both start at
  // column 12. Trimmed, the first would move to column 14 and the pair would no longer line up.
  EXPECT_EQ(s.text(20, 12, 55), first) << "two lines are centred untrimmed";
  EXPECT_EQ(s.text(21, 12, 55), second);

  SHOWINFO("Only one");
  EXPECT_EQ(s.row(20), std::string(36, ' ') + "Only one");
  EXPECT_EQ(s.row(21), "");

  SHOWINFO("a", "b");
  s.screen().set_cursor(5, 5);
  // With no text the call blanks both lines and leaves the cursor at the start of row 20, wherever
  // it was before.
  SHOWINFO();
  EXPECT_EQ(s.row(20), "");
  EXPECT_EQ(s.row(21), "");
  EXPECT_EQ(s.screen().row(), 20);
  EXPECT_EQ(s.screen().col(), 0);
}

TEST(ScreenLines, MenuInstructions) {
  test::PaletteSession s;
  SHOWMINST();
  EXPECT_EQ(s.row(20), std::string(14, ' ') + "Use the Up and Down Arrow Keys to Select a Function");
  EXPECT_EQ(s.row(21), std::string(14, ' ') + "and press the Enter Key         (Press F1 for help)");
}

}  // namespace
}  // namespace lr
