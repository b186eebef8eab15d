/*
 * Checks two escapers that write unwanted bytes as \xNN with upper-case hex digits:
 * visible_on_screen lets CP437 text through, while visible_on_stream keeps only well-formed UTF-8,
 * so the same byte 0x82 stays in one and is escaped in the other.
 */
#include "platform/core/visible_text.h"

#include <gtest/gtest.h>

namespace lr {
namespace {

struct Case {
  std::string in, out;
};

TEST(VisibleText, OnScreenOnlyControlBytesAreEscaped) {
  // The NUL row gives its length of 3, since a string made from the literal alone would end at the
  // NUL.
  const Case cases[] = {
      {"BNAME", "BNAME"},
      {"X\x1b]2;owned\x07", "X\\x1B]2;owned\\x07"},
      {std::string("A\0B", 3), "A\\x00B"},
      {"\r\n\t\x7f", "\\x0D\\x0A\\x09\\x7F"},
      {"Caf\x82 \xDB", "Caf\x82 \xDB"},  // CP437 letters and glyphs stay
      {"C:\\FALL89\\", "C:\\FALL89\\"},
  };
  for (const auto& c : cases) EXPECT_EQ(visible_on_screen(c.in), c.out) << testing::PrintToString(c.in);
}

TEST(VisibleText, OnAStreamOnlyPlainUtf8Stays) {
  // The split literals stop a hex escape from running on: "\x9b2J" in one piece would read 9b2 as
  // a single value.
  const Case cases[] = {
      {"Cannot open BOWLER.DBF", "Cannot open BOWLER.DBF"},
      {"/home/jos\xc3\xa9/league", "/home/jos\xc3\xa9/league"},     // UTF-8 of the host stays
      {"\xe2\x96\x88 \xf0\x9f\x8e\xb3", "\xe2\x96\x88 \xf0\x9f\x8e\xb3"},
      {"X\x1b]2;owned\x07", "X\\x1B]2;owned\\x07"},
      {"\xc2\x9b" "2J", "\\xC2\\x9B2J"},                           // C1 CSI as UTF-8
      {"\x9b" "2J", "\\x9B2J"},                                    // a lone byte that is not UTF-8
      {"Caf\x82", "Caf\\x82"},                                     // CP437 text
      {"\xc3", "\\xC3"},                                           // cut character
      {"\xe0\x80\x80", "\\xE0\\x80\\x80"},                         // overlong
      {"\xed\xa0\x80", "\\xED\\xA0\\x80"},                         // surrogate
      {"a\nb", "a\\x0Ab"},
  };
  for (const auto& c : cases) EXPECT_EQ(visible_on_stream(c.in), c.out) << testing::PrintToString(c.in);
  // With the second argument true newlines pass, while ESC is still escaped.
  EXPECT_EQ(visible_on_stream("one\ntwo\x1b\n", true), "one\ntwo\\x1B\n");
}

}  // namespace
}  // namespace lr
