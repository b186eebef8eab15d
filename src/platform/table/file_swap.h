#pragma once
// Whole files that take the places of others all at once, for steps that
// replace tables wholesale (a restore, a new season, a backup set) where a
// journal of the overwritten bytes would copy every table it empties or
// replaces.
//
//   FileSwap swap(dir);
//   write the new BOWLER.DBF at swap.stage("BOWLER.DBF") (or stage_copy it)
//   swap.erase("SCORESD.NTX");
//   swap.commit();          // all of them in place, or (on error) none
//
// Staged files are written beside their targets under hidden names. The
// commit syncs them, then writes and syncs a plan (LANEROLL.SWP) naming
// every rename and erasure: the plan on disk is the point of no return.
// Then it renames and erases, syncs the directory and erases the plan. A
// start after a crash finishes a whole plan and throws a torn one away
// with every staged file (recover_file_swap), so the targets are either
// all as before or all as after.
//
// Every name a later step relies on is on disk first: the staged files'
// before the plan, the plan's before the first rename, the renames before
// the plan is erased. A swap that fails after its plan is on disk leaves
// the plan for the next start, and every later swap of the run is refused
// (it would stage over files the plan still needs).
//
// Leaving the scope without commit() erases the staged files; the targets
// were never touched. Every disk operation goes through `disk` (file.h), so
// the test hook WriteFaults counts them. No Transaction may be open.

#include <string>
#include <string_view>
#include <vector>

namespace lr {

class FileSwap {
 public:
  // `host_dir`: the directory of every target ("" the working directory).
  explicit FileSwap(std::string host_dir);
  ~FileSwap();
  FileSwap(const FileSwap&) = delete;
  FileSwap& operator=(const FileSwap&) = delete;

  // The host path to write the new `name` (a file name in the directory) at.
  std::string stage(std::string_view name);
  // Stages a byte-for-byte copy of the file at `from` (a host path; errors
  // name it `shown`), written and synced; returns the staged path.
  std::string stage_copy(std::string_view name, const std::string& from, const std::string& shown);
  // Stages a second name for the file at `from` (a host path in the
  // directory; errors name it `shown`): a hard link where the file system
  // has them, else a copy as stage_copy makes. The file itself stays as it
  // is; the commit gives it the name `name` too.
  std::string stage_link(std::string_view name, const std::string& from, const std::string& shown);
  // The commit erases `name` (nothing when it does not exist).
  void erase(std::string_view name);
  // The commit makes the directory `name` (nothing when it is there) and
  // moves the file `from` to `to` (names relative to the directory: a file
  // into a directory made so keeps a file the swap replaces). Directories
  // come first, then the moves, then the staged files and erasures. A move
  // whose target is there already was done; the target must be new.
  void make_directory(std::string_view name);
  void move(std::string_view from, std::string_view to);

  // Staged files must be closed. Errors go to the error handler (Retry);
  // one before the plan is on disk leaves every target as it was.
  void commit();

  // The staged (hidden) name of a target.
  static std::string staged_name(std::string_view name);

 private:
  struct Step {
    char kind;  // R a staged file, E an erasure, D a directory, M a move
    std::string name;
    std::string to;  // of a move
  };
  std::string dir_;
  std::vector<Step> steps_;
  bool done_ = false;
};

inline constexpr const char* kSwapPlanFile = "LANEROLL.SWP";

// What the start found of a swap a crash cut off.
struct SwapRecovery {
  bool finished = false;   // a whole plan was carried out: the step is done
  bool discarded = false;  // staged files or a torn plan were thrown away: nothing changed
};

// Only the copy of the program holding the directory's lock may call it (a
// backup location: the one working on the league that writes there, before
// it reads or writes the set). Errors go to the error handler.
SwapRecovery recover_file_swap(const std::string& host_dir);

}  // namespace lr
