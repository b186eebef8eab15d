/*
 * Checks that saved screens come back last in, first out, with cells, cursor position, shape,
 * visibility and current colour. Each push is paired with a separate snapshot, which serves as the
 * reference after the matching pop. The stack outlives a single call, so the first test ends by
 * checking that its two pops emptied it.
 */
#include "kit/screen_stack.h"

#include <gtest/gtest.h>

#include "palette_fixture.h"
#include "kit/screen_lines.h"

namespace lr {
namespace {

TEST(ScreenStack, PopPutsBackScreenCursorAndColourInOrder) {
  test::PaletteSession s;
  Screen& sc = s.screen();
  SHOWSCRN("First");
  sc.set_cursor(7, 9);
  sc.set_cursor_shape(CursorShape::Insert);
  DP_PUSHVID();
  const SavedScreen first = sc.save_all();

  SHOWSCRN("Second");
  MCOLOR();
  // The second screen differs from the first in colour and cursor visibility too, so a pop that
  // restored cells alone would fail.
  sc.show_cursor(false);
  DP_PUSHVID();
  const SavedScreen second = sc.save_all();

  SHOWSCRN("Third");
  sc.set_cursor(1, 1);
  sc.set_cursor_shape(CursorShape::Normal);

  DP_POPVIDE();
  EXPECT_TRUE(sc.save_all().cells == second.cells) << s.dump();
  EXPECT_EQ(sc.colour(), kColourPalette.menu);
  EXPECT_FALSE(sc.cursor_visible());

  DP_POPVIDE();
  EXPECT_TRUE(sc.save_all().cells == first.cells) << s.dump();
  EXPECT_EQ(sc.row(), 7);
  EXPECT_EQ(sc.col(), 9);
  EXPECT_EQ(sc.cursor_shape(), CursorShape::Insert);
  EXPECT_EQ(sc.colour(), kColourPalette.normal);
  EXPECT_TRUE(sc.cursor_visible());
  EXPECT_EQ(screen_stack_depth(), 0u);
}

TEST(ScreenStack, PopOnEmptyStackLeavesScreenUnchanged) {
  test::PaletteSession s;
  SHOWSCRN("Members");
  s.screen().set_cursor(3, 4);
  MCOLOR();
  const SavedScreen before = s.screen().save_all();
  // The case means something only if no earlier push is left over, hence the fatal assertion.
  ASSERT_EQ(screen_stack_depth(), 0u);
  DP_POPVIDE();
  const SavedScreen after = s.screen().save_all();
  EXPECT_TRUE(after.cells == before.cells);
  EXPECT_EQ(after.row, 3);
  EXPECT_EQ(after.col, 4);
  EXPECT_EQ(after.colour, before.colour);
}

}  // namespace
}  // namespace lr
