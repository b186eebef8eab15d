/*
 * Checks wrap_text directly from a table, then view_memo inside a scripted session. The viewer
 * does not return until Esc, so keys are queued before the call, and an action bound to F2 copies
 * the screen while the viewer is still up.
 */
#include "platform/ui/memo_viewer.h"

#include <gtest/gtest.h>

#include "platform/keys/keyboard.h"
#include "support/session.h"

namespace lr {
namespace {

using Lines = std::vector<std::string>;

TEST(WrapText, WordsHardBreaksAndSoftReturns) {
  struct Case {
    const char* text;
    int width;
    Lines lines;
  };
  // The pair \x8D\n joins two words with a blank, while \r\n or a lone \n ends the line. \x1A ends
  // the text, and a final line end adds no empty line.
  const Case cases[] = {
      {"one two three", 7, {"one two", "three"}},
      {"one two three", 8, {"one two", "three"}},
      {"one two three", 13, {"one two three"}},
      {"abcdefghij", 4, {"abcd", "efgh", "ij"}},  // a word longer than a line is cut
      {"first\r\nsecond", 20, {"first", "second"}},
      {"first\r\n\r\nthird\r\n", 20, {"first", "", "third"}},
      {"first\nsecond", 20, {"first", "second"}},
      {"soft\x8D\nreturn", 20, {"soft return"}},
      {"tab\there", 20, {"tab here"}},
      {"a  b", 2, {"a", "b"}},
      {"text\x1A garbage", 20, {"text"}},
      {"", 10, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(wrap_text(c.text, c.width), c.lines) << c.text;
}

TEST(MemoViewer, ScrollsAndLeavesWithEsc) {
  test::Session s;
  std::string text;
  for (int i = 1; i <= 12; ++i) text += "line " + std::to_string(i) + "\r\n";
  std::vector<std::string> tops;
  s.keyboard().bind(Key::F2, [&] { tops.push_back(s.text(5, 10, 8)); });
  s.keys().push({Key::F2, Key::Down, Key::F2, Key::Up, Key::Up, Key::F2, Key::PgDn, Key::F2, Key::PgDn,
                 Key::F2, Key::Home, Key::F2, Key::End, Key::F2, Key::PgUp, Key::F2, Key::Esc});
  view_memo(text, 5, 10, 9, 17);  // five rows of eight
  const std::vector<std::string> expected = {"line 1  ", "line 2  ", "line 1  ", "line 6  ",
                                             "line 8  ", "line 1  ", "line 8  ", "line 3  "};
  EXPECT_EQ(tops, expected);
  EXPECT_EQ(s.keys().left(), 0u);
}

TEST(MemoViewer, WrapsIntoTheWindowAndHidesTheCursor) {
  test::Session s;
  s.screen().show_cursor(true);
  bool cursor = true;
  std::string row5, row6;
  s.keyboard().bind(Key::F2, [&] {
    cursor = s.screen().cursor_visible();
    row5 = s.text(5, 10, 10);
    row6 = s.text(6, 10, 10);
  });
  s.keys().push({Key::F2, Key::Esc});
  // Columns 10 to 19 give ten characters: "to see more" needs eleven, so "more" wraps to a third
  // line, below the two rows.
  view_memo("Press PgDn to see more", 5, 10, 6, 19);
  EXPECT_FALSE(cursor);
  EXPECT_EQ(row5, "Press PgDn");
  EXPECT_EQ(row6, "to see    ");
  EXPECT_TRUE(s.screen().cursor_visible());
}

}  // namespace
}  // namespace lr
