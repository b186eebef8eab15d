#pragma once
// A league for the awards screens: BOWLER, AWARDS and SCORES in a temporary
// directory, open as the awards menu opens them (the date index attached),
// AWARDS selected, known rules (mark 200, 90 percent), keys typed when the
// program waits.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "league_support/league_builder.h"
#include "platform/core/date.h"
#include "platform/table/workarea.h"
#include "support/pictures.h"
#include "support/recording_keys.h"
#include "support/session.h"

namespace lr::test {

// A member's night of an awards test: a team's first position, 150 three
// times, unless said otherwise.
struct ScoreSeed {
  Date date;
  double member = 0;
  double team = 1;
  double position = 1;
  double games[3] = {150, 150, 150};
  double handicap = 0;
  std::string type = "R";
};

// One AWARDS record as the file holds it.
struct AwardRow {
  std::vector<std::string> fields;  // every field as text, in field order
  bool deleted = false;
  bool operator==(const AwardRow&) const = default;
};

class AwardsLeague : public ::testing::Test {
 protected:
  AwardsLeague();
  ~AwardsLeague() override;

  // A woman, regular, with a street of her own.
  void seed_member(const std::string& name, bool deleted = false) {
    builder.member({.name = name, .sex = "F", .street = "12 " + name + " Street", .deleted = deleted});
  }
  void seed_score(const ScoreSeed& sc);
  void seed_award(const AwardSeed& a) { builder.award(a); }

  // Every AWARDS record read back from the file (closes every table).
  std::vector<AwardRow> awards_on_disk();
  double award_num(const AwardRow& r, const std::string& field) const;
  // Opens the tables again as the menu has them.
  void reopen();

  // The screen picture taken at the first wait showing `text` at (r, c).
  std::string picture_at(int r, int c, const std::string& text) const { return picture_showing(keys, r, c, text); }
  std::string row_of(const std::string& picture, int r) const { return picture_row(picture, r); }

  TempDir dir;
  Session s;
  RecordingKeys keys{s};
  LeagueBuilder builder{s.tables(), s.clock().today()};
};

}  // namespace lr::test
