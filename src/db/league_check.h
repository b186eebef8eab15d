#pragma once
// The check of a whole league without the screen: every table's header,
// its record count against the file's size and the values of its fields,
// the permanent indexes against their tables, and files a run or an
// upgrade that stopped half-way left behind. It only reads.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/league_files.h"
#include "db/table_salvage.h"
#include "platform/table/item_digest.h"
#include "platform/table/ntx_sort.h"
#include "platform/table/workarea.h"

namespace lr {

class LeagueStamp;

struct Finding {
  std::string file;  // "BOWLER.DBF"
  std::string text;
  // Damage the repair mends, as against a note (a table the next start
  // creates, an upgrade it finishes).
  bool damage = true;
  std::string line() const { return file + ": " + text; }
};

// The league in the data directory of `areas`, which open no table of it.
std::vector<Finding> check_league(WorkAreas& areas);

bool any_damage(const std::vector<Finding>& findings);

// The file name of the journal of a step in progress, in the data directory.
std::string journal_name(const WorkAreas& areas);

// The bytes of a host file; nullopt when it cannot be read.
std::optional<std::string> read_host_file(const std::string& host_path);

// One table of the league in the data directory read once: its examination
// (the memo file's size checked against its memo fields) and, on the same
// pass, the digest of its records' keys for each of its permanent indexes
// (of use only when the table is sound and in the current layout).
struct TableReading {
  TableExamination ex;
  std::vector<std::pair<const LeagueIndex*, ItemDigest>> keys;
  const ItemDigest* keys_of(const LeagueIndex& index) const;
};
// `sorter_for` may give an index of the table a sorter that takes its keys
// on the same pass (an index to be built again from them).
using SorterFor = std::function<ntx::KeySorter*(const LeagueIndex&)>;
TableReading read_league_table(WorkAreas& areas, const LeagueTable& table, TableBytes& file,
                               const SorterFor& sorter_for = {});

// The check's judgement of one table of the league: what is wrong with it
// (nothing when it is sound or missing), as check_league reports it; the
// start asks it of a table that is not as the program left it. `read`,
// when given, gets the table's reading when it was read and examined.
std::vector<Finding> check_league_table(WorkAreas& areas, const LeagueTable& table,
                                        std::optional<TableReading>* read = nullptr);

// The damage the check finds in each table of the league that is not as
// the program last left it (db/league_stamp.h), the tables in the league's
// order: what the start refuses, and --publish before it reads a table.
std::vector<Finding> table_damage_since(WorkAreas& areas, const LeagueStamp& stamp);

// Why the index file does not agree with its table (open in `area`), or "":
// `keys`, the digest of the table's keys, from read_league_table.
std::string index_problem(WorkAreas& areas, WorkArea& area, const LeagueIndex& index, const ItemDigest& keys);

}  // namespace lr
