// Adding, changing and deleting members and teams cut off at each disk
// operation, by a crash, a power cut or a failing disk: once the next start
// has recovered what was left, every file is as before the step or as after
// it, byte for byte.

#include <gtest/gtest.h>
#include <functional>

#include "league.h"
#include "members/members.h"
#include "members/teams.h"
#include "platform/core/error.h"
#include "platform/table/file.h"
#include "platform/table/transaction.h"
#include "support/crash_points.h"

namespace lr::test {
namespace {

class StepCrash : public League {
 protected:
  StepCrash() {
    seed_teams(3);
    for (int i = 1; i <= 4; ++i) seed_member({.name = "Member " + std::to_string(i), .team = double(i % 3 + 1)});
    s.tables().close_all();
  }
  ~StepCrash() override { WriteFaults::reset(); }

  void open(const char* selected) {
    // Keys a failed run left unread are not this run's.
    while (keys.left() > 0) keys.read(-1);
    s.tables().use("BOWLER");
    s.tables().use("TEAM");
    select(selected);
  }
  void close_quietly() {
    try {
      s.tables().close_all();
    } catch (const Failure&) {
    }
  }

  void every_stop(const std::function<void()>& step) {
    const Files before = snapshot(dir.str());
    auto whole = [&] {
      step();
      s.tables().close_all();
    };
    // Counted from the same files every stopped run starts from.
    restore_files(dir.str(), before);
    const uint64_t writes = count_writes(whole);
    const Files after = snapshot(dir.str());
    ASSERT_NE(difference(before, after), "") << "the step changes the league";
    ASSERT_GT(writes, 0u);
    EXPECT_EQ(each_stop_leaves_before_or_after(dir.str(), before, after, writes, whole), "");
    for (uint64_t n = 1; n <= writes; ++n) {
      SCOPED_TRACE("failed at disk operation " + std::to_string(n) + " of " + std::to_string(writes));
      restore_files(dir.str(), before);
      WriteFaults::reset();
      WriteFaults::arm(n, WriteFaults::Action::Fail);
      try {
        whole();
      } catch (const Failure&) {
      }
      WriteFaults::reset();
      close_quietly();
      EXPECT_FALSE(journal_pending(dir.str()));
      recover_journal(dir.str());
      const Files failed = snapshot(dir.str());
      // A failure at any operation undoes the step.
      EXPECT_EQ(difference(before, failed), "");
    }
    // A crash or a power cut the moment the step is done (the areas still
    // open) loses nothing.
    for (const Stop& how : stops_at(writes + 1)) {
      restore_files(dir.str(), before);
      recover_journal(dir.str());
      EXPECT_FALSE(crash_at(writes + 1, step, how));
      recover_journal(dir.str());
      EXPECT_EQ(difference(after, snapshot(dir.str())), "") << how.name() << " right after the step";
    }
  }
};

TEST_F(StepCrash, MemberAdd) {
  every_stop([this] {
    open("BOWLER");
    keys.type("ann added\r");
    for (int i = 0; i < 10; ++i) keys.push(Key::Down);
    keys.type("fr");
    keys.push({Key::PgDn, Key::Esc});
    BOWLMEMA();
  });
}

TEST_F(StepCrash, MemberChange) {
  every_stop([this] {
    open("BOWLER");
    s.tables().current().go_to(2);
    keys.push(Key::Enter);
    keys.type("Renamed Member");
    keys.push({Key::PgDn, Key::Esc});
    BOWLMEMC();
  });
}

TEST_F(StepCrash, MemberDelete) {
  every_stop([this] {
    open("BOWLER");
    s.tables().current().go_to(3);
    keys.push({Key::Enter, Key::PgDn, Key::Esc});
    BOWLMEMD();
  });
}

TEST_F(StepCrash, TeamAdd) {
  every_stop([this] {
    open("TEAM");
    keys.type("the blue bombers\r");
    keys.push({Key::PgDn, Key::Esc});
    BOWLTEMA();
  });
}

}  // namespace
}  // namespace lr::test
