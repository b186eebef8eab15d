#include "kit/radio_group.h"

#include <gtest/gtest.h>

#include "platform/keys/keyboard.h"
#include "platform/ui/read_context.h"
#include "support/session.h"

namespace lr {
namespace {

using test::Session;

constexpr const char* kNormal = "W+/B,N/BG,,,N/W";
const std::string kCaption = "Which printer port would you like your reports sent to?";
const std::vector<std::string> kPorts = {"LPT1", "LPT2", "LPT3", "COM1", "COM2"};

// The rules editor's printer-port group with the given item chosen, and a
// text field after it.
struct PortForm {
  double port = 0;
  std::string after = "  ";
  FormBuilder form;
  explicit PortForm(double choice, std::function<bool()> condition = {}) {
    screen().set_colour(kNormal);
    RADIOBTNNE({.field = "nPort",
                .value = bind(port),
                .condition = std::move(condition),
                .row = 15,
                .col = 10,
                .caption = kCaption,
                .choice = choice,
                .items = kPorts});
    form.add({.row = 20, .col = 10, .bind = bind(after)});
  }
};

TEST(RadioGroup, KeysChooseAndMoveTheHighlight) {
  struct Case {
    double start;
    std::vector<Key> keys;
    double chosen;
  };
  const Case cases[] = {
      {3, {key_of(' '), Key::Enter}, 4},               // chosen and highlighted: the next one
      {3, {Key::Left, key_of(' '), Key::Enter}, 2},    // highlight moved first: that one
      {3, {key_of('L'), Key::Enter}, 1},               // search runs on from COM1, then from the start
      {3, {key_of('c'), Key::Enter}, 4},
      {4, {key_of('c'), Key::Enter}, 5},
      {5, {key_of('c'), Key::Enter}, 4},
      {1, {key_of('x'), Key::Enter}, 1},               // no item begins with X
      {5, {key_of(' '), Key::Enter}, 1},               // after the last, the first
      {5, {Key::Right, key_of(' '), Key::Enter}, 1},   // highlight wraps to the first
      {1, {Key::Left, key_of(' '), Key::Enter}, 5},
      {1, {Key::Right, Key::Right, Key::PgDn}, 1},     // highlight alone chooses nothing
      {2, {key_of(' '), Key::Tab}, 3},
      {9, {Key::Enter}, 1},                            // a choice out of range starts on the first
  };
  for (const auto& c : cases) {
    Session s;
    PortForm f(c.start);
    for (Key k : c.keys) s.keys().push(k);
    s.keys().push(Key::Esc);  // ends the form in the field after the group (unless PgDn did)
    f.form.read();
    EXPECT_EQ(f.port, c.chosen) << "from " << c.start;
  }
}

// The text of the lit cells of a screen row.
std::string lit_text(Session& s, int row) {
  std::string t;
  for (int c = 0; c < 80; ++c)
    if (s.screen().cell(row, c).lit) t += static_cast<char>(s.screen().cell(row, c).ch);
  return t;
}

TEST(RadioGroup, ChosenItemAloneIsLit) {
  struct Case {
    double start;
    std::vector<Key> keys;  // read before the form ends; none: drawn only
    bool enabled;
    std::string lit;
  };
  const Case cases[] = {
      {3, {}, true, "(\x07) LPT3"},
      {3, {Key::Right, Key::Enter}, true, "(\x07) LPT3"},  // the highlight alone is not lit
      {3, {Key::Right, key_of(' '), Key::Enter}, true, "(\x07) COM1"},
      {5, {key_of(' '), Key::Enter}, true, "(\x07) LPT1"},
      {3, {}, false, ""},  // greyed out: nothing chosen
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lit);
    Session s;
    PortForm f(c.start, [&] { return c.enabled; });
    if (!c.keys.empty()) {
      for (Key k : c.keys) s.keys().push(k);
      s.keys().push(Key::Esc);
      f.form.read();
    }
    EXPECT_EQ(lit_text(s, 16), c.lit);
  }
}

TEST(RadioGroup, CtrlWAcceptsTheFormAsPgDnDoes) {
  Session s;
  PortForm f(2);
  s.keys().push({key_of(' '), Key::CtrlW});
  EXPECT_EQ(f.form.read(), Key::PgDn);
  EXPECT_EQ(f.port, 3);
  EXPECT_EQ(s.keys().left(), 0u);
}

TEST(RadioGroup, FrameOfTheRulesEditor) {
  Session s;
  PortForm f(3);
  EXPECT_EQ(s.screen().cell(15, 10).ch, 218);
  EXPECT_EQ(s.screen().cell(15, 68).ch, 191);
  EXPECT_EQ(s.screen().cell(17, 10).ch, 192);
  EXPECT_EQ(s.screen().cell(17, 68).ch, 217);
  EXPECT_EQ(s.screen().cell(16, 10).ch, 179);
  EXPECT_EQ(s.screen().cell(16, 68).ch, 179);
  EXPECT_EQ(s.screen().cell(15, 69).ch, ' ');
  EXPECT_EQ(s.text(15, 11, 57), " " + kCaption + " ");
  EXPECT_EQ(s.text(16, 11, 57),
            " ( ) LPT1   ( ) LPT2   (\x07) LPT3   ( ) COM1   ( ) COM2    ");
  EXPECT_EQ(s.screen().cell(16, 20).attr, *parse_pair("W+/B"));
  EXPECT_EQ(f.port, 3);
}

TEST(RadioGroup, FrameWidthFollowsTheItemsWhenTheCaptionIsShort) {
  Session s;
  double v = 0;
  FormBuilder form;
  RADIOBTNNE({.field = "nPick", .value = bind(v), .row = 2, .col = 0, .items = {"A", "BB"}, .gap = std::nullopt});
  // 1 + (1 + 4 + 1) + (2 + 4 + 2) = 15 inside: the right edge at column 16.
  EXPECT_EQ(s.screen().cell(2, 16).ch, 191);
  EXPECT_EQ(s.text(3, 1, 15), " (\x07) A  ( ) BB ");
  // An absent caption is an empty one, still set in its two blanks.
  EXPECT_EQ(s.text(2, 0, 4), "\xDA  \xC4");
}

TEST(RadioGroup, CursorOnTheBulletAndHelpGetsTheFieldName) {
  Session s;
  PortForm f(3);
  int row = 0, col = 0;
  std::string name;
  s.keyboard().bind(Key::F1, [&] {
    row = s.screen().row();
    col = s.screen().col();
    name = current_field_name();
  });
  s.keys().push({Key::Right, Key::F1, Key::Esc});
  EXPECT_EQ(f.form.read(), Key::Esc);
  EXPECT_EQ(row, 16);
  EXPECT_EQ(col, 46);  // COM1's bullet place
  EXPECT_EQ(name, "NPORT");
  EXPECT_EQ(f.port, 3);  // Esc leaves the value alone
}

TEST(RadioGroup, FalseConditionSkipsTheGroupWithValueZero) {
  Session s;
  PortForm f(2, [] { return false; });
  s.keys().type("ab");
  EXPECT_EQ(f.form.read(), key_of('b'));
  EXPECT_EQ(f.port, 0);
  EXPECT_EQ(f.after, "ab");
  EXPECT_EQ(s.screen().cell(16, 13).attr, *parse_pair("N/BG"));
  EXPECT_EQ(s.screen().cell(16, 13).ch, ' ');
}

TEST(RadioGroup, FalseConditionGreysTheGroupOutFromTheStart) {
  // The form is left before the cursor reaches the group: it is still drawn
  // greyed out with nothing chosen, and its value is 0.
  Session s;
  screen().set_colour(kNormal);
  double port = 2;
  std::string before = "  ";
  FormBuilder form;
  form.add({.row = 5, .col = 10, .bind = bind(before)});
  RADIOBTNNE({.field = "nPort",
              .value = bind(port),
              .condition = [] { return false; },
              .row = 15,
              .col = 10,
              .caption = kCaption,
              .choice = 2,
              .items = kPorts});
  EXPECT_EQ(port, 0);
  EXPECT_EQ(s.text(16, 11, 10), " ( ) LPT1 ");
  EXPECT_EQ(s.text(16, 23, 4), "( ) ");
  s.keys().push(Key::Esc);
  EXPECT_EQ(form.read(), Key::Esc);
  EXPECT_EQ(port, 0);
  for (int c : {12, 13, 16, 23, 24}) EXPECT_EQ(s.screen().cell(16, c).attr, *parse_pair("N/BG")) << c;
  EXPECT_EQ(s.screen().cell(15, 10).attr, *parse_pair("W+/B")) << "the frame keeps the standard pair";
}

TEST(RadioGroup, FailingCheckKeepsTheReaderInTheGroup) {
  Session s;
  PortForm f(1);
  f.form.form().field(0).check = [](Get& g) { return as_number(g.value()) != 5; };
  s.keys().push({Key::Left, key_of(' '), Key::Enter});  // COM2 is refused
  s.keys().push({key_of(' '), Key::Enter});             // LPT1 is taken
  s.keys().push(Key::Esc);
  f.form.read();
  EXPECT_EQ(f.port, 1);
}

TEST(RadioGroup, FormEndsOnTheGroupsKeyEvenWhenItsCheckReadsKeys) {
  Session s;
  PortForm f(1);
  f.form.form().field(0).check = [](Get&) {
    keyboard().wait();  // as an alert would
    return true;
  };
  s.keys().push({Key::PgDn, Key::Esc});
  EXPECT_EQ(f.form.read(), Key::PgDn) << "the alert's Esc is not the form's";
  EXPECT_EQ(f.port, 1);
}

TEST(RadioGroup, UpAndDownMoveBetweenFields) {
  Session s;
  PortForm f(1);
  s.keys().push({Key::Down});
  s.keys().type("x");
  s.keys().push({Key::Up, key_of(' '), Key::Down, Key::PgDn});
  EXPECT_EQ(f.form.read(), Key::PgDn);
  EXPECT_EQ(f.port, 2);
  EXPECT_EQ(f.after, "x ");
}

TEST(RadioGroup, EachFormKeepsItsOwnGroup) {
  // A form built while another is open (a pop-up asking for a choice) may
  // name its group as the outer one does: each form reads and draws its own.
  Session s;
  PortForm outer(1);
  {
    double v = 0;
    FormBuilder inner;
    RADIOBTNNE({.field = "nPort", .value = bind(v), .row = 2, .col = 0, .items = {"Yes", "No"}});
    s.keys().push({Key::Right, key_of(' '), Key::Enter});
    inner.read();
    EXPECT_EQ(v, 2);
  }
  s.keys().push({key_of('c'), Key::Enter, Key::Esc});
  outer.form.read();
  EXPECT_EQ(outer.port, 4) << "C finds COM1 among the outer group's items";
  EXPECT_EQ(s.text(16, 11, 57), " ( ) LPT1   ( ) LPT2   ( ) LPT3   (\x07) COM1   ( ) COM2    ");
}

TEST(RadioGroup, OnlyTheSideBySideFormIsDrawn) {
  Session s;
  double v = 0;
  FormBuilder form;
  EXPECT_THROW(RADIOBTNNE({.field = "nPick", .value = bind(v), .items = {"A"}, .side_by_side = false}),
               std::invalid_argument);
  EXPECT_THROW(RADIOBTNNE({.field = "nPick", .value = bind(v), .items = {"A"}, .shadow = true}),
               std::invalid_argument);
  EXPECT_THROW(RADIOBTNNE({.field = "nPick", .value = bind(v)}), std::invalid_argument) << "no items";
}

}  // namespace
}  // namespace lr
