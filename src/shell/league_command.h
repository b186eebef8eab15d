#pragma once
// What every command on a league's directory shares: the directory (the one
// given, else the data directory the program would use), the directory lock
// taken as the program takes it, the work areas, and errors reported on the
// error stream with the exit status.

#include <cstdio>
#include <functional>
#include <string>

#include "shell/command_table.h"

namespace lr {

class WorkAreas;

struct LeagueAccess {
  // Finish or undo a step a crash cut off before the body runs, as start-up
  // does. Off for --check, which only says it is there.
  bool recover_first = true;
  // Keep a journal whose last record is only torn as LANEROLL.BAD too (the
  // repair); a start keeps only one that is damaged or withheld.
  bool keep_unread_journal = false;
  // Files of the league whose names differ only in letter case refuse the
  // command before anything is read. Off for --check, which reports them.
  bool refuse_case_twins = true;
};

// Runs body on the league's directory under its lock. body gets the work
// areas (data directory set) and the directory as the user gave it, and
// returns the exit status; a table failure it does not catch is written to
// err and gives kExitFailed. A directory that is not there, or a league
// another copy of the program is using: kExitFailed, as for the program.
int run_on_league(const CommandCall& call, std::FILE* out, std::FILE* err, LeagueAccess access,
                  const std::function<int(WorkAreas&, const std::string& dir)>& body);

}  // namespace lr
