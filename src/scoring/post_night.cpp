#include "scoring/post_night.h"

#include <algorithm>
#include <vector>

#include "awards/award_record.h"
#include "platform/core/text.h"
#include "platform/table/transaction.h"
#include "platform/table/workarea.h"
#include "db/member_table.h"
#include "db/score_records.h"
#include "league/post_games.h"

namespace lr {
namespace {

ScoreRecord score_of(Date date, char game_type, const NightPosition& p, double team,
                     const Games3& games, const ScoreTypes3& types, int position) {
  return {.date = date, .game_type = game_type, .member = p.member.BNO, .team = team, .games = games,
          .types = types, .handicap = p.handicap, .position = static_cast<double>(position)};
}

void append_team_night(const TeamNight& n) {
  append_team_score(work_areas().area("TSCORES"), {.date = n.date, .game_type = n.game_type, .team = n.team,
                                      .totals = n.totals, .handicap = n.team_handicap,
                                      .series = n.series(), .series_handicap = n.series_handicap()});
}

void raise(WorkArea& w, const char* field, double v) {
  if (v > w.num(field)) w.set_num(field, v);
}
// A low has to start from a high value: from 0, no positive score would ever take its place.
void lower(WorkArea& w, const char* field, double v) {
  if (v < w.num(field)) w.set_num(field, v);
}

void update_team_records(const TeamNight& n) {
  WorkArea& t = work_areas().area("TEAM");
  t.go_to(static_cast<uint32_t>(n.team));
  const double h = n.team_handicap;
  for (double total : n.totals) {
    raise(t, "THIGAME", total);
    raise(t, "THIGAMEH", total + h);
    if (total == 0) continue;  // a game without a legal line-up sets no low
    lower(t, "TLOGAME", total);
    lower(t, "TLOGAMEH", total + h);
  }
  raise(t, "THISERIES", n.series());
  raise(t, "THISERIESH", n.series_handicap());
  if (std::all_of(n.totals.begin(), n.totals.end(), [](double g) { return g != 0; })) {
    lower(t, "TLOSERIES", n.series());
    lower(t, "TLOSERIESH", n.series_handicap());
  }
}

// The award rules on a member's games as written to SCORES.
bool check_position_awards(Date date, char game_type, const NightPosition& p) {
  WorkArea& bowler = work_areas().area("BOWLER");
  bowler.go_to(static_cast<uint32_t>(p.member.BNO));
  return CHK_AWARDS(date, game_type, p.member.BNO, rtrim(bowler.str("BSEX")), p.scores, p.types,
                    p.member.BAVG, p.handicap, p.member.BNGAMES);
}

// The member's record as it stands, posted from his average and games as
// they were loaded for the night; a member bowling in a second position of
// the same night goes on from what the first one posted, so no game is lost.
void post_member(Date date, char game_type, const NightPosition& p, const PostedGames& g,
                 bool update_records, bool again = false) {
  if (p.vacant() || g.counted == 0) return;
  WorkArea& bowler = work_areas().area("BOWLER");
  bowler.go_to(static_cast<uint32_t>(p.member.BNO));
  MemberRecord m = read_member(bowler);
  if (!again) {
    m.BAVG = p.member.BAVG;
    m.BNGAMES = p.member.BNGAMES;
  }
  if (POST_GAMES(m, date, game_type, g.games, g.types, g.counted, g.absent_pins, p.handicap,
                 update_records))
    write_member(bowler, m);
}

bool records_night(char game_type) { return game_type == kGameRegular || game_type == kGameQuarterEnd; }

// The writes of one team's night, in the order the tables are meant to see
// them.
bool write_team_night(const TeamNight& n) {
  WorkArea& scores = work_areas().area("SCORES");
  for (const NightPosition& p : n.positions) {
    append_score(scores, score_of(n.date, n.game_type, p, n.team, p.scores, p.types, p.position_digit()));
    if (n.set_aside && p.prebowled_games())
      append_score(scores, score_of(n.date, n.game_type, p, 0, p.prebowled,
                                    {kScorePrebowled, kScorePrebowled, kScorePrebowled},
                                    p.position_digit()));
  }
  append_team_night(n);
  if (n.game_type != kGameTournament && n.game_type != kGameAverages) update_team_records(n);

  bool awarded = false;
  for (const NightPosition& p : n.positions)
    if (!p.vacant() && !p.prebowl && check_position_awards(n.date, n.game_type, p)) awarded = true;

  if (n.game_type != kGameTournament) {
    std::vector<double> posted;
    for (const NightPosition& p : n.positions) {
      const bool again = std::find(posted.begin(), posted.end(), p.member.BNO) != posted.end();
      post_member(n.date, n.game_type, p, games_to_post(p, n.set_aside),
                  !p.prebowl && records_night(n.game_type), again);
      posted.push_back(p.member.BNO);
    }
  }
  return awarded;
}

}  // namespace

bool post_team_night(const TeamNight& night) {
  // The night is one step: a crash or a failed write at any point leaves
  // none of it in any table or index.
  Transaction t;
  const bool awarded = write_team_night(night);
  t.commit();
  return awarded;
}

bool post_individual(Date date, char game_type, const NightPosition& p, bool& awarded) {
  awarded = false;
  if (p.counted == 0) return false;
  Transaction t;
  append_score(work_areas().area("SCORES"), score_of(date, game_type, p, 0, p.scores, p.types, 0));
  awarded = check_position_awards(date, game_type, p);
  post_member(date, game_type, p, PostedGames{p.scores, p.types, p.counted, p.absent_pins},
              game_type == kGameRegular);
  t.commit();
  return true;
}

}  // namespace lr
