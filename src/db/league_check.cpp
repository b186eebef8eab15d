/*
 * Examines a league's directory and returns what it finds as a list, each entry flagged as damage
 * or as a mere notice. Tables are read before indexes, because one pass over a table both checks
 * its values and digests the keys of its indexes. The readings of undamaged tables are kept, and
 * the index checks then use those digests instead of reading the records again. Journal,
 * letter-case twins and upgrade work files are reported alongside.
 */
#include "db/league_check.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "db/index_check.h"
#include "db/indexes.h"
#include "db/league_files.h"
#include "db/league_presence.h"
#include "db/league_stamp.h"
#include "platform/core/error.h"
#include "platform/table/file.h"
#include "platform/table/ntx.h"
#include "platform/table/recovery.h"
#include "platform/table/transaction.h"

namespace lr {
namespace {

void add_table_findings(std::vector<Finding>& out, const TableExamination& ex) {
  for (const std::string& p : ex.header_problems) out.push_back({ex.name, p});
  for (const std::string& p : ex.value_problems) out.push_back({ex.name, p});
  // The list of value problems can be shorter than the count of bad values. With 25 bad values and
  // 20 listed, the last finding says that 5 more do not read.
  if (ex.bad_values > ex.value_problems.size())
    out.push_back({ex.name, "and " + std::to_string(ex.bad_values - ex.value_problems.size()) +
                                " more values that do not read"});
}

}  // namespace

std::string journal_name(const WorkAreas& areas) {
  return std::filesystem::path(journal_path(areas.data_directory())).filename().string();
}

std::optional<std::string> read_host_file(const std::string& host_path) {
  std::ifstream in(host_path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  // An empty file gives an empty string and not nullopt: copying no characters sets the fail state
  // of s, while in.bad() stays false.
  if (in.bad()) return std::nullopt;
  return std::move(s).str();
}

const ItemDigest* TableReading::keys_of(const LeagueIndex& index) const {
  for (const auto& [ix, digest] : keys)
    if (ix->file == index.file) return &digest;
  return nullptr;
}

TableReading read_league_table(WorkAreas& areas, const LeagueTable& table, TableBytes& file,
                               const SorterFor& sorter_for) {
  // Stays unset for a table without a memo field, which differs from 0, the count given when the
  // memo file's size cannot be had.
  std::optional<uint64_t> memo_blocks;
  for (const FieldDef& f : table.layouts.front())
    if (f.type == FieldType::Memo) {
      std::error_code ec;
      const uint64_t size = std::filesystem::file_size(memo_path_for(areas.path_of(table.file)), ec);
      // A partly filled last block counts as a block: 1025 bytes are 2 full blocks and 1 byte, so
      // 3.
      memo_blocks = ec ? 0 : size / 512 + (size % 512 ? 1 : 0);
    }
  // The keys are read by the current layout: an index of a table in any
  // other is not checked against it.
  std::vector<KeyDigest> digests;
  TableReading out;
  for (const LeagueIndex& ix : league_indexes())
    if (ix.table == table.file) {
      // digests and out.keys grow together, so position i means the same index in both. Without a
      // sorter_for the keys are only digested; with one, the same pass can also feed the sorter of
      // an index being built.
      digests.emplace_back(*ix.key, table.layouts.front(), sorter_for ? sorter_for(ix) : nullptr);
      out.keys.emplace_back(&ix, ItemDigest{});
    }
  out.ex = examine_table(file, std::string(table.file), table.layouts, memo_blocks,
                         [&](uint32_t recno, const char* record) {
                           for (KeyDigest& d : digests) d.add(record, recno);
                         });
  // The digests are complete only once examine_table has handed over the records, so the empty
  // places made above are filled here.
  for (size_t i = 0; i < digests.size(); ++i) out.keys[i].second = digests[i].items();
  return out;
}

std::string index_problem(WorkAreas& areas, WorkArea& area, const LeagueIndex& index, const ItemDigest& keys) {
  return lr::index_problem(area, areas.path_of(index.file, ".NTX"), std::string(index.file), *index.key, keys);
}

// read is filled only when the table was read and is not due to be made again; on every earlier
// return it is left as it was, which check_league takes as nothing further to look at.
std::vector<Finding> check_league_table(WorkAreas& areas, const LeagueTable& t, std::optional<TableReading>* read) {
  const std::string name(t.file);
  if (!areas.exists(t.file)) {
    if (t.supplied) return {};
    return {{name, "missing; the program creates it when it next starts", false}};
  }
  const std::unique_ptr<TableBytes> file = host_table_bytes(areas.path_of(t.file));
  if (!file) return {{name, "cannot be read"}};
  if (t.supplied && !host_file_exists(memo_path_for(areas.path_of(t.file))))
    return {{name, "its memo file is missing, so help is not available", false}};
  TableReading reading = read_league_table(areas, t, *file);
  // This is asked before the findings are gathered, so that a table about to be replaced gives a
  // single notice, with its first header problem if it has one, and no damage.
  if (made_again_at_start(areas, t)) {
    const auto& problems = reading.ex.header_problems;
    return {{name,
             (problems.empty() ? std::string("it holds no records") : problems.front()) +
                 "; no league lives here yet, so the program makes it again when it next starts",
             false}};
  }
  std::vector<Finding> out;
  add_table_findings(out, reading.ex);
  if (read) *read = std::move(reading);
  return out;
}

std::vector<Finding> table_damage_since(WorkAreas& areas, const LeagueStamp& stamp) {
  std::vector<Finding> out;
  for (const LeagueTable& t : league_tables()) {
    // Only tables that differ from the stamp are read, so the cost of this check follows what has
    // changed. Notices are dropped below and only damage is passed on.
    if (t.supplied || !areas.exists(t.file) || stamp.unchanged(areas.path_of(t.file))) continue;
    for (Finding& f : check_league_table(areas, t))
      if (f.damage) out.push_back(std::move(f));
  }
  return out;
}

std::vector<Finding> check_league(WorkAreas& areas) {
  std::vector<Finding> out;
  std::vector<std::string> old_layout;
  std::vector<std::pair<std::string, TableReading>> sound;
  for (const auto& group : case_twins(areas.data_directory())) {
    std::string others;
    // The first name of a group carries the finding and the rest are joined in its text: a group
    // of three reads "B and C" for the entry A.
    for (size_t i = 1; i < group.size(); ++i) others += (i > 1 ? " and " : "") + group[i];
    out.push_back({group.front(), "the directory also holds " + others +
                                      ", the same name but for letter case; keep whichever holds the league and "
                                      "move the other out of the directory"});
  }
  if (journal_pending(areas.data_directory()))
    out.push_back({journal_name(areas), "it holds steps a crash cut off: the tables hold only part of them until "
                                        "the next start or --repair finishes or undoes them"});
  if (const std::string trouble = journal_trouble(find_journal(areas.data_directory())); !trouble.empty())
    out.push_back({journal_name(areas), trouble});
  for (const LeagueTable& t : league_tables()) {
    std::optional<TableReading> reading;
    for (Finding& f : check_league_table(areas, t, &reading)) out.push_back(std::move(f));
    if (!reading) continue;
    const std::string name(t.file);
    // The front layout is the current one. This test must stay ahead of the next line, which moves
    // the reading away.
    if (!same_layout(reading->ex.fields, t.layouts.front())) old_layout.push_back(name);
    if (!reading->ex.damaged()) sound.emplace_back(name, std::move(*reading));
  }

  for (const LeagueIndex& ix : league_indexes()) {
    const std::string name(ix.file);
    if (!areas.exists(ix.table)) continue;
    if (!areas.exists(ix.file, ".NTX")) {
      out.push_back({name, "missing; the program builds it when it next starts", false});
      continue;
    }
    // The digests were taken by the current layout, so for a table in an older one they say
    // nothing about its index. Hence this comes before the digest is looked up.
    if (std::find(old_layout.begin(), old_layout.end(), std::string(ix.table)) != old_layout.end()) {
      out.push_back({name, "built again when the next start upgrades its table", false});
      continue;
    }
    const auto table = std::find_if(sound.begin(), sound.end(), [&](const auto& s) { return s.first == ix.table; });
    if (table == sound.end()) {
      out.push_back({name, "not checked, its table is damaged; the repair builds it again"});
      continue;
    }
    // A failure while opening or comparing becomes a finding for this index alone, and the loop
    // goes on to the next.
    try {
      WorkArea& area = areas.use(ix.table);
      // keys_of cannot give nullptr here, since read_league_table makes a digest for each league
      // index whose table is the one it reads.
      const std::string why = index_problem(areas, area, ix, *table->second.keys_of(ix));
      areas.close(area);
      if (!why.empty()) out.push_back({name, why});
    } catch (const Failure& f) {
      // The failure may have left the area open, and its reference is out of scope here, so all
      // areas are closed, including any the caller had open.
      areas.close_all();
      out.push_back({name, "not checked: " + f.error().text()});
    }
  }

  for (const std::string& w : upgrade_work_files())
    if (areas.exists(w))
      out.push_back({w,
                     "an upgrade's work file: the next start finishes that upgrade with it if it agrees with its "
                     "table, and otherwise leaves it alone",
                     false});
  return out;
}

bool any_damage(const std::vector<Finding>& findings) {
  for (const Finding& f : findings)
    if (f.damage) return true;
  return false;
}

}  // namespace lr
