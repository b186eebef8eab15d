#pragma once
// scores.csv and league.json, written while SCORES is read once: the JSON
// holds everything the site shows (its layout is docs/publish.md), and its
// score records go out as they are read, between the parts known before
// (league, teams, standings, latest night, awards) and those that need
// every score first (members, with their pages, and the averages lists).

#include <memory>
#include <string>
#include <vector>

#include "publish/league_data.h"
#include "publish/site_directory.h"
#include "publish/site_pages.h"

namespace lr {

class ScoreFiles {
 public:
  // Opens both files and writes what comes before the scores.
  ScoreFiles(SiteDirectory& site, const SiteContent& c);
  ~ScoreFiles();
  ScoreFiles(const ScoreFiles&) = delete;
  ScoreFiles& operator=(const ScoreFiles&) = delete;

  void add(const ScoreRecord& s);
  // What comes after the scores (c.has_page is known by now, and each
  // active member's nights, by member number); both files finished.
  void finish(const SiteContent& c, const std::vector<std::vector<MemberNight>>& nights);

 private:
  const LeagueData& d_;
  std::unique_ptr<SiteDirectory::File> csv_, json_;
  std::unique_ptr<class CsvWriter> writer_;
  bool first_ = true;
};

}  // namespace lr
