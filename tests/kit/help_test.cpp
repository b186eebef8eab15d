#include "kit/help.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "db/tables.h"
#include "palette_fixture.h"
#include "platform/core/proc_scope.h"
#include "platform/core/run_state.h"
#include "platform/ui/read_context.h"
#include "helptext/help_table.h"
#include "kit/screen_lines.h"

namespace lr {
namespace {

HelpEntry entry(std::string proc, std::string var, std::string text, int row = 6, int col = 12,
                int width = 30, int lines = 4) {
  return HelpEntry{std::move(proc), std::move(var), row, col, width, lines, std::move(text)};
}

// A session with a data directory holding a small help table, a member
// screen on display and F1 bound to help.
struct Help : ::testing::Test {
  test::PaletteSession s;
  test::TempDir dir;
  std::string shown;  // the screen while the help window waits for a key

  void SetUp() override {
    s.tables().set_data_directory(dir.str());
    write_help_table(s.tables(), {
                                     entry("-", "LNAME", "League name help"),
                                     entry("BOWLRULE", "-", "Rules page help", 4, 10, 40, 6),
                                     entry("-", "NCHOICE", "Any menu help"),
                                     entry("BOWLTEMF", "-", "Team list help"),
                                     entry("-", "", "Any list help"),
                                     entry("HELPME", "-", "never shown"),
                                 });
    SHOWSCRN("League Rules 1/4");
    s.screen().say(6, 10, "The name of your bowling league is");
    s.screen().set_cursor(6, 45);
    bind_help();
    s.keyboard().bind(Key::F2, [this] { shown = s.dump(); });
  }
  void TearDown() override { s.keyboard().unbind(Key::F1); }

  // What F1 does on a screen reading `var` inside `proc`, with the screen
  // captured while the window is up. (A hot key inside the F1 action does
  // not run, so the capture needs help called outside one.)
  void press_f1(const char* proc, const char* var) {
    s.keys().push({Key::F2, Key::Esc});
    ProcScope p(proc);
    ReadingScope r(var);
    HELP(current_proc(), 0, current_field_name());
  }
};

TEST_F(Help, F1IsBoundToHelpForTheProcedureAndField) {
  s.keys().push(Key::Esc);
  {
    ProcScope p("BOWLRULE");
    ReadingScope r("LNAME");
    ASSERT_TRUE(s.keyboard().dispatch(Key::F1));
  }
  EXPECT_EQ(s.keys().left(), 0u) << "the window took the Esc";
  s.keys().push(Key::Esc);
  {
    ProcScope p("BOWLSCFM");
    ReadingScope r("DDATE");
    ASSERT_TRUE(s.keyboard().dispatch(Key::F1));
  }
  EXPECT_EQ(s.keys().left(), 1u) << "no text for this place: no window";
}

TEST_F(Help, FoundByVariableAndScreenPutBack) {
  const SavedScreen before = s.screen().save_all();
  press_f1("BOWLRULE", "LNAME");
  EXPECT_NE(shown.find("League name help"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("Rules page help"), std::string::npos) << "the field's text comes first";
  EXPECT_EQ(s.keys().left(), 0u);
  const SavedScreen after = s.screen().save_all();
  EXPECT_TRUE(after.cells == before.cells) << s.dump();
  EXPECT_EQ(after.row, 6);
  EXPECT_EQ(after.col, 45);
  EXPECT_EQ(after.colour, kColourPalette.normal);
}

TEST_F(Help, FoundByProcedureInItsWindow) {
  s.keys().push({Key::F2, Key::Esc});
  HELP("BOWLRULE  ", 123, "SCRMARK");
  // Window rows 4 to 9, columns 10 to 49: box from row 3, column 9 to row 10, column 50.
  EXPECT_NE(shown.find("Rules page help"), std::string::npos) << shown;
  const auto lines = [&] {
    std::vector<std::string> v;
    for (std::size_t p = 0, e; (e = shown.find('\n', p)) != std::string::npos; p = e + 1)
      v.push_back(shown.substr(p, e - p));
    return v;
  }();
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[3].substr(9, 1), "\xDA") << shown;
  EXPECT_EQ(lines[10].substr(50, 1), "\xD9") << shown;
  EXPECT_EQ(lines[4].substr(10, 15), "Rules page help");
  EXPECT_EQ(lines[24], centre80(kHelpInstruction).substr(0, lines[24].size()));
}

TEST_F(Help, WindowIsInTheHelpColour) {
  Attr inside = 0, frame = 0;
  s.keyboard().bind(Key::F2, [&] {
    inside = s.screen().cell(7, 20).attr;
    frame = s.screen().cell(3, 9).attr;
  });
  s.keys().push({Key::F2, Key::Esc});
  HELP("BOWLRULE", 0, "");
  EXPECT_EQ(frame, test::attr_of(kColourPalette.help));
  EXPECT_EQ(inside, test::attr_of(kColourPalette.help));
}

TEST_F(Help, BlankVariableMatchesAListUnlessItsProcedureComesFirst) {
  press_f1("BOWLMEMF", "");
  EXPECT_NE(shown.find("Any list help"), std::string::npos) << shown;
  press_f1("BOWLTEMF", "");
  EXPECT_NE(shown.find("Team list help"), std::string::npos) << shown;
  press_f1("BOWLRULE", "");
  EXPECT_NE(shown.find("Rules page help"), std::string::npos) << "the earlier record by procedure";
}

TEST_F(Help, MenuVariableAnswersEveryMenuWithoutItsOwnText) {
  press_f1("BOWLMEMM", "NCHOICE");
  EXPECT_NE(shown.find("Any menu help"), std::string::npos) << shown;
}

TEST_F(Help, NoMatchShowsNothing) {
  const SavedScreen before = s.screen().save_all();
  HELP("BOWLSCFM", 0, "DDATE");
  EXPECT_TRUE(s.screen().save_all().cells == before.cells);
}

TEST_F(Help, MatchIsExact) {
  const SavedScreen before = s.screen().save_all();
  HELP("BOWLRUL", 0, "LNAM");
  HELP("BOWLRULES", 0, "LNAMES");
  HELP("bowlrule", 0, "lname");
  EXPECT_TRUE(s.screen().save_all().cells == before.cells);
}

TEST_F(Help, NothingWithoutTheMemoFile) {
  std::filesystem::remove(s.tables().path_of("HELP.DBT"));
  ASSERT_TRUE(std::filesystem::exists(s.tables().path_of("HELP.DBF")));
  const SavedScreen before = s.screen().save_all();
  HELP("BOWLRULE", 0, "LNAME");
  EXPECT_TRUE(s.screen().save_all().cells == before.cells);
  EXPECT_EQ(s.tables().find("HELP"), nullptr);
}

TEST_F(Help, NothingWithoutTheTable) {
  std::filesystem::remove(s.tables().path_of("HELP.DBF"));
  const SavedScreen before = s.screen().save_all();
  HELP("BOWLRULE", 0, "LNAME");
  EXPECT_TRUE(s.screen().save_all().cells == before.cells);
}

TEST_F(Help, UnreadableTableIsToldOnceAndHelpIsThenOff) {
  const struct {
    const char* file;
    bool cut_to_nothing;  // else cut short by ten bytes
    bool at_start;        // found by the start-up check, else by F1
  } cases[] = {
      {"HELP.DBT", true, false},
      {"HELP.DBF", false, false},
      {"HELP.DBF", false, true},
      {"HELP.DBT", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.at_start ? " at start" : " on F1"));
    reset_run_state();
    SetUp();
    const auto path = s.tables().path_of(c.file);
    std::filesystem::resize_file(path, c.cut_to_nothing ? 0 : std::filesystem::file_size(path) - 10);
    SavedScreen before = s.screen().save_all();
    s.keys().push({Key::F2, Key::Enter});  // the alert
    if (c.at_start) {
      check_help_table();  // leaves its instruction line, as start-up's messages do
      before = s.screen().save_all();
    } else {
      HELP("BOWLRULE", 0, "LNAME");
    }
    EXPECT_EQ(s.keys().left(), 0u);
    EXPECT_NE(shown.find("The Help Database cannot be read."), std::string::npos) << shown;
    EXPECT_NE(shown.find("Help is not available."), std::string::npos) << shown;
    EXPECT_TRUE(s.screen().save_all().cells == before.cells);
    EXPECT_EQ(s.tables().find("HELP"), nullptr);
    // Off from now on: no alert, no window, nothing to type.
    HELP("BOWLRULE", 0, "LNAME");
    check_help_table();
    EXPECT_TRUE(s.screen().save_all().cells == before.cells);
    TearDown();
  }
}

// Overwrites field `name` of record `recno` in the table file at `path`.
void patch_field(const std::string& path, uint32_t recno, const std::string& name, const std::string& raw) {
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  unsigned char head[12];
  f.read(reinterpret_cast<char*>(head), sizeof head);
  const uint32_t header_len = head[8] | head[9] << 8, rec_len = head[10] | head[11] << 8;
  uint32_t offset = 1;  // the deletion mark
  for (uint32_t at = 32; at + 32 <= header_len; at += 32) {
    char d[32];
    f.seekg(at);
    f.read(d, sizeof d);
    if (d[0] == '\x0D') break;
    if (std::string(d) == name) {
      f.seekp(header_len + (recno - 1) * rec_len + offset);
      f.write(raw.data(), static_cast<std::streamsize>(raw.size()));
      return;
    }
    offset += static_cast<unsigned char>(d[16]);
  }
  FAIL() << name << " not found";
}

// A record whose values do not read would show an empty window (its memo
// gone with the end of a memo file cut short) or one in the wrong place: the
// table is told to be damaged, as one that does not open is.
TEST_F(Help, RecordThatDoesNotReadIsToldNotShownEmpty) {
  const struct {
    const char* damage;
    bool at_start;
    const char* why;
  } cases[] = {
      {"memo file cut after the first text", false, "HELPTEXT points to memo block 2"},
      {"memo file cut after the first text", true, "HELPTEXT points to memo block 2"},
      {"window row not a number", false, "HELPROW holds"},
      {"window row not a number", true, "HELPROW holds"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.damage) + (c.at_start ? " at start" : " on F1"));
    reset_run_state();
    SetUp();
    if (std::string(c.damage).find("memo") != std::string::npos)
      std::filesystem::resize_file(s.tables().path_of("HELP.DBT"), 2 * 512);  // header and block 1
    else
      patch_field(s.tables().path_of("HELP.DBF"), 2, "HELPROW", "x4");
    SavedScreen before = s.screen().save_all();
    s.keys().push({Key::F2, Key::Enter});  // the alert
    if (c.at_start) {
      check_help_table();
      before = s.screen().save_all();
    } else {
      HELP("BOWLRULE", 0, "");  // the second record, the first that answers
    }
    EXPECT_EQ(s.keys().left(), 0u);
    EXPECT_NE(shown.find("The Help Database cannot be read."), std::string::npos) << shown;
    EXPECT_NE(shown.find(c.why), std::string::npos) << shown;
    EXPECT_TRUE(s.screen().save_all().cells == before.cells);
    EXPECT_EQ(s.tables().find("HELP"), nullptr);
    HELP("BOWLRULE", 0, "");  // off from now on
    EXPECT_TRUE(s.screen().save_all().cells == before.cells);
    TearDown();
  }
  // The record before the damage still answers until F1 reaches the damage.
  reset_run_state();
  SetUp();
  std::filesystem::resize_file(s.tables().path_of("HELP.DBT"), 2 * 512);
  press_f1("BOWLRULE", "LNAME");
  EXPECT_NE(shown.find("League name help"), std::string::npos) << shown;

  // "No memo" written as block 0 is an empty text, not damage.
  reset_run_state();
  SetUp();
  patch_field(s.tables().path_of("HELP.DBF"), 2, "HELPTEXT", "0000000000");
  check_help_table();
  press_f1("BOWLRULE", "");
  EXPECT_EQ(shown.find("cannot be read"), std::string::npos) << shown;
  EXPECT_NE(shown.find(std::string(kHelpInstruction)), std::string::npos) << shown;
}

TEST_F(Help, NoSecondWindowFromInsideHelp) {
  const SavedScreen before = s.screen().save_all();
  HELP("HELPME", 0, "");
  HELP("HELP", 0, "LNAME");
  EXPECT_TRUE(s.screen().save_all().cells == before.cells);

  // F1 while the window is up: the window stays as it was and one Esc ends it.
  std::string during;
  s.keyboard().bind(Key::F3, [&] { during = s.dump(); });
  s.keys().push({Key::F2, Key::F1, Key::F3, Key::Esc});
  HELP("BOWLRULE", 0, "LNAME");
  EXPECT_EQ(during, shown);
  EXPECT_EQ(s.keys().left(), 0u);
  EXPECT_TRUE(s.screen().save_all().cells == before.cells);
}

TEST_F(Help, CallersWorkAreaStaysSelectedAndHelpIsClosed) {
  CRMEMDB();
  CRTEAMDB();
  s.tables().use(kBowlerFile);
  s.tables().use(kTeamFile);
  s.tables().select("BOWLER");
  const int area = s.tables().selected();
  press_f1("BOWLRULE", "LNAME");
  EXPECT_EQ(s.tables().selected(), area);
  EXPECT_EQ(s.tables().current().alias(), "BOWLER");
  EXPECT_EQ(s.tables().find("HELP"), nullptr);
  s.tables().close_all();
}

}  // namespace
}  // namespace lr
