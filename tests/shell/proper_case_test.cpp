#include "shell/proper_case.h"

#include <gtest/gtest.h>

namespace lr {
namespace {

TEST(ProperCase, Examples) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"mcdonald", "McDonald"},
      {"o'brien", "O'Brien"},
      {"SMITH-JONES", "Smith-Jones"},
      {"j.r. ewing", "J.r. Ewing"},
      {"mary mcdonald-o'neil", "Mary McDonald-O'Neil"},
      {"MCCOY", "McCoy"},
      {"emcee", "Emcee"},              // a small m before c is no Mc
      {"  123 main st.", "  123 Main St."},
      {"apt 4b, 12TH ave", "Apt 4b, 12th Ave"},
      {"mc", "Mc"},                    // nothing after the c
      {"Mc 2", "Mc 2"},                // a non-letter after Mc stays
      {"", ""},
      {"john doe                      ", "John Doe                      "},
  };
  for (const auto& c : cases) EXPECT_EQ(AS_PROPER(c.in), c.out) << c.in;
}

TEST(ProperCase, NonAsciiBytesStayAsTheyAre) {
  const std::string in = "\x81ller m\x94ller";  // CP437 u-umlaut, o-umlaut
  EXPECT_EQ(AS_PROPER(in), "\x81ller M\x94ller");
}

}  // namespace
}  // namespace lr
