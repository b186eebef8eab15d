// README, the manual page and --help tell a new user the same things: the
// environment the program reads and the copy of a league made by hand.

#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "command_output.h"

namespace lr {
namespace {

// A document of the source tree, with roff's \- read as - and its changes
// of font (\fI, \fR ...) left out.
std::string document(const char* name) {
  std::ifstream in(std::string(LR_SOURCE_DIR) + "/" + name, std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(in), {}};
  for (size_t at; (at = text.find("\\-")) != std::string::npos;) text.replace(at, 2, "-");
  for (size_t at; (at = text.find("\\f")) != std::string::npos;) text.erase(at, 3);
  return text;
}

// The variables --help names under "Environment:" (the names of an entry
// stand before its text, two spaces in: "  LANEROLL_LPT1 .. LANEROLL_LPT3,").
std::vector<std::string> help_variables() {
  std::istringstream help(run({"--help"}).out);
  std::vector<std::string> names;
  bool inside = false;
  const std::regex name("[A-Z][A-Z0-9_]*[A-Za-z0-9]");
  for (std::string line; std::getline(help, line);) {
    if (line.empty() || line.back() == ':') {
      inside = line == "Environment:";
      continue;
    }
    if (!inside || line.size() < 3 || line.compare(0, 2, "  ") != 0 || line[2] == ' ') continue;
    const std::string head = line.substr(0, line.find("  ", 2));
    for (std::sregex_iterator it(head.begin(), head.end(), name), end; it != end; ++it) names.push_back(it->str());
  }
  return names;
}

TEST(Documents, EveryVariableOfHelpIsInReadmeAndTheManualPage) {
  const std::vector<std::string> names = help_variables();
  ASSERT_GE(names.size(), 10u);
  const std::string readme = document("README.md");
  const std::string manual = document("docs/laneroll.1");
  for (const std::string& n : names) {
    EXPECT_NE(readme.find("`" + n + "`"), std::string::npos) << n << " is not in README";
    EXPECT_NE(manual.find(n), std::string::npos) << n << " is not in the manual page";
  }
}

// The line of a document that holds `what`, empty when none does.
std::string line_with(const std::string& text, const std::string& what) {
  const size_t at = text.find(what);
  if (at == std::string::npos) return "";
  const size_t begin = text.rfind('\n', at) + 1;
  return text.substr(begin, text.find('\n', at) - begin);
}

TEST(Documents, TheCopyByHandIsOneRecipe) {
  const std::string readme = line_with(document("README.md"), "&& cp -p");
  const std::string manual = line_with(document("docs/laneroll.1"), "&& cp -p");
  ASSERT_NE(readme, "");
  EXPECT_EQ(manual.substr(manual.find_first_not_of(' ')), readme.substr(readme.find_first_not_of(' ')));
  // Tables, memos and indexes, after a check.
  EXPECT_NE(readme.find("--check"), std::string::npos) << readme;
  EXPECT_NE(readme.find("*.DB?"), std::string::npos) << readme;
  EXPECT_NE(readme.find("*.NTX"), std::string::npos) << readme;
}

}  // namespace
}  // namespace lr
