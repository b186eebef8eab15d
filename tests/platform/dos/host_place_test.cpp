/*
 * Checks the two sentences host_place gives for a DOS path: the first names the host directory or
 * says that the drive is not mapped, and the second says what to do about it and is empty when the
 * directory exists.
 */
#include "platform/dos/host_place.h"

#include <gtest/gtest.h>

#include "support/dos_tree.h"

namespace {

using namespace lr;

TEST(HostPlace, NamesTheHostDirectoryOrTheVariableThatMapsTheDrive) {
  // Only B: is mapped by a variable here, to the stick directory of the tree; the program starts
  // in c, so a path without a drive letter belongs to C:.
  test::DosTree tree({{"LANEROLL_DRIVE_B", "{tree}/stick"}}, "c");
  tree.make_dir("stick/SAVE");
  const std::string stick = tree.host("stick").string();
  const struct {
    const char* path;
    std::string first, second;
  } cases[] = {
      {"B:\\SAVE\\", "B:\\SAVE\\ is " + stick + "/SAVE on this computer.", ""},
      {"B:\\OTHER\\", "B:\\OTHER\\ is " + stick + "/OTHER, which does not exist.",
       "Make that directory, or map drive B: to another with LANEROLL_DRIVE_B."},
      {"A:", "Drive A: is not mapped to a directory on this computer.",
       "Map it: start Laneroll with LANEROLL_DRIVE_A=/media/usb (any directory)."},
      {"E:\\BACKUP\\", "Drive E: is not mapped to a directory on this computer.",
       "Map it: start Laneroll with LANEROLL_DRIVE_E=/media/usb (any directory)."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const HostPlace p = host_place(c.path);
    EXPECT_EQ(p.first, c.first);
    EXPECT_EQ(p.second, c.second);
  }
  EXPECT_EQ(drive_variable("\\SAVE"), "LANEROLL_DRIVE_C") << "the current drive";
}

}  // namespace
