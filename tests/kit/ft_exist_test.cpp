#include "kit/ft_exist.h"

#include <gtest/gtest.h>

#include "support/dos_tree.h"

namespace {

TEST(FtExist, DrivesAndDirectories) {
  // C: and D: exist, F: is mapped to a directory that is gone, E: is not mapped.
  lr::test::DosTree tree(lr::test::DosTree::Env{{"LANEROLL_DRIVE_F", "{tree}/gone"}}, "c");
  tree.write_file("c/fall89/bowler.dbf", "x");
  tree.make_dir("c/league/old");
  // The host allows a colon in a name, DOS does not: these are never looked at.
  tree.make_dir("c/AB:X");
  tree.make_dir("c/fall89/bowler:");
  struct Case {
    const char* path;
    bool exists;
  } cases[] = {
      {"", true},
      {"AB:X", false},  // a colon anywhere but second
      {":", false},
      {"C:\\FALL89:", false},
      {"C:\\FALL89\\BOWLER:", false},
      {"C:", true},
      {"c:", true},
      {"E:", false},
      {"F:", false},
      {"C:\\", true},
      {"d:\\", true},
      {"E:\\", false},
      {"C:\\FALL89", true},
      {"C:\\FALL89\\", true},
      {"c:\\fall89\\", true},
      {"C:\\FALL89\\   ", true},  // trailing blanks do not count
      {"C:\\FALL89\\BOWLER.DBF", false},  // a plain file
      {"C:\\FALL89\\BOWLER.DBF\\", false},
      {"C:\\MISSING", false},
      {"C:\\MISSING\\", false},
      {"E:\\FALL89\\", false},
      {"\\FALL89\\", true},  // the current drive
      {"C:\\LEAGUE\\OLD\\", true},
      {"LEAGUE\\OLD", true},  // relative to the current directory
      {"/LEAGUE/OLD/\\", true},  // a host-style path with the data path's "\" appended
  };
  for (const auto& c : cases) EXPECT_EQ(lr::FT_EXIST(c.path), c.exists) << '"' << c.path << '"';
}

}  // namespace

namespace {

std::string upper(std::string s) {
  for (auto& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

TEST(FtExist, DataPathsTypedTheDosWayOrTheHostWay) {
  // The drive table of an ordinary run: C: is the host root.
  const lr::EnvLookup none = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
  lr::Dos host(lr::DriveTable::from_environment(none), "/", none);
  lr::Dos* before = lr::install_dos(&host);
  lr::test::TempDir tmp;
  std::filesystem::create_directories(tmp.path() / "league");
  const std::string dir = (tmp.path() / "league").string();
  std::string dos_form = "C:" + dir;
  for (auto& c : dos_form)
    if (c == '/') c = '\\';

  EXPECT_TRUE(lr::FT_EXIST(dir + "\\"));                  // LANEROLL /D/tmp/.../league
  EXPECT_TRUE(lr::FT_EXIST(upper(dir) + "\\"));           // BOWLDRV, upper-cased at start-up
  EXPECT_TRUE(lr::FT_EXIST(upper(dos_form) + "\\"));      // LANEROLL /DC:\TMP\...\LEAGUE
  EXPECT_FALSE(lr::FT_EXIST(upper(dos_form) + "X\\"));
  lr::install_dos(before);
}

}  // namespace
