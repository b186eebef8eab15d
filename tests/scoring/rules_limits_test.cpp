// Whatever a RULES table holds, a team's night is posted: the values the
// rules editor refuses may still come from another program or an earlier
// version, and the posting must not fail at its commit with the typed
// team lost. Every game it writes stays within the highest game, every
// handicap within what the tables hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "db/rules_record.h"
#include "db/tables.h"
#include "league/limits.h"
#include "league/settings.h"
#include "scoring/scoring_procs.h"
#include "scoring_league.h"

namespace lr::test {
namespace {

class RulesLimits : public ScoringLeague {
 protected:
  // A RULES table of the starting rules (two players make a legal game)
  // with `values` written over them, loaded as start-up loads it (before
  // the scoring tables are opened).
  void load(const std::vector<std::pair<const char*, double>>& values) {
    std::filesystem::remove(dir.path() / "RULES.DBF");
    CRRULEDB();
    WorkArea& r = s.tables().use(kRulesFile);
    r.append_blank();
    fill_new_rules(r);
    r.set_num("MINPERTEAM", 2);
    for (const auto& [field, v] : values) r.set_num(field, v);
    s.tables().close(r);
    load_rules_from_table();
  }
};

TEST_F(RulesLimits, NoValueARulesTableHoldsMakesAPostingFail) {
  struct Case {
    std::vector<std::pair<const char*, double>> values;
    bool five_pin = false;
  };
  const Case cases[] = {
      // The vacancy score: a vacant position's game.
      {{{"JDAVG", 999.99}}}, {{{"JDAVG", -99.99}}}, {{{"JDAVG", 120.5}}},
      // The absentee score: a share of the average less pins.
      {{{"MISPERCENT", 999.99}}}, {{{"MISPERCENT", -99.99}}},
      {{{"MISPERCENT", 100}, {"MISSPINS", -99}}}, {{{"MISPERCENT", 100}, {"MISSPINS", 999}}},
      // The averages of new members, the absentee score's basis.
      {{{"ESTABAVG", 999}, {"DFLTAVGM", 999}, {"DFLTAVGF", 999}, {"MISPERCENT", 100}}},
      {{{"ESTABAVG", 999}, {"DFLTAVGM", -99}, {"DFLTAVGF", -99}}},
      // The handicap: every game with handicap, the team's handicap and series.
      {{{"SCRMARK", 999}}}, {{{"SCRMARK", -99}}}, {{{"SCRPERCENT", 999.99}}}, {{{"SCRPERCENT", -99.99}}},
      {{{"MINHCAP", 9999}}}, {{{"MINHCAP", -999}}}, {{{"SCRMARK", -99}, {"SCRPERCENT", 999.99}, {"MINHCAP", -999}}},
      {{{"SCRMARK", 999}, {"SCRPERCENT", 999.99}, {"ESTABAVG", 999}, {"DFLTAVGM", 0}}},
      // Five-pin games leave less room for handicap.
      {{{"JDAVG", 999.99}}, true}, {{{"MISPERCENT", 999.99}}, true}, {{{"SCRMARK", 999}}, true},
      {{{"MINHCAP", 9999}}, true}, {{{"SCRPERCENT", 999.99}}, true},
  };
  for (const Case& c : cases) {
    std::string what = c.five_pin ? "five-pin" : "ten-pin";
    for (const auto& [field, v] : c.values) what += std::string(" ") + field + "=" + std::to_string(v);
    SCOPED_TRACE(what);
    ISFIVEPIN(c.five_pin);
    load(c.values);
    fresh_league();
    const double top = highest_game();
    const double team = add_team("Pin Pals");
    add_bowler({.name = "Al Archer", .team = team, .position = 1, .average = 290});
    add_bowler({.name = "Bea Baker", .team = team, .position = 2, .average = 150});
    add_bowler({.name = "Cy Cole", .team = team, .position = 3, .average = 0, .games = 0, .handicap = 0});
    add_bowler({.name = "Di Dunn", .team = team, .position = 4, .average = 0, .games = 0, .handicap = 0,
                .sex = "F"});
    const std::string t = std::to_string(static_cast<int>(top));
    RecordingKeys k(s);  // a case's keys end with it, whatever happened
    k.push({Key::Enter, Key::Enter});
    k.type(std::to_string(static_cast<int>(team)));
    k.push({Key::PgDn, Key::PgDn});  // the night, then the line-up with a vacancy in position 5
    // An absence beside the highest games, the highest games, a new
    // member's low first night with an absence, and a member absent all
    // night; each game is legal.
    const std::string absent = "0\r";
    for (const std::string& g : {absent, t, t, t, t, t, std::string("100"), std::string("100"), absent, absent,
                                 absent, absent})
      k.type(g);
    k.push({Key::PgDn, Key::Enter});  // the totals, then Ok
    k.push(Key::Enter);  // the awards alert, if any; else the date field
    k.push(Key::Esc);
    EXPECT_NO_THROW(BOWLSCFA());

    const auto nights = read_back("TSCORES");
    const auto scores = read_back("SCORES");
    open_scoring_tables();
    EXPECT_EQ(nights.size(), 1u) << "the night is posted";
    EXPECT_EQ(scores.size(), 5u);
    for (const Row& r : scores) {
      for (const char* g : {"SSCORE1", "SSCORE2", "SSCORE3"}) {
        EXPECT_GE(r.num(g), 0) << g;
        EXPECT_LE(r.num(g), top) << g;
      }
      EXPECT_GE(r.num("SHCAP"), lowest_handicap());
      EXPECT_LE(r.num("SHCAP"), highest_handicap());
    }
    for (const Row& n : nights)
      EXPECT_EQ(n.num("TSERIES"), n.num("TSCORE1") + n.num("TSCORE2") + n.num("TSCORE3"));
  }
  ISFIVEPIN(false);
}

}  // namespace
}  // namespace lr::test
