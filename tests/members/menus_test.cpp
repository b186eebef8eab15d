/*
 * Runs the member and team menus from no open tables to their exit and checks the picture, the
 * colours and the actions behind the hot keys. kMenus describes both menus, and two tests put each
 * entry through the same checks; the others drive one menu only. The keys are queued first, since
 * a menu function returns only after they have led it out, and the screens it passed through are
 * read from the recorder afterwards.
 */
#include <gtest/gtest.h>

#include "league.h"
#include "members/members.h"
#include "members/teams.h"
#include "platform/screen/colour.h"
#include "league/settings.h"

namespace lr::test {
namespace {

class Menus : public League {
 protected:
  Menus() { s.tables().close_all(); }  // the menus open their own tables
};

// Items start at column 35 and the right border stands one blank behind them: width 13, the length
// of "Change Member", gives 35 + 13 + 1 = 49, and width 11 gives 47. The second text of an item is
// what row 24 shows while the bar is on it.
struct MenuCase {
  void (*menu)();
  const char* title;
  int right;  // of the box
  int width;  // of the items
  std::vector<std::pair<std::string, std::string>> items;
};

const MenuCase kMenus[] = {
    {BOWLMEMM, "Member Functions", 49, 13,
     {{"Add Member", "Add new league members"},
      {"Change Member", "Change a member's information"},
      {"Delete Member", "Delete a league member"},
      {"List Member", "List a member's information"},
      {"Quit", "Return to the Main Menu"}}},
    {BOWLTEMM, "Team Functions", 47, 11,
     {{"Add Team", "Add new teams to the League Roster"},
      {"Change Team", "Change a team's information"},
      {"Delete Team", "Delete a team from the League Roster"},
      {"List Team", "List a team's information"},
      {"Quit", "Return to the Main Menu"}}},
};

TEST_F(Menus, ItemsInTheirBoxWithTheBarOnQuit) {
  for (const MenuCase& m : kMenus) {
    SCOPED_TRACE(m.title);
    RecordingKeys k(s);
    k.push(Key::Esc);
    m.menu();
    ASSERT_EQ(k.screens().size(), 1u);
    const std::string& shot = k.screens()[0];
    EXPECT_EQ(picture_row(shot, 1).substr(0, 23 + std::string(m.title).size()),
              std::string("Quillmoor's Laneroll - ") + m.title);
    const std::string top = picture_row(shot, 7);
    EXPECT_EQ(top.substr(33, 1), "\xDA");
    EXPECT_EQ(top.substr(static_cast<std::size_t>(m.right), 1), "\xBF");
    EXPECT_EQ(picture_row(shot, 13).substr(33, 1), "\xC0");
    for (std::size_t i = 0; i < m.items.size(); ++i) {
      std::string text = m.items[i].first;
      text.resize(static_cast<std::size_t>(m.width), ' ');
      EXPECT_EQ(picture_row(shot, 8 + static_cast<int>(i)).substr(35, text.size()), text);
    }
    EXPECT_EQ(picture_row(shot, 20), centred("Use the Up and Down Arrow Keys to Select a Function"));
    EXPECT_EQ(picture_row(shot, 24), centred("Return to the Main Menu"));
    // Left with Esc: every table closed and the screen cleared.
    EXPECT_EQ(s.tables().find("BOWLER"), nullptr);
    EXPECT_EQ(s.tables().find("TEAM"), nullptr);
    EXPECT_EQ(s.dump(), std::string(25, '\n'));
  }
}

TEST_F(Menus, WholeMenuAppearsAtOnce) {
  for (const MenuCase& m : kMenus) {
    SCOPED_TRACE(m.title);
    RecordingKeys k(s);
    // Stays -1 if the key handler never runs, which the check for 1 then reports.
    int shown = -1;
    const int before = s.backend().presents();
    // The handler runs while the menu waits for a key, so the difference is the number of presents
    // it took to appear.
    keyboard().bind(Key::F2, [&] { shown = s.backend().presents() - before; });
    k.push({Key::F2, Key::Esc});
    m.menu();
    // The handler holds references to shown and before, which end with this pass of the loop.
    keyboard().unbind(Key::F2);
    EXPECT_EQ(shown, 1) << "the frame, box and instructions came before the items";
  }
}

TEST_F(Menus, BarOnQuitInTheMenusEnhancedColourAndHotKeysInTheirOwn) {
  keys.push(Key::Esc);
  BOWLMEMM();
  ASSERT_EQ(keys.states().size(), 1u);
  const SavedScreen& shot = keys.states()[0];
  // Cells lie row by row, 80 to a row: row 12, column 36 is cell 12 * 80 + 36 = 996.
  auto attr = [&](int r, int c) { return shot.cells[static_cast<std::size_t>(r * 80 + c)].attr; };
  const ColourSpec menu = parse_colour("N/W,W+/N");
  const ColourSpec hot = parse_colour("B/W,RG+/N");
  EXPECT_EQ(attr(12, 36), menu[kEnhanced]);  // "Quit", under the bar
  EXPECT_EQ(attr(12, 35), hot[kEnhanced]);
  EXPECT_EQ(attr(8, 36), menu[kStandard]);   // "Add Member"
  EXPECT_EQ(attr(8, 35), hot[kStandard]);
}

TEST_F(Menus, HotKeyRunsTheActionAndTheBarStaysOnIt) {
  // Members: A adds (Esc at once), then the menu again with the bar on Add.
  keys.type("a");
  keys.push({Key::Esc, Key::Esc});  // the Add form, its question
  keys.push(Key::Esc);              // the menu
  BOWLMEMM();
  const int add = keys.find(1, 0, "Quillmoor's Laneroll - Add Member");
  ASSERT_GE(add, 0);
  // Searching on from the Add screen skips the menu as it stood before the hot key.
  const int again = keys.find(1, 0, "Quillmoor's Laneroll - Member Functions", add);
  ASSERT_GT(again, add);
  EXPECT_EQ(picture_row(keys.screens()[static_cast<std::size_t>(again)], 24), centred("Add new league members"));
}

TEST_F(Menus, ActionsRunOnTheirOwnTable) {
  // Teams: A adds a team to TEAM (the current table for the team actions).
  keys.type("a");
  keys.type("Pin Pals\r");
  // PgDn stores the team, one Esc declines another, the next leaves the menu.
  keys.push({Key::PgDn, Key::Esc, Key::Esc});
  BOWLTEMM();
  const auto teams = read_back("TEAM");
  ASSERT_EQ(teams.size(), 1u);
  EXPECT_EQ(teams[0].str("TNAME"), "Pin Pals");
  EXPECT_TRUE(read_back("BOWLER").empty());
}

}  // namespace
}  // namespace lr::test
