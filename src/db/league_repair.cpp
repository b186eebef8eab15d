#include "db/league_repair.h"

#include <filesystem>

#include "db/index_check.h"
#include "db/indexes.h"
#include "db/league_check.h"
#include "db/league_files.h"
#include "db/league_presence.h"
#include "platform/core/error.h"
#include "platform/table/dbf.h"
#include "platform/table/file_swap.h"
#include "platform/table/ntx.h"
#include "platform/table/ntx_sort.h"
#include "platform/table/ntx_tally.h"
#include "platform/table/transaction.h"

namespace lr {
namespace {

namespace fs = std::filesystem;

// The name a damaged file is kept under (see keep_name).
std::string kept_name_for(WorkAreas& areas, std::string_view file) {
  const std::string kept = keep_name(file, [&](const std::string& n) { return areas.exists(n, ""); });
  if (kept.empty()) fail(Error{"keep", std::string(file), "NAME.BAD and NAME.BA1 to NAME.BA9 are all taken"});
  return kept;
}

// The name of a file of the data directory as the directory spells it.
std::string name_on_disk(const std::string& host_path) { return fs::path(host_path).filename().string(); }

// A new table under a work name holding the salvaged records, synced;
// how many records the repair marks as deleted.
uint32_t write_salvaged(const std::string& host_path, const TableExamination& ex, TableBytes& bytes, Date today) {
  Table::create(host_path, ex.name, ex.fields, today);
  std::unique_ptr<Table> t = Table::open(host_path, ex.name, today);
  RecordReader records(bytes, ex);
  uint32_t marked = 0;
  for (uint32_t r = 1; r <= ex.records; ++r) {
    const char* old = records.record(r);
    if (!old) fail(Error{"read", ex.name, "the file could not be read at record " + std::to_string(r)});
    const std::string rec = salvaged_record(ex, std::string_view(old, ex.rec_len));
    if (old[0] != ' ' && old[0] != '*' && rec[0] == '*') ++marked;
    t->append_blank();
    size_t at = 1;
    for (int i = 1; i <= t->field_count(); ++i) {
      const auto w = static_cast<size_t>(t->field(i).width);
      t->set_raw(i, std::string_view(rec).substr(at, w));
      at += w;
    }
    if (rec[0] == '*') t->set_deleted(true);
  }
  t->commit();
  return marked;
}

std::string plural(uint32_t n, const char* one) {
  return std::to_string(n) + " " + one + (n == 1 ? "" : "s");
}

// The repair of one damaged league table; its report line. The new table
// takes the damaged one's place and the damaged one gets its kept name in
// one swap: a crash leaves both as they were, or both done.
std::string repair_table(WorkAreas& areas, const TableExamination& ex, TableBytes& bytes, Date today) {
  const std::string target = areas.path_of(ex.name);
  const std::string kept = kept_name_for(areas, ex.name);
  FileSwap swap(areas.data_directory());
  swap.stage_link(kept, target, ex.name);
  const uint32_t marked = write_salvaged(swap.stage(name_on_disk(target)), ex, bytes, today);
  swap.commit();

  std::string line = ex.name + ": repaired, " + plural(ex.records, "record") + " kept";
  if (ex.bad_values) line += ", " + plural(ex.bad_values, "value") + " that did not read blanked";
  if (marked) line += ", " + plural(marked, "unreadable record") + " marked deleted";
  if (ex.header_rebuilt) line += "; the header was made again from the table's layout";
  if (ex.partial_record) line += "; the record cut off at the end could not be read";
  return line + "; the damaged file is kept as " + kept;
}

// The help table is supplied with the program: a damaged one is moved
// aside, whereupon the installed copy serves.
std::string set_aside_help(WorkAreas& areas, const std::string& name) {
  const std::string dbf = areas.path_of(name);
  const std::string dbt = memo_path_for(dbf);
  const std::string kept = kept_name_for(areas, name);
  std::string line = name + ": damaged; kept as " + kept;
  FileSwap swap(areas.data_directory());
  swap.stage_link(kept, dbf, name);
  if (fs::exists(dbt)) {
    // The memo file goes with it, as HELP.BDT (or .BD1 ...) beside HELP.BAD.
    const std::string memo_kept =
        kept.substr(0, kept.size() - 3) + (kept.ends_with("BAD") ? std::string("BDT") : "BD" + kept.substr(kept.size() - 1));
    if (areas.exists(memo_kept, "")) fail(Error{"keep", "HELP.DBT", memo_kept + " is taken"});
    swap.stage_link(memo_kept, dbt, "HELP.DBT");
    swap.erase(name_on_disk(dbt));
    line += " with its memo file as " + memo_kept;
  }
  swap.erase(name_on_disk(dbf));
  swap.commit();
  return line + ", so that the help installed with the program is used";
}

// The index file written afresh from the table's records (read for them
// when `sorter` does not hold them already), in place of the one there
// (kept under `kept`, when not empty) in one swap.
void rebuild_index(WorkAreas& areas, const LeagueIndex& ix, ntx::KeySorter* sorter, const std::string& kept) {
  const std::string path = areas.path_of(ix.file, ".NTX");
  std::optional<ntx::KeySorter> own;
  if (!sorter) {
    WorkArea& area = areas.use(ix.table);
    own.emplace(ix.key->size, ntx::spill_path_for(path), std::string(ix.file));
    add_record_keys(area, *ix.key, *own);
    areas.close(area);
    sorter = &*own;
  }
  FileSwap swap(areas.data_directory());
  if (!kept.empty()) swap.stage_link(kept, path, std::string(ix.file));
  ntx::Index::build_file(swap.stage(name_on_disk(path)), std::string(ix.file), ix.key->key_spec(), *sorter)->commit();
  swap.commit();
}

std::string name_of(const LeagueIndex& ix) { return std::string(ix.file); }

// A permanent index of a table being read: looked at before the table's
// one pass, so that an index to be built again takes its keys from it.
struct TableIndex {
  const LeagueIndex* ix;
  bool present;
  ntx::IndexTally tally;
  std::unique_ptr<ntx::KeySorter> sorter;  // when it is missing or unsound
};

// The record count a table's header gives (0 when it has none).
uint32_t header_count(TableBytes& bytes) {
  unsigned char c[4] = {};
  if (bytes.read(4, reinterpret_cast<char*>(c), 4) != 4) return 0;
  return uint32_t(c[0]) | uint32_t(c[1]) << 8 | uint32_t(c[2]) << 16 | uint32_t(c[3]) << 24;
}

}  // namespace

RepairReport repair_league(WorkAreas& areas, Date today) {
  RepairReport report;
  // First the step a crash cut off, undone as the next start would: the
  // tables are then what they were before it.
  // A journal with a record that does not read whole, or one withheld, is
  // kept as LANEROLL.BAD first; nothing the tables hold is undone.
  const bool pending = journal_pending(areas.data_directory());
  const Recovery recovery = recover_journal(areas.data_directory(), true);
  if (recovery.rolled_back)
    report.lines.push_back(journal_name(areas) + ": the step a crash cut off is rolled back");
  else if (recovery.redone && pending)
    report.lines.push_back(journal_name(areas) + ": the steps it held are written to the tables again");
  else if (recovery.torn)
    report.lines.push_back(journal_name(areas) + ": ignored; it begins with no record of a step");
  if (const std::string kept = journal_kept_line(recovery); !kept.empty()) report.lines.push_back(kept);
  // A swap of whole files a crash cut off (a restore, a new season, a
  // repair): finished, or thrown away, as the next start would.
  if (recover_file_swap(areas.data_directory()).finished)
    report.lines.push_back(std::string(kSwapPlanFile) + ": the change a crash cut off is completed");
  // The index lines follow the table lines, in the order of the indexes.
  std::vector<std::string> index_lines;
  for (const LeagueTable& t : league_tables()) {
    // A table the next start makes again is no damage.
    if (!areas.exists(t.file) || made_again_at_start(areas, t)) continue;
    const std::string name(t.file);
    const std::unique_ptr<TableBytes> bytes = host_table_bytes(areas.path_of(t.file));
    if (!bytes) {
      report.lines.push_back(name + ": cannot be read; left as it is");
      report.left_damaged = report.recheck = true;
      continue;
    }
    std::vector<TableIndex> indexes;
    for (const LeagueIndex& ix : league_indexes()) {
      if (ix.table != t.file) continue;
      TableIndex& i = indexes.emplace_back(TableIndex{&ix, areas.exists(ix.file, ".NTX"), {}, nullptr});
      const std::string path = areas.path_of(ix.file, ".NTX");
      if (i.present) i.tally = ntx::tally_index_file(path, name_of(ix), ix.key->key_spec(), header_count(*bytes));
      if (!i.present || !i.tally.sound)
        i.sorter = std::make_unique<ntx::KeySorter>(ix.key->size, ntx::spill_path_for(path), name_of(ix));
    }
    const TableReading reading = read_league_table(areas, t, *bytes, [&](const LeagueIndex& ix) {
      for (TableIndex& i : indexes)
        if (i.ix == &ix) return i.sorter.get();
      return static_cast<ntx::KeySorter*>(nullptr);
    });
    const TableExamination& ex = reading.ex;
    // An index over a table of an earlier layout is the upgrade's business.
    bool skip_index = !same_layout(ex.fields, t.layouts.front());
    bool repaired = false;
    if (ex.damaged()) {
      report.recheck = true;
      if (t.supplied) {
        report.lines.push_back(set_aside_help(areas, name));
      } else if (ex.foreign) {
        report.lines.push_back(name + ": left as it is: " + ex.header_problems.front());
        report.left_damaged = true;
        skip_index = true;
      } else {
        report.lines.push_back(repair_table(areas, ex, *bytes, today));
        repaired = true;
      }
    }
    if (skip_index) continue;
    for (TableIndex& i : indexes) {
      const std::string index_name = name_of(*i.ix);
      std::string why;
      if (i.present && !repaired) {
        if (i.tally.sound && i.tally.items == *reading.keys_of(*i.ix)) continue;
        WorkArea& area = areas.use(i.ix->table);
        why = explained_index_problem(area, areas.path_of(i.ix->file, ".NTX"), index_name, *i.ix->key);
        areas.close(area);
        if (why.empty()) continue;
      }
      std::string line = index_name + (i.present ? ": built again (" : ": built");
      const std::string kept = i.present ? kept_name_for(areas, index_name) : "";
      if (i.present)
        line += (why.empty() ? std::string("its table was repaired") : why) + "); the old file is kept as " + kept;
      // Keys taken on the pass are those of the records as they were read:
      // a repaired table's are read again.
      rebuild_index(areas, *i.ix, repaired ? nullptr : i.sorter.get(), kept);
      index_lines.push_back(line);
    }
  }
  report.lines.insert(report.lines.end(), index_lines.begin(), index_lines.end());
  return report;
}

}  // namespace lr
