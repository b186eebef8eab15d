/*
 * Judges or mends a league from the command line and turns what was found into printed lines and
 * an exit status. Both commands pass their work as a lambda to run_on_league, which hands it the
 * work areas and the league's directory. The check prints its findings, while the repair mends
 * first and then judges the result with the same check_league.
 */
#include "shell/check_commands.h"

#include <vector>

#include "db/league_check.h"
#include "db/league_files.h"
#include "db/league_repair.h"
#include "db/league_stamp.h"
#include "platform/table/transaction.h"
#include "platform/table/workarea.h"
#include "shell/league_command.h"

namespace lr {

int run_check(const CommandCall& call, std::FILE* out, std::FILE* err) {
  // Recovery is off, so a pending journal is still there to be reported, and twins are let through
  // to the lambda's own message.
  return run_on_league(call, out, err, {.recover_first = false, .refuse_case_twins = false}, [&](WorkAreas& areas, const std::string& dir) {
    if (journal_pending(dir))
      std::fprintf(out, "An unfinished change is waiting to be finished or undone: the next start (or --repair) "
                        "does it.\n");
    const std::vector<Finding> findings = check_league(areas);
    for (const Finding& f : findings) std::fprintf(out, "%s\n", f.line().c_str());
    // Twins end the run as failed even when no finding counts as damage, and before the advice to
    // repair could be printed.
    if (!case_twins(dir).empty()) {
      std::fprintf(out, "The league in %s cannot be used until one of each pair of files above is moved out of "
                        "the directory; then check it again.\n", dir.c_str());
      return kExitFailed;
    }
    if (any_damage(findings)) {
      std::fprintf(out, "The league in %s is damaged: run  laneroll --repair %s  to mend it.\n", dir.c_str(),
                   dir.c_str());
      return kExitFailed;
    }
    std::fprintf(out, "No damage found in %s.\n", dir.c_str());
    return kExitDone;
  });
}

int run_repair(const CommandCall& call, std::FILE* out, std::FILE* err) {
  return run_on_league(call, out, err, {.keep_unread_journal = true}, [&](WorkAreas& areas, const std::string& dir) {
    const RepairReport report = repair_league(areas, areas.today());
    for (const std::string& line : report.lines) std::fprintf(out, "%s\n", line.c_str());
    if (report.lines.empty()) std::fprintf(out, "Nothing to repair in %s.\n", dir.c_str());
    // What is left, as the check sees it now (when nothing was left to
    // see: the repair read every table and index).
    const std::vector<Finding> left = report.recheck ? check_league(areas) : std::vector<Finding>{};
    if (any_damage(left)) {
      // Findings that are not damage are passed over here, whereas the check prints each one.
      for (const Finding& f : left)
        if (f.damage) std::fprintf(out, "Still damaged: %s\n", f.line().c_str());
      return kExitFailed;
    }
    // Judged whole and sound: the next start need judge only what changes.
    stamp_league(dir);
    if (!report.lines.empty()) std::fprintf(out, "The league in %s is mended.\n", dir.c_str());
    return kExitDone;
  });
}

}  // namespace lr
