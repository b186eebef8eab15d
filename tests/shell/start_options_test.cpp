// What the command line and BOWLDRV decide at start-up.

#include "shell/start_options.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "league/settings.h"
#include "support/dos_tree.h"

namespace lr {
namespace {

// One row of the table below: the words typed, whether the display can show colour, and the
// options that must come out. Rows are filled by position, so a field moved or added here shifts
// the meaning of each row.
struct OptionsCase {
  std::vector<std::string> words;
  bool colour_display;
  bool five_pin, colour, logo;
  std::optional<std::string> data_path;
};

TEST(StartOptions, CommandLineWords) {
  const std::optional<std::string> none;
  // Nine words that are no options, whatever the array's name says, so that a word added by
  // with_tenth is the tenth. The rows using it expect plain defaults: a tenth word is not looked
  // at.
  const std::string ten_words[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i"};
  std::vector<std::string> nine(std::begin(ten_words), std::end(ten_words));
  auto with_tenth = [&](const std::string& w) {
    auto v = nine;
    v.push_back(w);
    return v;
  };
  // Letter case does not matter in the option words, but near misses such as "5" and "/FIVE"
  // change nothing. A mono word beats a colour word in either order: "/MONO /COLOR" on a colour
  // display and "/COLOR /MONO" on a monochrome one both expect colour false.
  const OptionsCase cases[] = {
      {{}, true, false, true, true, none},
      {{}, false, false, false, true, none},
      {{"/5"}, true, true, true, true, none},
      {{"/5pin"}, true, true, true, true, none},
      {{"/FIVEPIN"}, true, true, true, true, none},
      {{"/fivepin"}, true, true, true, true, none},
      {{"/FIVE"}, true, false, true, true, none},
      {{"5"}, true, false, true, true, none},
      {{"/C"}, false, false, true, true, none},
      {{"/color"}, false, false, true, true, none},
      {{"/Colour"}, false, false, true, true, none},
      {{"/CGA"}, false, false, true, true, none},
      {{"/m"}, true, false, false, true, none},
      {{"/MONO"}, true, false, false, true, none},
      {{"/bw"}, true, false, false, true, none},
      {{"/B&W"}, true, false, false, true, none},
      {{"/mda"}, true, false, false, true, none},
      {{"/MONO", "/COLOR"}, true, false, false, true, none},
      {{"/COLOR", "/MONO"}, false, false, false, true, none},
      {{"/NOLOGO"}, true, false, true, false, none},
      {{"/nl"}, true, false, true, false, none},
      {{"/NOLOG"}, true, false, true, true, none},
      {{"/dc:\\data"}, true, false, true, true, "c:\\data"},
      {{"/DC:"}, true, false, true, true, "C:"},
      {{"/D/home/Me/league"}, true, false, true, true, "/home/Me/league"},
      {{"/D"}, true, false, true, true, none},
      {{"/D", "/DC:\\FALL89"}, true, false, true, true, none},  // only the first /D word counts
      {{"/DB:", "/DC:"}, true, false, true, true, "B:"},
      {{"/NL", "/5", "/MONO", "/Dx"}, true, true, false, false, "x"},
      {with_tenth("/NL"), true, false, true, true, none},
      {with_tenth("/5"), true, false, true, true, none},
      {with_tenth("/DC:\\X"), true, false, true, true, none},
  };
  for (const auto& c : cases) {
    std::string trace;
    for (const auto& w : c.words) trace += w + " ";
    SCOPED_TRACE(trace + (c.colour_display ? "(colour display)" : "(monochrome display)"));
    // read_options is handed only the display, so the words reach it through the run-wide
    // settings. They are reset for each row so that nothing carries over from the row before.
    reset_settings();
    PARMSET(c.words);
    const StartOptions o = read_options(c.colour_display);
    EXPECT_EQ(o.five_pin, c.five_pin);
    EXPECT_EQ(o.colour, c.colour);
    EXPECT_EQ(o.logo, c.logo);
    EXPECT_EQ(o.data_path, c.data_path);
  }
  reset_settings();
}

// The order is /D, then BOWLDRV, then the current directory. A /D path keeps its case, a BOWLDRV
// path is put in capitals, and a current directory gets only its drive letter in capitals. A
// backslash is added unless the path already ends in one or is a bare drive such as "C:" from /D
// or BOWLDRV.
TEST(StartOptions, DataPathFromTheCommandLineTheEnvironmentOrTheCurrentDirectory) {
  const struct {
    std::optional<std::string> d;
    std::optional<std::string> bowldrv;
    std::string cwd;
    std::string path;
    bool from_d;
  } cases[] = {
      {"C:\\FALL89", std::nullopt, "c", "C:\\FALL89\\", true},
      {"c:\\fall89\\", std::nullopt, "c", "c:\\fall89\\", true},  // as typed
      {"C:", std::nullopt, "c", "C:", true},
      {"/home/me", "D:\\X", "c", "/home/me\\", true},  // /D wins over BOWLDRV
      {std::nullopt, "c:\\fall89", "c", "C:\\FALL89\\", false},
      {std::nullopt, "b:", "c", "B:", false},
      {std::nullopt, "d:\\league\\", "c", "D:\\LEAGUE\\", false},
      {std::nullopt, "", "c/bowl", "C:\\bowl\\", false},  // set but empty
      {std::nullopt, std::nullopt, "c/bowl", "C:\\bowl\\", false},
      {std::nullopt, std::nullopt, "c", "C:\\", false},
      {std::nullopt, std::nullopt, "d/Spring/Nights", "D:\\Spring\\Nights\\", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.d.value_or("(no /D)") + " BOWLDRV=" + c.bowldrv.value_or("(unset)") + " in " + c.cwd);
    test::DosTree::Env env;
    // The variable is added only when the row gives one, which keeps unset apart from set but
    // empty.
    if (c.bowldrv) env["BOWLDRV"] = *c.bowldrv;
    test::DosTree tree(env, c.cwd);
    StartOptions o;
    o.data_path = c.d;
    const DataPath p = find_data_path(o, tree.dos());
    EXPECT_EQ(p.path, c.path);
    EXPECT_EQ(p.from_d, c.from_d);
  }
}

}  // namespace
}  // namespace lr
