/*
 * Creates the three tables of a small league in a temporary directory and reads awards back as the
 * raw text of their fields. The constructor sets the rules and the data directory before it
 * creates the tables, then leaves the opening to reopen. awards_on_disk closes every table, so a
 * test that goes on to a form calls reopen after it.
 */
#include "awards_league.h"

#include "db/indexes.h"
#include "db/keys.h"
#include "db/tables.h"
#include "kit/colours.h"
#include "league/settings.h"

namespace lr::test {

AwardsLeague::AwardsLeague() {
  reset_settings();
  use_palette(kColourPalette);
  SCMARK(200);
  SCPERCENT(0.9);
  HCAPMIN(0);
  s.tables().set_data_directory(dir.str());
  CRMEMDB();
  CRAWARDDB();
  CRSCDB();
  reopen();
}

AwardsLeague::~AwardsLeague() { reset_settings(); }

void AwardsLeague::reopen() {
  WorkAreas& a = s.tables();
  a.close_all();
  a.use("BOWLER");
  a.use("AWARDS");
  WorkArea& scores = a.use("SCORES");
  attach_index(scores, kScoresIndexFile, SCORESD_KEY);
  scores.set_order(0);
  a.select("AWARDS");
}

void AwardsLeague::seed_score(const ScoreSeed& sc) {
  builder.score({.date = sc.date, .game_type = sc.type.at(0), .member = sc.member, .team = sc.team,
                .games = {sc.games[0], sc.games[1], sc.games[2]}, .handicap = sc.handicap,
                .position = sc.position});
}

std::vector<AwardRow> AwardsLeague::awards_on_disk() {
  // Closing first makes the rows come from a fresh opening of the file, not from an area a form
  // left open.
  s.tables().close_all();
  WorkArea& a = s.tables().use("AWARDS");
  std::vector<AwardRow> rows;
  for (uint32_t r = 1; r <= a.rec_count(); ++r) {
    a.go_to(r);
    AwardRow row;
    row.deleted = a.deleted();
    for (int i = 1; i <= a.field_count(); ++i) row.fields.emplace_back(a.table().raw(i));
    rows.push_back(row);
  }
  s.tables().close_all();
  return rows;
}

double AwardsLeague::award_num(const AwardRow& r, const std::string& field) const {
  const auto& layout = awards_fields();
  // The layout's index serves for the row too, because awards_on_disk puts field 1 at index 0.
  // std::stod throws if the field is blank.
  for (std::size_t i = 0; i < layout.size(); ++i)
    if (layout[i].name == field) return std::stod(r.fields[i]);
  ADD_FAILURE() << "no field " << field;
  return 0;
}

}  // namespace lr::test
