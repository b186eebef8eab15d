#include "kit/hold_screen.h"

#include <gtest/gtest.h>

#include "platform/keys/keyboard.h"
#include "platform/ui/form.h"
#include "support/session.h"

namespace lr {
namespace {

TEST(HoldScrn, FormWithoutVisibleFieldsWaitsForPgDnEnterOrEsc) {
  for (Key k : {Key::PgDn, Key::Enter, Key::Esc}) {
    test::Session s;
    FormBuilder form;
    HOLDSCRN();
    s.keys().push({Key::Down, Key::Up, k});
    EXPECT_EQ(form.read(), k) << key_name(k);
    EXPECT_EQ(s.keys().left(), 0u);
  }
}

TEST(HoldScrn, EnterOnTheLastVisibleFieldStopsOnTheHold) {
  test::Session s;
  std::string name = "   ";
  FormBuilder form;
  form.add({.row = 5, .col = 10, .bind = bind(name)});
  HOLDSCRN();
  s.keys().type("ab\r");
  EXPECT_THROW(form.read(), ScriptExhausted);  // still waiting on the hidden stop
  EXPECT_EQ(name, "ab ");
  EXPECT_EQ(s.screen().row(), 23);
  EXPECT_EQ(s.screen().col(), 79);
}

TEST(HoldScrn, HoldIsInvisibleAndTakesNoCharacter) {
  // A stray key on the stop (a 31st letter of a name, a second digit of a
  // one-digit field) must not lock the form.
  struct Case {
    const char* typed;
    Key then;
    Key exit;
  };
  const Case cases[] = {
      {"x", Key::PgDn, Key::PgDn},
      {"23", Key::Enter, Key::Enter},
      {"x", Key::Up, Key::Esc},  // Up goes back to the name; Esc there
      {"x", Key::Backspace, Key::PgDn},
  };
  for (const auto& c : cases) {
    test::Session s;
    std::string name = "  ";
    FormBuilder form;
    form.add({.row = 5, .col = 10, .bind = bind(name)});
    HOLDSCRN();
    s.keys().type("ab");  // fills the name: the cursor moves on to the stop
    s.keys().type(c.typed);
    s.keys().push(c.then);
    if (c.exit == Key::Esc) s.keys().push(Key::Esc);
    if (c.then == Key::Backspace) s.keys().push(Key::PgDn);
    EXPECT_EQ(form.read(), c.exit) << c.typed << " then " << key_name(c.then);
    EXPECT_EQ(name, "ab");
    EXPECT_TRUE(attr_invisible(s.screen().cell(23, 79).attr));
    EXPECT_EQ(s.screen().cell(23, 79).ch, ' ');
  }
}

TEST(HoldScrn, BlankingTheHoldLetsTheFormEnd) {
  test::Session s;
  FormBuilder form;
  HOLDSCRN();
  s.keys().type("x");
  s.keys().push({Key::Del, Key::PgDn});
  EXPECT_EQ(form.read(), Key::PgDn);
}

TEST(HoldScrn, NeedsAFormBeingBuilt) {
  test::Session s;
  EXPECT_THROW(HOLDSCRN(), std::logic_error);
}

}  // namespace
}  // namespace lr
