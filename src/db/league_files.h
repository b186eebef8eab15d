#pragma once
// The files of a league's data directory as the check and the repair see
// them: each table with the layouts the program knows for it, the
// permanent indexes, and the work files an upgrade leaves while it runs.

#include <string>
#include <string_view>
#include <vector>

#include "db/keys.h"
#include "platform/table/field.h"

namespace lr {

struct LeagueTable {
  std::string_view file;  // "BOWLER.DBF"
  // The current layout first, then those of earlier versions, which the
  // start-up check upgrades.
  std::vector<std::vector<FieldDef>> layouts;
  // The help table comes with the program; the league does not need one
  // of its own.
  bool supplied = false;
};

struct LeagueIndex {
  std::string_view file;   // "SCORESD.NTX"
  std::string_view table;  // "SCORES.DBF"
  const KeyDef* key;
};

const std::vector<LeagueTable>& league_tables();
const std::vector<LeagueIndex>& league_indexes();
// OLDM$$$$.DBF and the other files of an upgrade under way.
std::vector<std::string> upgrade_work_files();

// Every file of a league the program reads or writes by name: the tables
// and their memo files, the indexes, the journal, a swap's plan and the
// upgrades' work files.
std::vector<std::string> league_file_names();

// The files a run holds for its whole length (platform/table/held_files.h):
// the league's tables, their memo files, the permanent indexes and the
// journal.
std::vector<std::string> held_league_file_names();

// Files of the league whose names differ only in letter case (BOWLER.DBF
// beside BOWLER.dbf, as a spreadsheet saves a table): each group as the
// host spells them, in name order. The program cannot tell which of them
// holds the league, so it works with none until one is moved away.
std::vector<std::vector<std::string>> case_twins(const std::string& host_dir);

// The name a damaged file is kept under: NAME.BAD, or NAME.BA1 to NAME.BA9
// when those are taken (exists() says which are); "" when all are.
template <class Exists>
std::string keep_name(std::string_view file, Exists exists) {
  const std::string stem(file.substr(0, file.find('.')));
  if (!exists(stem + ".BAD")) return stem + ".BAD";
  for (char d = '1'; d <= '9'; ++d)
    if (!exists(stem + ".BA" + d)) return stem + ".BA" + d;
  return "";
}

}  // namespace lr
