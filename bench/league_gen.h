#pragma once
// Large generated leagues for the benchmarks: a season's worth of score
// records (or many seasons), written with the table store itself.

#include <cstdint>
#include <string>

#include "platform/table/workarea.h"

namespace lr::bench {

// A directory for generated tables, kept between runs ($LANEROLL_BENCH_DIR
// or a folder under the system's temporary directory).
std::string data_dir();

// SCORES.DBF in `dir` with `records` records of a league of 20 teams of 5
// bowling weekly: dates, teams, positions, members and plausible games.
// Reuses an existing file that already holds that many records.
std::string make_scores(const std::string& dir, uint32_t records);

// The same league as the teams hand in their sheets: each night's teams in
// an order of their own (POSTED<records>.DBF), so SCORESD order jumps back
// and forth inside the night.
std::string make_posted_scores(const std::string& dir, uint32_t records);

// The values of generated score record n (1-based), for filling appends.
struct ScoreRow {
  int year, month, day;
  int team, position, member;
  int g1, g2, g3, hcap;
};
ScoreRow score_row(uint32_t n);
// Record n of the posted league: score_row of the record that team's line
// has in make_scores.
ScoreRow posted_score_row(uint32_t n);
// Appends generated score record n to an open SCORES area, every field set.
void append_score(WorkArea& w, uint32_t n);
void append_row(WorkArea& w, const ScoreRow& r);

// A season of a full-size league, written once into its own directory:
// 48 teams of 5, 300 members, 36 weekly nights from 2026-09-01, 200
// awards, the rules, and `scores` score records spread over the nights
// (48 x 5 x 36 = 8,640 is one record a bowler a night; the reports'
// benchmark uses 52,000). Returns the directory.
inline constexpr int kSeasonNights = 36;
inline constexpr uint32_t kSeasonScores = 48 * 5 * kSeasonNights;
inline constexpr uint32_t kReportsScores = 52000;
std::string make_season_league(uint32_t scores = kReportsScores);
// The date of night n (1-based) of that season.
Date season_night(int n);

// Resident memory of this process now, in kilobytes.
long current_rss_kb();

// Peak resident memory of this process in kilobytes.
long peak_rss_kb();

}  // namespace lr::bench
