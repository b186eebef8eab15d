#include "platform/ui/edit_buffer.h"

#include <gtest/gtest.h>

namespace lr {
namespace {

const Date kToday = *Date::from_ymd(2026, 12, 22);

// Types text into a fresh buffer: '<' Left, '>' Right, '^' Home, '$' End,
// '\b' Backspace, '~' Del, '|' toggles insert, '{' '}' a word left / right,
// '\x19' Ctrl-Y, '\x14' Ctrl-T; anything else is typed.
EditBuffer typed(const Value& v, const char* picture, const std::string& keys, int width = 0) {
  EditBuffer b(v, Picture::parse(picture), width);
  bool insert = false;
  for (char c : keys) {
    switch (c) {
      case '<': b.left(); break;
      case '>': b.right(); break;
      case '^': b.home(); break;
      case '$': b.end(); break;
      case '\b': b.backspace(); break;
      case '~': b.del(); break;
      case '|': insert = !insert; break;
      case '{': b.word_left(); break;
      case '}': b.word_right(); break;
      case '\x19': b.clear_to_end(); break;
      case '\x14': b.delete_word(); break;
      default: b.type(static_cast<unsigned char>(c), insert); break;
    }
  }
  return b;
}

TEST(EditBuffer, TypedNumbers) {
  struct Case {
    const char* picture;
    double start;
    const char* keys;
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"999", 150, "25", "25 ", 25},             // first digit clears the old number
      {"999", 150, "", "150", 150},
      {"999", 7, ">5", " 57", 57},               // moving first keeps it
      {"999.99", 0, "12.5", " 12.5 ", 12.5},     // the point right-aligns the whole part
      {"999.99", 3.25, ".75", "   .75", 0.75},
      {"999.99", 3.25, "4", "4  .  ", 4},
      {"@Z 999-9999", 0, "555", "555-    ", 555},
      {"@Z 999-9999", 0, "5551234", "555-1234", 5551234},
      {"999", 0, "-5", "-5 ", -5},
      // A phone number typed with its hyphen: the hyphen is the fixed text
      // the cursor has just passed, not a sign in the middle of the number.
      {"@Z 999-9999", 0, "555-1234", "555-1234", 5551234},
      {"999", 0, "5-2", "52 ", 52},               // a sign only before the digits
      {"999", 0, " -5", " -5", -5},
      {"999", 42, "x", " 42", 42},                // not a digit: ignored
      {"999", 123, "$\b", "13 ", 13},             // End stays on the last place of a full field
      {"999", 123, "~", "23 ", 23},
      {"9999", 1234, "99999", "9999", 9999},      // a full field takes no more
  };
  for (const auto& c : cases) {
    const EditBuffer b = typed(c.start, c.picture, c.keys);
    EXPECT_EQ(b.text(), c.text) << c.picture << " typed \"" << c.keys << "\"";
    EXPECT_EQ(as_number(*b.value(kToday)), c.value) << c.picture << " typed \"" << c.keys << "\"";
  }
}

TEST(EditBuffer, TypedTexts) {
  struct Case {
    const char* picture;
    const char* start;
    const char* keys;
    const char* value;
  };
  const Case cases[] = {
      {"!XXXX", "     ", "smith", "Smith"},
      {"@!", "    ", "ab", "AB  "},
      {"!:", "A:", "c", "C:"},
      {"!:", "A:", "7", "7:"},
      {"!!!", "   ", "a1b", "A1B"},
      {"999", "   ", "a1", "1  "},
      {"", "abcde", "~", "bcde "},
      {"", "abc  ", "|Z", "Zabc "},
      {"", "abc  ", "Z", "Zbc  "},
      {"", "ab   ", "$\b", "a    "},
      {"", "abc", ">>>>x", "abx"},
      {"XX", "abcdef", "zz", "zzcdef"},  // a longer value keeps what lies beyond the template
  };
  for (const auto& c : cases) {
    const EditBuffer b = typed(std::string(c.start), c.picture, c.keys);
    EXPECT_EQ(as_text(*b.value(kToday)), c.value) << "\"" << c.picture << "\" typed \"" << c.keys << "\"";
  }
}

TEST(EditBuffer, WordAndLineKeys) {
  struct Case {
    const char* picture;
    const char* start;
    const char* keys;
    const char* value;
  };
  const Case cases[] = {
      {"", "Ann Lee Smith  ", "}}x", "Ann Lee xmith  "},      // to the start of each next word
      {"", "Ann Lee Smith  ", "}}}x", "Ann Lee Smithx "},     // past the last word: its end
      {"", "Ann Lee Smith  ", "${x", "Ann Lee xmith  "},      // back to the start of the word
      {"", "Ann Lee Smith  ", "${{{{x", "xnn Lee Smith  "},   // stops at the first place
      {"", "Ann  Lee Smith ", "}{x", "xnn  Lee Smith "},
      {"", "Ann Lee Smith  ", ">\x19", "A              "},   // Ctrl-Y: from the cursor on
      {"", "Ann Lee Smith  ", "\x19", "               "},
      {"", "Ann Lee Smith  ", "\x14", "Lee Smith      "},     // Ctrl-T: the word and its blanks
      {"", "Ann Lee Smith  ", "}\x14", "Ann Smith      "},
      {"", "Ann Lee Smith  ", ">>\x14", "AnLee Smith    "},   // from inside a word: its rest
      {"", "Ann Lee Smith  ", "}}\x14", "Ann Lee        "},   // the last word
      {"", "Ann  ", "$\x14", "Ann  "},                        // blanks only: nothing moves
  };
  for (const auto& c : cases) {
    const EditBuffer b = typed(std::string(c.start), c.picture, c.keys);
    EXPECT_EQ(as_text(*b.value(kToday)), c.value) << "\"" << c.start << "\" typed \"" << c.keys << "\"";
  }
  // Fixed text of the template stays; a number's places are blanked.
  EditBuffer phone(Value(5551234.0), Picture::parse("@Z 999-9999"));
  phone.right();
  phone.clear_to_end();
  EXPECT_EQ(phone.text(), "5  -    ");
  EXPECT_EQ(as_number(*phone.value(kToday)), 5);
  EXPECT_TRUE(phone.changed());
}

TEST(EditBuffer, LogicalsAndDates) {
  EXPECT_FALSE(as_logical(*typed(true, "Y", "n").value(kToday)));
  EXPECT_TRUE(as_logical(*typed(true, "Y", "t").value(kToday)));  // T is not a Y/N answer
  EXPECT_TRUE(as_logical(*typed(false, "Y", "y").value(kToday)));
  EXPECT_TRUE(as_logical(*typed(false, "", "t").value(kToday)));

  EXPECT_EQ(as_date(*typed(Date(), "@D", "931102").value(kToday)), *Date::from_ymd(1993, 11, 2));
  EXPECT_EQ(as_date(*typed(*Date::from_ymd(2026, 1, 5), "@D", "27").value(kToday)), *Date::from_ymd(2027, 1, 5));
  EXPECT_FALSE(typed(Date(), "@D", "991340").value(kToday));
  EXPECT_TRUE(as_date(*typed(*Date::from_ymd(2026, 1, 5), "@D", "      ").value(kToday)).blank());
}

TEST(EditBuffer, FullFieldIsTypedOut) {
  EditBuffer b(std::string("  "), Picture::parse(""));
  b.type('a', false);
  EXPECT_FALSE(b.typed_out());
  b.type('b', false);
  EXPECT_TRUE(b.typed_out());
  EXPECT_TRUE(b.changed());
  b.left();
  EXPECT_FALSE(b.typed_out());
}

}  // namespace
}  // namespace lr
