/*
 * Runs whole forms from scripted keys. A test makes a Session, binds variables to fields, queues
 * keys, calls read() and then checks the key that ended the form, the bound variables and the
 * screen. The keys have to be queued before read(), which takes them one by one; a form that still
 * wants a key when the script is empty throws ScriptExhausted, and some tests use that to look at
 * the screen in the middle of an edit. Handlers bound to F1 or F2 look at the form from inside a
 * running read instead.
 */
#include "platform/ui/form.h"


#include <gtest/gtest.h>

#include "platform/core/text.h"
#include "platform/keys/keyboard.h"
#include "platform/ui/read_context.h"
#include "platform/ui/ui_settings.h"
#include "support/recording_keys.h"
#include "support/session.h"

namespace lr {
namespace {

using test::Session;

// The tests below rely on three of these places: the first pair colours plain display() output,
// the second the field being edited, the fifth the fields not being edited. A test that compares
// cell attributes sets this string first.
constexpr const char* kNormal = "W+/B,N/BG,,,N/W";

// Three text fields a, b, c on rows 5, 6, 7.
struct ThreeFields {
  std::string a = "aaa", b = "bbb", c = "ccc";
  Form form;
  ThreeFields() {
    form.add({.row = 5, .col = 10, .name = "A", .bind = bind(a)});
    form.add({.row = 6, .col = 10, .name = "B", .bind = bind(b)});
    form.add({.row = 7, .col = 10, .name = "C", .bind = bind(c)});
  }
};

TEST(Form, EnterMovesOnAndEndsOnTheLastField) {
  Session s;
  ThreeFields f;
  // Insert is off, so each letter replaces the first character of its field ("aaa" becomes "xaa").
  // The first two Enters move on, and the third, on the last field, ends the form.
  s.keys().type("x\ry\rz\r");
  EXPECT_EQ(f.form.read(), Key::Enter);
  EXPECT_EQ(f.a, "xaa");
  EXPECT_EQ(f.b, "ybb");
  EXPECT_EQ(f.c, "zcc");
  EXPECT_EQ(s.text(6, 10, 3), "ybb");
}

TEST(Form, DownOnTheLastAndUpOnTheFirstStay) {
  Session s;
  ThreeFields f;
  // There are more arrows than fields on purpose. Two of the four Downs reach C and the others
  // must leave the cursor there, or "z" would land elsewhere; the four Ups do the same for A.
  s.keys().push({Key::Up, Key::Down, Key::Down, Key::Down, Key::Down});
  s.keys().type("z");
  s.keys().push({Key::Up, Key::Up, Key::Up, Key::Up});
  s.keys().type("x");
  s.keys().push(Key::PgDn);
  EXPECT_EQ(f.form.read(), Key::PgDn);
  EXPECT_EQ(f.a, "xaa");
  EXPECT_EQ(f.c, "zcc");
}

TEST(Form, ControlKeysMoveBetweenFieldsAndAccept) {
  struct Case {
    std::vector<Key> keys;
    Key exit;
    const char *a, *b, *c;
  };
  // In the last case the second Ctrl-Home finds the cursor on A already and the second Ctrl-End
  // finds it on C. Neither may end the form or wrap round, so "x" goes into A and only the final
  // Enter ends the reading.
  const Case cases[] = {
      {{Key::CtrlEnd, key_of('z'), Key::CtrlHome, key_of('x'), Key::PgDn}, Key::PgDn, "xaa", "bbb", "zcc"},
      {{Key::Down, key_of('y'), Key::CtrlW}, Key::PgDn, "aaa", "ybb", "ccc"},  // Ctrl-W accepts as PgDn
      {{Key::CtrlHome, Key::CtrlHome, key_of('x'), Key::Enter, Key::CtrlEnd, Key::CtrlEnd, Key::Enter},
       Key::Enter, "xaa", "bbb", "ccc"},
  };
  for (const auto& c : cases) {
    Session s;
    ThreeFields f;
    for (Key k : c.keys) s.keys().push(k);
    EXPECT_EQ(f.form.read(), c.exit);
    EXPECT_EQ(f.a, c.a);
    EXPECT_EQ(f.b, c.b);
    EXPECT_EQ(f.c, c.c);
  }
}

TEST(Form, AStopThatTakesNoTypingStillLeavesOnItsKeys) {
  // A one-place field that accepts only a blank (the hidden hold stop): a
  // character typed there must not lock the form.
  struct Case {
    std::vector<Key> keys;
    Key exit;
  };
  // Up from the stop must work too: in the third case the first Up goes back to A, the second
  // stays there and Esc ends the form. In the last case Ctrl-W comes back as PgDn.
  const Case cases[] = {
      {{key_of('x'), Key::PgDn}, Key::PgDn},
      {{key_of('2'), key_of('3'), Key::Enter}, Key::Enter},
      {{key_of('x'), Key::Up, Key::Up, Key::Esc}, Key::Esc},
      {{key_of('x'), Key::Backspace, Key::CtrlW}, Key::PgDn},
  };
  for (const auto& c : cases) {
    Session s;
    std::string a = "aa", hold = " ";
    Form form;
    form.add({.row = 5, .col = 10, .name = "A", .bind = bind(a)});
    form.add({.row = 23, .col = 79, .name = "HOLD", .bind = bind(hold),
              .check = [](Get& g) { return as_text(g.value()) == " "; }, .typing = false});
    s.keys().type("zz");  // fills A and moves on to the stop
    for (Key k : c.keys) s.keys().push(k);
    EXPECT_EQ(form.read(), c.exit) << key_name(c.keys.front());
    EXPECT_EQ(hold, " ");
    EXPECT_EQ(a, "zz");
  }
}

TEST(Form, ChecksOnAcceptRunAgainWhenTheFormEnds) {
  // b may not exceed a: a changed after b was left must not let b stand;
  // c must stay in its range, changed or not.
  struct Case {
    double c_start;
    std::vector<Key> keys;
    double a, b, c;
    const char* flash;  // row 0 once the cursor came back to a field
  };
  // The cast keeps a char that is negative on platforms with signed char from turning into a
  // different key code.
  auto digit = [](char ch) { return key_of(static_cast<unsigned char>(ch)); };
  const Case cases[] = {
      // b 4 left, a made 2, PgDn: back to b, made 1.
      {4, {Key::Down, digit('4'), Key::Up, digit('2'), Key::PgDn, digit('1'), Key::PgDn}, 2, 1, 4, ""},
      // Enter on the last field accepts as well: c is out of its range
      {9, {Key::Down, Key::Down, Key::Enter, digit('2'), Key::Enter}, 5, 3, 2, "Range: 0 - 5"},
      // c holds 9, never changed: back to it with its range
      {9, {Key::PgDn, digit('3'), Key::PgDn}, 5, 3, 3, "Range: 0 - 5"},
      {9, {Key::Esc}, 5, 3, 9, ""},  // Esc is not checked
  };
  for (const auto& c : cases) {
    Session s;
    double a = 5, b = 3, cc = c.c_start;
    Form form;
    // With confirm on, a digit that fills a one-place field does not move the cursor on, so the
    // scripts decide themselves when a field is left.
    form.confirm = true;
    form.add({.row = 5, .col = 10, .name = "A", .bind = bind(a), .picture = "9"});
    // In the first case 4 passes when B is left, as A is still 5. A then becomes 2, so PgDn finds
    // 4 > 2 and puts the cursor back on B, where 1 passes. The check reads A through a reference
    // and so sees its latest value.
    form.add({.row = 6, .col = 10, .name = "B", .bind = bind(b), .picture = "9",
              .check = [&a](Get& g) { return as_number(g.value()) <= a; }, .check_on_accept = true});
    form.add({.row = 7, .col = 10, .name = "C", .bind = bind(cc), .picture = "9", .range = Range{0, 5},
              .check_on_accept = true});
    test::RecordingKeys keys(s);
    for (Key k : c.keys) keys.push(k);
    form.read();
    EXPECT_EQ(a, c.a);
    EXPECT_EQ(b, c.b);
    EXPECT_EQ(cc, c.c);
    if (*c.flash) {
      // The message is gone again by the time read() returns, so it is looked for in what was
      // recorded while the keys were being read. A negative result means it was not found.
      EXPECT_GE(keys.find(0, 60, c.flash), 0);
    } else {
      EXPECT_LT(keys.find(0, 60, "Range"), 0);
    }
    // No key may be left over: a form that ended too early, by accepting a value it should refuse,
    // would leave some unread.
    EXPECT_EQ(keys.left(), 0u);
  }
}

TEST(Form, DownOnTheLastEndsWhenExitAtEndsIsOn) {
  Session s;
  ui_settings().exit_at_ends = true;
  ThreeFields f;
  // Two Downs reach C; the third would stay there with the setting off, but here it ends the form
  // and is returned as the exit key.
  s.keys().push({Key::Down, Key::Down, Key::Down});
  EXPECT_EQ(f.form.read(), Key::Down);
}

// Down writes "xaa" before B is entered, so Esc cannot undo it. The "y" has not been accepted yet,
// and both the variable and the screen go back to "bbb".
TEST(Form, EscKeepsFieldsAlreadyLeftAndDropsTheCurrentEdit) {
  Session s;
  ThreeFields f;
  s.keys().type("x");
  s.keys().push(Key::Down);
  s.keys().type("y");
  s.keys().push(Key::Esc);
  EXPECT_EQ(f.form.read(), Key::Esc);
  EXPECT_EQ(s.keyboard().last(), Key::Esc);
  EXPECT_EQ(f.a, "xaa");
  EXPECT_EQ(f.b, "bbb");
  EXPECT_EQ(s.text(6, 10, 3), "bbb");
}

TEST(Form, ValueIsWrittenWhenTheFieldIsLeftNotBefore) {
  Session s;
  ThreeFields f;
  std::string seen_while_typing;
  // B's condition serves as a probe: it runs when the cursor is about to enter B and notes what
  // A's variable holds at that moment.
  f.form.field(1).when = [&](Get&) {
    seen_while_typing = f.a;  // the first field has been left by now
    return true;
  };
  s.keys().type("x");
  s.keys().push({Key::PgUp});
  EXPECT_EQ(f.form.read(), Key::PgUp);
  EXPECT_EQ(f.a, "xaa");  // PgUp writes the field it leaves
  // PgUp ended the form from A, so B's condition was not asked and the probe is still empty.
  EXPECT_EQ(seen_while_typing, "");

  // The same form is read a second time and starts on A again, which now holds "xaa". Down writes
  // "qaa" first and asks B's condition afterwards, so the probe sees the new value.
  s.keys().type("q");
  s.keys().push({Key::Down, Key::Esc});
  f.form.read();
  EXPECT_EQ(seen_while_typing, "qaa");
}

TEST(Form, FieldsWhoseConditionIsFalseAreSkipped) {
  Session s;
  ThreeFields f;
  f.form.field(1).when = [](Get&) { return false; };
  s.keys().type("x\rz");
  s.keys().push(Key::Up);
  s.keys().type("y\r");  // Up from c skips b and lands on a
  s.keys().push({Key::Enter});
  f.form.read();
  EXPECT_EQ(f.a, "yaa");
  EXPECT_EQ(f.b, "bbb");
  EXPECT_EQ(f.c, "zcc");
}

TEST(Form, ReadingStartsOnTheFirstFieldThatMayBeEntered) {
  Session s;
  ThreeFields f;
  f.form.field(0).when = [](Get&) { return false; };
  s.keys().type("x");
  s.keys().push(Key::PgDn);
  f.form.read();
  EXPECT_EQ(f.a, "aaa");
  EXPECT_EQ(f.b, "xbb");
}

TEST(Form, FormWithNoFieldToEnterEndsWithoutWaiting) {
  Session s;
  ThreeFields f;
  for (auto& field : f.form.fields()) field.when = [](Get&) { return false; };
  EXPECT_EQ(f.form.read(), Key::None);  // no key in the script: it did not wait
}

TEST(Form, ConditionMayProposeAValue) {
  Session s;
  s.screen().set_colour(kNormal);
  double roster = 4, lineup = 1, skipped = 0;
  Form form;
  // The condition runs before the field is edited, so its proposal is what the user finds there.
  // With roster 4 it sets 2, which replaces the starting 1, and a bare Enter accepts it.
  form.add({.row = 21, .col = 43, .bind = bind(lineup), .picture = "9", .when = [&](Get& g) {
              g.set_value(roster == 5 ? 3.0 : 2.0);
              return true;
            }, .range = Range{[] { return 1.0; }, [&] { return roster; }}});
  // A value set by a condition stays even when the condition then refuses entry: 7 is stored and
  // drawn although the cursor never gets here.
  form.add({.row = 22, .col = 43, .bind = bind(skipped), .picture = "9", .when = [](Get& g) {
              g.set_value(7.0);
              return false;
            }});
  s.keys().push(Key::Enter);
  form.read();
  EXPECT_EQ(lineup, 2);
  EXPECT_EQ(s.text(21, 43, 1), "2");
  EXPECT_EQ(skipped, 7);
  EXPECT_EQ(s.text(22, 43, 1), "7");
  EXPECT_EQ(s.screen().cell(22, 43).attr, *parse_pair("N/W"));  // shown, not entered
}

TEST(Form, FailedCheckKeepsTheCursorInTheField) {
  Session s;
  std::string code = "  ", next = " ";
  int checks = 0;
  Form form;
  form.add({.row = 5, .col = 10, .bind = bind(code), .check = [&](Get& g) {
              ++checks;
              return as_text(g.value()) == "OK";
            }});
  form.add({.row = 6, .col = 10, .bind = bind(next)});
  s.keys().type("NO");   // fills the field: tries to leave, refused
  s.keys().push(Key::Home);
  s.keys().type("OK");   // accepted: moves to the next field
  s.keys().type("z");    // fills the last field: the form ends
  form.read();
  // One check for each attempt to leave, "NO" and then "OK". The end of the form adds no third
  // one, because the field does not ask for check_on_accept.
  EXPECT_EQ(checks, 2);
  EXPECT_EQ(code, "OK");
  EXPECT_EQ(next, "z");
}

TEST(Form, ExitKeyIsTheFormsEvenWhenACheckReadKeys) {
  Session s;
  std::string code = "  ";
  Form form;
  // The check takes the Esc from the script, so the last key read is no longer the one that left
  // the field. The form has to remember PgDn from before the check ran.
  form.add({.row = 5, .col = 10, .bind = bind(code), .check = [](Get&) {
              keyboard().wait();  // as an alert would
              return true;
            }});
  s.keys().push({Key::PgDn, Key::Esc});
  EXPECT_EQ(form.read(), Key::PgDn);
  EXPECT_EQ(form.exit_key(), Key::PgDn);
}

TEST(Form, EscIsNotCheckedAndPutsARefusedValueBack) {
  Session s;
  std::string code = "ab";
  Form form;
  form.add({.row = 5, .col = 10, .bind = bind(code), .check = [](Get& g) { return as_text(g.value()) == "OK"; }});
  // "xy" fills the field, so the check has already refused it once when Esc arrives. Esc must
  // still get out, and must bring back "ab" rather than keep the refused text.
  s.keys().type("xy");
  s.keys().push(Key::Esc);
  EXPECT_EQ(form.read(), Key::Esc);
  EXPECT_EQ(code, "ab");
}

TEST(Form, CheckMayChangeTheValue) {
  Session s;
  std::string name = "     ";
  Form form;
  // A value set inside the check replaces the typed one: "ab   " becomes "Qb   " in the variable
  // and on the screen.
  form.add({.row = 5, .col = 10, .bind = bind(name), .check = [](Get& g) {
              std::string t = as_text(g.value());
              t[0] = 'Q';
              g.set_value(t);
              return true;
            }});
  s.keys().type("ab\r");
  form.read();
  EXPECT_EQ(name, "Qb   ");
  EXPECT_EQ(s.text(5, 10, 5), "Qb   ");
}

// A form with one numeric field and a range, bound to its own v. With the default one-place
// picture a single digit fills the field, so typing it is already an attempt to leave and the
// range is tested without Enter.
struct RangeForm {
  double v;
  Form form;
  explicit RangeForm(double start, Range r, const char* picture = "9") : v(start) {
    form.add({.row = 5, .col = 10, .name = "N", .bind = bind(v), .picture = picture, .range = r});
  }
};

TEST(Form, RangeMessageShowsUntilTheNextKey) {
  Session s;
  RangeForm f(3, {2, 5});
  s.keys().type("7");  // fills the field: refused
  // The refused field waits for another key and the script has none, so the exception leaves the
  // screen as the user would see it: the message on row 0 and the refused 7 still in the field.
  EXPECT_THROW(f.form.read(), ScriptExhausted);
  EXPECT_EQ(s.text(0, 60, 12), "Range: 2 - 5");
  EXPECT_EQ(s.text(5, 10, 1), "7");
}

TEST(Form, ACharacterCp437LacksIsRefusedWithAWord) {
  Session s;
  std::string name(6, ' ');
  Form form;
  form.add({.row = 5, .col = 10, .name = "N", .bind = bind(name)});
  test::RecordingKeys keys(s);
  keys.type("ab");
  keys.push(Key::NoCp437);
  keys.type("c\r");
  form.read();
  EXPECT_EQ(name, "abc   ");
  // The message has 23 characters, so at column 60 it would run past the 80 columns; it is looked
  // for at 80 - 23 = 57.
  const int shown = keys.find(0, 57, "Character not available");
  EXPECT_GE(shown, 0) << "the refusal is said";
  EXPECT_EQ(s.row(0), "") << "and goes with the next key";
}

TEST(Form, RangeMessageGoesWithTheNextKey) {
  Session s;
  RangeForm g(3, {2, 5});
  s.keys().type("7");
  s.keys().push(Key::Home);
  s.keys().type("4");
  EXPECT_EQ(g.form.read(), key_of('4'));
  EXPECT_EQ(g.v, 4);
  EXPECT_EQ(s.row(0), "");
}

TEST(Form, RangeMessageMovesLeftWhenItWouldNotFit) {
  Session s;
  RangeForm f(500000000, {100000000, 999999999}, "999999999");
  // The first digit clears the old number, so the field holds 1, below the lower limit. Eight
  // places are still empty, hence the Enter to try to leave.
  s.keys().type("1");
  s.keys().push(Key::Enter);
  EXPECT_THROW(f.form.read(), ScriptExhausted);
  const std::string msg = "Range: 100000000 - 999999999";
  // The text is 28 characters long, so it must start at column 52 to end on the last column.
  EXPECT_EQ(s.text(0, 80 - static_cast<int>(msg.size()), static_cast<int>(msg.size())), msg);
}

TEST(Form, RangeLimitsAreWorkedOutWhenChecked) {
  Session s;
  double roster = 4;
  // The limits may be functions as well as numbers. The upper one reads roster by reference, so 5
  // is refused against 4 and the message shows that same limit.
  RangeForm f(1, {[] { return 1.0; }, [&] { return roster; }});
  s.keys().type("5");
  EXPECT_THROW(f.form.read(), ScriptExhausted);
  EXPECT_EQ(s.text(0, 60, 12), "Range: 1 - 4");
}

// A field without check_on_accept tests its range only after an edit, so an old value outside the
// limits does not trap the user.
TEST(Form, UnchangedValueOutsideTheRangeIsAccepted) {
  Session s;
  RangeForm f(9, {2, 5});
  s.keys().push(Key::Enter);
  EXPECT_EQ(f.form.read(), Key::Enter);
  EXPECT_EQ(f.v, 9);
  EXPECT_EQ(s.row(0), "");
}

TEST(Form, RetypingTheSameOutOfRangeValueIsStillRefused) {
  Session s;
  RangeForm f(9, {2, 5});
  // What counts is that the field was typed in, not that the value differs: 9 over 9 is an edit,
  // and so the range applies.
  s.keys().type("9");
  EXPECT_THROW(f.form.read(), ScriptExhausted);
  EXPECT_EQ(s.text(0, 60, 12), "Range: 2 - 5");
}

TEST(Form, ImpossibleDateIsRefusedWithAMessage) {
  Session s;
  Date day = *Date::from_ymd(2026, 12, 22);
  Form form;
  form.add({.row = 9, .col = 20, .bind = bind(day), .picture = "@D"});
  // Month 13 and day 40 make no date. The sixth digit fills the field and so tries to leave it;
  // the refusal must not touch the bound date.
  s.keys().type("991340");
  EXPECT_THROW(form.read(), ScriptExhausted);
  EXPECT_EQ(s.text(0, 60, 12), "Invalid Date");
  EXPECT_EQ(day, *Date::from_ymd(2026, 12, 22));
}

TEST(Form, PossibleDateIsTakenAfterAnImpossibleOne) {
  Session s;
  Date day = *Date::from_ymd(2026, 12, 22);
  Form form;
  form.add({.row = 9, .col = 20, .bind = bind(day), .picture = "@D"});
  s.keys().type("991340");
  s.keys().push(Key::Home);  // the cursor went back to the start; type it again
  s.keys().type("991130");
  EXPECT_EQ(form.read(), key_of('0'));
  EXPECT_EQ(day, *Date::from_ymd(1999, 11, 30));
  EXPECT_EQ(s.row(0), "");
}

TEST(Form, EscAfterAnImpossibleDateKeepsTheOldDate) {
  Session s;
  Date day = *Date::from_ymd(2026, 12, 22);
  Form again;
  again.add({.row = 9, .col = 20, .bind = bind(day), .picture = "@D"});
  s.keys().type("991340");
  s.keys().push(Key::Esc);
  EXPECT_EQ(again.read(), Key::Esc);
  EXPECT_EQ(day, *Date::from_ymd(2026, 12, 22));
  EXPECT_EQ(s.row(0), "");
}

TEST(Form, InsertModeShowsIns) {
  Session s;
  std::string t = "abc  ";
  Form form;
  form.add({.row = 5, .col = 10, .bind = bind(t)});
  s.keys().push(Key::Ins);
  s.keys().type("Z");
  EXPECT_THROW(form.read(), ScriptExhausted);
  EXPECT_EQ(s.text(0, 60, 3), "Ins");
  EXPECT_EQ(s.screen().cursor_shape(), CursorShape::Insert);
}

TEST(Form, InsertModeCarriesOverToTheNextForm) {
  Session s;
  std::string t = "abc  ";
  Form form;
  form.add({.row = 5, .col = 10, .bind = bind(t)});
  // Insert mode is kept in ui_settings(), not in the form, which is why the second form below
  // starts with it on: "Y" pushes "Zabc " along to "YZabc" and the last blank drops off. Ins there
  // turns it off again.
  s.keys().push(Key::Ins);
  s.keys().type("Z\r");
  form.read();
  EXPECT_EQ(t, "Zabc ");
  EXPECT_EQ(s.row(0), "");  // "Ins" goes with the form

  Form again;
  again.add({.row = 5, .col = 10, .bind = bind(t)});
  s.keys().type("Y");
  s.keys().push({Key::Ins, Key::Enter});
  again.read();
  EXPECT_EQ(t, "YZabc");
  EXPECT_FALSE(ui_settings().insert);
  EXPECT_EQ(s.screen().cursor_shape(), CursorShape::Normal);
}

TEST(Form, ConfirmModeNeedsEnterToLeaveAFullField) {
  Session s;
  double n = 0;
  std::string after = " ";
  Form form;
  form.confirm = true;
  form.add({.row = 5, .col = 10, .bind = bind(n), .picture = "99"});
  form.add({.row = 6, .col = 10, .bind = bind(after)});
  // With "12" in both places the "3" is dropped. Without confirm it would have gone into the next
  // field, as the following test shows.
  s.keys().type("123");  // the third digit finds the field full
  s.keys().push(Key::Enter);
  s.keys().push(Key::Esc);
  form.read();
  EXPECT_EQ(n, 12);
}

TEST(Form, FullFieldMovesOnWithoutConfirm) {
  Session s;
  double n = 0;
  std::string after = " ";
  Form form;
  form.add({.row = 5, .col = 10, .bind = bind(n), .picture = "99"});
  form.add({.row = 6, .col = 10, .bind = bind(after)});
  s.keys().type("123");  // "3" lands in the next field, which is then full
  EXPECT_EQ(form.read(), key_of('3'));
  EXPECT_EQ(n, 12);
  EXPECT_EQ(after, "3");
}

TEST(Form, ColoursOfTheFieldBeingEditedAndTheOthers) {
  Session s;
  s.screen().set_colour(kNormal);
  ThreeFields f;
  Attr a_attr = 0, b_attr = 0;
  // The flags start as the opposite of what is expected, so the test fails if the F1 handler does
  // not run.
  bool a_lit = false, b_lit = true;
  std::string name;
  s.keyboard().bind(Key::F1, [&] {
    a_attr = s.screen().cell(5, 10).attr;
    b_attr = s.screen().cell(6, 10).attr;
    a_lit = s.screen().cell(5, 10).lit;
    b_lit = s.screen().cell(6, 10).lit;
    name = current_field_name();
  });
  s.keys().push({Key::F1, Key::Esc});
  f.form.read();
  EXPECT_EQ(a_attr, *parse_pair("N/BG"));
  EXPECT_EQ(b_attr, *parse_pair("N/W"));
  EXPECT_TRUE(a_lit) << "the field being edited is marked for terminals without colour";
  EXPECT_FALSE(b_lit);
  EXPECT_EQ(name, "A");
  EXPECT_EQ(s.screen().cell(5, 10).attr, *parse_pair("N/W"));  // drawn unselected afterwards
  EXPECT_FALSE(s.screen().cell(5, 10).lit);
}

TEST(Form, HotKeySeesTheTypedValueAndEscStillPutsItBack) {
  Session s;
  std::string v = "abc  ";
  std::string seen, name;
  Form form;
  form.add({.row = 5, .col = 10, .name = "cBName", .bind = bind(v)});
  std::string shown;
  // For the handler's sake the unfinished edit is already in the variable, "xyc  ". The form must
  // also keep the original "abc  ", since Esc restores it later.
  s.keyboard().bind(Key::F1, [&] {
    seen = v;
    name = current_field_name();
    s.screen().clear_all();  // as if help had drawn over the field
  });
  s.keyboard().bind(Key::F2, [&] { shown = s.text(5, 10, 3); });
  s.keys().type("xy");
  s.keys().push({Key::F1});
  s.keys().type("z");
  s.keys().push({Key::F2, Key::Esc});
  EXPECT_EQ(form.read(), Key::Esc);
  EXPECT_EQ(seen, "xyc  ");
  // The name was given as "cBName"; current_field_name() gives it in capitals.
  EXPECT_EQ(name, "CBNAME");
  EXPECT_EQ(shown, "xyz");  // the field is drawn again and the edit goes on
  EXPECT_EQ(v, "abc  ");
}

TEST(Form, CustomReaderTakesOverAField) {
  Session s;
  double pick = 1;
  std::string after = "  ";
  Form form;
  // A reader replaces the normal editing and has to do its duties itself: offer each key to
  // hot_key(), so that bound keys still work, let Esc out, and report how the field was left. The
  // choice counts only once post_validate() agrees; otherwise the loop waits for another key.
  form.add({.row = 5, .col = 10, .name = "nPick", .bind = bind(pick), .reader = [](Get& g) {
              for (;;) {
                const Key k = keyboard().wait();
                if (g.hot_key(k)) continue;
                if (k == Key::Esc) return ReadExit::Escape;
                if (is_char(k) && char_of(k) >= '1' && char_of(k) <= '9') {
                  g.set_value(double(char_of(k) - '0'));
                  if (g.post_validate()) return ReadExit::Enter;
                }
              }
            }, });
  form.add({.row = 6, .col = 10, .bind = bind(after)});
  s.keys().type("7ab");
  EXPECT_EQ(form.read(), key_of('b'));
  EXPECT_EQ(pick, 7);
  EXPECT_EQ(after, "ab");
}

TEST(Form, CustomReaderMayWrapTheLayersReading) {
  Session s;
  std::string code = "  ";
  int entered = 0;
  Form form;
  // g.read() runs the ordinary editing and does not call the reader again; otherwise this would
  // recurse without end. The count of 1 confirms it.
  form.add({.row = 5, .col = 10, .bind = bind(code), .reader = [&](Get& g) {
              ++entered;
              return g.read();
            }});
  s.keys().type("ab");
  EXPECT_EQ(form.read(), key_of('b'));
  EXPECT_EQ(code, "ab");
  EXPECT_EQ(entered, 1);
}

TEST(Form, ExitKeyOfAWrappedReadingEvenWhenItsCheckReadKeys) {
  Session s;
  std::string code = "  ";
  Form form;
  form.add({.row = 5, .col = 10, .bind = bind(code),
            .check = [](Get&) {
              keyboard().wait();  // as an alert would
              return true;
            },
            .reader = [](Get& g) { return g.read(); }});
  s.keys().push({Key::PgDn, Key::Esc});
  EXPECT_EQ(form.read(), Key::PgDn) << "the alert's Esc is not the form's";
}

TEST(Form, CurrentFormIsReadableByAFieldCheck) {
  Session s;
  ThreeFields f;
  Form* seen = nullptr;
  int index = -1;
  // current_form() gives the running form during the read and null once it is over. Indexes count
  // from 0 in the order the fields were added.
  f.form.field(0).check = [&](Get& g) {
    seen = current_form();
    index = g.index();
    return true;
  };
  s.keys().push({Key::Enter, Key::Esc});
  f.form.read();
  EXPECT_EQ(seen, &f.form);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(current_form(), nullptr);
}

TEST(Form, CursorShowsWhileTheFormIsRead) {
  Session s;
  // The cursor is hidden beforehand to show that read() turns it on and afterwards puts back the
  // state it found. In between it stands at row 6, column 11, one place past the "x" typed at
  // column 10.
  s.screen().show_cursor(false);
  ThreeFields f;
  bool during = false;
  int row = -1, col = -1;
  s.keyboard().bind(Key::F1, [&] {
    during = s.screen().cursor_visible();
    row = s.screen().row();
    col = s.screen().col();
  });
  s.keys().push(Key::Down);
  s.keys().type("x");
  s.keys().push({Key::F1, Key::Esc});
  f.form.read();
  EXPECT_TRUE(during);
  EXPECT_EQ(row, 6);
  EXPECT_EQ(col, 11);
  EXPECT_FALSE(s.screen().cursor_visible());
}

TEST(Form, FieldsAreShownWhenTheFormStarts) {
  Session s;
  double avg = 0, phone = 5551234;
  Form form;
  form.add({.row = 16, .col = 36, .bind = bind(avg), .picture = "@Z 999.9"});
  form.add({.row = 10, .col = 40, .bind = bind(phone), .picture = "@Z 999-9999"});
  // The colour "X" makes a field invisible: it is drawn like the others, but its cell has an
  // invisible attribute.
  form.add({.row = 23, .col = 79, .bind = bind(avg), .picture = "9", .colour = "X"});
  s.keys().push(Key::Esc);
  form.read();
  EXPECT_EQ(s.text(16, 36, 5), "     ");
  EXPECT_EQ(s.text(10, 40, 8), "555-1234");
  EXPECT_TRUE(attr_invisible(s.screen().cell(23, 79).attr));
}

TEST(Form, BuilderIsTheFormBeingBuiltForItsLifetime) {
  Session s;
  EXPECT_THROW(building_form(), std::logic_error);
  {
    // Builders nest like a stack: the inner one hides the outer until its scope ends, and then the
    // outer is current again. Outside any builder building_form() throws.
    FormBuilder outer;
    EXPECT_EQ(&building_form(), &outer.form());
    {
      FormBuilder inner;
      EXPECT_EQ(&building_form(), &inner.form());
    }
    EXPECT_EQ(&building_form(), &outer.form());
  }
  EXPECT_THROW(building_form(), std::logic_error);
}

TEST(Display, ShowsAValueWithAPicture) {
  Session s;
  s.screen().set_colour(kNormal);
  // 187.25 lies exactly between two tenths and is rounded away from zero, to 187.3.
  display(10, 53, 187.25, "999.9");
  display(10, 68, 12.0, "9999");
  display(11, 25, 0.0, "@Z 999-9999");
  EXPECT_EQ(s.text(10, 53, 5), "187.3");
  EXPECT_EQ(s.text(10, 68, 4), "  12");
  EXPECT_EQ(s.text(11, 25, 8), "        ");
  EXPECT_EQ(s.screen().cell(10, 53).attr, *parse_pair("W+/B"));
}

}  // namespace
}  // namespace lr
