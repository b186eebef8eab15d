// A posting cut off at any disk operation, by a crash or a power cut: after
// the next start's recovery the night is in every table and index, or in
// none, and in all of them once the posting has returned.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>

#include "league/settings.h"
#include "platform/core/error.h"
#include "platform/table/file.h"
#include "platform/table/transaction.h"
#include "scoring/night_lineup.h"
#include "scoring/post_night.h"
#include "scoring/scoring_procs.h"
#include "scoring_league.h"
#include "support/crash_points.h"

namespace lr::test {
namespace {

using Snapshot = Files;

Snapshot snapshot(const std::filesystem::path& dir) { return test::snapshot(dir.string()); }

void restore(const std::filesystem::path& dir, const Snapshot& s) { restore_files(dir.string(), s); }

std::string changed_files(const Snapshot& now, const Snapshot& was) {
  std::string out;
  for (const auto& [name, bytes] : now)
    if (!was.count(name) || was.at(name) != bytes) out += name + " ";
  for (const auto& [name, bytes] : was)
    if (!now.count(name)) out += name + "(gone) ";
  return out;
}

class PostingCrash : public ScoringLeague {
 protected:
  PostingCrash() {
    ISPBQTOK(false);
    team_no = add_team("Pin Pals");
    add_bowler({.name = "Al Archer", .team = team_no, .position = 1});
    add_bowler({.name = "Bea Baker", .team = team_no, .position = 2, .average = 160, .handicap = 36});
    add_bowler({.name = "Cy Cole", .team = team_no, .position = 3, .average = 140, .handicap = 54});
    s.tables().close_all();
  }

  // An end-of-quarter night: Al prebowled (two score records), Bea earns an
  // award, a vacancy; every table and both indexes change.
  TeamNight quarter_night() {
    const NightRules rules = current_night_rules();
    TeamNight n;
    n.date = night_date();
    n.game_type = kGameQuarterEnd;
    n.team = team_no;
    n.positions = load_lineup(s.tables().select("BOWLER"), team_no, rules);
    n.positions[0].prebowl = true;
    prepare_grid(n);
    n.positions[0].scores = {200, 210, 190};
    n.positions[1].scores = {260, 170, 0};
    n.positions[2].scores = {130, 145, 155};
    compute_night(n, rules);
    return n;
  }

  void post(bool team_night) {
    open_scoring_tables();
    if (team_night) {
      post_team_night(quarter_night());
    } else {
      NightPosition p;
      WorkArea& b = s.tables().select("BOWLER");
      b.go_to(2);
      seat_current_member(p, b, current_night_rules());
      p.scores = {180, 0, 265};
      score_position(p, current_scoring_rules());
      bool awarded = false;
      post_individual(night_date(), kGameRegular, p, awarded);
    }
  }

  double team_no = 0;
};

TEST_F(PostingCrash, ACrashAtAnyWriteLeavesTheNightWhollyThereOrWhollyAbsent) {
  for (bool team_night : {true, false}) {
    SCOPED_TRACE(team_night ? "a team's night" : "an individual entry");
    const Snapshot before = snapshot(dir.path());
    restore(dir.path(), before);  // counted from the files each stopped run starts from
    WriteFaults::reset();
    post(team_night);
    const uint64_t writes = WriteFaults::count();
    s.tables().close_all();
    const Snapshot after = snapshot(dir.path());
    ASSERT_GT(writes, 4u);
    // Every table the night touches, and both indexes for a team's night.
    const std::string touched = changed_files(after, before);
    for (const char* f : {"SCORES.DBF", "SCORESD.NTX", "BOWLER.DBF", "AWARDS.DBF"})
      EXPECT_NE(touched.find(f), std::string::npos) << f << " in " << touched;
    if (team_night) {
      for (const char* f : {"TSCORES.DBF", "TSCORESD.NTX", "TEAM.DBF"})
        EXPECT_NE(touched.find(f), std::string::npos) << f << " in " << touched;
    }

    for (uint64_t n = 1; n <= writes + 1; ++n) {
      for (const Stop& how : stops_at(n)) {
        restore(dir.path(), before);
        recover_journal(dir.str());  // as a start does: this run's log went with the files
        ASSERT_EQ(crash_at(n, [&] {
                    post(team_night);
                    s.tables().close_all();
                  }, how),
                  n <= writes)
            << "at " << n << ", " << how.name();
        recover_journal(dir.str());
        const Snapshot now = snapshot(dir.path());
        if (now != after && (n > writes || now != before))
          ADD_FAILURE() << how.name() << " at operation " << n << " of " << writes << " left a part: "
                        << changed_files(now, before);
      }
    }
    restore(dir.path(), after);
  }
}

TEST_F(PostingCrash, AFailedWriteLeavesTheTablesAsTheyWere) {
  const Snapshot before = snapshot(dir.path());
  // In a child: a disk that refuses its writes leaves the journal stuck,
  // and the program must then be started again.
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    WriteFaults::reset();
    WriteFaults::arm(3, WriteFaults::Action::FailOnward);  // the disk is full
    bool failed = false;
    try {
      post(true);
    } catch (const Failure&) {
      failed = true;
    }
    WriteFaults::reset();
    // Nothing of the night stays in memory either.
    const bool unchanged = s.tables().select("SCORES").rec_count() == 0 &&
                           s.tables().select("BOWLER").rec_count() == 3 &&
                           s.tables().select("TSCORES").rec_count() == 0;
    ::_exit(failed && unchanged ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the failure was not reported, or the night stayed in memory";
  // The journal stays for the next start, which rolls it back.
  recover_journal(dir.str());
  EXPECT_EQ(changed_files(snapshot(dir.path()), before), "");
}

}  // namespace
}  // namespace lr::test
