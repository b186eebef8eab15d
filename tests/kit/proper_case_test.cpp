/*
 * Checks the proper-case conversion in two settings: as a plain string function over a table of
 * inputs, and as the check of a form field, where its result must reach both the bound string and
 * the screen. The form test queues all its keys before the read starts, so the read runs through
 * without waiting.
 */
#include "kit/proper_case.h"

#include <gtest/gtest.h>

#include "platform/ui/form.h"
#include "support/session.h"

namespace lr {
namespace {

TEST(ProperCase, Examples) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"mcdonald", "McDonald"},
      {"o'brien", "O'Brien"},
      {"SMITH-JONES", "Smith-Jones"},
      {"j.r. ewing", "J.r. Ewing"},
      {"mary mcdonald-o'neil", "Mary McDonald-O'Neil"},
      {"MCCOY", "McCoy"},
      {"emcee", "Emcee"},              // a small m before c is no Mc
      {"  123 main st.", "  123 Main St."},
      {"apt 4b, 12TH ave", "Apt 4b, 12th Ave"},
      {"mc", "Mc"},                    // nothing after the c
      {"Mc 2", "Mc 2"},                // a non-letter after Mc stays
      {"", ""},
      {"john doe                      ", "John Doe                      "},
  };
  for (const auto& c : cases) EXPECT_EQ(AS_PROPER(c.in), c.out) << c.in;
}

TEST(ProperCase, NonAsciiBytesStayAsTheyAre) {
  const std::string in = "\x81ller m\x94ller";  // CP437 u-umlaut, o-umlaut
  // The l after each high byte stays small, so such a byte does not start a new word as a hyphen
  // or an apostrophe does.
  EXPECT_EQ(AS_PROPER(in), "\x81ller M\x94ller");
}

}  // namespace
}  // namespace lr

namespace lr {
namespace {

TEST(ProperCaseCheck, FieldLeftByEnterIsStoredAndShownInProperCase) {
  test::Session s;
  std::string name(30, ' '), street(30, ' ');
  Form form;
  form.add(Field{.row = 5, .col = 36, .name = "cBName", .bind = bind(name),
                 .check = [](Get& g) { return AS_PROPER(g); }});
  form.add(Field{.row = 6, .col = 36, .name = "cBStreet", .bind = bind(street)});
  s.keys().type("mary mcdonald-o'neil\r");
  s.keys().type("12 elm st");
  // Esc comes while the second field still holds typed text, which is dropped; the name was
  // already stored by its Enter.
  s.keys().push(Key::Esc);
  EXPECT_EQ(form.read(), Key::Esc);
  EXPECT_EQ(name, "Mary McDonald-O'Neil          ");
  EXPECT_EQ(s.text(5, 36, 20), "Mary McDonald-O'Neil");
  EXPECT_EQ(street, std::string(30, ' ')) << "Esc keeps the street as it was";
}

}  // namespace
}  // namespace lr
