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

TEST(HoldScrn, HoldIsInvisibleAndTakesOnlyABlank) {
  test::Session s;
  FormBuilder form;
  HOLDSCRN();
  s.keys().type("x");
  s.keys().push(Key::PgDn);  // refused: the stop holds an x now
  EXPECT_THROW(form.read(), ScriptExhausted);
  EXPECT_TRUE(attr_invisible(s.screen().cell(23, 79).attr));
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
