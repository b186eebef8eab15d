/*
 * Runs a command's body on a league directory under the guards the command needs. Control runs
 * straight down: find the directory, refuse it if it is missing, in use or ambiguous, undo or
 * complete what a crash cut off, call the body, close the tables. Each refusal returns before the
 * work areas are made, so a body never starts on a league that was refused.
 */
#include "shell/league_command.h"

#include <filesystem>

#include "db/league_files.h"
#include "platform/core/error.h"
#include "platform/dos/dos.h"
#include "platform/table/directory_lock.h"
#include "platform/table/held_files.h"
#include "platform/table/file_swap.h"
#include "platform/table/recovery.h"
#include "platform/table/transaction.h"
#include "platform/table/workarea.h"
#include "shell/start_options.h"

namespace lr {
namespace {

// The host directory to work on: the one given, else start-up's data path.
std::optional<std::string> league_directory(const CommandCall& call) {
  // A given directory is taken as a host path unchanged. The default one is a DOS path and goes
  // through resolve, which may find no host directory; the caller then reports "the data path" in
  // place of a name.
  if (call.directory) return *call.directory;
  const DataPath p = find_data_path(StartOptions{}, dos());
  const auto host = dos().resolve(p.path);
  if (!host) return std::nullopt;
  return host->string();
}

}  // namespace

int run_on_league(const CommandCall& call, std::FILE* out, std::FILE* err, LeagueAccess access,
                  const std::function<int(WorkAreas&, const std::string& dir)>& body) {
  const auto dir = league_directory(call);
  std::error_code ec;
  if (!dir || !std::filesystem::is_directory(*dir, ec)) {
    std::fprintf(err, "laneroll: %s is not a directory\n", dir ? dir->c_str() : "the data path");
    return kExitFailed;
  }
  // Both objects live until the return, and areas, declared later, is destroyed before them, so
  // the tables are closed while the claim still stands.
  const HeldFiles files(*dir, held_league_file_names());
  const DirectoryLock claim(*dir);
  if (claim.in_use() || files.in_use()) {
    std::fprintf(err, "laneroll: another copy of Laneroll is working in %s; end it first\n", dir->c_str());
    return kExitFailed;
  }
  if (access.refuse_case_twins)
    for (const auto& group : case_twins(*dir)) {
      std::string names;
      for (size_t i = 0; i < group.size(); ++i) names += (i ? " and " : "") + group[i];
      std::fprintf(err, "laneroll: %s in %s have the same name but for letter case; keep the one that holds the "
                        "league and move the other out of the directory\n", names.c_str(), dir->c_str());
      // Returns inside the loop, so the first group of twins is the one reported.
      return kExitFailed;
    }
  WorkAreas areas;
  areas.set_data_directory(*dir);
  int status = kExitFailed;
  try {
    // Recovery changes the league's files, so it needs the lock really held, not merely free of
    // another user.
    if (access.recover_first && claim.held()) {
      // Asked before recover_journal runs, so that it tells the state the crash left behind.
      const bool pending = journal_pending(*dir);
      const Recovery r = recover_journal(*dir, access.keep_unread_journal);
      if (r.rolled_back) std::fprintf(out, "An unfinished change to the league was undone.\n");
      if (r.redone && pending) std::fprintf(out, "An unfinished change to the league was completed.\n");
      if (const std::string kept = journal_kept_line(r); !kept.empty()) std::fprintf(out, "%s\n", kept.c_str());
      // A restore or a new season cut off half-way is finished (or thrown
      // away) too, as start-up does: the tables are all of before or all of
      // after.
      if (recover_file_swap(*dir).finished) std::fprintf(out, "An unfinished change to the league was completed.\n");
    }
    status = body(areas, *dir);
  } catch (const Failure& f) {
    std::fprintf(err, "laneroll: %s\n", f.error().text().c_str());
    status = kExitFailed;
  }
  // Closing has its own try, so it happens after a failed body too, and a failure here turns a
  // body's success into kExitFailed.
  try {
    areas.close_all();
  } catch (const Failure& f) {
    std::fprintf(err, "laneroll: %s\n", f.error().text().c_str());
    status = kExitFailed;
  }
  return status;
}

}  // namespace lr
