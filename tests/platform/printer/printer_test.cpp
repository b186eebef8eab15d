// The printer output on the host: devices named by the environment, report
// files, commands that take each report as one job, and the port status.

#include "platform/printer/printer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/printer/destination.h"
#include "platform/printer/status.h"
#include "support/crash_points.h"
#include "support/dos_tree.h"
#include "support/pdf_read.h"

namespace lr {
namespace {

struct FixedStatus : StatusSource {
  std::uint8_t status(int) override { return kStatusReady; }
};

struct HostPrinter : ::testing::Test {
  test::TempDir out;
  FixedStatus st;
  Printer p{st};
  // Returns the bytes it was given, so a test can add up what the file should hold, as in a + b.
  std::string job(const std::string& bytes, const JobInfo& info = {}) {
    p.begin(info);
    p.write(bytes);
    p.end();
    return bytes;
  }
};

// The rows agree with one rule: drop the low three bits, then invert bits 6 and 3 (0x48). So 0xD8
// gives 0x90, 0x50 gives 0x18, 0x70 gives 0x38, and 0xDF first becomes 0xD8.
TEST(PortStatus, RegisterMapsToThePrinterServiceByte) {
  const struct {
    int raw;
    std::uint8_t byte;
  } cases[] = {
      {0xD8, 0x90},  // ready: not busy, selected, no error, acknowledge high
      {0x50, 0x18},  // busy, selected, error line low
      {0x70, 0x38},  // out of paper
      {0xDF, 0x90},  // the low three bits are not status
  };
  for (const auto& c : cases) EXPECT_EQ(status_from_register(c.raw), c.byte) << std::hex << c.raw;
}

TEST(PortStatus, HostDestinationsGiveTheirStates) {
  test::TempDir d;
  const std::string file = (d.path() / "lpt.txt").string();
  test::DosTree tree(test::DosTree::Env{{"LANEROLL_LPT1", "|lp -d office"},
                      {"LANEROLL_LPT2", (d.path() / "no-dir" / "lp9").string()},
                      {"LANEROLL_LPT3", "/dev/null"}});
  // Indexes 0 to 2 stand for LPT1 to LPT3 as set above; index 3 is past them and gives an error.
  HostStatus host;
  EXPECT_EQ(host.status(0), kStatusReady) << "a command is always ready";
  EXPECT_EQ(host.status(1), kStatusNotPoweredOn) << "a device that is not there";
  EXPECT_EQ(host.status(2), kStatusReady) << "opens, and is no parallel port";
  EXPECT_EQ(host.status(3), kStatusError);
}

// The directory exists and only the file does not, so the port is ready. In the test above the
// directory itself is missing, and the port counts as not powered on.
TEST(PortStatus, ConfiguredFileIsReadyBeforeItExists) {
  test::TempDir d;
  test::DosTree tree(test::DosTree::Env{{"LANEROLL_LPT1", (d.path() / "lpt1.txt").string()}});
  EXPECT_EQ(HostStatus().status(0), kStatusReady);
}

TEST(Destinations, DefaultsAndEnvironment) {
  // Only COM2 is named here, so LPT2 and COM1 fall back to their device files. The pipe sign marks
  // COM2's value as a command and is not part of its text.
  test::DosTree tree(test::DosTree::Env{{"LANEROLL_COM2", "|cat"}});
  EXPECT_EQ(host_target("LPT2")->text, "/dev/lp1");
  EXPECT_EQ(host_target("COM1")->text, "/dev/ttyS0");
  EXPECT_EQ(host_target("COM2")->kind, HostTarget::Kind::Command);
  EXPECT_EQ(host_target("COM2")->text, "cat");
  EXPECT_FALSE(host_target("LPT4"));
  EXPECT_EQ(port_device(4), "COM2");
  EXPECT_FALSE(port_device(5));
}

TEST_F(HostPrinter, DeviceNamedByTheEnvironmentGetsEachReportAdded) {
  const auto file = out.path() / "lpt1.txt";
  test::DosTree tree(test::DosTree::Env{{"LANEROLL_LPT1", file.string()}});
  p.direct_to_device("LPT1");
  const std::string a = job("\r\nfirst\f");
  const std::string b = job("\r\nsecond\f");
  EXPECT_EQ(test::file_bytes(file), a + b);
}

// The braces close the stream, so the old contents are in the file before the printer empties it.
// Unlike a PDF, a plain report file is there, empty, as soon as direct_to_file() returns.
TEST_F(HostPrinter, ReportFileIsCreatedEmptyAndKeepsEveryReport) {
  const auto file = out.path() / "report.prn";
  { std::ofstream(file) << "old contents"; }
  p.direct_to_file(file);
  EXPECT_EQ(test::file_bytes(file), "");
  const std::string a = job("\r\none\f");
  EXPECT_EQ(test::file_bytes(file), a) << "written out when the report ends";
  const std::string b = job("\r\ntwo\f");
  EXPECT_EQ(test::file_bytes(file), a + b);
  EXPECT_EQ(p.destination(), file.string());
}

// A report printed into a file on disk is on the disk when it ends: the
// power goes right after it, and the file holds every report printed.
TEST(ReportFileOnDisk, WhatWasPrintedSurvivesAPowerCut) {
  if (!std::filesystem::exists("/proc/self/fd")) GTEST_SKIP() << "no /proc/self/fd to name the files";
  const test::ScratchDir scratch;
  const std::string file = scratch.str() + "/report.prn";
  // The old text is longer than the 12 bytes of the two reports, so a file merely overwritten from
  // its start would keep a tail of it.
  const struct {
    const char* what;
    bool port;
    const char* there;  // before, or nullptr
  } cases[] = {
      {"a report file made", false, nullptr},
      {"a report file emptied", false, "old contents, longer than the reports"},
      {"a port's file made", true, nullptr},
  };
  const std::string reports = "\r\none\f\r\ntwo\f";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::restore_files(scratch.str(), c.there ? test::Files{{"report.prn", c.there}} : test::Files{});
    test::DosTree tree(test::DosTree::Env{{"LANEROLL_LPT2", file}});
    // No run gets as far as operation UINT64_MAX, so the printing ends and crash_at() returns
    // false; what counts is the file as it is found after that.
    const bool cut = test::crash_at(UINT64_MAX, [&] {
      FixedStatus st;
      Printer p{st};
      if (c.port)
        p.direct_to_device("LPT2");
      else
        p.direct_to_file(file);
      for (const char* r : {"\r\none\f", "\r\ntwo\f"}) {
        p.begin({});
        p.write(r);
        p.end();
      }
    }, test::Stop{true});
    EXPECT_FALSE(cut) << "the reports were printed";
    EXPECT_EQ(test::file_bytes(file), reports);
  }
}

TEST_F(HostPrinter, ReportFileThatCannotBeCreatedKeepsTheOldDestination) {
  p.direct_to_device("COM1");
  EXPECT_THROW(p.direct_to_file(out.path() / "missing" / "x.prn"), PrinterError);
  EXPECT_EQ(p.destination(), "COM1");
}

TEST_F(HostPrinter, CommandGetsEachReportAsOneJob) {
  // $$ is each job's own shell: one file per job.
  test::DosTree tree(test::DosTree::Env{{"LANEROLL_LPT2", "|cat > " + (out.path() / "job.$$").string()}});
  p.direct_to_device("LPT2");
  const std::string a = job("\r\nreport one\f");
  // A pipe takes 64 KiB by default on Linux, so the printer has to go on writing while cat reads.
  const std::string b = job(std::string(200000, 'x'));  // more than a pipe holds
  std::vector<std::string> jobs;
  for (const auto& e : std::filesystem::directory_iterator(out.path())) jobs.push_back(test::file_bytes(e.path()));
  std::sort(jobs.begin(), jobs.end(), [](auto& x, auto& y) { return x.size() < y.size(); });
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(jobs[0], a);
  EXPECT_EQ(jobs[1], b);
}

// The name is in the command's environment alone: the shell never reads it
// as part of the command, whatever the league is called.
TEST_F(HostPrinter, CommandGetsTheJobsNameInLanerollJob) {
  const auto name = out.path() / "name";
  const auto marker = out.path() / "ran";
  test::DosTree tree(test::DosTree::Env{
      {"LANEROLL_LPT1", "|cat >/dev/null; printf '%s' \"$LANEROLL_JOB\" > " + name.string()}});
  p.direct_to_device("LPT1");
  // A stale value that each job has to replace; the job with neither title nor league must get
  // Laneroll and not this.
  setenv("LANEROLL_JOB", "left from before", 1);
  // Were the shell to run any of this, the marker file would appear; the lone quote at the end
  // would upset a command the name was pasted into.
  const std::string odd = "$(touch " + marker.string() + ") `touch " + marker.string() + "`; \"";
  // The league loses its trailing spaces, and a blank one its dash as well. CP437 bytes come out
  // as UTF-8: 0x82 becomes C3 A9. The literal is split before ez because the e would otherwise be
  // read as one more hex digit of \xA4.
  const struct {
    JobInfo job;
    std::string name;
  } cases[] = {
      {{.title = "Averages List", .league = "Thursday Mixed      "}, "Averages List - Thursday Mixed"},
      {{.title = "Score Sheets", .league = "Jos\x82 N\xA3\xA4" "ez " + odd}, "Score Sheets - Jos\xC3\xA9 N\xC3\xBA\xC3\xB1" "ez " + odd},
      {{.title = "Spares List", .league = "   "}, "Spares List"},
      {{}, "Laneroll"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    job("\r\nreport\f", c.job);
    EXPECT_EQ(test::file_bytes(name), c.name);
  }
  EXPECT_FALSE(std::filesystem::exists(marker));
  unsetenv("LANEROLL_JOB");
}

// touch reads no input, so merely starting the command would leave the marker; end() has to start
// none when nothing was written.
TEST_F(HostPrinter, ReportThatPrintsNothingStartsNoJob) {
  const auto marker = out.path() / "started";
  test::DosTree tree(test::DosTree::Env{{"LANEROLL_LPT1", "|touch " + marker.string()}});
  p.direct_to_device("LPT1");
  p.begin();
  p.end();
  EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(HostPrinter, FailingCommandsArePrinterErrorsWithTheirReason) {
  // An empty text is found in any string, so a row with an empty what or detail leaves that part
  // unchecked.
  const struct {
    const char* command;
    const char* what;    // in the message
    const char* detail;  // in the detail
  } cases[] = {
      {"|echo 'no such queue' >&2; exit 3", "failed (exit status 3)", "no such queue"},
      {"|laneroll-no-such-command-here", "could not be run", "not found"},
      {"|kill -9 $$", "stopped by a signal", ""},
      {"|true", "", ""},  // ends at once: the report cannot be taken whole
      // Closes its output and takes a little before it ends.
      {"|exec >&- 2>&-; head -c 1000 >/dev/null", "ended before it took the whole report", ""},
      // Closes its input and goes on: not waited for, and stopped.
      {"|exec 0<&-; sleep 30", "stopped reading the report", ""},
      {"|echo 'paper out' >&2; exec 0<&-; sleep 30", "stopped reading the report", "paper out"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    test::DosTree tree(test::DosTree::Env{{"LANEROLL_LPT1", c.command}});
    p.direct_to_device("LPT1");
    try {
      // More than a pipe holds, so a command that does not read cannot seem to have taken the
      // whole report.
      job(std::string(300000, 'x'));
      ADD_FAILURE() << "no error";
    } catch (const PrinterError& e) {
      EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
      EXPECT_NE(e.detail().find(c.detail), std::string::npos) << e.detail();
    }
    EXPECT_FALSE(p.printing());
  }
}

TEST_F(HostPrinter, CommandThatNeitherReadsNorEndsTimesOut) {
  // These stall at different points: sleep leaves the pipe full, cat takes the whole report but
  // its shell does not end, and the last closes its output and reads nothing. Either message below
  // is therefore right.
  for (const char* command : {"|sleep 30", "|cat > /dev/null; sleep 30", "|exec >&- 2>&-; sleep 30"}) {
    SCOPED_TRACE(command);
    test::DosTree tree(test::DosTree::Env{{"LANEROLL_LPT1", command}});
    p.direct_to_device("LPT1");
    // Far below the 30 seconds of sleep, so the timeout comes first.
    p.set_timeout(0.3);
    try {
      job(std::string(300000, 'x'));
      ADD_FAILURE() << "no error";
    } catch (const PrinterError& e) {
      const std::string what = e.what();
      EXPECT_TRUE(what.find("is not taking the report") != std::string::npos ||
                  what.find("did not end") != std::string::npos)
          << what;
    }
  }
}

TEST_F(HostPrinter, MissingDeviceCannotBeOpened) {
  // An empty variable counts as not set, so COM1 is /dev/ttyS0, which the message has to name.
  test::DosTree tree(test::DosTree::Env{{"LANEROLL_COM1", ""}});
  if (std::filesystem::exists("/dev/ttyS0")) GTEST_SKIP() << "this host has a serial port";
  p.direct_to_device("COM1");
  // begin() and write() stand outside the try, so the missing device must not raise an error
  // before end().
  p.begin();
  p.write("x");
  try {
    p.end();
    ADD_FAILURE() << "no error";
  } catch (const PrinterError& e) {
    EXPECT_NE(std::string(e.what()).find("COM1 (/dev/ttyS0)"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace lr
