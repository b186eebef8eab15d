// Which help table the program reads: the league's own pair, else the one
// installed beside the program, else none.

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "db/help_location.h"
#include "support/session.h"

namespace lr {
namespace {

namespace fs = std::filesystem;

// Makes the directories on the way as needed. One byte is enough, since the lookup is tested on
// which files are there and not on what they hold.
void touch(const fs::path& p) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << "x";
}

TEST(HelpLocation, LeaguesOwnFirstThenTheInstalledCopy) {
  struct Case {
    const char* what;
    bool own_dbf, own_dbt, installed;
    bool known_program;
    const char* expect;  // "own", "installed" or ""
  };
  const Case cases[] = {
      {"both in the league", true, true, true, true, "own"},
      {"the league's lacks its memo file", true, false, true, true, "installed"},
      {"only installed", false, false, true, true, "installed"},
      {"a memo file alone in the league", false, true, false, true, ""},
      {"nowhere", false, false, false, true, ""},
      {"program location unknown", false, false, true, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir league, prefix;
    if (c.own_dbf) touch(league.path() / "help.dbf");  // any letter case
    if (c.own_dbt) touch(league.path() / "help.dbt");
    // Beside the program's bin directory, under the same prefix. The bin directory itself is never
    // created here, so the lookup must do without it.
    const fs::path share = prefix.path() / "share" / "laneroll";
    if (c.installed) {
      touch(share / "HELP.DBF");
      touch(share / "HELP.DBT");
    }
    WorkAreas areas;
    areas.set_data_directory(league.str());
    const std::optional<std::string> program =
        c.known_program ? std::optional<std::string>((prefix.path() / "bin").string()) : std::nullopt;
    // Without a program directory there is nowhere to look for the installed copy, so the last
    // case expects nothing although the files are there.
    const auto found = help_table_path(areas, program);
    const std::string want = c.expect;
    if (want.empty()) {
      // The value is streamed when the check fails, which is just when there is one.
      EXPECT_FALSE(found.has_value()) << *found;
    } else {
      ASSERT_TRUE(found.has_value());
      const fs::path expect = want == "own" ? league.path() / "help.dbf" : share / "HELP.DBF";
      // Compares the files themselves, so the path may be spelled differently.
      EXPECT_TRUE(fs::equivalent(*found, expect)) << *found;
    }
  }
}

}  // namespace
}  // namespace lr
