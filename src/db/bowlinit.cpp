#include "db/bowlinit.h"

#include "db/convert.h"
#include "db/league_indexes.h"
#include "db/layout_versions.h"
#include "db/tables.h"
#include "platform/core/proc_scope.h"
#include "platform/keys/keyboard.h"
#include "platform/screen/screen.h"
#include "platform/table/workarea.h"

namespace lr {

namespace {

// Conversions must see, and carry over, the records marked as deleted.
class DeletedShown {
 public:
  DeletedShown() : saved_(work_areas().hide_deleted()) { work_areas().set_hide_deleted(false); }
  ~DeletedShown() { work_areas().set_hide_deleted(saved_); }
  DeletedShown(const DeletedShown&) = delete;
  DeletedShown& operator=(const DeletedShown&) = delete;

 private:
  bool saved_;
};

class Check {
 public:
  bool created() const { return created_; }

  // Creates the table when its file is missing; true when it did.
  bool create_missing(const char* file, const char* line, void (*create)()) {
    if (work_areas().exists(file)) return false;
    say(line);
    create();
    return true;
  }

  void table(const UpgradableTable& t, const char* line, void (*create)()) {
    if (!create_missing(std::string(t.name).append(".DBF").c_str(), line, create)) upgrade_if_old(t);
    work_areas().close_all();
  }

  void index(const char* file, const char* line, void (*build)()) {
    if (work_areas().exists(file, "")) return;
    say(line);
    build();
    work_areas().close_all();
  }

 private:
  void say(const char* line) {
    screen().console_line(line);
    created_ = true;
  }
  bool created_ = false;
};

}  // namespace

void BOWLINIT(const RulesEditor& rules_editor) {
  ProcScope scope("BOWLINIT");
  DeletedShown shown;
  Check check;

  // An upgrade an earlier run did not finish comes first: its work file may
  // hold the only copy of a table's records.
  bool rules_rebuilt = false;
  for (const UpgradableTable* t : {&bowler_upgrades(), &team_upgrades(), &scores_upgrades(),
                                   &tscores_upgrades(), &rules_upgrades()}) {
    if (settle_interrupted_upgrade(*t) && t == &rules_upgrades()) rules_rebuilt = true;
  }

  check.table(bowler_upgrades(), "Creating League Member Database", CRMEMDB);
  check.table(team_upgrades(), "Creating League Team Database", CRTEAMDB);
  check.table(scores_upgrades(), "Creating League Scoring Database", CRSCDB);
  check.index("SCORESD.NTX", "Creating League Scores Date Index", build_scores_index);
  check.table(tscores_upgrades(), "Creating League Team Scoring Database", CRTSCDB);
  check.index("TSCORESD.NTX", "Creating League Team Scores Date Index", build_tscores_index);
  check.create_missing("AWARDS.DBF", "Creating League Awards Database", CRAWARDDB);
  work_areas().close_all();

  if (check.create_missing("RULES.DBF", "Creating League Rules Database", CRRULEDB)) {
    WorkArea& r = work_areas().use("RULES.DBF");
    r.append_blank();
    fill_new_rules(r);
    r.commit();
    work_areas().close_all();
    if (rules_editor) rules_editor();
  } else {
    if (upgrade_if_old(rules_upgrades())) rules_rebuilt = true;
    work_areas().close_all();
    if (rules_rebuilt && rules_editor) rules_editor();
  }
  work_areas().close_all();

  if (check.created()) {
    keyboard().wait_for(3);
    screen().clear_all();
  }
}

}  // namespace lr
