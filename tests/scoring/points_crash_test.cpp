// Team points cut off at every disk operation, by a crash or a power cut:
// after the next start's recovery a night's ranking is there for every team
// or for none, and a manual change is there with its carry or not at all.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <filesystem>
#include <fstream>
#include <map>

#include "league/settings.h"
#include "platform/table/file.h"
#include "platform/table/transaction.h"
#include "posted_league.h"
#include "scoring/scoring_procs.h"
#include "support/crash_points.h"

namespace lr::test {
namespace {

class PointsCrash : public PostedLeague {
 public:
  PointsCrash() {
    DFLTDATE(night(3));
    seed_teams(4);
    post_night(night(3), {{1, {800, 700, 600}}, {2, {700, 800, 650}}, {3, {600, 650, 800}}, {4, {500, 500, 500}}});
    set_team(2, "TPTSQ1", 12);
    set_team(2, "TPTSYTD", 12);
  }

  // Every points field of TEAM and TSCORES, as the files hold them.
  using State = std::vector<double>;
  State state() {
    State out;
    for (const Row& t : read_back("TEAM"))
      for (const char* f : {"TPTSQ1", "TPTSQ2", "TPTSQ3", "TPTSQ4", "TPTSYTD"}) out.push_back(t.num(f));
    for (const Row& t : read_back("TSCORES"))
      for (const char* f : {"TSPOINTS1", "TSPOINTS2", "TSPOINTS3", "TSPOINTSB", "TSPOINTS"}) out.push_back(t.num(f));
    return out;
  }

  // Runs the step once whole, then cut off at each of its disk operations
  // in a child process; each time the files must hold the state of before
  // or of after.
  void cut_everywhere(const std::function<void(RecordingKeys&)>& keys_of_step, void (*step)()) {
    s.tables().close_all();
    const auto files = snapshot();
    const State before = state();
    open_tables();
    WriteFaults::reset();
    {
      RecordingKeys k(s);
      keys_of_step(k);
      step();
    }
    const uint64_t writes = WriteFaults::count();
    const State after = state();
    ASSERT_NE(before, after);
    ASSERT_GT(writes, 2u);
    for (uint64_t n = 1; n <= writes + 1; ++n) {
      for (const Stop& how : stops_at(n)) {
        restore(files);
        recover_journal(dir.str());  // as a start does: this run's log went with the files
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
          open_tables();
          RecordingKeys k(s);
          keys_of_step(k);
          arm_stop(n, how);
          step();
          s.tables().close_all();
          step_done(how);
          ::_exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << n;
        recover_journal(dir.str());
        const State now = state();
        EXPECT_TRUE(now == after || (n <= writes && now == before))
            << "cut off at operation " << n << " of " << writes << ": " << how.name();
      }
    }
  }

  std::map<std::string, std::string> snapshot() {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
      std::ifstream in(e.path(), std::ios::binary);
      files[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
  }
  void restore(const std::map<std::string, std::string>& files) {
    s.tables().close_all();
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove(e.path());
    for (const auto& [name, bytes] : files) std::ofstream(dir.path() / name, std::ios::binary) << bytes;
  }
};

TEST_F(PointsCrash, ARankedNightIsThereForEveryTeamOrForNone) {
  cut_everywhere(
      [](RecordingKeys& k) {
        k.push(Key::Enter);
        k.type("1");
        k.push({Key::Enter, Key::Enter});
      },
      BOWLSCFT);
}

TEST_F(PointsCrash, AManualChangeIsThereWithItsCarryOrNotAtAll) {
  cut_everywhere(
      [](RecordingKeys& k) {
        k.push(Key::Enter);
        k.type("1");
        k.push({Key::PgDn, Key::Down, Key::Right, Key::Right, Key::Enter});
        k.type("3");
        k.push({Key::Enter, Key::Esc, Key::Esc});
      },
      BOWLSCFP);
}

}  // namespace
}  // namespace lr::test
