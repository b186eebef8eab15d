// The league's web site from the command line (--publish) and while the
// program runs (LANEROLL_PUBLISH): what is said, the exit status, and a
// step that stands whatever the publishing does.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "db/tables.h"
#include "platform/table/directory_lock.h"
#include "platform/table/transaction.h"
#include "shell/command_output.h"
#include "shell/publish_after_steps.h"
#include "support/dos_tree.h"
#include "support/session.h"

namespace lr {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A league with its six tables and one team.
class PublishCommand : public ::testing::Test {
 protected:
  PublishCommand() {
    s.tables().set_data_directory(league.str());
    for (auto make : {CRMEMDB, CRTEAMDB, CRSCDB, CRTSCDB, CRAWARDDB, CRRULEDB}) make();
    add_team("Pin Pals");
  }
  void add_team(const std::string& name) {
    Transaction t;
    WorkArea& team = s.tables().use("TEAM");
    team.append_blank();
    fill_new_team(team, s.tables().today());
    team.set_str("TNAME", name);
    t.commit();
    s.tables().close_all();
  }

  test::Session s;
  test::TempDir league, place;
  fs::path site = place.path() / "site";
};

TEST_F(PublishCommand, WritesTheSiteAndNamesItsIndexPage) {
  const Output o = run({"--publish", site.string(), league.str()});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "Published " + site.string() + "/index.html\n");
  EXPECT_EQ(o.err, "");
  EXPECT_NE(read_file(site / "standings.csv").find("Pin Pals"), std::string::npos);
  const Output again = run({"--publish", site.string(), league.str()});
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.out, "Already up to date: " + site.string() + "/index.html\n");
}

TEST_F(PublishCommand, WhatStopsItIsSaidWithStatus1AndNoSite) {
  struct Case {
    const char* what;
    std::function<void()> set_up;
    std::vector<std::string> says;
  };
  const fs::path team = league.path() / "TEAM.DBF";
  const std::string sound = read_file(team);
  std::unique_ptr<DirectoryLock> other_copy;
  const Case cases[] = {
      {"another copy of the program", [&] { other_copy = std::make_unique<DirectoryLock>(league.str()); },
       {"another copy of Laneroll is working in " + league.str()}},
      {"a damaged table", [&] { fs::resize_file(team, sound.size() - 10); },
       {"TEAM.DBF", "The league in " + league.str() + " is damaged: run  laneroll --repair " + league.str()}},
      {"OUTDIR below a file", [&] { std::ofstream(place.path() / "site") << "a file"; site = place.path() / "site" / "www"; },
       {"cannot write the site in " + (place.path() / "site" / "www").string()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    site = place.path() / "site";
    c.set_up();
    const Output o = run({"--publish", site.string(), league.str()});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "");
    for (const std::string& part : c.says) EXPECT_NE(o.err.find(part), std::string::npos) << o.err;
    EXPECT_FALSE(fs::exists(site / "index.html"));
    other_copy.reset();
    std::ofstream(team, std::ios::binary) << sound;
    fs::remove(place.path() / "site");
  }
  EXPECT_EQ(run({"--publish"}).status, 2) << "OUTDIR missing";
}

TEST_F(PublishCommand, TheHelpTellsOfBoth) {
  const Output help = run({"--help"});
  for (const char* part : {"--publish OUTDIR [directory]", "LANEROLL_PUBLISH"})
    EXPECT_NE(help.out.find(part), std::string::npos) << part;
}

TEST_F(PublishCommand, WhileTheProgramRunsEveryStepIsPublishedAndNoneFailsForIt) {
  test::DosTree tree({{"LANEROLL_PUBLISH", site.string()}});
  const PublishAfterSteps publishing;
  publishing.publish();
  EXPECT_NE(read_file(site / "standings.csv").find("Pin Pals"), std::string::npos);

  // The tables stay open as a menu keeps them while the step is published.
  WorkArea& team = s.tables().use("TEAM");
  {
    Transaction t;
    team.append_blank();
    fill_new_team(team, s.tables().today());
    team.set_str("TNAME", "Alley Cats");
    t.commit();
  }
  EXPECT_NE(read_file(site / "standings.csv").find("Alley Cats"), std::string::npos);

  // A site that cannot be written: the step stands, the error line says so.
  fs::remove_all(site);
  std::ofstream(site) << "not a directory";
  {
    Transaction t;
    team.append_blank();
    fill_new_team(team, s.tables().today());
    team.set_str("TNAME", "Split Ends");
    EXPECT_NO_THROW(t.commit());
  }
  EXPECT_EQ(team.rec_count(), 3u);
  EXPECT_NE(s.row(23).find("Web site not written: Not a directory ("), std::string::npos) << s.dump();
  s.tables().close_all();
}

}  // namespace
}  // namespace lr
