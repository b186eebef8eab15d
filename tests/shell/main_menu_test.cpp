// The main menu's light bar between passes, and the exit confirmation.

#include "shell/main_menu.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "db/tables.h"
#include "platform/keys/keyboard.h"
#include "shell/confirm_exit.h"
#include "kit/palette_fixture.h"

namespace lr {
namespace {

using test::attr_of;

// Runs main_menu() and CONFIRMEXI() on scripted keys and checks the screens they draw. Keys are
// queued before the call; F10 among them stores a copy of the current screen in shots, and F9
// records how often the screen has been presented. A menu pass drops keys typed ahead, so a
// pause() goes in front of the keys meant for that pass. Each script for main_menu() ends by
// confirming the exit, which is what makes the call return.
struct MainMenu : ::testing::Test {
  test::TempDir dir;
  test::PaletteSession s;
  std::vector<Screen> shots;
  MainMenu() {
    s.keyboard().bind(Key::F10, [this] { shots.push_back(s.screen()); });
    // The tables the members, teams, awards, scoring and reports menus open.
    s.tables().set_data_directory(dir.str());
    CRMEMDB();
    CRTEAMDB();
    CRSCDB();
    CRTSCDB();
    CRAWARDDB();
  }
  // The row of the item the light bar stands on in a picture.
  int bar_row(const Screen& sc) const {
    // Rows 6 to 13 hold the eight items. Column 31 is an item's second letter; column 30 would not
    // do, since the hot key there has its own colour.
    for (int r = 6; r <= 13; ++r)
      if (sc.cell(r, 31).attr == attr_of(kColourPalette.menu, kEnhanced)) return r;
    // No case expects -1, so a picture without a bar fails the comparison.
    return -1;
  }
};

TEST_F(MainMenu, LightBarAfterEachWayBack) {
  // The bar starts on Quit, row 13, and later stands on the item last chosen. Two Ups from 13 give
  // 11, and Down from 13 wraps to 6. Leaving by Esc and then declining puts it on 6, whereas
  // declining after Quit keeps 13.
  const struct {
    const char* what;
    std::vector<Key> keys;  // from the first pass of the menu
    int row;                // where the bar stands on the next pass
  } cases[] = {
      {"first pass", {}, 13},
      {"Esc, then No", {Key::Esc, key_of('n')}, 6},
      {"Esc, then Esc", {Key::Esc, Key::Esc}, 6},
      {"Quit, then No", {key_of('q'), key_of('N')}, 13},
      {"Enter on Quit, then No", {Key::Enter, Key::Down, Key::Enter}, 13},
      {"an item", {key_of('t'), Key::None, Key::Esc}, 10},  // Team Functions, left with Esc
      {"moved and chosen", {Key::Up, Key::Up, Key::Enter, Key::None, Key::Esc}, 11},  // Produce Reports
      {"wrapped round", {Key::Down, Key::Enter, Key::None, Key::Esc}, 6},  // Awards Functions
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    shots.clear();
    s.keys().pause();
    for (Key k : c.keys) s.keys().push(k);
    // With no keys the first pass is the one pictured, and the pause before the loop already
    // covers it.
    if (!c.keys.empty()) s.keys().pause();  // the next pass discards keys typed ahead
    s.keys().push(Key::F10);
    s.keys().push({Key::Esc, key_of('y')});
    main_menu();
    // A leftover key would mean the menu took another path than the script assumes.
    EXPECT_EQ(s.keys().left(), 0u);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(bar_row(shots[0]), c.row);
  }
}

TEST_F(MainMenu, KeysTypedAheadAreDiscarded) {
  // Had this key been obeyed, Awards Functions would have opened before the picture was taken.
  s.keys().push(key_of('a'));  // typed before the menu is there
  s.keys().pause();
  s.keys().push({Key::F10, key_of('q'), key_of('y')});
  main_menu();
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(bar_row(shots[0]), 13);
}

TEST_F(MainMenu, ScreenOfTheMenu) {
  s.keys().pause();
  s.keys().push({Key::F10, key_of('q'), key_of('y')});
  main_menu();
  ASSERT_EQ(shots.size(), 1u);
  const Screen& sc = shots[0];
  // Trailing blanks are cut so that the expected text can end at the last visible character.
  auto row = [&](int r) {
    std::string t = sc.row_text(r);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
  };
  // The frame's left edge is in column 28, its right edge in 50, and the shadow takes 51 and 52.
  // The top row has no shadow.
  const std::string side(28, ' ');
  EXPECT_EQ(row(5), side + "\xDA" + std::string(21, '\xC4') + "\xBF");
  const char* items[] = {"Awards Functions", "Members Functions", "Rules of the League", "Scoring Functions",
                         "Team Functions", "Produce Reports", "Utility Functions", "Quit"};
  for (int i = 0; i < 8; ++i) {
    std::string item = items[i];
    // 19 characters plus a blank on either side fill the 21 columns between the edges.
    item.resize(19, ' ');
    EXPECT_EQ(row(6 + i), side + "\xB3 " + item + " \xB3\xDB\xDB");
    // The hot key is the first letter.
    EXPECT_EQ(sc.cell(6 + i, 30).attr, attr_of(kColourPalette.hot_key, i == 7 ? kEnhanced : kStandard));
  }
  EXPECT_EQ(row(14), side + "\xC0" + std::string(21, '\xC4') + "\xD9\xDB\xDB");
  EXPECT_EQ(row(20), std::string(14, ' ') + "Use the Up and Down Arrow Keys to Select a Function");
  EXPECT_EQ(row(21), std::string(14, ' ') + "and press the Enter Key         (Press F1 for help)");
  // The message belongs to Quit, where the bar starts.
  EXPECT_EQ(row(24), std::string(18, ' ') + "Leave Quillmoor's Laneroll and Return to DOS");
}

TEST_F(MainMenu, MenuAppearsAtOnce) {
  // Stays -1 if F9 is never handled, which the check for 1 also catches.
  int presents = -1;
  // The count runs on from earlier drawing, so only the difference belongs to the menu.
  const int before = s.backend().presents();
  s.keyboard().bind(Key::F9, [&] { presents = s.backend().presents() - before; });
  s.keys().pause();
  s.keys().push({Key::F9, key_of('q'), key_of('y')});
  main_menu();
  EXPECT_EQ(presents, 1) << "the frame was shown before the items";
}

TEST(ConfirmExit, BoxAppearsWithItsItems) {
  test::PaletteSession s;
  int presents = -1;
  const int before = s.backend().presents();
  s.keyboard().bind(Key::F9, [&] { presents = s.backend().presents() - before; });
  // No pause() is needed here: the confirmation box accepts keys that were queued before it
  // opened.
  s.keys().push({Key::F9, key_of('n')});
  EXPECT_FALSE(CONFIRMEXI());
  EXPECT_EQ(presents, 1) << "the box was shown before its items";
}

TEST_F(MainMenu, EveryItemHasItsMessage) {
  const struct {
    char hot;
    const char* message;
    bool has_menu;  // a subsystem menu, left with Esc; otherwise not built yet: straight back
  } cases[] = {
      {'A', "Add, Change, Delete or List ABC/WIBC Awards", true},
      {'M', "Add, Change, Delete or List League Members", true},
      {'S', "Add or List Scores and Team Point Ranking for a given night", true},
      {'T', "Add, Change, Delete or List League Teams", true},
      {'P', "Produce Various Printed Reports for the League", true},
      {'U', "Backup and Restore Databases and New Season Setup", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hot);
    shots.clear();
    s.keys().pause();
    // The cast keeps the character code from turning negative where char is signed.
    s.keys().push(key_of(static_cast<unsigned char>(c.hot)));
    s.keys().pause();
    if (c.has_menu) {
      s.keys().push(Key::Esc);
      // Esc leads back to a new pass of the main menu, which needs its own pause before F10.
      s.keys().pause();
    }
    s.keys().push({Key::F10, Key::Esc, key_of('y')});
    main_menu();
    ASSERT_EQ(shots.size(), 1u);
    std::string msg = shots[0].row_text(24);
    while (!msg.empty() && msg.back() == ' ') msg.pop_back();
    const std::size_t lead = msg.find_first_not_of(' ');
    EXPECT_EQ(msg.substr(lead), c.message);
    // The message is centred on 80 columns, rounding to the left: 43 characters for Awards give 37
    // / 2 = 18.
    EXPECT_EQ(lead, (80 - std::string(c.message).size()) / 2);
  }
}

TEST(ConfirmExit, AnswersAndTheBox) {
  const struct {
    std::vector<Key> keys;
    bool yes;
  } cases[] = {
      {{Key::Enter}, true},           {{key_of('y')}, true},  {{key_of('Y')}, true},
      {{key_of('n')}, false},         {{Key::Esc}, false},    {{Key::Down, Key::Enter}, false},
      {{Key::Up, Key::Enter}, false},  // wraps to No
  };
  for (const auto& c : cases) {
    test::PaletteSession s;
    std::vector<Screen> shots;
    s.keyboard().bind(Key::F10, [&] { shots.push_back(s.screen()); });
    // A screen full of x in one attribute makes whatever the box fails to put back stand out.
    s.screen().fill(0, 0, 24, 79, 'x', 0x1E);
    s.screen().set_colour("GR+/R");
    s.screen().set_cursor(3, 7);
    const Screen before = s.screen();
    // Handled while the box is open and before the answer, so the picture shows its starting
    // state.
    s.keys().push(Key::F10);
    for (Key k : c.keys) s.keys().push(k);
    EXPECT_EQ(CONFIRMEXI(), c.yes);
    EXPECT_EQ(s.keys().left(), 0u);

    ASSERT_EQ(shots.size(), 1u);
    const Screen& box = shots[0];
    // The literal is split because E is a hex digit and would otherwise be read as part of the
    // escape before it.
    EXPECT_EQ(box.row_text(18, 32, 48), "\xDA\xC4\xC4" "Exit to DOS" "\xC4\xC4\xBF");
    EXPECT_EQ(box.row_text(19, 32, 50), "\xB3      Yes      \xB3\xDB\xDB");
    EXPECT_EQ(box.row_text(20, 32, 50), "\xB3      No       \xB3\xDB\xDB");
    EXPECT_EQ(box.row_text(21, 32, 50), "\xC0" + std::string(15, '\xC4') + "\xD9\xDB\xDB");
    EXPECT_EQ(box.row_text(22, 33, 50), std::string(18, '\xDB'));
    EXPECT_EQ(box.row_text(17, 32, 50), std::string(19, 'x'));
    // Column 35 is a blank inside the item and shows the bar's colour; column 39 holds the hot
    // key, Y or N.
    EXPECT_EQ(box.cell(19, 35).attr, attr_of(kColourPalette.menu, kEnhanced)) << "the bar starts on Yes";
    EXPECT_EQ(box.cell(20, 35).attr, attr_of(kColourPalette.menu, kStandard));
    EXPECT_EQ(box.cell(19, 39).attr, attr_of(kColourPalette.hot_key, kEnhanced));
    EXPECT_EQ(box.cell(20, 39).attr, attr_of(kColourPalette.hot_key, kStandard));

    // What the box covered comes back, with the colour and the cursor.
    for (int r = 18; r <= 21; ++r)
      for (int col = 32; col <= 48; ++col) ASSERT_EQ(s.screen().cell(r, col), before.cell(r, col)) << r << "," << col;
    EXPECT_EQ(s.screen().colour(), "GR+/R");
    EXPECT_EQ(s.screen().row(), 3);
    EXPECT_EQ(s.screen().col(), 7);
  }
}

}  // namespace
}  // namespace lr
