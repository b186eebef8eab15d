// The roster commands: what they print, where, and the exit status, on a
// league directory of the test's own.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "command_output.h"
#include "db/tables.h"
#include "platform/table/directory_lock.h"
#include "support/crash_points.h"
#include "support/read_back.h"
#include "support/session.h"

namespace lr {
namespace {

namespace fs = std::filesystem;

// A small league with no members, one team and a rules record filled with the defaults for a new
// league.
class RosterCommands : public ::testing::Test {
 protected:
  RosterCommands() {
    s.tables().set_data_directory(dir.str());
    CRMEMDB();
    CRTEAMDB();
    CRRULEDB();
    WorkArea& rules = s.tables().use("RULES");
    rules.append_blank();
    fill_new_rules(rules);
    WorkArea& t = s.tables().use("TEAM");
    t.append_blank();
    fill_new_team(t, s.clock().today());
    t.set_str("TNAME", "Pin Pals");
    s.tables().close_all();
  }
  // Writes the bytes exactly as given, with no change of line ends, and replaces a file of the
  // same name. The crash test relies on that to put the earlier export back.
  std::string file(const std::string& name, const std::string& bytes) {
    const std::string path = (files.path() / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // The CSV files have a directory apart from the league's, so the syncs of that directory can be
  // told from those of the league.
  test::Session s;
  test::TempDir dir, files;
};

TEST_F(RosterCommands, ImportExportAndTheirMessages) {
  const std::string bad = file("bad.csv", "Name,Sex,Type\nAnn,F,R\nBob,X,R\n");
  const Output refused = run({"--import-members", bad, dir.str()});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, bad + ":3: column Sex: \"X\" is not M or F\n"
                               "laneroll: nothing was written; mend the rows above and import again\n");
  EXPECT_EQ(test::read_back(s.tables(), "BOWLER").size(), 0u);

  // An average of 400 is above the limit of 300 that holds without /5, and even a dry run refuses
  // it. The same file passes once /5 is given.
  const std::string good = file("good.csv", "Name,Sex,Type,Last Year's Avg,Team Number\nAnn,F,R,400,1\n");
  const Output ten_pin = run({"--import-members", good, dir.str(), "--dry-run"});
  EXPECT_EQ(ten_pin.status, 1);
  EXPECT_NE(ten_pin.err.find("400 is outside the range 0 - 300"), std::string::npos) << ten_pin.err;
  const Output dry = run({"--import-members", good, dir.str(), "--dry-run", "/5"});
  EXPECT_EQ(dry.status, 0) << dry.err;
  EXPECT_EQ(dry.out, good + ": 1 members would be added, 0 changed (a dry run: nothing written)\n");
  // The dry run that succeeded must leave the table as empty as the refused import did.
  EXPECT_EQ(test::read_back(s.tables(), "BOWLER").size(), 0u);
  const Output done = run({"--import-members", good, dir.str(), "/5"});
  EXPECT_EQ(done.status, 0) << done.err;
  EXPECT_EQ(done.out, good + ": 1 members added, 0 changed\n");

  const std::string out = (files.path() / "out.csv").string();
  const Output exported = run({"--export-members", out, dir.str()});
  EXPECT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(exported.out, out + ": 1 members written\n");
  std::ifstream in(out, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The line ends on both sides pin the whole row, not just a part of it. The leading 1 was not in
  // the imported file, and 400 comes back with one decimal.
  EXPECT_NE(bytes.find("\r\n1,Ann,,,,,,,,F,R,400.0,,1,,0,0.0,0\r\n"), std::string::npos) << bytes;

  // A file that can't be read gives status 2, while a file that is read and refused gives 1.
  const Output missing = run({"--import-teams", (files.path() / "none.csv").string(), dir.str()});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("cannot read"), std::string::npos) << missing.err;
}

TEST_F(RosterCommands, ALeagueInUseOrNotYetMadeIsRefused) {
  const std::string good = file("good.csv", "Name,Sex,Type\nAnn,F,R\n");
  {
    // The lock is released at the end of this block, which the last import of the test needs.
    const DirectoryLock held(dir.str());  // the program, running on the league
    const Output busy = run({"--import-members", good, dir.str()});
    EXPECT_EQ(busy.status, 1);
    EXPECT_NE(busy.err.find("another copy of Laneroll is working in " + dir.str()), std::string::npos) << busy.err;
  }
  test::TempDir empty;
  const Output none = run({"--import-members", good, empty.str()});
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.err.find("holds no league (no BOWLER.DBF): start laneroll there once"), std::string::npos)
      << none.err;
  // The same file and league now go through, so the first refusal came from the lock alone.
  EXPECT_EQ(run({"--import-members", good, dir.str()}).status, 0);
}

// An export over an earlier one: a crash or a power cut at any of its disk
// operations leaves the earlier file or the new one, never a part of one.
TEST_F(RosterCommands, AnExportCutOffLeavesTheEarlierFileOrTheNewOne) {
  // This text can't be mistaken for a real export, so the checks below can tell the earlier file
  // from the new one.
  const std::string out = file("members.csv", "the earlier export\r\n");
  const auto bytes = [&] {
    std::ifstream in(out, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  const std::string earlier = bytes();
  const auto step = [&] { EXPECT_EQ(run({"--export-teams", out, dir.str()}).status, 0); };
  // The new file's bytes are synced before its name replaces the earlier
  // one, and the name after.
  WriteFaults::reset();
  WriteFaults::record();
  step();
  std::vector<std::string> order;
  // Other disk operations are passed over, so only the order of these three counts.
  for (const WriteFaults::Done& d : WriteFaults::recorded())
    if (d.op == WriteFaults::Op::Sync && d.path == out + ".part")
      order.push_back("sync part");
    else if (d.op == WriteFaults::Op::Rename && d.path == out)
      order.push_back("rename");
    else if (d.op == WriteFaults::Op::SyncDirectory && d.path == files.str())
      order.push_back("sync directory");
  WriteFaults::reset();
  // If the rename came before the sync, a power cut could leave the final name on bytes that never
  // reached the disk. Syncing the directory then makes the rename itself last.
  EXPECT_EQ(order, (std::vector<std::string>{"sync part", "rename", "sync directory"}));
  // Counting runs the step for real, so the file read on the next line is a complete new export.
  const uint64_t writes = test::count_writes(step);
  const std::string exported = bytes();
  ASSERT_NE(exported.find("1,Pin Pals,"), std::string::npos) << exported;
  // Operations are numbered from 1. Each is tried with four stops: the process ending there, and
  // three power cuts that differ in which unsynced writes and names survive.
  for (uint64_t n = 1; n <= writes; ++n) {
    SCOPED_TRACE("stopped at disk operation " + std::to_string(n));
    for (const test::Stop& how : test::stops_at(n)) {
      SCOPED_TRACE(how.name());
      // Every stop starts from the earlier export, because the one before may already have put the
      // new file in place.
      file("members.csv", earlier);
      // The step runs in a forked child, and the parent learns of it through the exit status and
      // the files on disk. A false result means that the stop was never reached.
      ASSERT_TRUE(test::crash_at(n, step, how));
      const std::string now = bytes();
      EXPECT_TRUE(now == earlier || now == exported) << now;
    }
  }
  // After all the stops, a run left to finish must still give the complete export.
  file("members.csv", earlier);
  step();
  EXPECT_EQ(bytes(), exported);
  EXPECT_FALSE(fs::exists(out + ".part")) << "a part left by a stopped export is replaced";
}

TEST_F(RosterCommands, HelpNamesTheCommands) {
  const Output help = run({"--help"});
  for (const char* word : {"--export-members FILE.csv [directory]", "--export-teams FILE.csv [directory]",
                           "--import-members FILE.csv [directory] [--dry-run] [/5]",
                           "--import-teams FILE.csv [directory] [--dry-run]",
                           "--import-roster TEAMS.csv MEMBERS.csv [directory] [--dry-run] [/5]"})
    EXPECT_NE(help.out.find(word), std::string::npos) << word << "\n" << help.out;
}

}  // namespace
}  // namespace lr
