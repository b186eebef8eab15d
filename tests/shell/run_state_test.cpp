// A test session starts as a fresh run whatever the case before it left
// behind in the run-wide singletons.
#include "platform/core/run_state.h"

#include <gtest/gtest.h>

#include <string>

#include "kit/colours.h"
#include "kit/screen_stack.h"
#include "league/settings.h"
#include "platform/core/error.h"
#include "platform/ui/ui_settings.h"
#include "support/session.h"

namespace lr {
namespace {

TEST(RunState, ASessionStartsFromAFreshRun) {
  std::string fresh_colour;
  {
    test::Session fresh;
    fresh_colour = NCOLOR();
  }
  {
    test::Session before;
    NCOLOR("R/G");
    ASSERT_NE(NCOLOR(), fresh_colour);
    LEAGUENAME("Left Behind");
    ui_settings().message_row = 3;
    ui_settings().insert = true;
    set_error_handler([](const Error&) { return ErrorAction::Retry; });
    screen().say(0, 0, "kept");
    DP_PUSHVID();  // never popped
  }

  test::Session s;
  EXPECT_EQ(NCOLOR(), fresh_colour) << "the colours";
  EXPECT_EQ(LEAGUENAME(), "") << "the settings store";
  EXPECT_EQ(ui_settings().message_row, 24) << "the form and menu options";
  EXPECT_FALSE(ui_settings().insert);
  EXPECT_THROW(handle_error(Error{"open", "X.DBF", "gone", true, false}), Failure)
      << "the error handler";
  EXPECT_EQ(&screen(), &s.screen());
  EXPECT_EQ(&work_areas(), &s.tables());
  DP_POPVIDE();  // nothing saved in this run: the screen stays blank
  EXPECT_EQ(s.row(0), "") << "the saved screens";
}

}  // namespace
}  // namespace lr
