/*
 * Builds the league the utility tests run on and takes it down again. The constructor sets the
 * paths, creates the six tables and starts logging two message rows; seed_league() then fills the
 * tables with fixed data. The crash helper runs a step once to learn its result and operation
 * count, then has it stopped at each operation.
 */
#include "utility_league.h"

#include "db/tables.h"
#include "kit/colours.h"
#include "league/settings.h"
#include "platform/core/text.h"
#include "platform/table/file_swap.h"
#include "platform/table/transaction.h"

namespace lr::test {

UtilityLeague::UtilityLeague() {
  // The reset comes before the paths are set, as it would undo them. The data directory must
  // likewise be known before the CR functions create the tables.
  reset_settings();
  use_palette(kColourPalette);
  tree.make_dir("c/league");
  tree.make_dir("b");
  DATAPATH("C:\\LEAGUE\\");
  tree.dos().set_default_dir(DATAPATH());
  BKUPPATH("B:");
  s.tables().set_data_directory(data_dir());
  CRMEMDB();
  CRTEAMDB();
  CRSCDB();
  CRTSCDB();
  CRRULEDB();
  CRAWARDDB();
  s.backend().watch([this](const Screen& sc) {
    for (auto [row, log] : {std::pair{23, &error_line_log}, std::pair{22, &result_line_log}}) {
      // Column 79 of the error line is the yes/no answer's, not the message's.
      const std::string t = rtrim(sc.row_text(row, 0, 78));
      const std::size_t lead = t.find_first_not_of(' ');
      const std::string text = lead == std::string::npos ? std::string() : t.substr(lead);
      // Redrawing the same text adds nothing, but a blank in between is logged as an empty entry,
      // so a message shown again after it counts twice.
      if (log->empty() || log->back() != text) log->push_back(text);
    }
  });
}

bool UtilityLeague::showed_error(const std::string& text) const {
  for (const std::string& l : error_line_log)
    if (l == text) return true;
  return false;
}

UtilityLeague::~UtilityLeague() {
  // The watcher holds this object, so it is detached before the rest of the teardown can touch the
  // screen.
  s.backend().watch({});
  s.tables().close_all();
  reset_settings();
}

uint64_t UtilityLeague::expect_each_crash_leaves_before_or_after(const std::function<void()>& step) {
  const Files before = snapshot(data_dir());
  const uint64_t ops = count_writes(step);
  const Files after = snapshot(data_dir());
  // With equal snapshots, "before or after" would hold without proving anything, so a step that
  // changes no file counts as a failure.
  if (before == after) {
    ADD_FAILURE() << "the step changed no file";
    return ops;
  }
  EXPECT_EQ(each_stop_leaves_before_or_after(data_dir(), before, after, ops, step), "");
  return ops;
}

void UtilityLeague::seed_league() {
  WorkAreas& a = s.tables();
  for (const char* table : {"BOWLER", "TEAM", "SCORES", "TSCORES", "AWARDS"}) a.use(table);
  for (const char* name : {"Ann Smith", "Bob Jones", "Cy Brown"})
    builder.member({.name = name, .team = 1, .average = 170.25, .handicap = 27, .games = 9});
  for (const char* name : {"Pin Pals", "Gutter Kings"}) builder.team({.name = name, .ytd = 14.5});
  // Days stay within 1 to 20, so every date is valid and differs from the others: i = 19 gives
  // September 20, i = 20 October 1 and i = 40 November 1. Members cycle through 1 to 3 and teams
  // through 1 and 2, matching the records added above.
  for (int i = 1; i <= 40; ++i)
    builder.score({.date = *Date::from_ymd(2026, 9 + i / 20, 1 + i % 20), .member = 1.0 + i % 3,
                  .team = 1.0 + i % 2, .games = {150.0 + i, 160, 170}, .position = 1.0 + i % 3});
  for (int i = 1; i <= 6; ++i)
    builder.team_night({.date = *Date::from_ymd(2026, 9, i), .team = 1.0 + i % 2,
                        .totals = {700.0 + i, 0, 0}});
  for (const char* text : {"High Game", "Triplicate"}) builder.award({.text = text});
  builder.award({.text = "Deleted one", .deleted = true});
  WorkArea& r = a.use("RULES");
  r.append_blank();
  fill_new_rules(r);
  r.set_str("LNAME", "Tuesday Mixed");
  a.close_all();
}

}  // namespace lr::test
