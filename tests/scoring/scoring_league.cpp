/*
 * Sets up the small league that scoring tests run against, queues the keys for its screens and
 * checks the stored rows afterwards. The constructor fills the shared settings before it creates
 * the tables, and the destructor resets them so no rule leaks into the next test. A test appends
 * bowlers and teams, queues night, games and accept_and_record in screen order, runs a procedure,
 * then compares rows read back from disk through expect_row.
 */
#include "scoring_league.h"

#include "db/tables.h"
#include "kit/colours.h"
#include "league/settings.h"
#include "scoring/scoring_procs.h"

namespace lr::test {

Date night_date() { return *Date::from_ymd(2026, 12, 15); }

ScoringLeague::ScoringLeague() {
  reset_settings();
  use_palette(kColourPalette);
  SCMARK(200);
  SCPERCENT(0.9);
  HCAPMIN(0);
  TEAMMAXP(4);
  TEAMMINP(3);
  ESTAVG(0);
  DEFAVGM(150);
  DEFAVGF(130);
  ABPERCENT(0.9);
  ABPINS(0);
  ISPBQTOK(true);
  ISSPQTOK(true);
  JDOEAVG(120);  // handicap 72
  DFLTDATE(night_date());
  s.tables().set_data_directory(dir.str());
  fresh_league();
}

void ScoringLeague::fresh_league() {
  // Closed first because a second call finds the tables still open from the constructor.
  s.tables().close_all();
  CRMEMDB();
  CRTEAMDB();
  CRSCDB();
  CRTSCDB();
  CRAWARDDB();
  open_scoring_tables();
}

ScoringLeague::~ScoringLeague() { reset_settings(); }

double ScoringLeague::add_bowler(const Bowler& b) {
  return builder.member({.name = b.name, .type = b.type, .sex = b.sex, .team = b.team, .position = b.position,
                        .average = b.average, .handicap = b.handicap, .games = b.games,
                        .start_avg = b.start_avg, .deleted = b.deleted});
}

double ScoringLeague::add_team(const std::string& name, bool deleted) {
  return builder.team({.name = name, .deleted = deleted});
}

void ScoringLeague::night(char game_type, double number) {
  keys.push(Key::Enter);
  if (game_type)
    keys.type(std::string(1, game_type));
  else
    keys.push(Key::Enter);
  // The cast drops the decimals that to_string would add: 12.0 is typed as "12", not "12.000000".
  // Zero types nothing.
  if (number != 0) keys.type(std::to_string(static_cast<int>(number)));
  keys.push(Key::PgDn);
}

void ScoringLeague::games(const std::vector<int>& scores) {
  for (int g : scores) {
    const std::string t = std::to_string(g);
    keys.type(t);
    // A three-digit score leaves its field by itself; a shorter one needs Enter, so 95 is typed as
    // "95" then Enter, and 200 as "200" alone.
    if (t.size() < 3) keys.push(Key::Enter);
  }
}

void ScoringLeague::accept_and_record() { keys.push({Key::PgDn, Key::Enter}); }

Row ScoringLeague::bowler(double number) {
  // Record numbers start at 1 and the vector at 0, so bowler(1) is element 0; a number outside the
  // table makes at() throw.
  return read_back("BOWLER").at(static_cast<std::size_t>(number) - 1);
}

Row ScoringLeague::team(double number) {
  return read_back("TEAM").at(static_cast<std::size_t>(number) - 1);
}

}  // namespace lr::test

namespace lr::test {

void expect_row(const Row& row, const std::vector<Want>& want, const std::string& trace) {
  SCOPED_TRACE(trace);
  for (const Want& w : want) {
    auto it = row.f.find(w.field);
    if (it == row.f.end()) {
      ADD_FAILURE() << "no field " << w.field;
      // The remaining fields are still checked; falling through would dereference the end
      // iterator.
      continue;
    }
    switch (type_of(w.value)) {
      case ValueType::Number:
        EXPECT_DOUBLE_EQ(row.num(w.field), as_number(w.value)) << w.field;
        break;
      case ValueType::Text:
        EXPECT_EQ(row.str(w.field), as_text(w.value)) << w.field;
        break;
      case ValueType::Date:
        EXPECT_EQ(row.date(w.field).dtos(), as_date(w.value).dtos()) << w.field;
        break;
      case ValueType::Logical:
        EXPECT_EQ(as_logical(it->second), as_logical(w.value)) << w.field;
        break;
    }
  }
}

std::string picture_at(const RecordingKeys& k, int r, int c, const std::string& text, int from) {
  std::string picture = picture_showing(k, r, c, text, from);
  // This marks the test failed but does not stop it, so callers still receive the empty string.
  if (picture.empty()) ADD_FAILURE() << "no screen shows \"" << text << "\" at " << r << "," << c;
  return picture;
}

}  // namespace lr::test
