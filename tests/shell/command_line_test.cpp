/*
 * Sets the command words with PARMSET and looks options up again. PARMNO gives the position of the
 * first matching word, counted from 1, or 0 when there is none, and ISPARM is true just when that
 * position is above 0. The words stay set between calls, so each test gives its own list first.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include "league/settings.h"

namespace {

using namespace lr;

class CommandLine : public ::testing::Test {
 protected:
  void TearDown() override { reset_settings(); }
};

TEST_F(CommandLine, OptionsMatchWholeWordsInAnyCase) {
  PARMSET({"/mono", "/Color", "/dc:\\data", "/FIVEPIN", "/MONO"});
  struct Case {
    const char* option;
    int position;
  } cases[] = {
      {"/MONO", 1},  // the first of two
      {"/COLOR", 2},
      {"/color", 2},
      {"/fivepin", 4},
      {"/FIVE", 0},  // a prefix is not the word
      {"/D", 0},
      {"/DC:\\DATA", 3},
      {"/NL", 0},
      {"", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PARMNO(c.option), c.position) << c.option;
    EXPECT_EQ(ISPARM(c.option), c.position > 0) << c.option;
  }
}

TEST_F(CommandLine, TheTenthWordIsNotSeen) {
  PARMSET({"a", "b", "c", "d", "e", "f", "g", "h", "i", "/NOLOGO"});
  EXPECT_FALSE(ISPARM("/NOLOGO"));
  EXPECT_EQ(PARMNO("i"), 9);
}

TEST_F(CommandLine, NoWordsNoOptions) {
  PARMSET({});
  EXPECT_EQ(PARMNO("/5"), 0);
  EXPECT_FALSE(ISPARM("/5"));
}

}  // namespace
