#pragma once
// A small league for the scoring screens: a temporary data directory with
// every table the scoring menu opens, open as it opens them, known rules in
// the settings store, keys typed when the program waits, and the tables read
// back from disk afterwards.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "league_support/league_builder.h"
#include "platform/core/date.h"
#include "platform/ui/value.h"
#include "support/pictures.h"
#include "support/read_back.h"
#include "support/recording_keys.h"
#include "support/session.h"

namespace lr::test {

// A member of a scoring test: an average of 150 over 30 games unless said
// otherwise.
struct Bowler {
  std::string name;
  double team = 0;
  double position = 0;
  double average = 150;
  double games = 30;
  double handicap = 45;  // CALC_HCP(150) under the fixture's rules
  std::string type = "R";
  std::string sex = "M";
  double start_avg = 0;
  bool deleted = false;
};

// The night every test enters unless it says otherwise.
Date night_date();

class ScoringLeague : public ::testing::Test {
 protected:
  ScoringLeague();
  ~ScoringLeague() override;

  // Every table empty again, open as the scoring menu opens them.
  void fresh_league();

  // Appended straight into the open tables; numbers are record numbers.
  double add_bowler(const Bowler& b);
  double add_team(const std::string& name, bool deleted = false);

  // Keys of the first screen: the date as proposed, the game type (0 keeps
  // the one shown) and a number, accepted with PgDn.
  void night(char game_type, double number);
  // The games of the grid's filled positions in order, each typed and left.
  void games(const std::vector<int>& scores);
  // PgDn on the totals, Ok on "Record scores ?".
  void accept_and_record();

  // Closes every table and reads the file back.
  std::vector<Row> read_back(const std::string& file) { return test::read_back(s.tables(), file); }
  // A record read back straight after the procedure: the same, one table.
  Row bowler(double number);
  Row team(double number);

  TempDir dir;
  Session s;
  RecordingKeys keys{s};
  LeagueBuilder builder{s.tables(), s.clock().today()};
};

}  // namespace lr::test

namespace lr::test {

// One expected field: a number, a text (compared without trailing blanks) or
// a date.
struct Want {
  Want(const char* f, double v) : field(f), value(v) {}
  Want(const char* f, std::string_view t) : field(f), value(std::string(t)) {}
  Want(const char* f, Date d) : field(f), value(d) {}
  const char* field;
  Value value;
};
// Checks every named field of a row; the trace names the row.
void expect_row(const Row& row, const std::vector<Want>& want, const std::string& trace);

// The screen picture of the first wait from `from` on that shows `text` at
// row r, column c; fails the test when there is none.
std::string picture_at(const RecordingKeys& k, int r, int c, const std::string& text, int from = 0);

}  // namespace lr::test

