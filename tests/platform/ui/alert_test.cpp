/*
 * Runs the modal alert box on scripted keys and checks the button it returns, what it draws and
 * that the screen comes back afterwards. A test creates a Session first, queues its keys, then
 * calls alert, which takes them from that queue. Since the box is gone once alert returns, the
 * drawing tests bind F1 to a lambda that copies the screen dump while the box is still up, and
 * queue F1 ahead of Enter.
 */
#include "platform/ui/alert.h"

#include <gtest/gtest.h>

#include "platform/keys/keyboard.h"
#include "support/session.h"

namespace lr {
namespace {

using test::Session;

// The result is the button's number counted from 1, or 0 for Esc. Moving wraps at both ends: Left
// from Ok lands on Cancel (2), and two Tabs come back to Ok (1). A button's first letter chooses
// it at once in either case, without Enter.
TEST(Alert, ChoosesAButton) {
  struct Case {
    std::vector<Key> keys;
    int chosen;
  };
  const std::vector<std::string> buttons = {"Ok", "Cancel"};
  const Case cases[] = {
      {{Key::Enter}, 1},
      {{Key::Right, Key::Enter}, 2},
      {{Key::Tab, Key::Tab, Key::Enter}, 1},
      {{Key::Left, Key::Enter}, 2},
      {{Key::ShiftTab, Key::Enter}, 2},
      {{key_of('c')}, 2},
      {{key_of('O')}, 1},
      {{key_of('x'), Key::Esc}, 0},
      {{Key::Right, Key::Esc}, 0},
  };
  for (const auto& c : cases) {
    Session s;
    for (Key k : c.keys) s.keys().push(k);
    EXPECT_EQ(alert("Record scores ?", buttons), c.chosen);
    // A key left over would mean the alert closed too early, for instance on the 'x', which begins
    // no button and must be passed over.
    EXPECT_EQ(s.keys().left(), 0u);
  }
}

TEST(Alert, CentredLinesAndTheDefaultButton) {
  Session s;
  std::string snapshot;
  s.keyboard().bind(Key::F1, [&] { snapshot = s.dump(); });
  s.keys().push({Key::F1, Key::Enter});
  EXPECT_EQ(alert("The Help Database was not found.;Help is not available."), 1);
  // 32-character widest line: a box 36 wide, 6 high, centred.
  const int left = (80 - 36) / 2, top = (25 - 6) / 2;
  std::vector<std::string> rows;
  for (std::size_t a = 0, b; (b = snapshot.find('\n', a)) != std::string::npos; a = b + 1)
    rows.push_back(snapshot.substr(a, b - a));
  // left is 22 and top is 9 (19 / 2 rounded down), so the frame's corners are at row 9, column 22
  // and row 14, column 57.
  EXPECT_EQ(rows[top].substr(left, 1), "\xDA");
  EXPECT_EQ(rows[top + 5].substr(left + 35, 1), "\xD9");
  EXPECT_EQ(rows[top + 1].substr(left + 2, 32), "The Help Database was not found.");
  // The 22-character line is centred in 32 columns, 5 blanks on each side.
  EXPECT_EQ(rows[top + 2].substr(left + 2, 32), "     Help is not available.     ");
  EXPECT_EQ(rows[top + 4].substr(left + 2 + 14, 4), " Ok ");
}

TEST(Alert, LongLinesGoOnOverFurtherLinesCutAtBlanks) {
  struct Case {
    std::string message;
    std::vector<std::string> lines;  // as shown, trimmed
  };
  // Longer than the 76 columns a line may take and without a blank to cut at, so it is split at 76
  // and the other 14 characters go on the next line.
  const std::string path(90, 'P');
  // In the first case the second line stops at 72 characters, because " file" would make it 77.
  const Case cases[] = {
      {"Cannot open BOWLER.DBF;the file is cut short: the header counts 99990 records of 180 bytes, "
       "the file holds 99988",
       {"Cannot open BOWLER.DBF",
        "the file is cut short: the header counts 99990 records of 180 bytes, the",
        "file holds 99988"}},
      {"Cannot create " + path + ".DBF", {"Cannot create", std::string(76, 'P'), std::string(14, 'P') + ".DBF"}},
  };
  for (const auto& c : cases) {
    Session s;
    std::string snapshot;
    s.keyboard().bind(Key::F1, [&] { snapshot = s.dump(); });
    s.keys().push({Key::F1, Key::Enter});
    EXPECT_EQ(alert(c.message), 1);
    std::vector<std::string> shown;
    for (std::size_t a = 0, b; (b = snapshot.find('\n', a)) != std::string::npos; a = b + 1) {
      std::string row = snapshot.substr(a, b - a);
      // The text between the frame's sides, trimmed.
      const auto l = row.find('\xB3'), r = row.rfind('\xB3');
      if (l == std::string::npos || r == l) continue;
      row = row.substr(l + 1, r - l - 1);
      const auto first = row.find_first_not_of(' ');
      // Rows inside the frame that hold nothing but blanks are not text lines and are dropped.
      if (first == std::string::npos) continue;
      shown.push_back(row.substr(first, row.find_last_not_of(' ') - first + 1));
    }
    // Must stop the test here: pop_back on an empty vector is undefined.
    ASSERT_FALSE(shown.empty()) << snapshot;
    shown.pop_back();  // the button row
    EXPECT_EQ(shown, c.lines) << snapshot;
  }
}

TEST(Alert, PutsTheScreenBack) {
  Session s;
  // Each row gets its own letter, 'a' to 'y', so a row put back in the wrong place shows up as
  // well as one not put back.
  for (int r = 0; r < 25; ++r) s.screen().say(r, 0, std::string(80, static_cast<char>('a' + r % 26)));
  s.screen().set_cursor(3, 7);
  const std::string before = s.dump();
  s.keys().push(Key::Esc);
  EXPECT_EQ(alert("The database is empty."), 0);
  EXPECT_EQ(s.dump(), before);
  EXPECT_EQ(s.screen().row(), 3);
  EXPECT_EQ(s.screen().col(), 7);
}

}  // namespace
}  // namespace lr
