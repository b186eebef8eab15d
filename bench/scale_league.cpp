/*
 * Writes a bowling league of a chosen size to a directory, as tables and indexes for the benchmark
 * to run against. Table bytes go out through RawTable, which takes its header from the table store
 * and fills in the record count when it is destroyed, so a table must be out of scope before the
 * work areas open it for indexing. Figures come from spread() and from a generator seeded with the
 * night's number, so a league made again gets the same ones. The league-made marker is written
 * last and stands for a finished directory; without it the directory is wiped and made afresh.
 */
#include "scale_league.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <random>
#include <stdexcept>
#include <vector>

#include "db/indexes.h"
#include "db/keys.h"
#include "db/tables.h"
#include "platform/table/dbf.h"
#include "platform/table/field_codec.h"
#include "platform/table/file_times.h"
#include "platform/table/workarea.h"

namespace lr::bench {
namespace {

namespace fs = std::filesystem;

// Records written straight after a header the table store made: the
// leagues are millions of records, made in seconds.
class RawTable {
 public:
  // Keeps a reference to `fields`, so the list must outlive the table. The file is reopened with
  // r+b because a w mode would empty it and lose the header.
  RawTable(const std::string& path, const std::vector<FieldDef>& fields, Date today) : fields_(fields) {
    Table::create(path, fs::path(path).filename().string(), fields, today);
    f_ = std::fopen(path.c_str(), "r+b");
    if (!f_) throw std::runtime_error("cannot open " + path);
    unsigned char h[12];
    if (std::fread(h, 1, sizeof h, f_) != sizeof h) throw std::runtime_error("cannot read " + path);
    // The header's length is a little-endian 16-bit number at bytes 8 and 9. Records start right
    // there, over whatever followed the header.
    header_len_ = h[8] | h[9] << 8;
    std::fseek(f_, static_cast<long>(header_len_), SEEK_SET);
    buf_.reserve(1 << 20);
  }
  ~RawTable() {
    // 1A is the dBASE end-of-file mark, after the last record. The count is known only now and
    // goes back to offset 4, low byte first: 240 is F0 00 00 00.
    buf_ += '\x1A';
    flush();
    unsigned char c[4];
    for (int i = 0; i < 4; ++i) c[i] = static_cast<unsigned char>(count_ >> (8 * i));
    std::fseek(f_, 4, SEEK_SET);
    std::fwrite(c, 1, 4, f_);
    std::fclose(f_);
  }
  RawTable(const RawTable&) = delete;
  RawTable& operator=(const RawTable&) = delete;

  // One record, its values in field order.
  void add(const std::vector<Value>& values) {
    // The leading blank marks the record as not deleted. `values` needs an entry for every field,
    // of the type put() takes out of it.
    buf_ += ' ';
    for (size_t i = 0; i < fields_.size(); ++i) put(fields_[i], values[i]);
    ++count_;
    // Stopping 4096 bytes short of the reserve leaves room for one more record of up to that size
    // without the buffer growing.
    if (buf_.size() > (1 << 20) - 4096) flush();
  }

 private:
  void put(const FieldDef& f, const Value& v) {
    const auto w = static_cast<size_t>(f.width);
    switch (f.type) {
      case FieldType::Numeric: {
        char out[32];
        // A number that cannot be encoded stops the build with its field's name. The width may be
        // at most 32, the size of `out`.
        if (!encode_number(std::get<double>(v), f.width, f.decimals, out)) throw std::runtime_error(f.name);
        buf_.append(out, w);
        break;
      }
      case FieldType::Date: buf_ += std::get<Date>(v).dtos(); break;
      case FieldType::Logical: buf_ += std::get<bool>(v) ? 'T' : 'F'; break;
      default: {
        // Padded with blanks or cut to the exact width: fields have nothing between them, so a
        // wrong length would shift the rest of the table.
        std::string t = std::get<std::string>(v);
        t.resize(w, ' ');
        buf_ += t;
      }
    }
  }
  void flush() {
    if (std::fwrite(buf_.data(), 1, buf_.size(), f_) != buf_.size()) throw std::runtime_error("write failed");
    buf_.clear();
  }

  const std::vector<FieldDef>& fields_;
  std::FILE* f_ = nullptr;
  uint32_t header_len_ = 0;
  uint32_t count_ = 0;
  std::string buf_;
};

// A cheap deterministic spread of 0 to range - 1.
int spread(uint64_t n, int shift, int range) {
  // The product may wrap, which is defined for unsigned numbers. With n 1, shift 5 and range 6000,
  // 2654435761 >> 5 is 82951117, which leaves 1117.
  return static_cast<int>(((n * 2654435761u) >> shift) % static_cast<uint64_t>(range));
}

// Nights at the end of a league that are not ranked yet: the ranking runs
// of the benchmark take them, one a run.
constexpr uint32_t kUnranked = 30;

std::array<int, kScaleTeams> posting_order(uint32_t night) {
  std::array<int, kScaleTeams> teams;
  std::iota(teams.begin(), teams.end(), 1);
  std::mt19937 rng(night);
  std::shuffle(teams.begin(), teams.end(), rng);
  return teams;
}

// From 130.00 to 189.99 in hundredths; member 1 gets 130 + 11.17 = 141.17. Scores ask again for
// the same member, so their handicap agrees with the member's record.
double member_average(int m) { return 130 + spread(m, 5, 6000) / 100.0; }

}  // namespace

Date league_night(const LeagueSize& size, uint32_t n) {
  // n - 1 is unsigned, so n must be at least 1. Night 36 of a weekly league falls 245 days after
  // its first.
  if (size.daily) return Date::from_ymd(1950, 1, 2)->plus_days(static_cast<int>(n - 1));
  return Date::from_ymd(2026, 9, 1)->plus_days(7 * static_cast<int>(n - 1));
}

void make_league(const std::string& dir, const LeagueSize& size, const std::string& help_dir) {
  const fs::path done = fs::path(dir) / "league-made";
  if (fs::exists(done)) return;
  fs::remove_all(dir);
  fs::create_directories(dir);
  // Without nights there is no last one to ask league_night() for, so the weekly leagues' first
  // date serves.
  const Date last = size.nights ? league_night(size, size.nights) : *Date::from_ymd(2026, 9, 1);
  const uint32_t nights = size.nights;
  const bool has_league = nights > 0;
  auto path = [&](std::string_view f) { return (fs::path(dir) / f).string(); };

  {
    // The rules get their one record at every size; teams and members stay empty when there are no
    // nights.
    RawTable rules(path(kRulesFile), rules_fields(), last);
    rules.add({std::string("Scale League"), 120.0, 200.0, 90.0, 90.0, 5.0, std::string("B:"), std::string(),
               3.0, 0.0, false, false, false, 62.0, 0.0, 0.0, 0.0, 0.0, 0.0});
  }
  {
    RawTable teams(path(kTeamFile), team_fields(), last);
    for (int t = 1; has_league && t <= kScaleTeams; ++t) {
      const double q1 = spread(t, 3, 60), q2 = spread(t, 7, 60);
      teams.add({double(t), "Team " + std::to_string(t), 160.0, 40.0, q1, q2, 0.0, 0.0, q1 + q2, last,
                 1100.0, 1300.0, 3000.0, 3500.0, 600.0, 800.0, 2000.0, 2600.0});
    }
  }
  {
    RawTable members(path(kBowlerFile), bowler_fields(), last);
    for (int m = 1; has_league && m <= kScaleMembers; ++m) {
      // The first 240 members fill the teams five at a time: member 6 is position 1 of team 2. The
      // other 60 have team 0.
      const bool regular = m <= kScaleTeams * kScalePlayers;
      const double avg = member_average(m);
      const double games = std::min<double>(90, 3.0 * nights);  // a season's, as a new season leaves it
      members.add({double(m), (m % 3 ? "Pat Member" : "Member, Chris") + std::to_string(m),
                   std::to_string(m) + " Main Street", std::string("Guelph, ON"), std::string("N1H 2T3"), 519.0,
                   5550000.0 + m, 0.0, 0.0, 0.0, avg, std::floor((220 - avg) * 0.8), last,
                   std::string(regular ? "R" : (m % 3 ? "S" : "I")), std::string(m % 2 ? "F" : "M"),
                   regular ? double((m - 1) / kScalePlayers + 1) : 0.0, games, std::floor(avg + 60),
                   std::floor(3 * avg + 120), std::floor(avg + 90), std::floor(3 * avg + 200),
                   std::round(avg * 10) / 10, std::floor((220 - avg) * 0.8), std::floor(avg - 50),
                   std::floor(avg - 20), std::floor(3 * avg - 120), std::floor(3 * avg - 40), std::string(),
                   regular ? double((m - 1) % kScalePlayers + 1) : 0.0});
    }
  }
  {
    RawTable scores(path(kScoresFile), scores_fields(), last);
    RawTable tscores(path(kTScoresFile), tscores_fields(), last);
    RawTable awards(path(kAwardsFile), awards_fields(), last);
    // Numbers the score records across the whole league, so that no two games give spread() the
    // same input.
    uint64_t n = 0;
    for (uint32_t night = 1; night <= nights; ++night) {
      const Date d = league_night(size, night);
      // Adding on the left keeps the unsigned numbers from wrapping in a short league. Of 36
      // nights, 1 to 6 are ranked.
      const bool ranked = night + kUnranked <= nights;
      for (int t : posting_order(night)) {
        double totals[3] = {0, 0, 0};
        for (int pos = 1; pos <= kScalePlayers; ++pos) {
          ++n;
          // Must match the team and position given to the member above: team 2, position 1 is
          // member 6.
          const int m = (t - 1) * kScalePlayers + pos;
          const double g[3] = {100.0 + spread(n * 3 + 1, 8, 180), 100.0 + spread(n * 3 + 2, 8, 180),
                               100.0 + spread(n * 3 + 3, 8, 180)};
          for (int k = 0; k < 3; ++k) totals[k] += g[k];
          const double hcap = std::floor((220 - member_average(m)) * 0.8);
          scores.add({d, std::string("R"), double(m), double(t), g[0], g[1], g[2], hcap, std::string("R"),
                      std::string("R"), std::string("R"), double(pos)});
          if (n % 100 == 0)
            awards.add({d, std::string("R"), double(m), g[0], g[1], g[2], member_average(m), hcap, 90.0,
                        g[0] + g[1] + g[2], g[0] + g[1] + g[2] + 3 * hcap, std::string("100 Pins Over Average")});
        }
        const double series = totals[0] + totals[1] + totals[2];
        // 64 is more than the 48 teams, so no two team nights share an input.
        const double points = ranked ? spread(night * 64 + t, 4, 7) : 0;
        tscores.add({d, std::string("R"), double(t), totals[0], totals[1], totals[2], 200.0, series, series + 600,
                     points, ranked ? points / 3 : 0.0, 0.0, 0.0, 0.0});
      }
    }
  }
  for (const char* f : {"HELP.DBF", "HELP.DBT"}) fs::copy_file(fs::path(help_dir) / f, fs::path(dir) / f);

  WorkAreas areas([&] { return last; });
  areas.set_data_directory(dir);
  // Installed for the index builds only, and taken out again before `areas`, a local, goes away.
  install_work_areas(&areas);
  build_index(areas.use(kScoresFile), kScoresIndexFile, SCORESD_KEY);
  build_index(areas.use(kTScoresFile), kTScoresIndexFile, TSCORESD_KEY);
  areas.close_all();
  install_work_areas(nullptr);
  std::ofstream(done) << size.name << "\n";
}

void make_with_season_tscores(const std::string& dir, const std::string& season_dir, const std::string& out) {
  if (fs::exists(fs::path(out) / "league-made")) return;
  fs::remove_all(out);
  fs::create_directories(out);
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    // The first three names come from the season below, and copy_file would fail on a name already
    // there.
    if (name == "TSCORES.DBF" || name == "TSCORESD.NTX" || name == "AWARDS.DBF" || name == "league-made" ||
        !e.is_regular_file())
      continue;
    fs::copy_file(e.path(), fs::path(out) / name);
  }
  for (const char* f : {"TSCORES.DBF", "TSCORESD.NTX", "AWARDS.DBF"})
    fs::copy_file(fs::path(season_dir) / f, fs::path(out) / f);
  WorkAreas areas;
  areas.set_data_directory(out);
  // The copies are new files, so each index is marked against its table again once both are in
  // place.
  for (const auto& [table, index] : {std::pair{kScoresFile, kScoresIndexFile}, {kTScoresFile, kTScoresIndexFile}})
    mark_in_step(areas.path_of(index, ""), areas.path_of(table));
  std::ofstream(fs::path(out) / "league-made") << "season's TSCORES and AWARDS\n";
}

}  // namespace lr::bench
