// The league's site from the fixture league (site_league.h): what its files
// hold (checked against the tables by an independent reader), escaping,
// the same bytes from the same tables, and a site that is replaced whole
// or not at all, whatever fails or stops half-way.
#include "publish/publish.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

#include "db/tables.h"
#include "platform/core/error.h"
#include "platform/table/file.h"
#include "publish/site_league.h"
#include "support/crash_points.h"
#include "support/league_fixtures.h"
#include "support/session.h"

namespace lr {
namespace {

namespace fs = std::filesystem;

// Every file below a directory, by its path inside it.
using Tree = std::map<std::string, std::string>;

using test::file_bytes;

Tree tree(const fs::path& dir) {
  Tree t;
  if (!fs::exists(dir)) return t;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) t[fs::relative(e.path(), dir).generic_string()] = file_bytes(e.path());
  return t;
}

// Entries beside OUTDIR other than OUTDIR itself (a publish's leftovers).
std::vector<std::string> beside(const fs::path& out) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(out.parent_path()))
    if (e.path().filename() != out.filename()) names.push_back(e.path().filename().string());
  return names;
}

std::string run_python(const std::string& script, const std::string& site, const std::string& data) {
  const std::string cmd = "/usr/bin/python3 -W ignore " + std::string(LR_SOURCE_DIR) + "/tests/publish/" + script +
                          " '" + site + "' '" + data + "' 2>&1";
  std::string out;
  std::FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return "cannot run " + cmd;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  const int status = ::pclose(p);
  return status == 0 ? "" : out.empty() ? "exit status " + std::to_string(status) : out;
}

class Site : public ::testing::Test {
 protected:
  Site() {
    s.tables().set_data_directory(league.str());
    test::write_site_league(s.tables());
    fs::create_directory(place_path() / "www");
  }

  PublishResult publish() { return publish_league(s.tables(), out.string()); }

  // A change to one record of a table, as a step of the program would make it.
  void change(const char* table, int record, const std::function<void(WorkArea&)>& how) {
    WorkArea& w = s.tables().use(table);
    w.go_to(static_cast<uint32_t>(record));
    how(w);
    s.tables().close_all();
  }

  std::string file(const std::string& name) const { return file_bytes(out / name); }

  test::Session s;
  test::TempDir league;
  // Where sites go: a memory file system where there is one, as the
  // tests sync many files many times.
  test::ScratchDir place;
  fs::path place_path() const { return place.str(); }
  fs::path out = place_path() / "www" / "site";
};

TEST_F(Site, TheFilesHoldWhatTheTablesHoldAndNothingPrivate) {
  if (!test::have_dbf_readers()) GTEST_SKIP() << "python3-dbf is not installed";
  publish();
  EXPECT_EQ(run_python("check_site.py", out.string(), league.str()), "");
}

TEST_F(Site, EveryPageReadsInARealBrowserAtAPhonesWidthAndADesktops) {
  if (!fs::exists("/usr/bin/chromium") || !fs::exists("/usr/bin/chromedriver")) {
    if (std::getenv("LANEROLL_BROWSER_TESTS")) FAIL() << "chromium or chromium-driver is missing";
    GTEST_SKIP() << "chromium and chromium-driver are not installed";
  }
  publish();
  EXPECT_EQ(run_python("browser_check.py", out.string(), league.str()), "");
}

TEST_F(Site, TextsAreShownExactlyAsTyped) {
  publish();
  struct Case {
    const char* file;
    std::string holds;
  };
  const std::string html_markup = "&lt;b&gt;Bob&lt;/b&gt; &amp; &quot;Co&quot;";
  const Case cases[] = {
      {"averages.html", html_markup},
      {"averages.html", test::kAccentedUtf8},
      {"averages.html", "=HYPERLINK(&quot;x&quot;)"},
      {"index.html", html_markup},
      {"index.html", "Thursday Mixed &amp; Friends"},
      {"awards.html", "&lt;i&gt;Best&lt;/i&gt; &amp; Co"},
      {"bowler/0002.html", "<h1>" + html_markup + "</h1>"},
      {"bowler/0001.html", std::string("<h1>") + test::kAccentedUtf8 + "</h1>"},
      {"scores.csv", "\"<b>Bob</b> & \"\"Co\"\"\""},
      {"scores.csv", "\"'=HYPERLINK(\"\"x\"\")\""},
      {"averages.csv", test::kAccentedUtf8},
      {"league.json", "\"name\": \"<b>Bob</b> & \\\"Co\\\"\""},
      {"league.json", std::string("\"name\": \"") + test::kAccentedUtf8 + "\""},
  };
  for (const Case& c : cases) EXPECT_NE(file(c.file).find(c.holds), std::string::npos) << c.file << ": " << c.holds;
  // Markup of the tables never reaches a page as markup.
  for (const char* page : {"index.html", "averages.html", "awards.html", "bowler/0002.html"}) {
    EXPECT_EQ(file(page).find("<b>Bob"), std::string::npos) << page;
    EXPECT_EQ(file(page).find("<i>Best"), std::string::npos) << page;
  }
}

TEST_F(Site, EachActiveMemberWithScoresHasAPageNightByNight) {
  publish();
  std::vector<std::string> pages;
  for (const auto& e : fs::directory_iterator(out / "bowler")) pages.push_back(e.path().filename().string());
  std::sort(pages.begin(), pages.end());
  // Not the member made inactive, the one without games, nor the record
  // marked deleted.
  EXPECT_EQ(pages, (std::vector<std::string>{"0001.html", "0002.html", "0005.html", "0007.html"}));
  // In date order (the night posted late comes first), each with the
  // average it left; the last is the average the averages page shows.
  const std::string zoe = file("bowler/0001.html");
  const size_t a = zoe.find("2026-08-25"), b = zoe.find("2026-09-01"), c = zoe.find("2026-09-08");
  ASSERT_TRUE(a < b && b < c) << zoe;
  EXPECT_NE(zoe.find("<td>160.0</td></tr>", a), std::string::npos);
  EXPECT_NE(zoe.find("<td>175.0</td></tr>", b), std::string::npos);
  EXPECT_NE(zoe.find("<td>183.3</td></tr>", c), std::string::npos);
  EXPECT_NE(file("averages.html").find(">183.3<"), std::string::npos);
  // A prebowler's two records: the absentee scores marked, the prebowled games too.
  EXPECT_NE(file("bowler/0002.html").find("140 (M)"), std::string::npos);
  EXPECT_NE(file("bowler/0002.html").find("190 (P)"), std::string::npos);

  // A member made inactive is no longer in the league: his page goes.
  change("BOWLER", test::kFormula, [](WorkArea& m) { m.set_str("BTYPE", "I"); });
  publish();
  EXPECT_FALSE(fs::exists(out / "bowler" / "0007.html"));
  EXPECT_EQ(file("averages.html").find("HYPERLINK"), std::string::npos);
}

TEST_F(Site, TheSameTablesGiveTheSameBytesAndLeaveTheSiteAlone) {
  EXPECT_TRUE(publish().changed);
  const Tree first = tree(out);
  const fs::path other = place_path() / "other";
  publish_league(s.tables(), other.string());
  EXPECT_EQ(tree(other), first);

  struct stat before {};
  ::stat((out / "averages.html").c_str(), &before);
  EXPECT_FALSE(publish().changed);
  struct stat again {};
  ::stat((out / "averages.html").c_str(), &again);
  EXPECT_EQ(again.st_ino, before.st_ino) << "the file was written again";

  // Points change: the standings' files change, a page that does not show
  // them is the very same file.
  change("TEAM", 5, [](WorkArea& t) { t.set_num("TPTSQ2", 2); t.set_num("TPTSYTD", 2); });
  EXPECT_TRUE(publish().changed);
  EXPECT_NE(file("standings.csv"), first.at("standings.csv"));
  struct stat after {};
  ::stat((out / "averages.html").c_str(), &after);
  EXPECT_EQ(after.st_ino, before.st_ino) << "an unchanged file was replaced";
  EXPECT_EQ(after.st_mtime, before.st_mtime);
  EXPECT_EQ(beside(out), std::vector<std::string>{}) << "leftovers";
}

TEST_F(Site, AnEmptyLeagueGetsASiteThatSaysSo) {
  for (auto f : {kBowlerFile, kTeamFile, kScoresFile, kTScoresFile, kAwardsFile}) fs::remove(league.path() / f);
  CRMEMDB();
  CRTEAMDB();
  CRSCDB();
  CRTSCDB();
  CRAWARDDB();
  publish();
  EXPECT_NE(file("index.html").find("No teams have been set up yet."), std::string::npos);
  EXPECT_NE(file("index.html").find("No team nights have been bowled yet."), std::string::npos);
  EXPECT_NE(file("averages.html").find("No members have been added yet."), std::string::npos);
  EXPECT_NE(file("awards.html").find("No awards have been earned yet this season."), std::string::npos);
  EXPECT_TRUE(fs::is_empty(out / "bowler"));
  EXPECT_EQ(file("scores.csv"), "\xEF\xBB\xBF" "Date,Game type,Member,Member name,Team,Team name,Position,Game 1,"
                                "Type 1,Game 2,Type 2,Game 3,Type 3,Series,Handicap\r\n");
}

TEST_F(Site, ATableThatCannotBeReadWritesNoSite) {
  publish();
  const Tree before = tree(out);
  struct Case {
    const char* what;
    std::function<void()> spoil;
    bool damaged;
  };
  const fs::path scores = league.path() / "SCORES.DBF";
  const std::string sound = file_bytes(scores);
  const Case cases[] = {
      {"cut short", [&] { fs::resize_file(scores, sound.size() - 40); }, true},
      {"a header that does not add up", [&] { std::string b = sound; b[8] = 1; std::ofstream(scores, std::ios::binary) << b; }, true},
      {"missing", [&] { fs::remove(scores); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.spoil();
    try {
      publish();
      ADD_FAILURE() << "published";
    } catch (const LeagueUnreadable& u) {
      EXPECT_EQ(u.damaged, c.damaged);
      EXPECT_NE(u.text.find("SCORES.DBF"), std::string::npos) << u.text;
    }
    EXPECT_EQ(tree(out), before);
    EXPECT_EQ(beside(out), std::vector<std::string>{});
    std::ofstream(scores, std::ios::binary) << sound;
  }
}

TEST_F(Site, OnlyASiteOrAnEmptyDirectoryIsReplaced) {
  fs::create_directories(out);
  std::ofstream(out / "notes.txt") << "mine";
  EXPECT_THROW(publish(), PublishError);
  EXPECT_EQ(tree(out), (Tree{{"notes.txt", "mine"}}));
  fs::remove(out / "notes.txt");
  EXPECT_TRUE(publish().changed);
  // A site it wrote is replaced whole: what was put into it goes.
  std::ofstream(out / "notes.txt") << "mine";
  EXPECT_TRUE(publish().changed);
  EXPECT_FALSE(fs::exists(out / "notes.txt"));
  // OUTDIR that is a file, or below one.
  std::ofstream(place_path() / "plain") << "x";
  for (const fs::path& bad : {place_path() / "plain", place_path() / "plain" / "site"})
    EXPECT_THROW(publish_league(s.tables(), bad.string()), PublishError) << bad;
  EXPECT_EQ(file_bytes(place_path() / "plain"), "x");
}

TEST_F(Site, ADirectoryThatRefusesTheNewSiteIsNamed) {
  // The first disk operation makes the new site beside OUTDIR, in the
  // directory that holds it: OUTDIR may be writable where that is not.
  WriteFaults::reset();
  WriteFaults::arm(1, WriteFaults::Action::Fail);
  try {
    publish();
    ADD_FAILURE() << "published";
  } catch (const PublishError& e) {
    EXPECT_EQ(std::string(e.what()), "cannot write the site in " + out.string() + ": Input/output error in " +
                                         out.parent_path().string() +
                                         ", where the new site is made before it takes its place");
  }
  WriteFaults::disarm();
  EXPECT_FALSE(fs::exists(out));
  EXPECT_EQ(beside(out), std::vector<std::string>{});
}

// The site before a change of the tables and after it.
class Replacement : public Site {
 protected:
  Replacement() {
    publish();
    old_site = tree(out);
    // A night's change: a member's name (every page naming him) and a
    // member made inactive (a page goes).
    change("BOWLER", test::kSpare, [](WorkArea& b) { b.set_str("BNAME", "Eve Spare-Smith"); });
    change("BOWLER", test::kFormula, [](WorkArea& b) { b.set_str("BTYPE", "I"); });
    const fs::path scratch = place_path() / "scratch";
    publish_league(s.tables(), scratch.string());
    new_site = tree(scratch);
    fs::remove_all(scratch);
    EXPECT_NE(new_site, old_site);
  }

  void put_old_site_back() {
    fs::remove_all(out.parent_path());
    fs::create_directories(out);
    for (const auto& [name, bytes] : old_site) {
      fs::create_directories((out / name).parent_path());
      std::ofstream(out / name, std::ios::binary) << bytes;
    }
  }

  Tree old_site, new_site;
};

TEST_F(Replacement, AFailureAtAnyDiskOperationLeavesTheOldSiteWhole) {
  put_old_site_back();
  WriteFaults::reset();
  publish();
  const uint64_t operations = WriteFaults::count();
  ASSERT_GT(operations, 20u);
  for (uint64_t n = 1; n <= operations; ++n) {
    SCOPED_TRACE("operation " + std::to_string(n));
    put_old_site_back();
    WriteFaults::reset();
    WriteFaults::arm(n, WriteFaults::Action::Fail);
    bool failed = false;
    try {
      publish();
    } catch (const PublishError& e) {
      failed = true;
      EXPECT_NE(std::string(e.what()).find(out.string()), std::string::npos) << e.what();
    }
    WriteFaults::disarm();
    const Tree now = tree(out);
    // Before the new site takes the old one's place, nothing changed; a
    // failure after it (tidying up) leaves the new site whole.
    EXPECT_TRUE(failed ? now == old_site : now == new_site) << (failed ? "failed" : "published");
    // Whatever was left beside it, the next run tidies away.
    publish();
    EXPECT_EQ(tree(out), new_site);
    EXPECT_EQ(beside(out), std::vector<std::string>{});
  }
}

// A crash or a power cut at each disk operation of a publish (and right
// after it: a publish that returned is on the disk) leaves the site that was
// there or the new one, whole; the next publish tidies away what is left.
TEST_F(Replacement, AStopAtAnyDiskOperationLeavesOneWholeSite) {
  const std::function<void()> sites[] = {[&] { put_old_site_back(); }, [&] { fs::remove_all(out.parent_path()); }};
  for (const bool first : {false, true}) {
    SCOPED_TRACE(first ? "a first site" : "a site replaced");
    const Tree before = first ? Tree{} : old_site;
    sites[first]();
    const uint64_t operations = test::count_writes([&] { publish(); });
    for (uint64_t n = 1; n <= operations + 1; ++n)
      for (const test::Stop& how : test::stops_at(n)) {
        SCOPED_TRACE(how.name() + " at operation " + std::to_string(n) + " of " + std::to_string(operations));
        sites[first]();
        ASSERT_EQ(test::crash_at(n, [&] { publish(); }, how), n <= operations);
        const Tree now = tree(out);
        EXPECT_TRUE(now == new_site || (n <= operations && now == before));
        publish();
        EXPECT_EQ(tree(out), new_site);
        EXPECT_EQ(beside(out), std::vector<std::string>{});
      }
  }
}

}  // namespace
}  // namespace lr
