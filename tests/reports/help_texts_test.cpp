// What F1 shows at the reports' date prompts, from the help texts the
// program ships (help/, written into the data directory's help table).

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "helptext/help_source.h"
#include "helptext/help_table.h"
#include "kit/help.h"
#include "platform/core/proc_scope.h"
#include "platform/ui/read_context.h"
#include "report_league.h"
#include "reports/report_procs.h"

namespace lr::test {
namespace {

struct ShippedHelp : ReportLeague {
  ShippedHelp() {
    write_help_table(s.tables(), read_help_folder(std::filesystem::path(LR_SOURCE_DIR) / "help"));
    s.keyboard().bind(Key::F2, [this] { shown = s.dump(); });
  }
  // The screen while help for the procedure and the field is up.
  std::string help_for(const std::string& proc, const std::string& var) {
    shown.clear();
    s.keys().push({Key::F2, Key::Esc});
    ProcScope p(proc.c_str());
    ReadingScope r(var);
    HELP(current_proc(), 0, current_field_name());
    return shown;
  }
  std::string shown;
};

TEST_F(ShippedHelp, EachDatePromptHasItsOwnText) {
  const std::string recap = "Night to Recap", scoring = "Games Played On", report = "Report Date";
  const struct {
    const char* proc;
    const char* var;
    const std::string& title;
    const std::string& not_shown;
  } cases[] = {
      {"BOWLRPPR", "DGAMEDATE", recap, scoring}, {"BOWLRPSR", "DGAMEDATE", recap, scoring},
      {"BOWLSCFA", "DGAMEDATE", scoring, recap}, {"BOWLSCFI", "DGAMEDATE", scoring, recap},
      {"BOWLSCFT", "DGAMEDATE", scoring, recap}, {"BOWLSCFP", "DGAMEDATE", scoring, recap},
      {"BOWLRPTM", "DTEMPDATE", report, recap},
  };
  for (const auto& c : cases) {
    const std::string screen = help_for(c.proc, c.var);
    EXPECT_NE(screen.find(c.title), std::string::npos) << c.proc << "/" << c.var << "\n" << screen;
    EXPECT_EQ(screen.find(c.not_shown), std::string::npos) << c.proc << "/" << c.var << "\n" << screen;
  }
}

// F1 at the recaps' prompts hands help the pair the cases above look up.
TEST_F(ShippedHelp, RecapPromptsAskUnderTheRecapsNames) {
  const struct {
    const char* name;
    std::function<void()> report;
    const char* asked;
  } cases[] = {{"points recap", BOWLRPPR, "BOWLRPPR/DGAMEDATE"}, {"scores recap", BOWLRPSR, "BOWLRPSR/DGAMEDATE"}};
  for (const auto& c : cases) {
    std::string asked;
    s.keyboard().bind(Key::F1, [&] { asked = current_proc() + "/" + current_field_name(); });
    s.keys().push({Key::F1, Key::Esc});
    c.report();
    s.keyboard().unbind(Key::F1);
    EXPECT_EQ(asked, c.asked) << c.name;
    EXPECT_EQ(printed(), "") << c.name;
  }
}

}  // namespace
}  // namespace lr::test
