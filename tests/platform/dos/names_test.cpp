#include "platform/dos/names.h"

#include <gtest/gtest.h>

#include "platform/core/text.h"

namespace {

using lr::wildcard_match;

TEST(Wildcards, MatchTheDosWay) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.*", "BOWLER.DBF", true},
      {"*.*", "README", true},  // no dot: the extension is empty
      {"*", "README", true},
      {"*", "BOWLER.DBF", false},  // "*" alone asks for no extension
      {"*.DBF", "bowler.dbf", true},
      {"*.DBF", "BOWLER.DBT", false},
      {"*.DB?", "BOWLER.DBT", true},
      {"*.DB?", "BOWLER.DB", true},  // "?" matches nothing at the end
      {"FILE????.DBF", "FILE.DBF", true},
      {"FILE????.DBF", "FILE12345.DBF", false},
      {"?OWLER.DBF", "BOWLER.DBF", true},
      {"?OWLER.DBF", "OWLER.DBF", false},  // but something before the end
      {"*.BAK", "BOWLER.BAK", true},
      {"OLD?$$$$.DBF", "OLDM$$$$.DBF", true},
      {"BOWLER.DBF", "BOWLER.DBF.OLD", false},
      {"*.GZ", "league.tar.gz", true},  // the last dot starts the extension
      {"B*R.DBF", "BOWLER.DBF", true},
      {"B*R.DBF", "BOWLERS.DBF", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(wildcard_match(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

TEST(Names, CompareWithoutRegardToCase) {
  EXPECT_TRUE(lr::ascii_iequal("Bowler.dbf", "BOWLER.DBF"));
  EXPECT_FALSE(lr::ascii_iequal("BOWLER.DBF", "BOWLER.DBF "));
  EXPECT_TRUE(lr::has_wildcard("A?.DBF"));
  EXPECT_TRUE(lr::has_wildcard("*"));
  EXPECT_FALSE(lr::has_wildcard("BOWLER.DBF"));
}

}  // namespace
