/*
 * Checks the title screen that BOWLLOGO draws: its letters, version line, colours, duration and
 * response to a key. The logo is already cleared when BOWLLOGO returns, so the fixture's screen
 * backend keeps a copy of each presented frame and the tests inspect the first one. SetUp installs
 * the fixture's keyboard and screen globally, and both share a fake clock with the scripted keys.
 * Tests therefore queue keys or change the palette before the call, then look at the frames, the
 * clock or the screen left behind. The last test repeats the run on a complete headless session.
 */
#include "shell/bowllogo.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "platform/screen/colour.h"
#include "shell/block_font.h"
#include "kit/palette_fixture.h"
#include "support/session.h"

namespace lr {
namespace {

// Records the screen at each present, so a test can look at what was shown
// before the final clear.
class Recording : public ScreenBackend {
 public:
  void present(const Screen& s) override { frames.push_back(s.save_all()); }
  bool colour_capable() const override { return colour; }
  bool colour = true;
  std::vector<SavedScreen> frames;
};

std::string row_of(const SavedScreen& f, int r) {
  std::string t;
  // Cells are stored row by row, so row 24, column 33 is index 24 * 80 + 33 = 1953. The cast to
  // char lets block characters compare equal to literals such as '\xDB', even where char is
  // signed.
  for (int c = 0; c < Screen::kCols; ++c) t += static_cast<char>(f.cells[r * Screen::kCols + c].ch);
  return t;
}

class Logo : public ::testing::Test {
 protected:
  // Declaration order matters: keys needs the clock, kb needs both, and screen needs rec, so each
  // must be constructed before its user.
  FakeClock clock{test::Session::default_today()};
  ScriptedKeys keys{clock};
  Keyboard kb{keys, clock};
  Recording rec;
  Screen screen{rec};
  void SetUp() override {
    install_keyboard(&kb);
    install_screen(&screen);
    use_palette(kColourPalette);
    screen.set_colour("");
  }
  void TearDown() override {
    // The installed pointers refer to fixture members, which are destroyed after TearDown, so they
    // are withdrawn here before they can dangle.
    install_keyboard(nullptr);
    install_screen(nullptr);
    reset_colours();
  }
  // The first frame shown: the whole title at once.
  const SavedScreen& title() { return rec.frames.at(0); }
};

TEST_F(Logo, BlockLettersVersionAndColourInOneUpdate) {
  BOWLLOGO();
  // An ASSERT rather than an EXPECT, because everything below reads the first frame.
  ASSERT_EQ(rec.frames.size(), 2u) << "the title in one update, then the clear in one";
  const SavedScreen& f = title();
  const std::set<char> blocks = {'\xDB', '\xDC', '\xDF', ' '};
  // Returns whether the span has anything but blanks, and on the way fails the test for each
  // character that is not a block or a blank.
  auto ink = [&](int r, int from, int to) {
    bool any = false;
    for (int c = from; c <= to; ++c) {
      const char ch = row_of(f, r)[c];
      EXPECT_TRUE(blocks.count(ch)) << "row " << r << " col " << c;
      any = any || ch != ' ';
    }
    return any;
  };
  for (int r = 1; r <= 7; ++r) {
    EXPECT_EQ(row_of(f, r).substr(0, 7), std::string(7, ' ')) << r;
    EXPECT_TRUE(ink(r, 7, 79)) << r;
  }
  EXPECT_EQ(row_of(f, 0), std::string(80, ' '));
  EXPECT_EQ(row_of(f, 8), std::string(80, ' '));
  for (int r = 9; r <= 15; ++r) {
    EXPECT_EQ(row_of(f, r).substr(0, 10), std::string(10, ' ')) << r;
    EXPECT_TRUE(ink(r, 10, 79)) << r;
  }
  for (int r = 16; r <= 23; ++r) EXPECT_EQ(row_of(f, r), std::string(80, ' ')) << r;
  // The letters start at their columns.
  bool at7 = false, at10 = false;
  // One inked row is enough. Together with the blank columns 0 to 6 checked above, it pins the
  // left edge of the name at exactly column 7.
  for (int r = 1; r <= 7; ++r) at7 = at7 || row_of(f, r)[7] != ' ';
  for (int r = 9; r <= 15; ++r) at10 = at10 || row_of(f, r)[10] != ' ';
  EXPECT_TRUE(at7);
  EXPECT_TRUE(at10);
  // Centred: the text is 13 wide, which leaves 67 columns, 33 on the left and the odd one on the
  // right.
  EXPECT_EQ(row_of(f, 24), std::string(33, ' ') + "Version 1.50a" + std::string(34, ' '));
  // The normal colour of the colour palette everywhere.
  const Attr normal = parse_colour(kColourPalette.normal)[kStandard];
  // Blank cells count too. The ASSERT stops at the first wrong cell instead of reporting up to a
  // whole screen of them.
  for (int i = 0; i < Screen::kRows * Screen::kCols; ++i) ASSERT_EQ(f.cells[i].attr, normal) << i;
}

// The block letters as drawn: '#' the full block, '\'' the upper half,
// ',' the lower half.
std::string blocks(std::string_view picture) {
  std::string t;
  // Other characters, blanks included, pass through unchanged: ",# '" becomes \xDC, \xDB, a blank
  // and \xDF.
  for (char c : picture) t += c == '#' ? '\xDB' : c == '\'' ? '\xDF' : c == ',' ? '\xDC' : c;
  return t;
}

TEST_F(Logo, TheLettersSpellTheNames) {
  BOWLLOGO();
  const char* const quillmoors[kBlockRows] = {
      ",#####,        ## ## ##                               ##       ",
      "##   ##           ## ##                               ''       ",
      "##   ## ##  ## ## ## ## #######, ,####, ,####, #####,    ,#####",
      "##   ## ##  ## ## ## ## ## ## ## ##  ## ##  ## ##  ''    ##    ",
      "## , ## ##  ## ## ## ## ## ## ## ##  ## ##  ## ##        '####,",
      "## '#,' ##  ## ## ## ## ## ## ## ##  ## ##  ## ##            ##",
      "'####'# '##### ## ## ## ## ## ## '####' '####' ##        #####'",
  };
  const char* const laneroll[kBlockRows] = {
      "##                                         ## ##",
      "##                                         ## ##",
      "##      ,####, #####, ,####, #####, ,####, ## ##",
      "##      ''  ## ##  ## ##  ## ##  '' ##  ## ## ##",
      "##      ,##### ##  ## ###### ##     ##  ## ## ##",
      "##      ##  ## ##  ## ##     ##     ##  ## ## ##",
      "####### '##### ##  ## '##### ##     '####' ## ##",
  };
  // Each expected row is margin, picture and blanks up to 80 columns: the first name is 63 wide,
  // so 7 + 63 + 10, and the second 48, so 10 + 48 + 22. A picture too wide for its row would wrap
  // the unsigned blank count, and std::string would throw.
  for (int r = 0; r < kBlockRows; ++r) {
    EXPECT_EQ(row_of(title(), 1 + r), std::string(7, ' ') + blocks(quillmoors[r]) +
                                          std::string(80 - 7 - std::string_view(quillmoors[r]).size(), ' '))
        << "row " << 1 + r;
    EXPECT_EQ(row_of(title(), 9 + r), std::string(10, ' ') + blocks(laneroll[r]) +
                                          std::string(80 - 10 - std::string_view(laneroll[r]).size(), ' '))
        << "row " << 9 + r;
  }
  // Distinct letters make distinct shapes: 'l' is not 'i', 'o' is not 'e'.
  EXPECT_NE(block_text("l"), block_text("i"));
  EXPECT_NE(block_text("o"), block_text("e"));
}

TEST_F(Logo, MonochromeUsesTheMonochromeNormalColour) {
  // Replaces the palette chosen in SetUp, so it must come before the call. The backend still
  // reports colour, which leaves the palette as the only difference.
  use_palette(kMonoPalette);
  BOWLLOGO();
  // Column 33 of the bottom row is the "V" of the version text.
  EXPECT_EQ(title().cells[24 * 80 + 33].attr, parse_colour(kMonoPalette.normal)[kStandard]);
}

TEST_F(Logo, EndsAfterThreeSecondsAndClears) {
  const double start = clock.now();
  BOWLLOGO();
  // No key is queued, so the wait runs its full length, measured on the fake clock.
  EXPECT_DOUBLE_EQ(clock.now() - start, 3.0);
  for (int r = 0; r < Screen::kRows; ++r) EXPECT_EQ(screen.row_text(r), std::string(80, ' ')) << r;
}

TEST_F(Logo, AKeyEndsItAtOnceAndIsConsumed) {
  // Two keys tell consumed from merely seen: 'x' must end the logo and be gone, and Enter must
  // still be there for the next wait.
  keys.push({key_of('x'), Key::Enter});
  const double start = clock.now();
  BOWLLOGO();
  EXPECT_DOUBLE_EQ(clock.now(), start);
  EXPECT_EQ(kb.wait(), Key::Enter);
}

TEST(LogoSession, RunsOnTheHeadlessSession) {
  test::PaletteSession s;
  s.keys().push(Key::Esc);
  BOWLLOGO();
  // A cleared screen dumps as 25 empty lines, one for each row.
  EXPECT_EQ(s.dump(), std::string(25, '\n'));
  EXPECT_EQ(s.keys().left(), 0u);
}

}  // namespace
}  // namespace lr
