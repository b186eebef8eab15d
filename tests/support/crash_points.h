#pragma once
// Crash tests: the files of a data directory as a snapshot, and a step run
// in a child process that is stopped at its nth disk operation, by a crash
// (the process ends) or a power cut (the disk keeps what was synced).

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/dos/disk.h"

namespace lr::test {

// A data directory on a memory file system where there is one (/dev/shm),
// so that a test may run a step's syncs hundreds of times; removed
// afterwards.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& str() const { return path_; }

 private:
  std::string path_;
};

// Every file of a directory, name -> bytes. The journal is left out unless
// it is whole (a step waiting to be rolled back): voided or torn, it is no
// journal.
using Files = std::map<std::string, std::string>;

Files snapshot(const std::string& dir);
// Makes the directory hold exactly these files (so no journal unless the
// files hold one), all with one modification time.
void restore_files(const std::string& dir, const Files& files);
// "" when equal, else the names of the files that differ.
std::string difference(const Files& want, const Files& got);

// How a stopped run ends: the process ends (the files keep everything it
// wrote), or the power goes (they keep what was synced, and of the rest
// what `survival` says: WriteFaults::Action::PowerCut).
struct Stop {
  bool power_cut = false;
  WriteFaults::Survival survival{};
  std::string name() const;
};

// The ways a crash loop stops a step at its nth disk operation: the process
// ends, two power cuts keeping different parts of what was not synced, and
// one keeping scattered sectors of it (each file on its own). The parts
// rotate with n, so a loop over n meets every way a disk may keep unsynced
// writes and names, and the same n always the same ones.
std::vector<Stop> stops_at(uint64_t n);

// In the child process of a crash test: the step is to be stopped at its
// nth disk operation. Call before the step, and step_done() after it: when
// the step finished before the nth operation, a power cut comes right then,
// keeping nothing that was not synced (a step that returned must be on
// disk), and the process ends with status 0.
void arm_stop(uint64_t n, const Stop& how);
void step_done(const Stop& how);

// The crash loop: from the files `before` (of the directory `dir`), `step`
// (which makes `ops` disk operations and leaves the files `after`) is run
// in a child and stopped at each operation 1 to ops + 1 by each of
// stops_at(n); the next start's recovery (recover_journal,
// recover_file_swap) follows. "" when the directory then held the files of
// before or of after each time (those of after once the step had
// returned), else what was wrong the first time.
std::string each_stop_leaves_before_or_after(const std::string& dir, const Files& before, const Files& after,
                                             uint64_t ops, const std::function<void()>& step);

// The disk operations `step` makes, run in this process.
uint64_t count_writes(const std::function<void()>& step);
// Runs `step` in a child process whose nth disk operation stops it. True
// when it ended there, false when the step finished (or failed) first
// (with PowerCut the power then went right after it).
bool crash_at(uint64_t n, const std::function<void()>& step, const Stop& how = {});

}  // namespace lr::test
