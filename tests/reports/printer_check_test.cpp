// The printer check before a report and the paper prompt, driven by a fake
// port status.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "league/settings.h"
#include "report_league.h"
#include "reports/printer_check.h"
#include "support/dos_tree.h"

namespace lr::test {
namespace {

// The temporary stream closes at the end of the statement, so the file is on disk when the call
// returns.
void tree_file(const std::filesystem::path& p) { std::ofstream(p) << "earlier reports"; }

// The base class sends the output to port 5, the report file; port 0 here brings the status check
// back into play. An F10 queued ahead of an answer stores a picture of the screen while the prompt
// waits for that answer.
struct PrinterCheck : ReportLeague {
  std::vector<std::string> shots;
  PrinterCheck() {
    PRTPORT(0);
    s.keyboard().bind(Key::F10, [this] { shots.push_back(s.dump()); });
  }
  std::string row(std::size_t shot, int r) const { return picture_row(shots.at(shot), r); }
  static std::string picture_row(const std::string& pic, int r) {
    std::size_t at = 0;
    // r must be a row the dump has: past the last newline npos + 1 wraps to 0 and the search
    // starts again at the top.
    for (int i = 0; i < r; ++i) at = pic.find('\n', at) + 1;
    return pic.substr(at, pic.find('\n', at) - at);
  }
  static std::string trimmed(std::string t) {
    const auto a = t.find_first_not_of(' ');
    return a == std::string::npos ? "" : t.substr(a);
  }
};

TEST_F(PrinterCheck, EachStatusByteHasItsResult) {
  const struct {
    std::uint8_t byte;
    // 0x91, 0xB0, 0x10 and 0x98 each differ from the ready byte 0x90 in a single bit and still
    // give 5, so one matching bit is not enough.
    int result;
  } cases[] = {{0x90, 0}, {0x18, 2}, {0xF8, 3}, {0x38, 4}, {0x91, 5}, {0xB0, 5}, {0x10, 5}, {0x00, 5}, {0x98, 5}};
  for (const auto& c : cases) EXPECT_EQ(lpt_result(c.byte), c.result) << std::hex << int(c.byte);
}

TEST_F(PrinterCheck, BadPortsGiveOneWithoutAskingThePort) {
  for (std::optional<double> port : {std::optional<double>{}, std::optional<double>{3}, std::optional<double>{-1},
                                     std::optional<double>{7}})
    EXPECT_EQ(LPTSTAT(port), 1);
  EXPECT_TRUE(tp.status.ports_read.empty());
  tp.status.bytes = {0x18};
  EXPECT_EQ(LPTSTAT(1.7), 2) << "the whole part of the number is the port";
  EXPECT_EQ(tp.status.ports_read, std::vector<int>{1});
}

TEST_F(PrinterCheck, NotReadyShowsItsMessageAndRetriesOnYes) {
  const struct {
    std::uint8_t byte;
    const char* message;
  } cases[] = {
      {0x18, "Your printer is Off-line. Please put it on-line and try again."},
      {0xF8, "Your printer is not powered on. Please turn it on and try again."},
      {0x38, "Your printer is out of paper. Please put paper in and try again."},
      {0x11, "Your printer has an error. Check the cables and power and try again."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    shots.clear();
    // FakeStatus picks its byte by the length of ports_read. Without the clearing, the second case
    // would start at index 2, past both bytes, get 0x90 at once and show no message.
    tp.status.ports_read.clear();
    tp.status.bytes = {c.byte, 0x90};
    s.keys().push({Key::F10, key_of('Y')});
    EXPECT_TRUE(CHK_PRN());
    ASSERT_EQ(shots.size(), 1u);
    const std::string msg = c.message;
    // The first message has 62 characters: (80 - 62) / 2 = 9 blanks go before it and 8 after it,
    // which fills columns 0 to 78. Column 79 is compared separately because it holds the proposed
    // answer.
    EXPECT_EQ(row(0, 23).substr(0, 79), (std::string((80 - msg.size()) / 2, ' ') + msg).append(79, ' ').substr(0, 79))
        << "centred on the error line";
    EXPECT_EQ(row(0, 23).substr(79), "Y") << "the answer proposed at the end of the error line";
    EXPECT_EQ(trimmed(row(0, 24)), "Press Y to retry or Esc to exit");
    EXPECT_EQ(tp.status.ports_read, (std::vector<int>{0, 0}));
    EXPECT_EQ(trimmed(s.row(23)), "") << "cleared once ready";
  }
}

TEST_F(PrinterCheck, EscOrNoGivesUp) {
  for (Key answer : {Key::Esc, key_of('N')}) {
    tp.status.ports_read.clear();
    // The single byte answers each read, so a second try would show as a second entry in
    // ports_read.
    tp.status.bytes = {0xF8};
    s.keys().push(answer);
    EXPECT_FALSE(CHK_PRN(2));
    EXPECT_EQ(tp.status.ports_read, std::vector<int>{2});
    EXPECT_EQ(s.keys().left(), 0u);
  }
}

TEST_F(PrinterCheck, APortLeadingToNothingSaysWhereItLeadsAndWhichVariableToSet) {
  // LPT1 is mapped to a path with no file, LPT2 to the file made on the next line, and LPT3 has no
  // mapping here, so its message names /dev/lp2.
  DosTree tree({{"LANEROLL_LPT1", "{tree}/no/lp9"}, {"LANEROLL_LPT2", "{tree}/lp"}}, "c");
  tree.write_file("lp", "");
  const std::string missing = tree.host("no/lp9").string();
  const struct {
    int port;
    std::string info1, info2;
  } cases[] = {
      {0, "LANEROLL_LPT1 names " + missing + ", which is not there.",
       "Set it to a printer device, a file or |command (such as |lp) and start again."},
      {1, "", ""},  // there, only not ready
      {2, "LPT3 prints to /dev/lp2, which this computer does not have.",
       "Set LANEROLL_LPT3 to a printer device, a file or |command (|lp) and start again."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.port);
    if (c.port == 2 && std::filesystem::exists("/dev/lp2")) continue;  // this machine has the device
    shots.clear();
    tp.status.bytes = {0xF8};
    s.keys().push({Key::F10, Key::Esc});
    EXPECT_FALSE(CHK_PRN(c.port));
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(trimmed(row(0, 23)).substr(0, 30), "Your printer is not powered on");
    EXPECT_EQ(trimmed(row(0, 20)), c.info1);
    EXPECT_EQ(trimmed(row(0, 21)), c.info2);
    EXPECT_EQ(trimmed(s.row(20)) + trimmed(s.row(21)), "") << "cleared when the user gives up";
  }
}

TEST_F(PrinterCheck, SerialPortsAndTheFileAreNotChecked) {
  // This byte would fail the check, and no key is queued to answer a prompt.
  tp.status.bytes = {0xF8};
  for (double port : {3.0, 4.0, 5.0}) {
    PRTPORT(port);
    EXPECT_TRUE(CHK_PRN());
  }
  EXPECT_TRUE(tp.status.ports_read.empty());
}

TEST_F(PrinterCheck, PaperPromptOnlyForAPrinter) {
  PRTPORT(3);
  s.keys().push({Key::F10, Key::Enter});
  EXPECT_TRUE(SET_TOP(true));
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_NE(shots[0].find("Set your printer to the top of a new page."), std::string::npos) << shots[0];
  EXPECT_EQ(trimmed(row(0, 24)), "Press Enter to continue ...");
  EXPECT_TRUE(SET_TOP());
  PRTPORT(5);
  // Stores false first, so the true read back at the end comes from the call on port 5 and not
  // from the earlier prompt on port 3.
  SET_TOP(false);
  EXPECT_TRUE(SET_TOP(true)) << "stored without a prompt";
  EXPECT_TRUE(SET_TOP());
  EXPECT_EQ(s.keys().left(), 0u);
}

// A port mapped to a file or a command prints on no paper to line up.
TEST_F(PrinterCheck, PaperPromptOnlyWhereThePortPrintsOnPaper) {
  TempDir d;
  tree_file(d.path() / "lpt2.txt");
  // The entries belong to ports 0 to 3 in this order. A file gets no prompt whether or not it
  // exists yet, /dev/null is a device and gets one, and the leading | makes COM1 a command.
  DosTree tree(DosTree::Env{{"LANEROLL_LPT1", (d.path() / "not-yet.txt").string()},
                            {"LANEROLL_LPT2", (d.path() / "lpt2.txt").string()},
                            {"LANEROLL_LPT3", "/dev/null"},
                            {"LANEROLL_COM1", "|lp -d office"}});
  const struct {
    double port;
    bool asks;
  } cases[] = {{0, false}, {1, false}, {2, true}, {3, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.port);
    shots.clear();
    PRTPORT(c.port);
    if (c.asks) s.keys().push({Key::F10, Key::Enter});
    EXPECT_TRUE(SET_TOP(true));
    EXPECT_EQ(shots.size(), c.asks ? 1u : 0u);
    EXPECT_EQ(s.keys().left(), 0u);
  }
}

}  // namespace
}  // namespace lr::test
