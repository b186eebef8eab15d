#include "utility_league.h"

#include "db/tables.h"
#include "kit/colours.h"
#include "league/settings.h"
#include "platform/core/text.h"
#include "platform/table/file_swap.h"
#include "platform/table/transaction.h"

namespace lr::test {

UtilityLeague::UtilityLeague() {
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
  s.backend().watch({});
  s.tables().close_all();
  reset_settings();
}

uint64_t UtilityLeague::expect_each_crash_leaves_before_or_after(const std::function<void()>& step) {
  const Files before = snapshot(data_dir());
  const uint64_t ops = count_writes(step);
  const Files after = snapshot(data_dir());
  if (before == after) {
    ADD_FAILURE() << "the step changed no file";
    return ops;
  }
  for (uint64_t n = 1; n <= ops + 1; ++n) {  // the first failure ends it, as an assertion would
    restore_files(data_dir(), before);
    if (crash_at(n, step) != (n <= ops)) {
      ADD_FAILURE() << "the step " << (n <= ops ? "finished before" : "did not finish after") << " operation " << n;
      return ops;
    }
    recover_journal(data_dir());
    recover_file_swap(data_dir());
    const Files now = snapshot(data_dir());
    if (now != before && now != after) {
      ADD_FAILURE() << "crash at operation " << n << " of " << ops << ": " << difference(after, now);
      return ops;
    }
  }
  return ops;
}

void UtilityLeague::seed_league() {
  WorkAreas& a = s.tables();
  WorkArea& b = a.use("BOWLER");
  for (const char* name : {"Ann Smith", "Bob Jones", "Cy Brown"}) {
    b.append_blank();
    fill_new_bowler(b, s.clock().today());
    b.set_str("BNAME", name);
    b.set_str("BTYPE", "R");
    b.set_num("BTEAMNO", 1);
    b.set_num("BAVG", 170.25);
    b.set_num("BHCAP", 27);
    b.set_num("BNGAMES", 9);
  }
  WorkArea& t = a.use("TEAM");
  for (const char* name : {"Pin Pals", "Gutter Kings"}) {
    t.append_blank();
    fill_new_team(t, s.clock().today());
    t.set_str("TNAME", name);
    t.set_num("TPTSYTD", 14.5);
  }
  WorkArea& sc = a.use("SCORES");
  for (int i = 1; i <= 40; ++i) {
    sc.append_blank();
    sc.set_date("SDATE", *Date::from_ymd(2026, 9 + i / 20, 1 + i % 20));
    sc.set_str("SGTYPE", "R");
    sc.set_num("SBNO", 1 + i % 3);
    sc.set_num("STNO", 1 + i % 2);
    sc.set_num("SPOSITION", 1 + i % 3);
    sc.set_num("SSCORE1", 150 + i);
    sc.set_num("SSCORE2", 160);
    sc.set_num("SSCORE3", 170);
  }
  WorkArea& ts = a.use("TSCORES");
  for (int i = 1; i <= 6; ++i) {
    ts.append_blank();
    ts.set_date("TSDATE", *Date::from_ymd(2026, 9, i));
    ts.set_num("TSTNO", 1 + i % 2);
    ts.set_num("TSCORE1", 700 + i);
  }
  WorkArea& aw = a.use("AWARDS");
  for (const char* text : {"High Game", "Triplicate", "Deleted one"}) {
    aw.append_blank();
    aw.set_num("ABNO", 1);
    aw.set_str("AAWARD", text);
  }
  aw.set_deleted(true);
  WorkArea& r = a.use("RULES");
  r.append_blank();
  fill_new_rules(r);
  r.set_str("LNAME", "Tuesday Mixed");
  a.close_all();
}

}  // namespace lr::test
