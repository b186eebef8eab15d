// The league's web site from the command line (--publish) and while the
// program runs (LANEROLL_PUBLISH): what is said, the exit status, the site
// after each step once the user is back at a menu, and a step that stands
// whatever the publishing does.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "db/tables.h"
#include "league/settings.h"
#include "league/team_night.h"
#include "league_support/league_builder.h"
#include "platform/keys/keyboard.h"
#include "platform/table/directory_lock.h"
#include "platform/table/transaction.h"
#include "platform/ui/menu.h"
#include "publish/publish.h"
#include "scoring/night_lineup.h"
#include "scoring/post_night.h"
#include "scoring/scoring_procs.h"
#include "shell/command_output.h"
#include "shell/publish_after_steps.h"
#include "support/dos_tree.h"
#include "support/file_tree.h"
#include "support/session.h"

namespace lr {
namespace {

namespace fs = std::filesystem;

using test::file_bytes;

// A league with its six tables and one team.
class PublishCommand : public ::testing::Test {
 protected:
  // The data directory is set first because the create procedures take no arguments and have
  // nothing else to tell them where the tables go. Pin Pals becomes record 1 of TEAM, which later
  // steps rely on when they go to a record by number.
  PublishCommand() {
    s.tables().set_data_directory(league.str());
    for (auto make : {CRMEMDB, CRTEAMDB, CRSCDB, CRTSCDB, CRAWARDDB, CRRULEDB}) make();
    add_team("Pin Pals");
  }
  // The new record gets its defaults and its name inside one transaction, so it is committed
  // whole. All tables are closed at the end, and a caller that needs one afterwards has to open it
  // again.
  void add_team(const std::string& name) {
    Transaction t;
    WorkArea& team = s.tables().use("TEAM");
    team.append_blank();
    fill_new_team(team, s.tables().today());
    team.set_str("TNAME", name);
    t.commit();
    s.tables().close_all();
  }

  // Nothing creates the site directory here, so the first publishing has to make it. place must
  // stay declared above site, whose initializer uses its path.
  test::Session s;
  test::TempDir league, place;
  fs::path site = place.path() / "site";
};

TEST_F(PublishCommand, WritesTheSiteAndNamesItsIndexPage) {
  const Output o = run({"--publish", site.string(), league.str()});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "Published " + site.string() + "/index.html\n");
  EXPECT_EQ(o.err, "");
  EXPECT_NE(file_bytes(site / "standings.csv").find("Pin Pals"), std::string::npos);
  // The tables have not changed since the first run, so the second reports that the site is up to
  // date and still ends with status 0.
  const Output again = run({"--publish", site.string(), league.str()});
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.out, "Already up to date: " + site.string() + "/index.html\n");
}

TEST_F(PublishCommand, WhatStopsItIsSaidWithStatus1AndNoSite) {
  // set_up puts the obstacle in place just before the run, and each string in says must occur
  // somewhere in the error output.
  struct Case {
    const char* what;
    std::function<void()> set_up;
    std::vector<std::string> says;
  };
  const fs::path team = league.path() / "TEAM.DBF";
  // The whole table is read before any case runs. The damaged case cuts its last 10 bytes off, and
  // these bytes put it back.
  const std::string sound = file_bytes(team);
  // Declared outside the cases so that the lock taken in set_up is still held while the command
  // runs.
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
    // The third case points site at site/www, below a plain file, so each round starts by setting
    // it back. The lambdas capture by reference, and the run below therefore sees the changed
    // path.
    site = place.path() / "site";
    c.set_up();
    const Output o = run({"--publish", site.string(), league.str()});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "");
    for (const std::string& part : c.says) EXPECT_NE(o.err.find(part), std::string::npos) << o.err;
    EXPECT_FALSE(fs::exists(site / "index.html"));
    // All three obstacles are undone whichever case ran. Resetting an empty pointer and removing a
    // path that does not exist both do nothing.
    other_copy.reset();
    std::ofstream(team, std::ios::binary) << sound;
    fs::remove(place.path() / "site");
  }
  // A command line without its argument gives status 2, apart from the 1 of a league or site that
  // stops the work.
  EXPECT_EQ(run({"--publish"}).status, 2) << "OUTDIR missing";
}

TEST_F(PublishCommand, TheHelpTellsOfBoth) {
  const Output help = run({"--help"});
  for (const char* part : {"--publish OUTDIR [directory]", "LANEROLL_PUBLISH"})
    EXPECT_NE(help.out.find(part), std::string::npos) << part;
}

// A night of each team after another, and changes between, in the program
// as it runs: each step leaves the site as it was until the user is back at
// a menu, where it becomes what --publish writes from the tables then.
class PublishWhileRunning : public PublishCommand {
 protected:
  // Adds Alley Cats as record 2 of TEAM and three bowlers to each team, so that both teams have a
  // lineup to post.
  PublishWhileRunning() {
    SCMARK(200);
    SCPERCENT(0.9);
    TEAMMAXP(3);
    TEAMMINP(2);
    JDOEAVG(120);
    add_team("Alley Cats");
    s.tables().use("BOWLER");
    test::LeagueBuilder b(s.tables(), s.tables().today());
    const char* names[] = {"Ann Archer", "Bob Baker", "Cal Cole", "Dot Dunn", "Eve Evans", "Fay Fox"};
    // Integer division puts members 0 to 2 on team 1 and 3 to 5 on team 2. For m = 4, Eve Evans
    // gets team 2, position 2 and average 154.
    for (int m = 0; m < 6; ++m)
      b.member({.name = names[m], .team = m / 3 + 1.0, .position = m % 3 + 1.0, .average = 150.0 + m, .games = 30});
    s.tables().close_all();
  }

  // The scoring menu's tables are open.
  void post_night(double team, int week) {
    // Week 0 is 3 December 2026 and week 1 is the 10th. The lineup has to be loaded before scores
    // can be filled in, and the night computed before it is posted. The first position bowls 140,
    // 170, 205, the second 141, 170, 205, and the count starts again with each call.
    const NightRules rules = current_night_rules();
    TeamNight n;
    n.date = Date::from_ymd(2026, 12, 3)->plus_days(7 * week);
    n.game_type = kGameRegular;
    n.team = team;
    n.positions = load_lineup(s.tables().select("BOWLER"), team, rules);
    prepare_grid(n);
    int g = 0;
    for (NightPosition& p : n.positions) p.scores = {140.0 + g++, 170, 205};
    compute_night(n, rules);
    post_team_night(n);
  }

  // The user back at a menu (and leaving it).
  void at_menu() {
    // Esc is queued before the menu runs, so the menu finds a key waiting and returns.
    s.keys().push(Key::Esc);
    run_menu(Menu{.items = {MenuItem{.row = 10, .col = 10, .text = "Quit"}}}, 1);
  }

  // Publishes the tables as they stand into a directory of its own and returns what was written.
  // The directory is removed again so that the next call also starts from nothing and can't be
  // told that its site is up to date.
  test::Files as_published() {
    const fs::path fresh = place.path() / "fresh";
    publish_league(s.tables(), fresh.string());
    test::Files t = test::tree_of(fresh.string());
    fs::remove_all(fresh);
    return t;
  }
};

TEST_F(PublishWhileRunning, EachStepIsPublishedAtTheNextMenuAsPublishWritesIt) {
  test::DosTree dos({{"LANEROLL_PUBLISH", site.string()}});
  PublishAfterSteps publishing;
  publishing.publish();
  open_scoring_tables();
  // The steps below are judged by how the site changes from here, so a wrong starting site ends
  // the test.
  ASSERT_EQ(test::tree_of(site.string()), as_published());

  struct Step {
    const char* what;
    std::function<void()> take;
  };
  const Step steps[] = {
      {"the first team's night", [&] { post_night(1, 0); }},
      {"the second team's night", [&] { post_night(2, 0); }},
      {"a team renamed", [&] {
         Transaction t;
         WorkArea& team = s.tables().select("TEAM");
         team.go_to(1);
         team.set_str("TNAME", "Pin Pals & Co");
         t.commit();
       }},
      {"two nights, one menu", [&] { post_night(1, 1); post_night(2, 1); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // The site is compared three times: unchanged straight after the step, changed after the menu,
    // and then equal to a fresh publishing. The middle check makes sure the step is one that shows
    // on the site at all.
    const test::Files before = test::tree_of(site.string());
    step.take();
    EXPECT_EQ(test::tree_of(site.string()), before) << "written before the menu";
    at_menu();
    EXPECT_NE(test::tree_of(site.string()), before);
    EXPECT_EQ(test::tree_of(site.string()), as_published());
  }
  // The ampersand stands as it is in the CSV file, with no HTML escape.
  EXPECT_NE(file_bytes(site / "standings.csv").find("Pin Pals & Co"), std::string::npos);
  EXPECT_NE(file_bytes(site / "bowler" / "0006.html").find("Fay Fox"), std::string::npos);

  // A menu inside a step under way leaves the site for the step's end.
  const test::Files before = test::tree_of(site.string());
  // This night is waiting to be published when the menu comes up inside the open transaction. Even
  // so the site must stay as it was, since the tables then hold a rename not yet committed.
  post_night(1, 2);
  {
    Transaction t;
    WorkArea& team = s.tables().select("TEAM");
    team.go_to(2);
    team.set_str("TNAME", "Alley Cats II");
    at_menu();
    EXPECT_EQ(test::tree_of(site.string()), before);
    t.commit();
  }
  // With the transaction committed, one menu brings both the waiting night and the rename to the
  // site.
  at_menu();
  EXPECT_EQ(test::tree_of(site.string()), as_published());
  s.tables().close_all();
}

TEST_F(PublishWhileRunning, ASiteThatCannotBeWrittenIsToldAtTheMenuAndTheStepStands) {
  test::DosTree dos({{"LANEROLL_PUBLISH", site.string()}});
  PublishAfterSteps publishing;
  publishing.publish();
  // A plain file takes the place of the site directory, so the next publishing fails while the
  // league's tables can still be written.
  fs::remove_all(site);
  std::ofstream(site) << "not a directory";
  open_scoring_tables();
  post_night(1, 0);
  // Checked ahead of the menu: the night is in the tables before publishing is tried.
  EXPECT_EQ(s.tables().area("TSCORES").rec_count(), 1u);
  at_menu();
  EXPECT_NE(s.row(23).find("Web site not written: Not a directory ("), std::string::npos) << s.dump();
  EXPECT_EQ(file_bytes(site), "not a directory");
  // Told once, not at every menu until the next step.
  screen().say(23, 0, std::string(80, ' '));
  // Row 23 has just been blanked, so the message could be there now only if this second menu wrote
  // it.
  at_menu();
  EXPECT_EQ(s.row(23).find("Web site not written"), std::string::npos) << s.dump();
  s.tables().close_all();
}

}  // namespace
}  // namespace lr
