/*
 * Runs browse(), the scrolling record list, over records that exist just as a count and a current
 * index. FakeRecords supplies the movement callbacks, and pick_list and CellBrowse build a Browse
 * whose column blocks read the current index, so a row shows whichever record the source stands on
 * when it is drawn. Keys are queued before browse() is called; the handler then looks at the last
 * key and ends the browse with Select (true) or Abort (false). Screen checks are made from a
 * lambda bound to F2, which runs while the list is still up.
 */
#include "platform/ui/browser.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/keys/keyboard.h"
#include "support/session.h"

namespace lr {
namespace {

using test::Session;

// Records 1..n with the names "Name 1"...; the current one is cur.
struct FakeRecords {
  int n;
  // Counted from 0, while the columns show it plus 1: cur 14 is displayed as 15.
  long cur = 0;
  bool unsigned_skip = false;  // reports moves back as a positive count
  explicit FakeRecords(int count, long start = 0) : n(count), cur(start) {}
  // The callbacks hold this, so the FakeRecords must stay where it is and outlive the Browse that
  // uses them.
  BrowseSource source() {
    return {
        .skip = [this](long k) {
          // The inner max keeps the upper bound at 0 when there are no records, as clamp needs its
          // bounds in order. With 22 records, a skip of 11 from index 11 stops at 21 and reports
          // 10.
          const long to = std::clamp(cur + k, 0L, std::max(0L, static_cast<long>(n) - 1));
          const long moved = to - cur;
          cur = to;
          // With unsigned_skip a move from 20 to 9 is reported as 11 instead of -11, so the
          // browser has to take the direction from what it asked for, not from the answer.
          return unsigned_skip ? std::labs(moved) : moved;
        },
        .top = [this] { cur = 0; },
        .bottom = [this] { cur = std::max(0, n - 1); },
        .empty = [this] { return n == 0; },
        .position = [this] { return cur; },
        .go = [this](long p) { cur = p; },
    };
  }
};

// Both vectors grow by one entry per handler call, so equal positions belong to the same call.
struct Seen {
  std::vector<BrowseMode> modes;
  std::vector<int> columns;
};

// Rows 6..18 of the member pick list: headings, rule, eleven records.
Browse pick_list(FakeRecords& r, Seen& seen) {
  Browse b;
  b.top = 6;
  b.left = 20;
  b.bottom = 18;
  b.right = 60;
  b.colour = "N/W,W+/N";
  // The blocks read r.cur when they are called, not when the Browse is built; r must outlive the
  // Browse.
  b.columns = {{"Number", 6, [&r] { return std::to_string(r.cur + 1); }},
               {"Name", 30, [&r] { return "Name " + std::to_string(r.cur + 1); }}};
  b.source = r.source();
  b.handler = [&seen](BrowseMode m, int col) {
    seen.modes.push_back(m);
    seen.columns.push_back(col);
    if (m == BrowseMode::Empty) return BrowseAction::Abort;
    // Hitting an end or being idle is no reason to stop. The last key is looked at just for
    // Exception, the mode in which the browser passes on a key it does not handle itself.
    if (m != BrowseMode::Exception) return BrowseAction::Continue;
    if (keyboard().last() == Key::Esc) return BrowseAction::Abort;
    if (keyboard().last() == Key::Enter) return BrowseAction::Select;
    return BrowseAction::Continue;
  };
  return b;
}

TEST(Browser, MovesTheBarAndSelectsTheRecordUnderIt) {
  struct Case {
    int records;
    long start;
    std::vector<Key> keys;
    long chosen;  // 0-based record current after Enter
  };
  // The window has eleven record rows (8 to 18), hence a page is eleven records: PgDn takes 0 to
  // 11 and PgUp takes 20 to 9. Moves past either end stop on the first or last record.
  const Case cases[] = {
      {30, 0, {Key::Enter}, 0},
      {30, 0, {Key::Down, Key::Down, Key::Enter}, 2},
      {30, 5, {Key::Up, Key::Enter}, 4},
      {30, 0, {Key::PgDn, Key::Enter}, 11},
      {30, 20, {Key::PgUp, Key::Enter}, 9},
      {30, 12, {Key::Home, Key::Enter}, 0},
      {30, 3, {Key::End, Key::Enter}, 29},
      {30, 0, {Key::Up, Key::Enter}, 0},
      {30, 29, {Key::Down, Key::Enter}, 29},
      {3, 0, {Key::PgDn, Key::Enter}, 2},
  };
  for (const auto& c : cases) {
    // The bar must end on the same record whichever way the source reports its backward moves.
    for (bool unsigned_skip : {false, true}) {
      Session s;
      FakeRecords r(c.records, c.start);
      r.unsigned_skip = unsigned_skip;
      Seen seen;
      for (Key k : c.keys) s.keys().push(k);
      EXPECT_TRUE(browse(pick_list(r, seen)));
      EXPECT_EQ(r.cur, c.chosen) << "from " << c.start;
    }
  }
}

TEST(Browser, HandlerHearsWhatHappened) {
  Session s;
  FakeRecords r(3);
  Seen seen;
  s.keys().push({Key::Up, Key::Down, Key::Down, Key::Down, Key::Right, Key::Right, key_of('x'), Key::Esc});
  EXPECT_FALSE(browse(pick_list(r, seen)));
  // One call per key: Up on the first record hits the top, two Downs reach the third and last
  // record, the next Down hits the bottom. Both Rights count as idle, though the second cannot
  // move; 'x' and Esc are passed on as exceptions.
  const std::vector<BrowseMode> modes = {BrowseMode::HitTop, BrowseMode::Idle,      BrowseMode::Idle,
                                         BrowseMode::HitBottom, BrowseMode::Idle,   BrowseMode::Idle,
                                         BrowseMode::Exception, BrowseMode::Exception};
  EXPECT_EQ(seen.modes, modes);
  EXPECT_EQ(seen.columns.back(), 2);  // two columns: Right stops on the last
}

TEST(Browser, EmptySourceIsReportedAtOnce) {
  Session s;
  FakeRecords r(0);
  Seen seen;
  // No key is queued, so the handler has to be told of the empty source before the browser waits
  // for one.
  EXPECT_FALSE(browse(pick_list(r, seen)));
  EXPECT_EQ(seen.modes, std::vector<BrowseMode>{BrowseMode::Empty});
}

TEST(Browser, DrawsHeadingsRowsAndTheBar) {
  Session s;
  FakeRecords r(30, 14);
  Seen seen;
  std::vector<std::string> rows;
  Attr bar = 0, other = 0;
  s.keyboard().bind(Key::F2, [&] {
    for (int row = 6; row <= 18; ++row) rows.push_back(s.text(row, 20, 41));
    bar = s.screen().cell(8, 20).attr;
    other = s.screen().cell(9, 20).attr;
  });
  s.keys().push({Key::F2, Key::Esc});
  browse(pick_list(r, seen));
  ASSERT_EQ(rows.size(), 13u);
  // s.text returns all 41 columns, so the expected text is filled with blanks to the same width.
  auto pad = [](std::string t) {
    t.resize(41, ' ');
    return t;
  };
  EXPECT_EQ(rows[0], pad("Number \xB3 Name"));
  // The rule runs under the 6-wide column and the blank after it, which puts the joint in the
  // eighth place, right below the heading's separator.
  EXPECT_EQ(rows[1].substr(0, 9), "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC5\xC4");
  EXPECT_EQ(rows[2], pad("15     \xB3 Name 15"));  // starts on the current record
  EXPECT_EQ(rows[12], pad("25     \xB3 Name 25"));
  EXPECT_EQ(bar, *parse_pair("W+/N"));
  EXPECT_EQ(other, *parse_pair("N/W"));
  // Drawing the rows means moving the source through eleven records; it has to be back on the
  // bar's record afterwards.
  EXPECT_EQ(r.cur, 14);
}

TEST(Browser, BarStaysOnItsRecordWhenTheWindowScrolls) {
  Session s;
  FakeRecords r(30);
  r.unsigned_skip = true;
  Seen seen;
  std::string first_row, bar_row;
  s.keyboard().bind(Key::F2, [&] {
    first_row = s.text(8, 20, 7);
    // Finds the bar by its colour, so the test does not assume which row it is on.
    for (int row = 8; row <= 18; ++row)
      if (s.screen().cell(row, 20).attr == *parse_pair("W+/N")) bar_row = s.text(row, 20, 7);
  });
  // Ten Downs bring the bar to the bottom row and the other two scroll, so the window shows
  // records 3 to 13 with the bar on 13.
  for (int i = 0; i < 12; ++i) s.keys().push(Key::Down);  // one past the window
  s.keys().push({Key::F2, Key::Enter});
  EXPECT_TRUE(browse(pick_list(r, seen)));
  EXPECT_EQ(r.cur, 12);
  EXPECT_EQ(first_row, "3      ");
  EXPECT_EQ(bar_row, "13     ");
}

// PgDn that cannot move a whole window (the last page) puts the bar on the
// last record at the bottom of a full window, not the last record alone at
// the top of an almost empty one.
TEST(Browser, PgDnOntoTheLastPageKeepsTheWindowFull) {
  for (bool unsigned_skip : {false, true}) {
    Session s;
    FakeRecords r(22);
    r.unsigned_skip = unsigned_skip;
    Seen seen;
    std::string first_row, last_row, bar_row;
    s.keyboard().bind(Key::F2, [&] {
      first_row = s.text(8, 20, 7);
      last_row = s.text(18, 20, 7);
      for (int row = 8; row <= 18; ++row)
        if (s.screen().cell(row, 20).attr == *parse_pair("W+/N")) bar_row = s.text(row, 20, 7);
    });
    // The first PgDn goes from record 1 to 12. The second asks for eleven more but just ten are
    // left, so the bar stops on 22 and the window shows 12 to 22.
    s.keys().push({Key::PgDn, Key::PgDn, Key::F2, Key::Enter});
    EXPECT_TRUE(browse(pick_list(r, seen)));
    EXPECT_EQ(r.cur, 21);
    EXPECT_EQ(first_row, "12     ");
    EXPECT_EQ(last_row, "22     ");
    EXPECT_EQ(bar_row, "22     ");
  }
}

// Starting on a record near the end fills the window, the record where it
// falls; with fewer records than rows they all show from the top.
TEST(Browser, StartingNearTheEndFillsTheWindow) {
  struct Case {
    int records;
    long start;
    const char *first, *bar;
  };
  // With 216 records the last full window begins at 216 - 10 = 206. A start further down is shown
  // inside that window instead of at its top.
  const Case cases[] = {
      {216, 213, "206    ", "214    "},  // member 214 of 216: on the ninth of eleven rows
      {216, 215, "206    ", "216    "},
      {216, 100, "101    ", "101    "},  // records enough after it: at the top
      {5, 3, "1      ", "4      "},
  };
  for (const auto& c : cases) {
    Session s;
    FakeRecords r(c.records, c.start);
    Seen seen;
    std::string first_row, bar_row, last_row;
    s.keyboard().bind(Key::F2, [&] {
      first_row = s.text(8, 20, 7);
      last_row = s.text(18, 20, 7);
      for (int row = 8; row <= 18; ++row)
        if (s.screen().cell(row, 20).attr == *parse_pair("W+/N")) bar_row = s.text(row, 20, 7);
    });
    s.keys().push({Key::F2, Key::Enter});
    EXPECT_TRUE(browse(pick_list(r, seen)));
    EXPECT_EQ(r.cur, c.start) << "the current record stays";
    EXPECT_EQ(first_row, c.first) << c.start;
    EXPECT_EQ(bar_row, c.bar) << c.start;
    // Five records cannot reach row 18, so the bottom row is checked just for the longer lists.
    if (c.records >= 11) {
      EXPECT_NE(last_row, "       ") << "the window is full";
    }
  }
}

}  // namespace
}  // namespace lr

namespace lr {
namespace {

// A browse of cells: three columns, rules with joints above and below, the
// bar on one cell, the cell keys.
struct CellBrowse {
  // The blocks and the handler set up below hold this, so a CellBrowse must not be copied or moved
  // once built.
  FakeRecords r{3};
  std::vector<std::string> names{"Ann", "Bob", "Cy"};
  std::vector<int> columns_seen;
  std::vector<long> records_seen;
  Browse b;
  CellBrowse() {
    // Row 6 takes the headings, 7 the upper rule and 12 the footing rule, which leaves rows 8 to
    // 11 for records: one more than there are.
    b.top = 6;
    b.left = 2;
    b.bottom = 12;
    b.right = 30;
    b.colour = "N/W,W+/N";
    b.columns = {{"No", 4, [this] { return std::to_string(r.cur + 1); }},
                 {"Name", 6, [this] { return names[static_cast<std::size_t>(r.cur)]; }},
                 {"Pts", 5, [] { return std::string("0.00"); }}};
    b.source = r.source();
    b.heading_sep = "\xC4\xC2\xC4";
    b.footing_sep = "\xC4\xC1\xC4";
    b.cell_bar = true;
    b.column_keys = true;
    b.handler = [this](BrowseMode m, int col) {
      if (m != BrowseMode::Exception) return BrowseAction::Continue;
      if (keyboard().last() == Key::Esc) return BrowseAction::Abort;
      if (keyboard().last() == Key::Enter) {
        // Changes the data behind the cell; Redraw is what makes the browser ask the column blocks
        // again and show it.
        names[static_cast<std::size_t>(r.cur)] = "Zed";
        return BrowseAction::Redraw;
      }
      columns_seen.push_back(col);
      records_seen.push_back(r.cur);
      return BrowseAction::Continue;
    };
  }
};

TEST(Browser, CellKeysMoveBetweenColumnsAndCtrlPgKeysBetweenRecords) {
  Session s;
  CellBrowse c;
  const Key x = key_of('x');
  // Each 'x' is a probe: the browser passes it to the handler, which notes the column and record
  // the bar is on after the key before it.
  s.keys().push({Key::End, x, Key::Home, x, Key::CtrlRight, x, Key::CtrlLeft, x, Key::CtrlEnd, x, Key::CtrlHome, x,
                 Key::Right, x, Key::Down, Key::CtrlPgDn, x, Key::Home, x, Key::CtrlPgUp, x, Key::Esc});
  EXPECT_FALSE(browse(c.b));
  EXPECT_EQ(c.columns_seen, (std::vector<int>{3, 1, 3, 1, 3, 1, 2, 2, 1, 1}));
  EXPECT_EQ(c.records_seen, (std::vector<long>{0, 0, 0, 0, 0, 0, 0, 2, 2, 0})) << "Home stays on its record";
}

TEST(Browser, TheCellBarItsCursorTheRulesAndARedrawAfterTheHandler) {
  Session s;
  CellBrowse c;
  std::vector<std::string> rows;
  Attr bar = 0, beside = 0;
  int cursor_row = -1, cursor_col = -1;
  s.keyboard().bind(Key::F2, [&] {
    rows.clear();
    for (int row = 6; row <= 12; ++row) rows.push_back(s.text(row, 2, 29));
    // Row 9 is the second record. The Name column starts at column 9: left edge 2, the 4-wide No
    // column and a 3-wide separator.
    bar = s.screen().cell(9, 9).attr;
    beside = s.screen().cell(9, 2).attr;
    cursor_row = s.screen().row();
    cursor_col = s.screen().col();
  });
  // Enter comes before F2, so the picture is taken after the handler's change and redraw.
  s.keys().push({Key::Down, Key::Right, Key::Enter, Key::F2, Key::Esc});
  EXPECT_FALSE(browse(c.b));
  ASSERT_EQ(rows.size(), 7u);
  auto pad = [](std::string t) {
    // A rule is extended with its own line character and other text with blanks. The empty() test
    // comes first because back() on an empty string is undefined.
    t.resize(29, t.empty() || t.back() != '\xC4' ? ' ' : '\xC4');
    return t;
  };
  EXPECT_EQ(rows[0], pad("No   \xB3 Name   \xB3 Pts"));
  EXPECT_EQ(rows[1], pad("\xC4\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC4\xC4"));
  EXPECT_EQ(rows[2], pad("1    \xB3 Ann    \xB3 0.00"));
  EXPECT_EQ(rows[3], pad("2    \xB3 Zed    \xB3 0.00")) << "the handler's change is shown";
  // The fourth record row has no record and stays blank.
  EXPECT_EQ(rows[5], pad(""));
  EXPECT_EQ(rows[6], pad("\xC4\xC4\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xC4\xC4\xC4"))
      << "the footing rule on the window's last row";
  EXPECT_EQ(bar, *parse_pair("W+/N")) << "the Name cell of the bar's record";
  EXPECT_EQ(beside, *parse_pair("N/W"));
  // The screen cursor stands on the first place of the bar's cell.
  EXPECT_EQ(cursor_row, 9);
  EXPECT_EQ(cursor_col, 9);
}

}  // namespace
}  // namespace lr
