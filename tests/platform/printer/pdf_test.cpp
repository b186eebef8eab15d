// PDF destinations of the printer: a report file or a port's file ending in
// .pdf holds every report printed to it as one PDF, always whole under its
// name; "pdf|command" gets each report as a PDF of its own; a full disk, a
// missing directory, a missing font and a report cut off leave no
// half-written file.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "platform/printer/destination.h"
#include "platform/printer/printer.h"
#include "platform/printer/status.h"
#include "support/crash_points.h"
#include "support/dos_tree.h"
#include "support/pdf_read.h"

namespace lr {
namespace {

// Hidden names are listed too, so a leftover temporary file shows up when a test compares the
// whole list. The names are sorted because a directory is read in no fixed order.
std::vector<std::string> names_in(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

struct ReadyStatus : StatusSource {
  std::uint8_t status(int) override { return kStatusReady; }
};

// A report of the given pages, each a line naming it.
std::string pages(const std::string& name, int n) {
  std::string bytes;
  for (int i = 1; i <= n; ++i) bytes += "\r\n" + name + " page " + std::to_string(i) + "\f";
  return bytes;
}

struct PdfPrinter : ::testing::Test {
  test::TempDir out;
  ReadyStatus st;
  Printer p{st};
  std::filesystem::path week = out.path() / "WEEK.PDF";
  void job(const std::string& title, const std::string& bytes) {
    p.begin({.title = title, .league = "Thursday Mixed", .page_length = 62});
    p.write(bytes);
    p.end();
  }
  using Marks = std::vector<std::pair<std::string, int>>;
};

TEST_F(PdfPrinter, ReportFileHoldsEveryReportAsOnePdf) {
  std::ofstream(week) << "last week's reports";
  p.direct_to_file(week);
  EXPECT_FALSE(std::filesystem::exists(week)) << "replaced: no report in it yet";
  job("Team Points List", pages("points", 2));
  EXPECT_EQ(test::pdf_page_count(week), 2);
  job("Summary Report", pages("summary", 1));
  EXPECT_EQ(test::pdf_page_count(week), 3) << "the file is whole after each report";
  EXPECT_EQ(test::pdf_bookmarks(week), (Marks{{"Team Points List", 1}, {"Summary Report", 3}}));
  EXPECT_EQ(test::pdf_page_lines(week), test::printed_page_lines(pages("points", 2) + pages("summary", 1)));
  EXPECT_EQ(names_in(out.path()), std::vector<std::string>{"WEEK.PDF"}) << "no temporary file left";
  EXPECT_EQ(p.destination(), week.string());
}

TEST_F(PdfPrinter, TemporaryFileOfARunThatIsGoneIsErased) {
  // The child exits at once and waitpid() reaps it, so its process id stands for a run that has
  // ended.
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_GT(gone, 0);
  ::waitpid(gone, nullptr, 0);
  // Carries the process id of this running test, so the printer must take it for a file still in
  // use and keep it.
  const std::string ours = ".WEEK.PDF." + std::to_string(::getpid()) + ".7";
  for (const std::string& name : {".WEEK.PDF." + std::to_string(gone) + ".0", ours, std::string(".WEEK.PDF.notes"),
                                  ".OTHER.PDF." + std::to_string(gone) + ".0"})
    std::ofstream(out.path() / name) << "left";
  p.direct_to_file(week);
  job("Team Points List", pages("points", 1));
  // Sorted to match names_in(): a digit sorts before the n of notes, so ours comes before
  // .WEEK.PDF.notes, unlike in the list as written.
  std::vector<std::string> kept = {".OTHER.PDF." + std::to_string(gone) + ".0", ".WEEK.PDF.notes", ours, "WEEK.PDF"};
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(names_in(out.path()), kept) << "only the file of the run that is gone is erased";
}

// While reports are held the file keeps its one page; release() then adds both. Points is page 1,
// averages pages 2 and 3, spares page 4.
TEST_F(PdfPrinter, HeldReportsAreWrittenOnceWhenReleased) {
  p.direct_to_file(week);
  job("Team Points List", pages("points", 1));
  p.hold();
  job("Averages List", pages("averages", 2));
  job("Spares List", pages("spares", 1));
  EXPECT_EQ(test::pdf_page_count(week), 1) << "the file as before the held reports";
  p.release();
  EXPECT_EQ(test::pdf_bookmarks(week), (Marks{{"Team Points List", 1}, {"Averages List", 2}, {"Spares List", 4}}));
  EXPECT_EQ(names_in(out.path()), std::vector<std::string>{"WEEK.PDF"});
}

// Unlike direct_to_file(), which removes the old file at once, directing to a port leaves it until
// a report ends. Reports then gather in one PDF until direct_to_device() is called again, even for
// the same port; the next report after that replaces the file.
TEST_F(PdfPrinter, PortFileStartsAfreshEachTimeTheOutputIsDirectedToIt) {
  const auto file = out.path() / "reports.Pdf";
  test::DosTree tree(test::DosTree::Env{{"LANEROLL_LPT2", file.string()}, {"PAPERSIZE", "letter"}});
  std::ofstream(file) << "an older PDF";
  p.direct_to_device("LPT2");
  EXPECT_EQ(test::file_bytes(file), "an older PDF") << "kept until a report replaces it";
  job("Score Sheets", pages("sheets", 2));
  job("Spares List", pages("spares", 1));
  EXPECT_EQ(test::pdf_page_count(file), 3);
  EXPECT_NE(test::command_output("pdfinfo " + file.string()).find("612 x 792 pts (letter)"), std::string::npos);
  p.direct_to_device("LPT2");
  job("Spares List", pages("spares", 1));
  EXPECT_EQ(test::pdf_bookmarks(file), (Marks{{"Spares List", 1}}));
}

TEST_F(PdfPrinter, PdfCommandGetsEachReportAsAPdfOfItsOwn) {
  // The shell replaces $$ with its own process id, so a job run by process 123 writes job.123 and
  // name.123, and the loop below can pair them. The name is written only after cat has seen the
  // end of its input, so end() has to wait for the command before the files are read here.
  test::DosTree tree(test::DosTree::Env{
      {"LANEROLL_LPT1", "PDF|cat > " + (out.path() / "job.$$").string() + "; printf '%s' \"$LANEROLL_JOB\" > " +
                            (out.path() / "name.$$").string()}});
  p.direct_to_device("LPT1");
  job("Team Points List", pages("points", 2));
  job("Averages List", pages("averages", 3));
  std::vector<std::filesystem::path> jobs;
  for (const auto& e : std::filesystem::directory_iterator(out.path()))
    if (e.path().filename().string().starts_with("job.")) jobs.push_back(e.path());
  ASSERT_EQ(jobs.size(), 2u);
  // Neither the directory order nor the process ids tell which job came first; the page counts,
  // two and three, do.
  std::sort(jobs.begin(), jobs.end(), [](auto& a, auto& b) { return test::pdf_page_count(a) < test::pdf_page_count(b); });
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    SCOPED_TRACE(jobs[i]);
    const std::string pdf = test::file_bytes(jobs[i]);
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    // The PDF may end in line breaks. The last character that is not one must be the F of %%EOF,
    // so the mark starts four places before it.
    EXPECT_EQ(pdf.substr(pdf.find_last_not_of("\r\n") - 4, 5), "%%EOF");
    const std::string name = test::file_bytes(out.path() / ("name." + jobs[i].extension().string().substr(1)));
    EXPECT_EQ(name, i == 0 ? "Team Points List - Thursday Mixed" : "Averages List - Thursday Mixed");
    EXPECT_EQ(test::pdf_bookmarks(jobs[i]), (Marks{{i == 0 ? "Team Points List" : "Averages List", 1}}));
  }
  EXPECT_EQ(test::pdf_page_count(jobs[1]), 3);
}

TEST_F(PdfPrinter, ReportFileThatCannotBeMadeKeepsTheOldDestination) {
  p.direct_to_device("COM1");
  std::ofstream(out.path() / "plain") << "a file, not a directory";
  for (const auto& bad : {out.path() / "missing" / "WEEK.PDF", out.path() / "plain" / "WEEK.PDF"}) {
    SCOPED_TRACE(bad);
    try {
      p.direct_to_file(bad);
      ADD_FAILURE() << "no error";
    } catch (const PrinterError& e) {
      EXPECT_EQ(std::string(e.what()), "The report file " + bad.string() + " could not be created.");
      EXPECT_FALSE(e.detail().empty());
    }
    EXPECT_EQ(p.destination(), "COM1");
  }
}

TEST_F(PdfPrinter, MissingFontNamesItsPackageAndStartsNothing) {
  const auto marker = out.path() / "started";
  test::DosTree tree(test::DosTree::Env{{"LANEROLL_LPT1", "pdf|touch " + marker.string() + "; cat >/dev/null"}});
  // With fontconfig off and a path to a file that does not exist, the search fails even on a host
  // that has the font. It has to be set first, because direct_to_file() already throws when there
  // is no font, while a command throws only when a report is printed.
  p.set_font_search({.fontconfig = false, .paths = {out.path() / "DejaVuSansMono.ttf"}});
  p.direct_to_device("COM1");
  EXPECT_THROW(
      try { p.direct_to_file(week); } catch (const PrinterError& e) {
        EXPECT_NE(e.detail().find("Install the package fonts-dejavu-core."), std::string::npos) << e.detail();
        throw;
      },
      PrinterError);
  EXPECT_EQ(p.destination(), "COM1");
  p.direct_to_device("LPT1");
  EXPECT_THROW(job("Team Points List", pages("points", 1)), PrinterError);
  EXPECT_FALSE(p.printing());
  // The command would touch the marker before reading anything, so a missing marker shows that the
  // shell was not started.
  EXPECT_FALSE(std::filesystem::exists(marker)) << "no job for the spooler";
}

// Writes past this many bytes fail as on a full disk (EFBIG), for the
// lifetime of the object.
class FileSizeLimit {
 public:
  // Only the soft limit is lowered. The hard limit keeps its value, since an ordinary process
  // could not raise it again in the destructor.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &before_);
    // By default SIGXFSZ ends the process when a write passes the limit; ignored, it lets the
    // write fail with EFBIG, which the printer can report.
    signal_ = signal(SIGXFSZ, SIG_IGN);
    rlimit l = before_;
    l.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &l);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &before_);
    signal(SIGXFSZ, signal_);
  }

 private:
  rlimit before_{};
  void (*signal_)(int) = nullptr;
};

TEST_F(PdfPrinter, FullDiskLeavesTheFileAsItWasAndNoTemporaryFile) {
  p.direct_to_file(week);
  job("Team Points List", pages("points", 1));
  const std::string before = test::file_bytes(week);
  std::string big;
  // Four hundred pages, each with digits of its own, so the PDF outgrows the limit even when its
  // text is compressed.
  for (int i = 0; i < 400; ++i) big += "\r\n" + std::to_string(i * 2654435761u) + std::string(60, 'a' + i % 26) + "\f";
  for (const bool held : {false, true}) {
    SCOPED_TRACE(held);
    // Room for the file as it is and 2000 bytes more, so it is the added report that fails. The
    // object lives for one pass of the loop, which lifts the limit before the Spares List is
    // printed.
    FileSizeLimit limit(before.size() + 2000);
    if (held) p.hold();
    try {
      job("Averages List", big);
      if (held) p.release();
      ADD_FAILURE() << "no error";
    } catch (const PrinterError& e) {
      EXPECT_EQ(std::string(e.what()), "The report could not be written to the report file " + week.string() + ".");
      EXPECT_FALSE(e.detail().empty());
    }
    // If job() threw, the release() above was skipped and the hold is still on. If release()
    // threw, this second call must raise nothing, since it stands outside the try.
    if (held) p.release();
    EXPECT_FALSE(p.printing());
    EXPECT_EQ(test::file_bytes(week), before);
    EXPECT_EQ(names_in(out.path()), std::vector<std::string>{"WEEK.PDF"});
  }
  job("Spares List", pages("spares", 1));
  EXPECT_EQ(test::pdf_bookmarks(week), (Marks{{"Team Points List", 1}, {"Spares List", 2}}))
      << "the next report finds the file as it was";
}

// Aborting the first report must not make an empty PDF; the later abort, with a report already in
// the file, must leave that one as it is.
TEST_F(PdfPrinter, ReportCutOffLeavesNoPageOfIt) {
  p.direct_to_file(week);
  p.begin({.title = "Averages List"});
  p.write(pages("averages", 3));
  p.abort();
  EXPECT_FALSE(std::filesystem::exists(week)) << "no report yet: no file";
  job("Spares List", pages("spares", 1));
  p.begin({.title = "Score Sheets"});
  p.write(std::string(100000, 'x') + "\f");  // past the printer's buffer: pages made
  p.abort();
  EXPECT_EQ(test::pdf_bookmarks(week), (Marks{{"Spares List", 1}}));
  EXPECT_EQ(names_in(out.path()), std::vector<std::string>{"WEEK.PDF"});
}

// The report file's bytes with the time it was made blanked: the same
// reports give the same file.
std::string timeless(std::string pdf) {
  static const std::regex made(R"(/(CreationDate|ModDate) \(D:[^)]*\))");
  return std::regex_replace(pdf, made, "/$1 ()");
}

// The visible files of a directory (a crash may leave the hidden
// temporary file a report was being made in).
test::Files visible(const std::string& dir) {
  test::Files out;
  for (const auto& [name, bytes] : test::snapshot(dir))
    if (name[0] != '.') out[name] = timeless(bytes);
  return out;
}

// Two reports into a report file that held last week's: a crash or a power
// cut at each disk operation leaves the file as it was, without it (it was
// being replaced), or whole with the reports printed before the stop; a
// report that was printed is there.
TEST(PdfFileStopped, TheFileIsWholeWithTheReportsPrintedWhereverItStops) {
  if (!std::filesystem::exists("/proc/self/fd")) GTEST_SKIP() << "no /proc/self/fd to name the files";
  const test::ScratchDir scratch;
  const std::filesystem::path week = std::filesystem::path(scratch.str()) / "WEEK.PDF";
  const test::Files last_week = {{"WEEK.PDF", "last week's reports"}};
  // The step up to `reports` reports, in a printer of its own.
  auto print = [&](int reports) {
    ReadyStatus st;
    Printer p{st};
    p.direct_to_file(week);
    const char* titles[] = {"Team Points List", "Summary Report"};
    for (int i = 0; i < reports; ++i) {
      p.begin({.title = titles[i], .league = "Thursday Mixed", .page_length = 62});
      p.write(pages(titles[i], 2 - i));
      p.end();
    }
  };
  // What the directory may hold after a stop, in order: last week's file at index 0, no file at 1,
  // one report at 2, both at 3. The loop below adds the last two.
  std::vector<test::Files> states = {last_week, {}};  // as before, then replaced by none yet
  std::vector<uint64_t> ops_through;                  // the operations up to each state
  // ops_through[r] becomes the number of disk operations in a run of r reports. The run without a
  // report adds no state, because the empty directory is already in the list.
  for (int reports = 0; reports <= 2; ++reports) {
    test::restore_files(scratch.str(), last_week);
    ops_through.push_back(test::count_writes([&] { print(reports); }));
    if (reports > 0) states.push_back(visible(scratch.str()));
  }
  ASSERT_EQ(test::pdf_bookmarks(week), (PdfPrinter::Marks{{"Team Points List", 1}, {"Summary Report", 3}}));
  const uint64_t ops = ops_through.back();
  // The pass at ops + 1 has no operation left to stop at, so crash_at() returns false and both
  // reports must be there.
  for (uint64_t n = 1; n <= ops + 1; ++n)
    for (const test::Stop& how : test::stops_at(n)) {
      SCOPED_TRACE(how.name() + " at operation " + std::to_string(n) + " of " + std::to_string(ops));
      test::restore_files(scratch.str(), last_week);
      ASSERT_EQ(test::crash_at(n, [&] { print(2); }, how), n <= ops);
      const test::Files now = visible(scratch.str());
      // Reports printed before the stop are there; the one being printed
      // may be or not.
      size_t at_least = 0;
      // A stop at n beyond ops_through[r] means report r had ended, so only states from r + 1 on
      // are right. With ops_through of 3, 10 and 20, a stop at 12 gives at_least 2: one report or
      // both. Entry 0 is left out, so until the first report ends the old file and no file are
      // accepted too.
      for (size_t r = 1; r < ops_through.size(); ++r)
        if (n > ops_through[r]) at_least = r + 1;
      bool known = false;
      for (size_t i = at_least; i < states.size(); ++i) known = known || now == states[i];
      EXPECT_TRUE(known) << "holds " << (now.count("WEEK.PDF") ? now.at("WEEK.PDF").substr(0, 40) : "no WEEK.PDF");
    }
}

TEST(PdfDestinations, PdfFilesAndPdfCommandsOfTheEnvironment) {
  // A pipe sign makes the value a command, and the word pdf in front of it, in capitals or not,
  // asks for PDF; neither is part of the text. Without the sign the value is a path, and its
  // ending decides.
  test::DosTree tree(test::DosTree::Env{{"LANEROLL_LPT1", "pdf|lp -d office"},
                                        {"LANEROLL_LPT2", "/home/me/week.pdf"},
                                        {"LANEROLL_LPT3", "|lp -d office"},
                                        {"LANEROLL_COM1", "/home/me/week.prn"},
                                        {"LANEROLL_COM2", "Pdf|lp"}});
  const struct {
    const char* device;
    HostTarget::Kind kind;
    const char* text;
    bool pdf;
  } cases[] = {
      {"LPT1", HostTarget::Kind::Command, "lp -d office", true},
      {"LPT2", HostTarget::Kind::Path, "/home/me/week.pdf", true},
      {"LPT3", HostTarget::Kind::Command, "lp -d office", false},
      {"COM1", HostTarget::Kind::Path, "/home/me/week.prn", false},
      {"COM2", HostTarget::Kind::Command, "lp", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device);
    const HostTarget t = *host_target(c.device);
    EXPECT_EQ(t.kind, c.kind);
    EXPECT_EQ(t.text, c.text);
    EXPECT_EQ(t.pdf, c.pdf);
  }
  // Only the ending counts: .pdf in the middle of a name does not make a PDF, nor does the bare
  // word without its dot.
  EXPECT_TRUE(names_pdf("C:\\LEAGUE\\WEEK.PDF"));
  EXPECT_TRUE(names_pdf("week.Pdf"));
  EXPECT_FALSE(names_pdf("week.pdf.prn"));
  EXPECT_FALSE(names_pdf("pdf"));
}

}  // namespace
}  // namespace lr
