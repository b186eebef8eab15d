#pragma once
// The site's pages and its CSV files, each from what the tables hold
// (site_view.h): index.html (standings and the latest night),
// averages.html, awards.html, bowler/NNNN.html, standings.csv and
// averages.csv. scores.csv and league.json stream with SCORES
// (site_stream.h).

#include <string>
#include <vector>

#include "publish/league_data.h"
#include "publish/site_view.h"

namespace lr {

struct SiteContent {
  const LeagueData& league;
  Standings standings;
  AverageLists averages;
  std::vector<bool> has_page;  // by member number: an active member with scores
  std::string title;           // the league's name, escaped (a stand-in when blank)

  explicit SiteContent(const LeagueData& d);
  bool page_of(int member) const;
  // A member's name escaped, linked to his page when he has one (`up`
  // leads from the linking page to the top of the site).
  std::string member_link(const SiteMember& m, std::string_view up) const;
};

std::string index_page(const SiteContent& c);
std::string averages_page(const SiteContent& c);
std::string awards_page(const SiteContent& c);
// The page of an active member with scores: `nights` are his score
// records in date order.
std::string bowler_page(const SiteContent& c, const SiteMember& m, const std::vector<MemberNight>& nights);

std::string standings_csv(const SiteContent& c);
std::string averages_csv(const SiteContent& c);

}  // namespace lr
