// Reading and appending AWARDS records, logging awards, and the award rules under the
// league's settings.
#include "awards/award_record.h"
#include "league/award_rules.h"
#include "platform/table/workarea.h"
#include "league/settings.h"

namespace lr {

// Takes every field as stored. The series totals are not worked out again, so a caller that
// changes AHCAP has to bring ASERIESH up to date itself, as Change does.
AwardRecord read_award(const WorkArea& awards) {
  AwardRecord r;
  r.ADATE = awards.date("ADATE");
  r.AGTYPE = awards.str("AGTYPE");
  r.ABNO = awards.num("ABNO");
  r.ASCORE1 = awards.num("ASCORE1");
  r.ASCORE2 = awards.num("ASCORE2");
  r.ASCORE3 = awards.num("ASCORE3");
  r.AAVG = awards.num("AAVG");
  r.AHCAP = awards.num("AHCAP");
  r.AGAMES = awards.num("AGAMES");
  r.ASERIES = awards.num("ASERIES");
  r.ASERIESH = awards.num("ASERIESH");
  r.AAWARD = awards.str("AAWARD");
  return r;
}

void append_award_record(const AwardRecord& r) {
  WorkArea& awards = work_areas().area("AWARDS");
  // The blank record must come first: the set calls below fill the current record, and without it
  // they would overwrite an existing award.
  awards.append_blank();
  awards.set_date("ADATE", r.ADATE);
  awards.set_str("AGTYPE", r.AGTYPE);
  awards.set_num("ABNO", r.ABNO);
  awards.set_num("ASCORE1", r.ASCORE1);
  awards.set_num("ASCORE2", r.ASCORE2);
  awards.set_num("ASCORE3", r.ASCORE3);
  awards.set_num("AAVG", r.AAVG);
  awards.set_num("AHCAP", r.AHCAP);
  awards.set_num("AGAMES", r.AGAMES);
  awards.set_num("ASERIES", r.ASERIES);
  awards.set_num("ASERIESH", r.ASERIESH);
  awards.set_str("AAWARD", r.AAWARD);
  awards.flush();
}

void LOG_AWARD(Date date, char game_type, double member, double game1, double game2,
               double game3, double average, double handicap, double games,
               std::string_view text) {
  append_award_record(award_record(date, game_type, member, game1, game2, game3, average,
                                   handicap, games, text));
}

void LogAwardSink::award(const AwardNight& n, std::string_view text) {
  // The night's sex and score types are not passed on, since an AWARDS record has no field for
  // them.
  LOG_AWARD(n.date, n.game_type, n.member, n.games[0], n.games[1], n.games[2], n.average,
            n.handicap, n.games_count, text);
}

// Packs the arguments into one AwardNight for check_awards, which calls the sink for each award
// earned. AWARDS must be open, because each of those calls appends a record at once.
bool CHK_AWARDS(Date date, char game_type, double member, const std::string& sex,
                const Games3& games, const ScoreTypes3& types, double average, double handicap,
                double games_count) {
  AwardNight n;
  n.date = date;
  n.game_type = game_type;
  n.member = member;
  n.sex = sex;
  n.games = games;
  n.types = types;
  n.average = average;
  n.handicap = handicap;
  n.games_count = games_count;
  LogAwardSink log;
  // The senior and five-pin settings are read on each call, so a changed setting applies from the
  // next night checked. The sink keeps no state and need only outlive this call.
  return check_awards(n, AwardLeague{ISSENIOR(), ISFIVEPIN()}, log);
}

}  // namespace lr
