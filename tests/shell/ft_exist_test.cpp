#include "shell/ft_exist.h"

#include <gtest/gtest.h>

#include "support/dos_tree.h"

namespace {

TEST(FtExist, DrivesAndDirectories) {
  // C: and D: exist, F: is mapped to a directory that is gone, E: is not mapped.
  lr::test::DosTree tree(lr::test::DosTree::Env{{"LANEROLL_DRIVE_F", "{tree}/gone"}}, "c");
  tree.write_file("c/fall89/bowler.dbf", "x");
  tree.make_dir("c/league/old");
  struct Case {
    const char* path;
    bool exists;
  } cases[] = {
      {"", true},
      {"AB:X", false},  // a colon anywhere but second
      {":", false},
      {"C:\\FALL89:", false},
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
