/*
 * Checks the error handler in three steps. The buttons and the report text are computed by plain
 * functions and compared directly. The alert runs on a headless session with its keys queued
 * beforehand, because handle_error returns only once a button is chosen. Quit ends the process, so
 * those cases run in a child as death tests, which check the exit status and what was written to
 * standard error. The handler is global: a test that installs it in its own process has to remove
 * it again.
 */
#include "shell/error_handler.h"

#include <gtest/gtest.h>

#include "kit/palette_fixture.h"
#include "db/tables.h"
#include "platform/core/proc_scope.h"

namespace lr {
namespace {

// An Error holds the operation, the file, the reason, and whether a retry and a default are
// possible. Only the last two vary here, since they alone decide the buttons.
Error table_error(bool retry, bool dflt) {
  return Error{"open", "BOWLER.DBF", "header length does not match the fields", retry, dflt};
}

TEST(ErrorHandler, ButtonsFollowWhatTheOperationAllows) {
  const struct {
    bool retry, dflt;
    std::vector<std::string> buttons;
  } cases[] = {
      {false, false, {"Quit"}},
      {true, false, {"Quit", "Retry"}},
      {false, true, {"Quit", "Default"}},
      {true, true, {"Quit", "Retry", "Default"}},
  };
  for (const auto& c : cases) EXPECT_EQ(error_buttons(table_error(c.retry, c.dflt)), c.buttons);
}

TEST(ErrorHandler, ReportHoldsTheErrorAndTheChainInnermostFirst) {
  EXPECT_EQ(error_report(table_error(false, false), {"BOWLMEMA", "BOWLMEMM", "LANEROLL"}),
            "Cannot open BOWLER.DBF: header length does not match the fields\n"
            "Called from BOWLMEMA\nCalled from BOWLMEMM\nCalled from LANEROLL\n");
  // With no file name the blank before it goes as well, and an empty chain adds no "Called from"
  // line.
  EXPECT_EQ(error_report(Error{"write", "", "disk full", false, false}, {}), "Cannot write: disk full\n");
}

struct ErrorHandlerScreen : ::testing::Test {
  test::PaletteSession s;
  void SetUp() override { install_error_handler(); }
  // Removed after each test, so that a later error in this process does not open an alert on a
  // session that is gone.
  void TearDown() override { set_error_handler(nullptr); }
};

TEST(ErrorHandler, ControlBytesFromAFileAreWrittenAsEscapes) {
  // A field name read from a damaged header that would retitle the terminal.
  const Error e{"use", "TEAM.DBF", "there is no field X\x1b]2;owned\x07", false, false};
  // The doubled backslash in the expected text stands for a printed one: the byte 0x1B becomes the
  // four characters \x1B, and the harmless text after it stays as it was.
  EXPECT_EQ(error_report(e, {"BOWLTEMA"}),
            "Cannot use TEAM.DBF: there is no field X\\x1B]2;owned\\x07\nCalled from BOWLTEMA\n");
}

TEST_F(ErrorHandlerScreen, ControlBytesInTheAlertAreShownAsEscapes) {
  std::string shown;
  // The alert is gone from the screen when handle_error returns, so the picture has to be taken
  // while it waits. F2 runs this binding during the wait, and the R typed after it then picks
  // Retry.
  s.keyboard().bind(Key::F2, [&] { shown = s.dump(); });
  s.keys().push({Key::F2});
  s.keys().type("R");
  // The literal is split after \x1b because a hex escape takes in every hex digit that follows,
  // and the A of "AM" is one.
  handle_error(Error{"use", "T\x1b" "AM.DBF", "there is no field X\x1b]0\x07", true, false});
  EXPECT_NE(shown.find("Cannot use T\\x1BAM.DBF"), std::string::npos) << shown;
  EXPECT_NE(shown.find("there is no field X\\x1B]0\\x07"), std::string::npos) << shown;
}

TEST_F(ErrorHandlerScreen, HostNamesAndMessagesAreShownInCp437) {
  std::string shown;
  s.keyboard().bind(Key::F2, [&] { shown = s.dump(); });
  s.keys().push({Key::F2});
  s.keys().type("R");
  // A backup directory with an e acute, and the system's message in French.
  handle_error(Error{"copy", "A:\\SAUVEGARD\xC3\xA9\\BOWLER.DBF", "Permission non accord\xC3\xA9" "e", true, false});
  // The two UTF-8 bytes C3 A9 of the e acute become the single CP437 byte 82, in the file name and
  // in the message alike.
  EXPECT_NE(shown.find("Cannot copy A:\\SAUVEGARD\x82\\BOWLER.DBF"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Permission non accord\x82" "e"), std::string::npos) << shown;
}

TEST_F(ErrorHandlerScreen, RetryAndDefaultReturnWithTheScreenPutBack) {
  s.screen().say(10, 10, "member form");
  // Cells and colour are saved here and compared after each alert: an operation that goes on must
  // find its screen exactly as it left it.
  const SavedScreen before = s.screen().save_all();
  s.keys().type("R");
  EXPECT_EQ(handle_error(table_error(true, true)), ErrorAction::Retry);
  EXPECT_TRUE(s.screen().save_all().cells == before.cells) << s.dump();
  EXPECT_EQ(s.screen().colour(), before.colour);

  s.keys().push(Key::Esc);  // Esc does not leave the alert
  s.keys().type("D");
  EXPECT_EQ(handle_error(table_error(false, true)), ErrorAction::Default);
  EXPECT_TRUE(s.screen().save_all().cells == before.cells) << s.dump();
  // Nothing is left, so Esc was read and ignored rather than left in the queue for the form behind
  // the alert.
  EXPECT_EQ(s.keys().left(), 0u);
}

TEST_F(ErrorHandlerScreen, AlertShowsTheErrorAndItsButtons) {
  std::string shown;
  s.keyboard().bind(Key::F2, [&] { shown = s.dump(); });
  s.keys().push({Key::F2});
  s.keys().type("R");
  handle_error(table_error(true, false));
  EXPECT_NE(shown.find("Cannot open BOWLER.DBF"), std::string::npos) << shown;
  EXPECT_NE(shown.find("header length does not match the fields"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Quit"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Retry"), std::string::npos) << shown;
  // This error allows no default, so the word must appear neither as a button nor in the prompt.
  EXPECT_EQ(shown.find("Default"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Select Quit to end the program or Retry to try again"), std::string::npos) << shown;
}

// Body of the child process. The scopes are opened from the outermost procedure inwards, and the
// report lists them the other way round, BOWLMEMA first.
void quit_from_a_member_screen() {
  test::PaletteSession s;
  install_error_handler();
  ProcScope main_menu("LANEROLL");
  ProcScope menu("BOWLMEMM");
  ProcScope add("BOWLMEMA");
  s.keys().type("Q");
  handle_error(table_error(true, true));
}

TEST(ErrorHandlerDeathTest, QuitWritesErrorAndChainAndExitsWithOne) {
  // In this style the child starts the test program afresh and runs this test up to the exit
  // statement, rather than going on from a plain fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(quit_from_a_member_screen(), ::testing::ExitedWithCode(1),
              "Cannot open BOWLER.DBF: header length does not match the fields\n"
              "Called from BOWLMEMA\nCalled from BOWLMEMM\nCalled from LANEROLL\n");
}

// Goes through fail() instead of calling handle_error directly. The error allows neither retry nor
// default, so Quit is the only button and Enter takes it.
void fail_with_only_quit() {
  test::PaletteSession s;
  install_error_handler();
  ProcScope p("BOWLINIT");
  s.keys().push(Key::Enter);
  fail(Error{"create", "SCORES.DBF", "no room on the disk", false, false});
}

TEST(ErrorHandlerDeathTest, FailureWithoutChoicesEndsOnEnter) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(fail_with_only_quit(), ::testing::ExitedWithCode(1),
              "Cannot create SCORES.DBF: no room on the disk\nCalled from BOWLINIT\n");
}

}  // namespace
}  // namespace lr

namespace lr {
namespace {

TEST(ErrorHandlerDeathTest, QuitClosesTheTablesFirst) {
  // Forked without a new start, so the child writes into this test's directory.
  GTEST_FLAG_SET(death_test_style, "fast");
  test::TempDir dir;
  // Nothing in here commits or closes the table after the append, so the new member reaches the
  // disk only if Quit closes the tables on its way out.
  auto add_member_then_fail = [&] {
    test::PaletteSession s;
    s.tables().set_data_directory(dir.str());
    install_error_handler();
    CRMEMDB();
    WorkArea& a = s.tables().use(kBowlerFile);
    a.append_blank();
    a.set_str("BNAME", "Mary McDonald");
    s.keys().type("Q");
    fail(Error{"write", "SCORES.DBF", "the disk is full", false, false});
  };
  EXPECT_EXIT(add_member_then_fail(), ::testing::ExitedWithCode(1), "the disk is full");

  // A new session in the parent reads the file the child left, so only what is really on disk
  // counts.
  test::Session check;
  check.tables().set_data_directory(dir.str());
  WorkArea& a = check.tables().use(kBowlerFile);
  ASSERT_EQ(a.rec_count(), 1u);
  a.go_to(1);
  // Compared over the name's 13 characters, because the field comes back padded with blanks.
  EXPECT_EQ(a.str("BNAME").substr(0, 13), "Mary McDonald");
  check.tables().close_all();
}

}  // namespace
}  // namespace lr
