/*
 * Runs run_menu against a scripted keyboard and checks both its result and what it paints. The
 * result is the chosen item's number counted from 1, or 0 after Esc. Since the call blocks until a
 * choice is made, keys are pushed first, and tests that look at the screen bind F1 to an action
 * that copies it while the menu is waiting. Settings from ui_settings() are changed before the
 * call whose behaviour they alter.
 */
#include "platform/ui/menu.h"

#include <gtest/gtest.h>

#include "platform/keys/keyboard.h"
#include "platform/ui/read_context.h"
#include "platform/ui/ui_settings.h"
#include "support/session.h"

namespace lr {
namespace {

using test::Session;

constexpr const char* kMenuColour = "N/W,W+/N";
constexpr const char* kHotColour = "B/W,RG+/N";

// The texts are padded to thirteen characters so that the bar has the same width on each row.
// Their first letters differ, which gives the hot key cases a distinct letter for each item.
Menu three_items() {
  Menu m;
  m.colour = kMenuColour;
  m.hot_colour = kHotColour;
  m.items = {
      {.row = 6, .col = 30, .text = "Add Member   ", .message = "Add a new member"},
      {.row = 7, .col = 30, .text = "Change Member", .message = "Change a member's information"},
      {.row = 8, .col = 30, .text = "Quit         ", .message = "Return to the Main Menu"},
  };
  return m;
}

TEST(Menu, KeysMoveTheBarAndEnterChooses) {
  struct Case {
    std::vector<Key> keys;
    int start, chosen;
  };
  // A start of 3 with Down lands on 1, and Left twice from 3 also gives 1. A hot key returns
  // without Enter, while an unknown letter such as z leaves the bar in place and needs the Enter
  // after it.
  const Case cases[] = {
      {{Key::Enter}, 3, 3},
      {{Key::Down, Key::Enter}, 3, 1},  // wraps from the last to the first
      {{Key::Up, Key::Enter}, 1, 3},
      {{Key::Right, Key::Enter}, 1, 2},
      {{Key::Left, Key::Left, Key::Enter}, 3, 1},
      {{Key::Home, Key::Enter}, 2, 1},
      {{Key::End, Key::Enter}, 1, 3},
      {{Key::Esc}, 2, 0},
      {{key_of('c')}, 3, 2},  // hot key, either case, chooses at once
      {{key_of('Q')}, 1, 3},
      {{key_of('z'), Key::Enter}, 1, 1},
      {{Key::Enter}, 9, 1},  // a start outside the items: the first
  };
  for (const auto& c : cases) {
    Session s;
    for (Key k : c.keys) s.keys().push(k);
    EXPECT_EQ(run_menu(three_items(), c.start), c.chosen) << "start " << c.start;
    // An empty queue shows that the menu consumed the whole script, so it did not return before
    // the last key.
    EXPECT_EQ(s.keys().left(), 0u);
  }
}

TEST(Menu, WithoutWrapTheBarStopsAtTheEnds) {
  Session s;
  ui_settings().menu_wrap = false;
  s.keys().push({Key::Down, Key::Enter});
  // Down on the last item is taken but moves nothing, so Enter still chooses 3; Up on the first
  // item likewise leaves 1.
  EXPECT_EQ(run_menu(three_items(), 3), 3);
  s.keys().push({Key::Up, Key::Enter});
  EXPECT_EQ(run_menu(three_items(), 1), 1);
}

TEST(Menu, ItemMovesReplaceTheUsualOnes) {
  Session s;
  Menu m = three_items();
  // Targets are item numbers counted from 1, although the vector index counts from 0: items[0]
  // going right to 3 skips the second item, which the usual move would reach.
  m.items[0].moves.right = 3;
  m.items[2].moves.left = 1;
  m.items[2].moves.up = 1;
  s.keys().push({Key::Right, Key::Enter});
  EXPECT_EQ(run_menu(m, 1), 3);
  s.keys().push({Key::Up, Key::Enter});
  EXPECT_EQ(run_menu(m, 3), 1);
  s.keys().push({Key::Down, Key::Enter});  // no special move: the usual one
  EXPECT_EQ(run_menu(m, 1), 2);
}

TEST(Menu, HotKeyAtAGivenPosition) {
  Session s;
  Menu m;
  // The position counts from 0 within the text: after four blanks, index 4 is the Y or the N.
  // Without it the leading blank would be the first character.
  m.items = {{.row = 19, .col = 35, .text = "    Yes    ", .hot = 4}, {.row = 20, .col = 35, .text = "    No     ", .hot = 4}};
  s.keys().type("n");
  EXPECT_EQ(run_menu(m, 1), 2);
  // The blank is ignored and the bar stays on 2 until y chooses item 1.
  s.keys().type(" y");  // a blank is no hot key here
  EXPECT_EQ(run_menu(m, 2), 1);
}

TEST(Menu, DrawnInOneUpdateWithColoursAndMessage) {
  Session s;
  Attr bar = 0, other = 0, hot_bar = 0, hot_other = 0;
  bool bar_lit = false, other_lit = true;
  std::string message_row, variable;
  int presents = 0;
  // The values are taken inside the key action because the menu has them on screen only while it
  // runs. Column 30 holds the hot letter of an item and column 31 ordinary text; row 8 is the item
  // under the bar and row 6 one that is not.
  s.keyboard().bind(Key::F1, [&] {
    presents = s.backend().presents();
    bar = s.screen().cell(8, 31).attr;
    other = s.screen().cell(6, 31).attr;
    hot_bar = s.screen().cell(8, 30).attr;
    hot_other = s.screen().cell(6, 30).attr;
    bar_lit = s.screen().cell(8, 31).lit && s.screen().cell(8, 30).lit;
    other_lit = s.screen().cell(6, 31).lit || s.screen().cell(6, 30).lit;
    message_row = s.row(24);
    variable = current_field_name();
  });
  // The counter runs for the whole session, so the test compares a difference, not an absolute
  // number.
  const int before = s.backend().presents();
  s.keys().push({Key::F1, Key::Esc});
  EXPECT_EQ(run_menu(three_items(), 3), 0);
  EXPECT_EQ(presents - before, 1);
  const ColourSpec menu = parse_colour(kMenuColour), hot = parse_colour(kHotColour);
  EXPECT_EQ(bar, menu[kEnhanced]);
  EXPECT_EQ(other, menu[kStandard]);
  EXPECT_EQ(hot_bar, hot[kEnhanced]);
  EXPECT_EQ(hot_other, hot[kStandard]);
  EXPECT_TRUE(bar_lit) << "the light bar is marked for terminals without colour";
  EXPECT_FALSE(other_lit);
  const std::string msg = "Return to the Main Menu";
  // The message has 23 characters, so (80 - 23) / 2 gives 28 blanks before it.
  EXPECT_EQ(message_row, std::string((80 - msg.size()) / 2, ' ') + msg);
  EXPECT_EQ(variable, "NCHOICE");
  // The field name is present only during the menu and is empty again after it returns, even when
  // Esc ended it.
  EXPECT_EQ(current_field_name(), "");
}

TEST(Menu, FrameAndItemsAppearInOneUpdate) {
  Session s;
  Menu m = three_items();
  // The menu calls this to paint the background. It clears the screen, so it has to run before the
  // items are drawn or they would be wiped; the check on "Quit" would then fail.
  m.frame = [&] {
    s.screen().clear_all();
    s.screen().say(1, 0, "Member Functions");
    s.screen().box(5, 28, 9, 44, 0x70);
  };
  int presents = 0;
  std::string title, item;
  s.keyboard().bind(Key::F1, [&] {
    presents = s.backend().presents();
    title = s.text(1, 0, 16);
    item = s.text(8, 30, 4);
  });
  const int before = s.backend().presents();
  s.keys().push({Key::F1, Key::Esc});
  EXPECT_EQ(run_menu(m, 3), 0);
  // A second present would mean the user could see the box without its items for a moment.
  EXPECT_EQ(presents - before, 1) << "the frame was shown before its items";
  EXPECT_EQ(title, "Member Functions");
  EXPECT_EQ(item, "Quit");
}

TEST(Menu, MessageFollowsTheBar) {
  Session s;
  std::string seen;
  s.keyboard().bind(Key::F1, [&] { seen = s.row(24); });
  // Down moves from item 1 to 2 before F1 looks, so the row must hold the new item's text, with
  // (80 - 29) / 2 = 25 blanks before it.
  s.keys().push({Key::Down, Key::F1, Key::Esc});
  run_menu(three_items(), 1);
  const std::string msg = "Change a member's information";
  EXPECT_EQ(seen, std::string((80 - msg.size()) / 2, ' ') + msg);
}

TEST(Menu, ItemsWithoutMessagesLeaveTheMessageRowAlone) {
  Session s;
  s.screen().say(24, 0, "instruction");
  Menu m;
  m.items = {{.row = 19, .col = 35, .text = "Yes"}, {.row = 20, .col = 35, .text = "No"}};
  s.keys().push({Key::Down, Key::Esc});
  run_menu(m, 1);
  // Text already on the row survives both the first drawing and a move of the bar, since neither
  // item has a message to put there.
  EXPECT_EQ(s.row(24), "instruction");
}

TEST(Menu, MessageRowIsARunWideOption) {
  Session s;
  ui_settings().message_row = 22;
  ui_settings().message_centred = false;
  std::string r22, r24, shown;
  s.keyboard().bind(Key::F1, [&] {
    r22 = s.row(22);
    r24 = s.row(24);
    shown = s.dump();
  });
  s.keys().push({Key::F1, Key::Esc});
  run_menu(three_items(), 1);
  // With centring off the message starts in column 0, and row 24 stays empty because only the
  // configured row is used.
  EXPECT_EQ(r22, "Add a new member");
  EXPECT_EQ(r24, "");

  // No row at all: the message of the item under the bar is shown nowhere.
  s.screen().clear_all();
  ui_settings().message_row = -1;
  s.keys().push({Key::Down, Key::F1, Key::Esc});
  run_menu(three_items(), 1);
  // The item text is looked for first, to prove that the menu was on screen when the dump was
  // taken; otherwise the missing message would prove nothing.
  EXPECT_NE(shown.find("Change Member"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("Change a member's information"), std::string::npos) << shown;
}

}  // namespace
}  // namespace lr
