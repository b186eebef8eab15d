// An import of 50 rows (teams added and renamed, members added and changed)
// cut off at each disk operation, by a crash or a failing disk: after the
// next start's recovery every file is as before the import or as after it.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/error.h"
#include "platform/table/file.h"
#include "platform/table/transaction.h"
#include "roster_league.h"

namespace lr::test {
namespace {

class ImportCrash : public RosterLeague {
 protected:
  ImportCrash() {
    for (int i = 1; i <= 4; ++i) seed_team("Team " + std::to_string(i));
    for (int i = 1; i <= 20; ++i) seed_member({.name = "Member " + std::to_string(i), .team = double(i % 4 + 1)});
    s.tables().close_all();
    teams_csv = "Team Number,Name\n2,Renamed Two\n,New Five\n,New Six\n";
    members_csv = "Member Number,Name,Sex,Type,Team Number,Street Address\n";
    for (int i = 1; i <= 20; ++i)  // every member changed
      members_csv += std::to_string(i) + ",Member " + std::to_string(i) + ",M,R," + std::to_string(i % 6 + 1) +
                     "," + std::to_string(i) + " Main Street\n";
    for (int i = 1; i <= 27; ++i)  // and new ones, some on the new teams
      members_csv += ",New Member " + std::to_string(i) + ",F,R," + std::to_string(i % 6 + 1) + ",\n";
  }
  ~ImportCrash() override { WriteFaults::reset(); }

  void step() {
    const auto r = roster::import_roster(s.tables(), {teams_csv, members_csv}, true);
    if (r.faulty()) ADD_FAILURE() << "the import is refused";
    s.tables().close_all();
  }

  std::string teams_csv, members_csv;
};

TEST_F(ImportCrash, EveryDiskOperation) {
  const Files before = snapshot(dir.str());
  auto whole = [&] { step(); };
  restore_files(dir.str(), before);
  const uint64_t writes = count_writes(whole);
  const Files after = snapshot(dir.str());
  ASSERT_NE(difference(before, after), "") << "the import changes the league";
  ASSERT_GT(writes, 0u);
  EXPECT_EQ(each_stop_leaves_before_or_after(dir.str(), before, after, writes, whole), "");
  for (uint64_t n = 1; n <= writes; ++n) {
    SCOPED_TRACE("failed at disk operation " + std::to_string(n) + " of " + std::to_string(writes));
    // A failing operation: the import is undone.
    restore_files(dir.str(), before);
    WriteFaults::reset();
    WriteFaults::arm(n, WriteFaults::Action::Fail);
    try {
      step();
    } catch (const Failure&) {
    }
    WriteFaults::reset();
    try {
      s.tables().close_all();
    } catch (const Failure&) {
    }
    recover_journal(dir.str());
    EXPECT_EQ(difference(before, snapshot(dir.str())), "") << "a failing disk undoes the import";

    // A full disk from there on (the undo fails too, and the run refuses
    // further steps, so in a process of its own): the next start finds
    // the league before or after.
    restore_files(dir.str(), before);
    const pid_t full = ::fork();
    if (full == 0) {
      WriteFaults::arm(n, WriteFaults::Action::FailOnward);
      try {
        step();
        s.tables().close_all();
      } catch (const Failure&) {
      }
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(full, &status, 0);
    recover_journal(dir.str());
    const Files left = snapshot(dir.str());
    EXPECT_TRUE(left == before || left == after)
        << "full disk, before: " << difference(before, left) << " after: " << difference(after, left);
  }
}

}  // namespace
}  // namespace lr::test
