// The roster commands: what they print, where, and the exit status, on a
// league directory of the test's own.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "command_output.h"
#include "db/tables.h"
#include "platform/table/directory_lock.h"
#include "support/read_back.h"
#include "support/session.h"

namespace lr {
namespace {

namespace fs = std::filesystem;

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
  std::string file(const std::string& name, const std::string& bytes) {
    const std::string path = (files.path() / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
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

  const std::string good = file("good.csv", "Name,Sex,Type,Last Year's Avg,Team Number\nAnn,F,R,400,1\n");
  const Output ten_pin = run({"--import-members", good, dir.str(), "--dry-run"});
  EXPECT_EQ(ten_pin.status, 1);
  EXPECT_NE(ten_pin.err.find("400 is outside the range 0 - 300"), std::string::npos) << ten_pin.err;
  const Output dry = run({"--import-members", good, dir.str(), "--dry-run", "/5"});
  EXPECT_EQ(dry.status, 0) << dry.err;
  EXPECT_EQ(dry.out, good + ": 1 members would be added, 0 changed (a dry run: nothing written)\n");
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
  EXPECT_NE(bytes.find("\r\n1,Ann,,,,,,,,F,R,400.0,,1,,0,0.0,0\r\n"), std::string::npos) << bytes;

  const Output missing = run({"--import-teams", (files.path() / "none.csv").string(), dir.str()});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("cannot read"), std::string::npos) << missing.err;
}

TEST_F(RosterCommands, ALeagueInUseOrNotYetMadeIsRefused) {
  const std::string good = file("good.csv", "Name,Sex,Type\nAnn,F,R\n");
  {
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
  EXPECT_EQ(run({"--import-members", good, dir.str()}).status, 0);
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
