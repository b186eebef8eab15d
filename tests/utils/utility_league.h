#pragma once
// A league for the utilities: drives C: and B: (a diskette drive) on a
// temporary tree, the data directory C:\LEAGUE\ with all six tables, known
// rules, keys typed when the program waits.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "league_support/league_builder.h"
#include "platform/table/workarea.h"
#include "support/crash_points.h"
#include "support/dos_tree.h"
#include "support/pictures.h"
#include "support/recording_keys.h"
#include "support/session.h"

namespace lr::test {

class UtilityLeague : public ::testing::Test {
 protected:
  UtilityLeague();
  ~UtilityLeague() override;

  std::string data_dir() const { return tree.host("c/league").string(); }
  std::string backup_dir() const { return tree.host("b").string(); }

  // Members, teams, a night of scores, awards and the rules record.
  void seed_league();
  // The screen picture at the first wait showing `text` at (r, c); empty
  // when there was none.
  std::string picture_at(int r, int c, const std::string& text) const { return picture_showing(keys, r, c, text); }
  static std::string row_of(const std::string& picture, int r) { return picture_row(picture, r); }
  // Every text the error line (row 23) and the result line (row 22) showed,
  // in order, trimmed, each change once.
  std::vector<std::string> error_line_log, result_line_log;
  bool showed_error(const std::string& text) const;

  // Runs the step once from the data directory as it stands, then again from
  // the same files stopped at each of its disk operations in turn, by a
  // crash and by a power cut: after the next start's recovery the directory
  // holds the files from before or from after the whole step, byte for
  // byte, and after a power cut right after the step those of after.
  // Returns the step's operation count.
  uint64_t expect_each_crash_leaves_before_or_after(const std::function<void()>& step);

  DosTree tree{DosTree::Env{{"LANEROLL_DRIVE_B", "{tree}/b"}}, "c"};
  Session s;
  RecordingKeys keys{s};
  LeagueBuilder builder{s.tables(), s.clock().today()};
};

}  // namespace lr::test
