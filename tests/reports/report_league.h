#pragma once
// A small league for the report tests: every table created and open as the
// reports menu opens them, known rules in the settings store, a printer whose
// port status the test sets, and the output sent to a report file that the
// test reads back byte for byte.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "league_support/league_builder.h"
#include "platform/printer/printer.h"
#include "platform/printer/status.h"
#include "support/session.h"

namespace lr::test {

// Port status bytes set by the test; every read is counted.
class FakeStatus : public StatusSource {
 public:
  std::uint8_t status(int port) override;
  // The bytes the next reads give, in turn; the last one stays.
  std::vector<std::uint8_t> bytes{0x90};
  std::vector<int> ports_read;
};

// The printer of a test, installed for its lifetime.
class TestPrinter {
 public:
  TestPrinter();
  ~TestPrinter();
  TestPrinter(const TestPrinter&) = delete;
  TestPrinter& operator=(const TestPrinter&) = delete;
  FakeStatus status;
  Printer printer{status};

 private:
  Printer* before_;
};

// A row of one TSCORES record.
struct NightSeed {
  std::string date;  // "yy.mm.dd" in 20yy
  double team = 0;
  double g1 = 0, g2 = 0, g3 = 0, hcap = 0;
  double p1 = 0, p2 = 0, p3 = 0, bonus = 0, total = 0;
  std::string type = "R";  // TSERIES and TSERIESH are the games' sums
};

// A row of one SCORES record.
struct ScoreSeed {
  std::string date;
  double team = 0;
  double position = 0;
  double member = 0;
  double g1 = 0, g2 = 0, g3 = 0, hcap = 0;
  std::string types = "RRR";
};

// A date of the tests: "26.12.15" is 2026-12-15.
Date day(std::string_view yy_mm_dd);

// The golden file's bytes: each line of tests/reports/golden/<name> is one
// printed line (CR LF, then the text); a line "<FF>" is a form feed.
std::string golden(const std::string& name);
// Printed bytes in the golden form, for failure messages.
std::string readable(std::string_view bytes);

// The printed pages: the lines of each page, without CR LF; checks that every
// line starts with CR LF and the last page ends with a form feed.
std::vector<std::vector<std::string>> pages_of(const std::string& bytes);

class ReportLeague : public ::testing::Test {
 protected:
  ReportLeague();
  ~ReportLeague() override;

  void seed_team(const TeamSeed& t) { builder.team(t); }
  // A member with a name (other fields as a new member's).
  void seed_member(const std::string& name) { builder.member({.name = name}); }
  void seed_member(const MemberSeed& m) { builder.member(m); }
  void seed_night(const NightSeed& n);
  void seed_award(const AwardSeed& a) { builder.award(a); }
  void seed_score(const ScoreSeed& s);

  // The report file: the output goes there from the start (PRTPORT 5).
  std::string printed();

  TempDir dir;
  Session s;
  TestPrinter tp;
  std::filesystem::path out;
  LeagueBuilder builder{s.tables(), s.clock().today()};
};

}  // namespace lr::test
