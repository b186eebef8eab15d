#pragma once
// The league's web site: `publish_league` reads the tables of a league
// (never writing to them) and writes the site into OUTDIR whole, replacing
// the one there (site_directory.h):
//
//   index.html        the standings in the Team Points List's order and
//                     the latest night's team results
//   averages.html     every active member's figures, by team and ranked
//   awards.html       the season's awards
//   bowler/NNNN.html  each active member with scores, night by night
//   standings.csv, averages.csv, scores.csv, league.json
//
// Table texts go from CP437 to UTF-8 and are escaped; figures are rounded
// as the printed reports round them; nothing in the files depends on the
// time it was written, so the same tables give the same bytes. Names,
// sex, teams, scores, averages, handicaps, points and awards are all a
// member's record gives the site: never an address, a phone number or an
// ABC/WIBC number.

#include <string>

#include "publish/league_data.h"
#include "publish/site_directory.h"

namespace lr {

class WorkAreas;

struct PublishResult {
  std::string outdir;     // absolute
  std::string index;      // OUTDIR/index.html
  bool changed = false;   // false: the site there already was this one, and was left as it was
};

// The league in the data directory of `areas` (no area needs to be open;
// those that are stay as they are). Errors go to no handler: a table that
// cannot be read throws LeagueUnreadable or lr::Failure, OUTDIR that
// cannot be written PublishError, and OUTDIR is then as it was.
PublishResult publish_league(const WorkAreas& areas, const std::string& outdir);

}  // namespace lr
