#include "db/bowlinit.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "db/convert.h"
#include "db/layout_versions.h"
#include "db/index_freshness.h"
#include "db/indexes.h"
#include "db/league_check.h"
#include "db/league_files.h"
#include "db/league_presence.h"
#include "db/league_stamp.h"
#include "db/table_salvage.h"
#include "db/keys.h"
#include "db/tables.h"
#include "platform/core/error.h"
#include "platform/core/proc_scope.h"
#include "platform/core/text.h"
#include "platform/table/file.h"
#include "platform/table/transaction.h"
#include "platform/keys/keyboard.h"
#include "platform/screen/screen.h"
#include "platform/table/workarea.h"

namespace lr {

namespace {

// Upgrades must see, and carry over, the records marked as deleted.
class DeletedShown {
 public:
  DeletedShown() : saved_(work_areas().hide_deleted()) { work_areas().set_hide_deleted(false); }
  ~DeletedShown() { work_areas().set_hide_deleted(saved_); }
  DeletedShown(const DeletedShown&) = delete;
  DeletedShown& operator=(const DeletedShown&) = delete;

 private:
  bool saved_;
};

// Creates what is missing, announcing each creation; remembers whether it
// created anything.
class Creator {
 public:
  bool created() const { return created_; }
  // Something else was made that the user should have time to read about.
  void made() { created_ = true; }
  // The files this start made ("SCORESD.NTX"), as named.
  const std::vector<std::string>& made_files() const { return made_files_; }

  // True when the file was missing and `make` made it.
  bool make_missing(std::string_view file, std::string_view ext, std::string_view line,
                    void (*make)()) {
    if (work_areas().exists(file, ext)) {
      // A table that a first run cut off while it made it holds no record:
      // it is made again. Anything that could hold one is left alone, and
      // one of a league that lives here was refused before anything ran.
      const std::string path = work_areas().path_of(file, ext);
      if (ext != ".DBF" || !Table::cannot_hold_records(path)) return false;
      const std::string shown = ascii_upper(path.substr(path.find_last_of('/') + 1));
      screen().console_line(shown + " is empty or cut short and holds no records");
      disk::retry("erase", shown, [&] { return disk::remove(path); });
    }
    screen().console_line(line);
    created_ = true;
    made_files_.emplace_back(file);
    make();
    work_areas().close_all();
    return true;
  }

  void table(std::string_view file, const UpgradableTable& t, std::string_view line,
             void (*create)()) {
    if (!make_missing(file, ".DBF", line, create)) upgrade_if_old(t);
    work_areas().close_all();
  }

 private:
  bool created_ = false;
  std::vector<std::string> made_files_;
};

// Builds an index afresh over every record of its table, deleted ones too.
void build_scores_index() {
  WorkArea& a = work_areas().use(kScoresFile);
  build_index(a, kScoresIndexFile, SCORESD_KEY);
}
void build_tscores_index() {
  WorkArea& a = work_areas().use(kTScoresFile);
  build_index(a, kTScoresIndexFile, TSCORESD_KEY);
}

// Gives the rules table the starting rules when it holds no live record,
// as after a first run cut short between creating the table and filling
// it. True when it did.
bool give_starting_rules_if_none() {
  WorkArea& r = work_areas().use(kRulesFile);
  const bool none = !go_to_rules_record(r);
  if (none) {
    Transaction t;
    r.append_blank();
    fill_new_rules(r);
    t.commit();
  }
  work_areas().close_all();
  return none;
}

[[noreturn]] void refuse_as_damaged(const std::string& file, const std::string& why) {
  Error e{"open", file, why};
  e.damaged_table = true;
  fail(std::move(e));
}

// Before anything is made or upgraded, each table that is not as the
// program left it (db/league_stamp.h) is judged as the league check judges
// it, and a damaged one is refused in the check's words, naming the repair.
// Among what that catches before anything reads the table:
// - a table that holds no record (0 bytes, or cut off inside its header)
//   in a directory where a league lives: made again, it would silently
//   drop the league's members or rules (where none lives yet it is made
//   again below);
// - a field list with the field count of a layout the program knows for
//   the table, but differing from it (a name, a type or a width damaged):
//   it would be read by names it does not have, or upgraded without the
//   damaged field's values;
// - a header length that disagrees with the field list, records that do
//   not read (a byte flipped in a number, a date or a deleted mark).
void refuse_damaged_tables(const LeagueStamp& stamp) {
  for (const Finding& f : table_damage_since(work_areas(), stamp)) refuse_as_damaged(f.file, f.text);
}

void create_rules_with_starting_values() {
  CRRULEDB();
  give_starting_rules_if_none();
}

}  // namespace

void BOWLINIT(const RulesEditor& rules_editor) {
  ProcScope scope("BOWLINIT");
  DeletedShown shown;
  Creator make;

  // An upgrade that an earlier run did not finish comes first: its work
  // file may hold the only copy of a table's records.
  bool rules_upgraded = false;
  for (const UpgradableTable* t : {&bowler_upgrades(), &team_upgrades(), &scores_upgrades(),
                                   &tscores_upgrades(), &rules_upgrades()}) {
    if (settle_interrupted_upgrade(*t) && t == &rules_upgrades()) rules_upgraded = true;
  }
  const LeagueStamp stamp = LeagueStamp::read(work_areas().data_directory());
  refuse_damaged_tables(stamp);

  make.table(kBowlerFile, bowler_upgrades(), "Creating League Member Database", CRMEMDB);
  make.table(kTeamFile, team_upgrades(), "Creating League Team Database", CRTEAMDB);
  make.table(kScoresFile, scores_upgrades(), "Creating League Scoring Database", CRSCDB);
  make.make_missing(kScoresIndexFile, "", "Creating League Scores Date Index", build_scores_index);
  make.table(kTScoresFile, tscores_upgrades(), "Creating League Team Scoring Database", CRTSCDB);
  make.make_missing(kTScoresIndexFile, "", "Creating League Team Scores Date Index",
                    build_tscores_index);
  if (check_indexes_written_behind(stamp, make.made_files())) make.made();
  // An existing awards table has only ever had one layout.
  make.make_missing(kAwardsFile, ".DBF", "Creating League Awards Database", CRAWARDDB);

  if (make.make_missing(kRulesFile, ".DBF", "Creating League Rules Database",
                        create_rules_with_starting_values)) {
    if (rules_editor) rules_editor();
  } else {
    if (upgrade_if_old(rules_upgrades())) rules_upgraded = true;
    work_areas().close_all();
    const bool league_set_up = give_starting_rules_if_none();
    // The user sees the options the new layout brought, or sets up the
    // league that the earlier run never got to.
    if ((rules_upgraded || league_set_up) && rules_editor) rules_editor();
  }
  work_areas().close_all();

  if (make.created()) {
    keyboard().wait_for(3);
    screen().clear_all();
  }
}

}  // namespace lr
