// The paper of the PDF pages: the system's default, A4 when it is unknown.

#include "platform/pdf/paper.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "support/session.h"

namespace lr::pdf {
namespace {

TEST(Paper, TheSystemsDefaultDecidesAndA4StandsForAnyOther) {
  test::TempDir d;
  const auto file = d.path() / "papersize";
  const struct {
    std::optional<std::string> variable;
    std::optional<std::string> file;  // the papersize file's text; nullopt: none
    std::string_view paper;
  } cases[] = {
      {std::nullopt, std::nullopt, "A4"},
      {std::nullopt, "letter\n", "Letter"},
      {std::nullopt, "# the system's paper\n\n  Letter  \n", "Letter"},
      {std::nullopt, "a4\n", "A4"},
      {std::nullopt, "legal\n", "A4"},
      {"letter", "a4\n", "Letter"},
      {"A4", "letter\n", "A4"},
      {"", "letter\n", "Letter"},  // set but empty: as if not set
      {"tabloid", "letter\n", "A4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.variable.value_or("(unset)") + " / " + c.file.value_or("(no file)"));
    std::filesystem::remove(file);
    if (c.file) std::ofstream(file) << *c.file;
    EXPECT_EQ(system_paper(c.variable, file).name, c.paper);
  }
  EXPECT_EQ(kA4.width, 595.2756);
  EXPECT_EQ(kLetter.height, 792);
}

}  // namespace
}  // namespace lr::pdf
