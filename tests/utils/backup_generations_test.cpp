/*
 * Checks how dated backup directories are named, recognised and chosen for removal, using lists of
 * names instead of directories on disk.
 */
#include "utils/backup_generations.h"

#include <gtest/gtest.h>

namespace lr {
namespace {

Date day(int y, int m, int d) { return *Date::from_ymd(y, m, d); }

TEST(BackupGenerations, NamesAreTheSetsDateAndANumberForASecondThatDay) {
  EXPECT_EQ(generation_name(day(2027, 1, 3), {}), "20270103");
  EXPECT_EQ(generation_name(day(2027, 1, 3), {"20270102", "SAVE"}), "20270103");
  EXPECT_EQ(generation_name(day(2027, 1, 3), {"20270103"}), "20270103.2");
  // The new number is one above the highest, so the gap between 2 and 9 is not filled.
  EXPECT_EQ(generation_name(day(2027, 1, 3), {"20270103", "20270103.2", "20270103.9"}), "20270103.10");
}

// Refused are days not in the calendar (February 30), the number 1, leading zeros and numbers
// above 999.
TEST(BackupGenerations, OnlyDatedNamesAreGenerations) {
  const struct {
    const char* name;
    bool generation;
  } cases[] = {
      {"20270103", true},   {"20270103.2", true},  {"20270103.999", true}, {"20270230", false},
      {"2027013", false},   {"20270103.", false},  {"20270103.1", false},  {"20270103.02", false},
      {"20270103.x", false}, {"BACKUP", false},    {"20270103.1000", false}, {"2027010a", false},
  };
  for (const auto& c : cases) EXPECT_EQ(generation_of(c.name).has_value(), c.generation) << c.name;
}

TEST(BackupGenerations, TheOldestBeyondTheKeptOnesGoFirst) {
  const std::vector<std::string> dirs = {"20270110", "SAVE", "20261231", "20270103.2", "20270103",
                                         "20270103.10", "20270201"};
  EXPECT_EQ(generations_beyond(dirs, 5), (std::vector<std::string>{"20261231"}));
  // Numbers are compared as numbers: in text order "20270103.10" would come before "20270103.2"
  // and go in its place.
  EXPECT_EQ(generations_beyond(dirs, 3), (std::vector<std::string>{"20261231", "20270103", "20270103.2"}));
  // Six of the seven names are generations, SAVE being none, so keeping six removes nothing.
  EXPECT_TRUE(generations_beyond(dirs, 6).empty());
  EXPECT_TRUE(generations_beyond({"SAVE", "OLD"}, 0).empty()) << "no other directory is ever one";
}

}  // namespace
}  // namespace lr
