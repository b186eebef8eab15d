/*
 * Checks how drive letters are mapped to host directories by variables, and how Dos finds its
 * current drive and directory from a host working directory. The variables come from a map in each
 * test, wrapped as a lookup function. That one lookup first builds the DriveTable and is then
 * handed to Dos, which reads its other variables through it.
 */
#include "platform/dos/drives.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/dos/dos.h"

namespace {

using namespace lr;
namespace fs = std::filesystem;

// The lambda keeps its own copy of the map, so the lookup stays valid after the argument is gone.
// A missing name gives nullopt and a name set to "" gives an empty string, so a test can tell the
// two apart.
EnvLookup env_of(std::map<std::string, std::string> vars) {
  return [vars](const std::string& name) -> std::optional<std::string> {
    const auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

TEST(DriveTable, CIsTheHostRootUnlessMappedElsewhere) {
  const auto plain = DriveTable::from_environment(env_of({}));
  EXPECT_EQ(plain.root('C'), fs::path("/"));
  EXPECT_EQ(plain.root('c'), fs::path("/"));
  EXPECT_FALSE(plain.root('D'));
  EXPECT_FALSE(plain.root('A'));

  const auto mapped = DriveTable::from_environment(
      env_of({{"LANEROLL_DRIVE_C", "/srv/league/"}, {"LANEROLL_DRIVE_B", "/media/floppy"}}));
  // The slash at the end of the variable is dropped: as paths, /srv/league/ and /srv/league do not
  // compare equal.
  EXPECT_EQ(mapped.root('C'), fs::path("/srv/league"));
  EXPECT_EQ(mapped.root('b'), fs::path("/media/floppy"));
  EXPECT_FALSE(mapped.root(':'));

  // A variable set to nothing maps nothing.
  const auto empty = DriveTable::from_environment(env_of({{"LANEROLL_DRIVE_D", ""}}));
  EXPECT_FALSE(empty.root('D'));
}

TEST(DriveTable, OnlyDisketteDrivesAreRemovable) {
  EXPECT_TRUE(DriveTable::removable('A'));
  EXPECT_TRUE(DriveTable::removable('b'));
  EXPECT_FALSE(DriveTable::removable('C'));
  EXPECT_FALSE(DriveTable::removable('Z'));
}

TEST(DriveTable, TheLongestMatchingRootHoldsADirectory) {
  // C: is not set, so it keeps the host root and takes what D: and E: do not.
  // /home/me/league/fall89 lies below all three roots; E: has the longest and leaves "fall89".
  const auto t = DriveTable::from_environment(
      env_of({{"LANEROLL_DRIVE_D", "/home/me"}, {"LANEROLL_DRIVE_E", "/home/me/league"}}));
  struct Case {
    const char* dir;
    char letter;
    const char* below;
  } cases[] = {
      {"/home/me/league/fall89", 'E', "fall89"},
      {"/home/me/league", 'E', ""},
      {"/home/me/leagues", 'D', "leagues"},  // a name that only begins like a root
      {"/home/me", 'D', ""},
      {"/home/other", 'C', "home/other"},
      {"/", 'C', ""},
  };
  for (const auto& c : cases) {
    const auto p = t.locate(c.dir);
    ASSERT_TRUE(p) << c.dir;
    EXPECT_EQ(p->letter, c.letter) << c.dir;
    EXPECT_EQ(p->below, fs::path(c.below)) << c.dir;
  }
}

TEST(DosCurrentDrive, TakenFromTheWorkingDirectory) {
  const auto env = env_of({{"LANEROLL_DRIVE_D", "/home/me"}});
  // Taking the root /home/me off the working directory leaves league/fall89, which is given with
  // backslashes, without a drive letter or a leading backslash.
  const Dos on_d(DriveTable::from_environment(env), "/home/me/league/fall89", env);
  EXPECT_EQ(on_d.current_drive(), 'D');
  EXPECT_EQ(on_d.current_dir(), "league\\fall89");

  const Dos on_c(DriveTable::from_environment(env), "/var/tmp", env);
  EXPECT_EQ(on_c.current_drive(), 'C');
  EXPECT_EQ(on_c.current_dir(), "var\\tmp");

  // A working directory outside every drive: C: at its root.
  const auto elsewhere = env_of({{"LANEROLL_DRIVE_C", "/srv/c"}});
  // With C: moved to /srv/c the host root is no longer a drive, so /home/me lies below none.
  const Dos outside(DriveTable::from_environment(elsewhere), "/home/me", elsewhere);
  EXPECT_EQ(outside.current_drive(), 'C');
  EXPECT_EQ(outside.current_dir(), "");

  // C: even when a diskette drive is mapped too.
  const auto with_a = env_of({{"LANEROLL_DRIVE_A", "/media/floppy"}, {"LANEROLL_DRIVE_C", "/srv/c"}});
  const Dos outside_a(DriveTable::from_environment(with_a), "/home/me", with_a);
  EXPECT_EQ(outside_a.current_drive(), 'C');
}

TEST(DosEnvironment, ReadsThroughTheGivenLookup) {
  const auto env = env_of({{"BOWLDRV", "C:\\FALL89"}});
  const Dos d(DriveTable::from_environment(env), "/", env);
  EXPECT_EQ(d.getenv("BOWLDRV"), "C:\\FALL89");
  EXPECT_FALSE(d.getenv("NOT_SET_ANYWHERE"));
}

}  // namespace
