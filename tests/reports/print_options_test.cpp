// The print options screen and the report file name check.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "league/settings.h"
#include "report_league.h"
#include "reports/file_name.h"
#include "reports/print_options.h"
#include "reports/report_procs.h"
#include "support/dos_tree.h"
#include "support/pdf_read.h"

namespace lr::test {
namespace {

// Runs the print options form BOWLRPSO and the file name checks FILEOK and complete_report_name
// against a DOS drive tree kept on the host. The keys are queued before the call, because the
// form, its alerts and its questions read them from that queue while it runs. F10 is bound to a
// screen dump, so shots holds the screens in the order in which the F10s were read, and shot_has
// looks into them by index. What a run leaves behind is read from PRTPORT, PRTFILE and the
// printer's destination, which start as LPT1 with a blank name, so a cancelled or refused choice
// can be compared with that start.
struct PrintOptions : ReportLeague {
  DosTree tree;
  std::vector<std::string> shots;
  PrintOptions() {
    // The directory has to exist before DATAPATH points at it, because the accepted forms create
    // report files in it. The DOS name is in capitals and the host's in small letters; the tree
    // matches them without regard to case.
    tree.make_dir("c/league");
    DATAPATH("C:\\LEAGUE\\");
    PRTPORT(0);
    // Sixty blanks are the empty name field. The refusals and cancellations below expect exactly
    // this string back.
    PRTFILE(std::string(60, ' '));
    tp.printer.direct_to_device("LPT1");
    s.keyboard().bind(Key::F10, [this] { shots.push_back(s.dump()); });
  }
  // A dump that was never taken gives false instead of an index out of range, so a screen that
  // failed to appear shows up as a failed expectation.
  bool shot_has(std::size_t i, const std::string& text) const {
    return i < shots.size() && shots[i].find(text) != std::string::npos;
  }
};

// The data directory goes in front only when the name has neither a drive nor a directory:
// "D:WEEKLY" keeps its bare drive. Trailing blanks are dropped, an absent name becomes REPORT and
// an absent extension .PRN. One character after the dot is enough for an extension, so "OUT.P"
// stays as it is.
TEST_F(PrintOptions, FileNamesAreCompleted) {
  const struct {
    const char* typed;
    const char* full;
  } cases[] = {
      {"SUMMARY", "C:\\LEAGUE\\SUMMARY.PRN"},
      {"summary   ", "C:\\LEAGUE\\SUMMARY.PRN"},
      {"A:", "A:REPORT.PRN"},
      {"D:\\OUT\\", "D:\\OUT\\REPORT.PRN"},
      {"OUT.TXT", "C:\\LEAGUE\\OUT.TXT"},
      {"OUT.P", "C:\\LEAGUE\\OUT.P"},
      {"OUT", "C:\\LEAGUE\\OUT.PRN"},
      {"OUT.", "C:\\LEAGUE\\OUT..PRN"},
      {"WEEK.12", "C:\\LEAGUE\\WEEK.12"},
      {"D:WEEKLY", "D:WEEKLY.PRN"},
  };
  for (const auto& c : cases) EXPECT_EQ(complete_report_name(c.typed, "C:\\LEAGUE\\"), c.full) << c.typed;
}

// The data directory is recognised without regard to case and written back in its own spelling,
// while the rest of the name goes to capitals. It must match as a whole directory on the same
// drive: "league2", drive D: and a path without a drive are not it, so those are capitalised
// throughout.
TEST_F(PrintOptions, DataDirectoryKeepsItsSpellingHoweverTheNameIsTyped) {
  const struct {
    const char* typed;
    const char* full;
  } cases[] = {
      {"Weekly", "C:\\tmp\\League\\WEEKLY.PRN"},
      {"weekly.Prn", "C:\\tmp\\League\\WEEKLY.PRN"},
      {"c:\\tmp\\league\\weekly", "C:\\tmp\\League\\WEEKLY.PRN"},
      {"C:\\tmp\\League\\WEEKLY.PRN", "C:\\tmp\\League\\WEEKLY.PRN"},
      {"c:\\TMP\\LEAGUE\\", "C:\\tmp\\League\\REPORT.PRN"},
      {"c:\\tmp\\league\\old\\week1", "C:\\tmp\\League\\OLD\\WEEK1.PRN"},
      {"c:\\tmp\\league2\\weekly", "C:\\TMP\\LEAGUE2\\WEEKLY.PRN"},
      {"d:\\tmp\\league\\weekly", "D:\\TMP\\LEAGUE\\WEEKLY.PRN"},
      {"\\tmp\\league\\weekly", "\\TMP\\LEAGUE\\WEEKLY.PRN"},
  };
  for (const auto& c : cases) EXPECT_EQ(complete_report_name(c.typed, "C:\\tmp\\League\\"), c.full) << c.typed;
}

// A name written as the host writes paths has its directory too: it is not
// put below the data directory.
TEST_F(PrintOptions, HostPathsKeepTheirDirectory) {
  const struct {
    const char* typed;
    const char* full;
  } cases[] = {
      {"/home/me/week.pdf", "/HOME/ME/WEEK.PDF"},
      {"/home/me/", "/HOME/ME/REPORT.PRN"},
      {"out/weekly", "OUT/WEEKLY.PRN"},
      {"/tmp/league/weekly", "/tmp/League/WEEKLY.PRN"},
      {"weekly", "/tmp/League/WEEKLY.PRN"},
  };
  for (const auto& c : cases) EXPECT_EQ(complete_report_name(c.typed, "/tmp/League/"), c.full) << c.typed;
}

// Two host directories whose names differ only in case: the report file
// goes into the data directory, also when the form is accepted again.
TEST_F(PrintOptions, ReportFileStaysInTheDataDirectoryBesideOneSpeltOtherwise) {
  tree.make_dir("c/tmp/League");
  tree.make_dir("c/tmp/league");
  DATAPATH("C:\\tmp\\league\\");
  // A name typed, then the form accepted as it is shown (and Overwrite).
  for (const bool again : {false, true}) {
    SCOPED_TRACE(again);
    // F picks File in the port choice and Enter moves on to the name field; PgDn then accepts the
    // form.
    s.keys().push({key_of('F'), Key::Enter});
    if (!again) s.keys().type("Weekly");
    s.keys().push(Key::PgDn);
    // The first round created the file, so the second one meets the Overwrite question and needs
    // one more key. The name it accepts is already complete, and completing it again must not
    // change the directory's spelling.
    if (again) s.keys().push(key_of('O'));
    BOWLRPSO();
    EXPECT_EQ(PRTFILE(), "C:\\tmp\\league\\WEEKLY.PRN");
    EXPECT_EQ(tp.printer.destination(), tree.host("c/tmp/league/WEEKLY.PRN").string());
  }
  EXPECT_FALSE(std::filesystem::exists(tree.host("c/tmp/League/WEEKLY.PRN")));
  // An empty queue shows that the form and its questions took every key planned for them.
  EXPECT_EQ(s.keys().left(), 0u);
}

TEST_F(PrintOptions, BadFileNamesAreRefusedWithTheirMessage) {
  const struct {
    const char* typed;
    const char* message;
  } cases[] = {
      {"", "No file name was entered."},
      {"    ", "No file name was entered."},
      {"WEEK*.PRN", "You are not allowed to use a * in the file name."},
      {"WEEK?", "You are not allowed to use a ? in the file name."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    shots.clear();
    // The alert reads both keys: F10 photographs it and Enter closes it. FILEOK is called directly
    // here, without the form around it.
    s.keys().push({Key::F10, Key::Enter});
    EXPECT_FALSE(FILEOK(c.typed));
    EXPECT_TRUE(shot_has(0, c.message));
    EXPECT_TRUE(shot_has(0, "Press Enter to continue ..."));
    EXPECT_EQ(PRTFILE(), std::string(60, ' '));
  }
}

// The name typed again after a refusal goes into the name, not to the port
// choice (where "weekly" would pick LPT1 by its L).
TEST_F(PrintOptions, RefusedNameKeepsTheCursorInTheNameField) {
  s.keys().push({key_of('F'), Key::Enter});
  s.keys().type("WEEK?");
  s.keys().push({Key::PgDn, Key::Enter});  // refused: the alert
  // "weekly" is one character longer than "WEEK?", so typed from the start of the field it leaves
  // nothing of the refused name behind it.
  s.keys().type("weekly");
  s.keys().push(Key::PgDn);
  BOWLRPSO();
  EXPECT_EQ(PRTPORT(), 5);
  EXPECT_EQ(PRTFILE(), "C:\\LEAGUE\\WEEKLY.PRN");
  EXPECT_EQ(tp.printer.destination(), tree.host("c/league/WEEKLY.PRN").string());
  EXPECT_TRUE(tp.status.ports_read.empty()) << "no port was chosen";
  EXPECT_EQ(s.keys().left(), 0u);
}

TEST_F(PrintOptions, ExistingFileIsReplacedOnlyAfterOverwrite) {
  tree.write_file("c/league/out.txt", "keep me");
  const struct {
    Key answer;
    bool ok;
  } cases[] = {{key_of('C'), false}, {Key::Esc, false}, {key_of('O'), true}};
  // The overwriting case has to come last: it stores the name in PRTFILE, and the two cancelled
  // cases expect the blanks still there.
  for (const auto& c : cases) {
    shots.clear();
    s.keys().push({Key::F10, c.answer});
    EXPECT_EQ(FILEOK("out.txt"), c.ok);
    EXPECT_TRUE(shot_has(0, "C:\\LEAGUE\\OUT.TXT already exists."));
    EXPECT_TRUE(shot_has(0, "Enter O to overwrite it or C to cancel"));
    EXPECT_TRUE(shot_has(0, "Overwrite")) << shots[0];
    EXPECT_EQ(PRTFILE(), c.ok ? "C:\\LEAGUE\\OUT.TXT" : std::string(60, ' '));
  }
  EXPECT_EQ(tree.read_file("c/league/out.txt"), "keep me") << "FILEOK itself writes nothing";
}

TEST_F(PrintOptions, OffLinePrinterKeepsTheForm) {
  // With this status byte the form reports the printer as off-line.
  tp.status.bytes = {0x18};
  // LPT2, accept; off-line: N; the form again, left with Esc.
  s.keys().push({key_of('L'), Key::PgDn, Key::F10, key_of('N'), Key::F10, Key::Esc});
  BOWLRPSO();
  // The status is asked for by a port number counted from 0, so LPT2 is 1.
  EXPECT_EQ(tp.status.ports_read, std::vector<int>{1});
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_TRUE(shot_has(0, "Your printer is Off-line. Please put it on-line and try again."));
  EXPECT_TRUE(shot_has(1, "Printing Options"));
  EXPECT_TRUE(shot_has(1, "Change the information shown above and press PgDn"));
  // The port is stored only once its check has passed, so declining the retry and leaving the form
  // keeps LPT1.
  EXPECT_EQ(PRTPORT(), 0);
  EXPECT_EQ(tp.printer.destination(), "LPT1");
  EXPECT_EQ(s.keys().left(), 0u);
}

TEST_F(PrintOptions, ReadyParallelPortIsChosenAfterItsCheck) {
  // The stored port and the printer's destination are set as a pair, so that the form starts from
  // COM1 in both.
  PRTPORT(3);
  tp.printer.direct_to_device("COM1");
  s.keys().push({key_of('L'), Key::PgDn});  // from COM1 the next L is LPT1
  BOWLRPSO();
  EXPECT_EQ(tp.status.ports_read, std::vector<int>{0});
  EXPECT_EQ(PRTPORT(), 0);
  EXPECT_EQ(tp.printer.destination(), "LPT1");
}

TEST_F(PrintOptions, SerialPortIsTakenOnTrustWithAFourLineNotice) {
  s.keys().push({key_of('C'), Key::PgDn, Key::F10, Key::Enter});
  BOWLRPSO();
  // No status is read for a serial port; the notice takes the place of the check.
  EXPECT_TRUE(tp.status.ports_read.empty());
  EXPECT_EQ(PRTPORT(), 3);
  EXPECT_EQ(tp.printer.destination(), "COM1");
  ASSERT_EQ(shots.size(), 1u);
  for (const char* line : {"COM1 is assumed to be working and", "set to the correct speed and parity.",
                           "You should always set its correct", "settings using the DOS MODE command."})
    EXPECT_TRUE(shot_has(0, line)) << line << "\n" << shots[0];
}

TEST_F(PrintOptions, FileIsCreatedEmptyAndBecomesTheDestination) {
  tree.write_file("c/league/OUT.PRN", "old report");
  // File, to the name field, a name, accept, overwrite.
  s.keys().push({key_of('F'), Key::Enter});
  s.keys().type("out");
  s.keys().push({Key::PgDn, key_of('O')});
  BOWLRPSO();
  EXPECT_EQ(PRTPORT(), 5);
  EXPECT_EQ(PRTFILE(), "C:\\LEAGUE\\OUT.PRN");
  // Accepting the form already empties the old file, before any report has been printed.
  EXPECT_EQ(tree.read_file("c/league/OUT.PRN"), "");
  EXPECT_EQ(tp.printer.destination(), tree.host("c/league/OUT.PRN").string());
  EXPECT_EQ(s.keys().left(), 0u);
}

TEST_F(PrintOptions, NameLongerThanTheFieldIsKeptWholeWhenAcceptedAgain) {
  const std::string league = "c/leagues/tuesday-night-mixed/season-2026-27/printed-reports";
  tree.make_dir(league);
  DATAPATH("C:\\LEAGUES\\TUESDAY-NIGHT-MIXED\\SEASON-2026-27\\PRINTED-REPORTS\\");
  const std::string whole = DATAPATH() + "WEEKLY.PRN";
  // The directory has 62 characters and the whole name 72, so the field cuts off the last 12 and
  // ends in "PRINTED-REPORT". Taking the name back from the field would give a different file.
  ASSERT_GT(whole.size(), 60u);
  s.keys().push({key_of('F'), Key::Enter});
  s.keys().type("weekly");
  s.keys().push(Key::PgDn);
  BOWLRPSO();
  ASSERT_EQ(PRTFILE(), whole);
  tree.write_file(league + "/WEEKLY.PRN", "first report");
  // The form again, accepted as it is shown, then Overwrite.
  s.keys().push({Key::F10, Key::PgDn, Key::F10, key_of('O')});
  // File is still the chosen port from the first run, so PgDn alone accepts the form. The first
  // dump is the form, the second the Overwrite question.
  BOWLRPSO();
  // The line break right after the 60 characters shows that nothing of the cut part is on the
  // screen.
  EXPECT_TRUE(shot_has(0, "          " + whole.substr(0, 60) + "\n")) << "the field shows the name cut\n" << shots.at(0);
  EXPECT_TRUE(shot_has(1, "PRINTED-REPORTS\\WEEKLY.PRN ")) << "the Overwrite question names the whole file\n" << (shots.size() > 1 ? shots[1] : "");
  EXPECT_EQ(PRTPORT(), 5);
  EXPECT_EQ(PRTFILE(), whole);
  EXPECT_EQ(tp.printer.destination(), tree.host(league + "/WEEKLY.PRN").string());
  EXPECT_EQ(tree.read_file(league + "/WEEKLY.PRN"), "");
  EXPECT_EQ(s.keys().left(), 0u);
}

// A data directory whose host name is not ASCII: the field and the alert
// show it in CP437 (\x82 is e acute), and the file stays the host's.
TEST_F(PrintOptions, HostNamesAreShownInCp437AndKeptAsTheHostSpellsThem) {
  // \xC3\xA9 is e acute in UTF-8, two bytes on the host for the one CP437 byte on the screen.
  tree.make_dir("c/ligu\xC3\xA9");
  DATAPATH("C:\\ligu\xC3\xA9\\");
  s.keys().push({key_of('F'), Key::Enter});
  s.keys().type("weekly");
  s.keys().push(Key::PgDn);
  BOWLRPSO();
  const std::string whole = "C:\\ligu\xC3\xA9\\WEEKLY.PRN";
  ASSERT_EQ(PRTFILE(), whole);
  s.keys().push({Key::F10, Key::PgDn, Key::F10, key_of('O')});
  BOWLRPSO();
  EXPECT_TRUE(shot_has(0, "          C:\\ligu\x82\\WEEKLY.PRN\n")) << shots.at(0);
  EXPECT_TRUE(shot_has(1, "C:\\ligu\x82\\WEEKLY.PRN already exists.")) << (shots.size() > 1 ? shots[1] : "");
  // \xC3 on a screen would mean that the host's bytes had been shown without conversion.
  for (const std::string& shot : shots) EXPECT_EQ(shot.find("\xC3"), std::string::npos) << shot;
  EXPECT_EQ(PRTFILE(), whole);
  EXPECT_EQ(tp.printer.destination(), tree.host("c/ligu\xC3\xA9/WEEKLY.PRN").string());
  EXPECT_EQ(s.keys().left(), 0u);
}

TEST_F(PrintOptions, FileOnAMissingDriveIsToldAndTheFormComesBack) {
  s.keys().push({key_of('F'), Key::Enter});
  s.keys().type("Q:\\OUT");
  // PgDn accepts the name, F10 and Enter answer the alert, and Esc leaves the form that has come
  // back.
  s.keys().push({Key::PgDn, Key::F10, Key::Enter, Key::Esc});
  BOWLRPSO();
  EXPECT_TRUE(shot_has(0, "Q:\\OUT.PRN")) << shots.at(0);
  EXPECT_EQ(PRTPORT(), 0);
  // Neither the name nor the port of the failed choice remains.
  EXPECT_EQ(PRTFILE(), std::string(60, ' '));
  EXPECT_EQ(tp.printer.destination(), "LPT1");
}

TEST_F(PrintOptions, PdfReportFileIsChosenLikeAnyOther) {
  tree.write_file("c/league/WEEK.PDF", "last week's");
  s.keys().push({key_of('F'), Key::Enter});
  s.keys().type("week.pdf");
  s.keys().push({Key::PgDn, key_of('O')});
  BOWLRPSO();
  EXPECT_EQ(PRTPORT(), 5);
  EXPECT_EQ(PRTFILE(), "C:\\LEAGUE\\WEEK.PDF");
  EXPECT_EQ(tp.printer.destination(), tree.host("c/league/WEEK.PDF").string());
  // Unlike a .PRN file, which is created empty, the old PDF is removed and nothing stands in its
  // place until a report is printed.
  EXPECT_FALSE(std::filesystem::exists(tree.host("c/league/WEEK.PDF"))) << "replaced, by the reports to come";
  seed_team({"Alley Cats", 10, 0, 0, 0, 10});
  // The report prints to the destination the form has set, with no direct_to_file in between.
  BOWLRPTP();
  EXPECT_EQ(pdf_page_count(tree.host("c/league/WEEK.PDF")), 1);
}

TEST_F(PrintOptions, MissingFontIsToldWithItsPackageAndTheFormComesBack) {
  // With fontconfig off and no paths there is nowhere to find a font, so the outcome does not
  // depend on the fonts of the machine running the test. The search already matters when the form
  // accepts a PDF name, not first when a report prints.
  tp.printer.set_font_search({.fontconfig = false, .paths = {}});
  s.keys().push({key_of('F'), Key::Enter});
  s.keys().type("week.pdf");
  s.keys().push({Key::PgDn, Key::F10, Key::Enter, Key::Esc});
  BOWLRPSO();
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_NE(shots[0].find("DejaVu Sans Mono"), std::string::npos) << shots[0];
  EXPECT_NE(shots[0].find("Install the package fonts-dejavu-core."), std::string::npos) << shots[0];
  EXPECT_EQ(PRTPORT(), 0);
  EXPECT_EQ(tp.printer.destination(), "LPT1");
  EXPECT_EQ(s.keys().left(), 0u);
}

TEST_F(PrintOptions, EscLeavesEverythingAsItWas) {
  // File is chosen but never accepted with PgDn, so Esc drops the choice.
  s.keys().push({key_of('F'), Key::Esc});
  BOWLRPSO();
  EXPECT_EQ(PRTPORT(), 0);
  EXPECT_EQ(tp.printer.destination(), "LPT1");
}

}  // namespace
}  // namespace lr::test
