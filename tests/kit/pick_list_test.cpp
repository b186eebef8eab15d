/*
 * Drives the pick list with scripted keys over real tables in a temporary directory. Each test
 * fills a table, queues the keys and calls pick_from_list, which takes them until one ends the
 * list. The outcome is then read from the return value, AS_DBEFOUN, the current record and the
 * screen, which must be as it was before the call.
 */
#include "kit/pick_list.h"

#include <gtest/gtest.h>

#include "db/tables.h"
#include "palette_fixture.h"
#include "kit/screen_lines.h"
#include "league/settings.h"

namespace lr {
namespace {

// The four numbers are the box's top row, left column, bottom row and right column: the frame test
// finds its corners at row 5, column 19 and row 19, column 61.
const PickList kMembers{"Find Member", "Select a member and press Enter or ESC to exit", 5, 19, 19, 61,
                        {{"Number", "BNO"}, {"Name", "BNAME"}}};
const PickList kTeams{"Find Team", "Select a team and press Enter or ESC to exit", 5, 19, 19, 61,
                      {{"Number", "TNO"}, {"Team Name", "TNAME"}}};

struct PickLists : ::testing::Test {
  test::PaletteSession s;
  test::TempDir dir;
  std::string shown;  // the screen while the list (or its alert) waits
  bool cursor_shown = false;
  std::string colour_then;

  void SetUp() override {
    s.tables().set_data_directory(dir.str());
    // Tests queue F2 ahead of the key that ends the list, so the capture is taken while the window
    // is still up.
    s.keyboard().bind(Key::F2, [this] {
      shown = s.dump();
      cursor_shown = s.screen().cursor_visible();
      colour_then = s.screen().colour();
    });
    SHOWSCRN("Member Change");
    // Hidden here so that a visible cursor in the capture can only come from the list.
    s.screen().show_cursor(false);
  }
  void TearDown() override { s.tables().close_all(); }

  // Numbers the members from 1 in the order given, so BNO equals the record number. Appending
  // leaves the last record current, hence the go_top; with no names the table stays empty.
  WorkArea& members(std::initializer_list<const char*> names) {
    CRMEMDB();
    WorkArea& a = s.tables().use(kBowlerFile);
    int n = 0;
    for (const char* name : names) {
      a.append_blank();
      a.set_num("BNO", ++n);
      a.set_str("BNAME", name);
    }
    a.go_top();
    return a;
  }
};

TEST_F(PickLists, EmptyTableIsToldAndGivesNothing) {
  members({});
  const SavedScreen before = s.screen().save_all();
  // Set first, so that false afterwards proves the call cleared it.
  AS_DBEFOUN(true);
  s.keys().push({Key::F2, Key::Enter});
  EXPECT_FALSE(pick_from_list(kMembers));
  EXPECT_FALSE(AS_DBEFOUN());
  EXPECT_NE(shown.find("The database is empty."), std::string::npos) << shown;
  EXPECT_NE(shown.find(std::string(26, ' ') + "Press Enter to continue ...\n"), std::string::npos) << shown;
  EXPECT_EQ(s.keys().left(), 0u);
  EXPECT_TRUE(s.screen().save_all().cells == before.cells) << s.dump();
}

TEST_F(PickLists, FrameBoxHeadingsAndRows) {
  members({"Mary McDonald", "Joe Blow", "Ann Smith"});
  s.keys().push({Key::F2, Key::Esc});
  pick_from_list(kMembers);
  std::vector<std::string> rows;
  // The padding lets substr reach any screen column, since it throws when the start lies past the
  // end of a short line.
  for (std::size_t p = 0, e; (e = shown.find('\n', p)) != std::string::npos; p = e + 1)
    rows.push_back(shown.substr(p, e - p) + std::string(80, ' '));
  ASSERT_EQ(rows.size(), 25u) << shown;
  EXPECT_EQ(rows[1].substr(0, 34), "Quillmoor's Laneroll - Find Member");
  EXPECT_EQ(rows[5].substr(19, 1), "\xDA");
  EXPECT_EQ(rows[19].substr(61, 1), "\xD9");
  // One row below the box and just right of its edge at column 61.
  EXPECT_EQ(rows[20].substr(62, 2), "\xDB\xDB") << "the shadow";
  EXPECT_EQ(rows[24].substr(17, 46), "Select a member and press Enter or ESC to exit");
  // Searches only below the title line.
  const std::string inside = shown.substr(shown.find('\n', shown.find("Find Member")));
  for (const char* t : {"Number", "Name", "Mary McDonald", "Joe Blow", "Ann Smith"})
    EXPECT_NE(inside.find(t), std::string::npos) << t << "\n" << shown;
  EXPECT_TRUE(cursor_shown);
  EXPECT_EQ(colour_then, kColourPalette.menu);
}

// Moves stop at the ends: four Downs over three records stay on 3, and Up from the first stays on
// 1. A letter that matches nothing and Tab leave the list open, so Esc is still taken.
TEST_F(PickLists, KeysDecide) {
  const struct {
    std::vector<Key> keys;
    bool found;
    uint32_t recno;  // the current record afterwards, when found
  } cases[] = {
      {{Key::Enter}, true, 1},
      {{Key::Down, Key::Enter}, true, 2},
      {{Key::End, Key::Enter}, true, 3},
      {{Key::Down, Key::Down, Key::Down, Key::Down, Key::Enter}, true, 3},
      {{Key::Up, Key::Enter}, true, 1},
      {{Key::Down, Key::Esc}, false, 0},
      {{key_of('x'), Key::Tab, Key::Esc}, false, 0},
  };
  WorkArea& a = members({"Mary McDonald", "Joe Blow", "Ann Smith"});
  for (const auto& c : cases) {
    a.go_top();
    // Starts as the opposite of what is expected, so a call that leaves the flag alone fails.
    AS_DBEFOUN(!c.found);
    for (Key k : c.keys) s.keys().push(k);
    const SavedScreen before = s.screen().save_all();
    EXPECT_EQ(pick_from_list(kMembers), c.found) << key_name(c.keys[0]);
    EXPECT_EQ(AS_DBEFOUN(), c.found);
    if (c.found) {
      EXPECT_EQ(a.recno(), c.recno) << key_name(c.keys[0]);
    }
    EXPECT_EQ(s.keys().left(), 0u);
    const SavedScreen after = s.screen().save_all();
    EXPECT_TRUE(after.cells == before.cells) << s.dump();
    EXPECT_FALSE(after.cursor_visible);
    EXPECT_EQ(after.colour, before.colour);
  }
}

// Typed letters add up: m, ma and mar stay on Mary, and the k moves on to Mark, record 4. After j,
// Up and a, the search is for a alone, which gives Ann, record 3.
TEST_F(PickLists, TypingTheStartOfANameMovesToTheFirstMatch) {
  const struct {
    const char* typed;
    std::vector<Key> then;
    uint32_t recno;
  } cases[] = {
      {"m", {}, 1},       {"mark", {}, 4},   {"MARK", {}, 4},    {"j", {}, 2},
      {"an", {}, 3},      {"x", {}, 5},      // nothing starts so: the bar stays
      {"mq", {}, 1},      // q matches nothing, with m or alone: stays on Mary
      {"ma", {Key::Down}, 2}, {"j", {Key::Up, key_of('a')}, 3},  // a move starts the text again
      {"jm", {}, 1},      // m matches nothing after j: it starts again as m
      {"zed", {}, 5},     // found past the window's first record
  };
  WorkArea& a = members({"Mary McDonald", "Joe Blow", "Ann Smith", "Mark Jones", " Zed Blank"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Starting on the last record shows that the search also finds names above the bar, and tells
    // a bar that stayed (5) from one that moved.
    a.go_to(5);
    s.keys().type(c.typed);
    for (Key k : c.then) s.keys().push(k);
    s.keys().push(Key::Enter);
    ASSERT_TRUE(pick_from_list(kMembers));
    EXPECT_EQ(a.recno(), c.recno);
  }
}

TEST_F(PickLists, StartsOnTheCurrentRecord) {
  WorkArea& a = members({"Mary McDonald", "Joe Blow", "Ann Smith"});
  a.go_to(3);
  s.keys().push(Key::Enter);
  ASSERT_TRUE(pick_from_list(kMembers));
  EXPECT_EQ(a.recno(), 3u);
}

// Record 2 of three is deleted, once as the record the list would start on and once as the one
// Down would reach. Both times record 3 takes its place.
TEST_F(PickLists, DeletedRecordsAreNotOffered) {
  CRTEAMDB();
  WorkArea& t = s.tables().use(kTeamFile);
  for (const char* name : {"Pin Pals", "Gutter Gang", "Strikers"}) {
    t.append_blank();
    t.set_num("TNO", t.recno());
    t.set_str("TNAME", name);
  }
  t.go_to(2);
  t.set_deleted(true);
  s.keys().push({Key::F2, Key::Enter});
  ASSERT_TRUE(pick_from_list(kTeams));
  EXPECT_EQ(t.recno(), 3u) << "the list starts on the next team shown";
  EXPECT_EQ(shown.find("Gutter Gang"), std::string::npos) << shown;

  t.go_top();
  s.keys().push({Key::Down, Key::Enter});
  ASSERT_TRUE(pick_from_list(kTeams));
  EXPECT_EQ(t.recno(), 3u) << "Down from team 1 passes over the deleted team";
}

// The table holds a record, but none that can be shown, so it gets the same alert as an empty one.
TEST_F(PickLists, OnlyDeletedRecordsCountAsEmpty) {
  CRTEAMDB();
  WorkArea& t = s.tables().use(kTeamFile);
  t.append_blank();
  t.set_str("TNAME", "Gone");
  t.set_deleted(true);
  s.keys().push({Key::F2, Key::Enter});
  EXPECT_FALSE(pick_from_list(kTeams));
  EXPECT_NE(shown.find("The database is empty."), std::string::npos) << shown;
}

}  // namespace
}  // namespace lr
