#pragma once
// The log this run's commits append to: LANEROLL.JNL in the data directory
// (its format and rules are at the top of redo_log.cpp). The Log knows
// where the next record goes, which files the records wrote since the last
// checkpoint, and whether a step is stuck in it for the next start. One per
// run, journal::log(), listed in platform/core/run_state.h.
//
// A commit (transaction.cpp) appends its record, writes its files under a
// Writing scope, and tells the Log which files it wrote; a failure there is
// put back and the record voided. A checkpoint syncs those files and voids
// the log; it comes before a commit once the log is long, before any other
// change to a file the log names (File), before every rename and erasure
// (disk.h) and swap of whole files, and when the directory is let go of.

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos/disk.h"
#include "platform/table/redo_log.h"

namespace lr::journal {

// A file a record of the log wrote: until the next checkpoint its latest
// bytes may be on disk only in the log.
struct WrittenFile {
  std::string path;  // absolute
  dev_t dev = 0;
  ino_t ino = 0;
  bool made = false;  // by a commit of the log: its name is synced at the checkpoint too
};

class Log {
 public:
  // The data directory, whose log the commits append to (the work areas set
  // it); "" is the working directory.
  void set_directory(const std::string& host_dir) { dir_ = host_dir; }
  const std::string& directory() const { return dir_; }

  // A record appended and synced: from here the step is on disk. The log
  // stays open until the step's files are written or put back.
  struct Appended {
    Fd fd;
    uint64_t at = 0;
  };
  // Appends a commit's record and syncs it, first checkpointing a log of
  // another directory or one grown past kCheckpointBytes. Refused while a
  // step is stuck. Errors: Retry, or the handler's exception; the files are
  // untouched either way.
  Appended append(const std::vector<Change>& changes);

  // While a commit writes its files (or puts them back) no checkpoint may
  // come: a checkpoint would void the record the step relies on.
  class Writing {
   public:
    explicit Writing(Log& log) : log_(log) { log_.writing_ = true; }
    ~Writing() { log_.writing_ = false; }
    Writing(const Writing&) = delete;
    Writing& operator=(const Writing&) = delete;

   private:
    Log& log_;
  };

  // The files a commit of the log wrote, which the next checkpoint syncs.
  void wrote(const std::vector<WrittenFile>& files);
  // Voids the appended record after its files were put back: the next start
  // does not write it again. 0 or an errno.
  int void_appended(const Appended& record);
  // The step's files could not be put back: its record stays for the next
  // start, which writes it over `files`; until then nothing may change
  // them, and every commit and checkpoint of the run is refused.
  void keep_for_next_start(const std::vector<WrittenFile>& files);
  bool stuck() const { return stuck_; }

  // A checkpoint: every file the records wrote synced (and the names of
  // those they made), then the log voided. 0 or an errno (EIO while stuck);
  // nothing while a commit writes its files.
  int checkpoint();
  // Before a change outside a commit to the open file `fd`: a checkpoint
  // when the log names it.
  int checkpoint_for(int fd);

  // A start's recovery of `host_dir` (recovery.h) found and finished or
  // voided its journal, and synced the directory: this run's log there is
  // over (a stuck step with it), and its name is on disk.
  void recovered(const std::string& host_dir, bool journal_there);

 private:
  int open(const std::string& path, Fd& fd);
  int sync_written();

  std::string dir_;
  // The directory whose log this run has seen made durable (its directory
  // synced after the log was made, or at start-up).
  std::optional<std::string> durable_;
  // The log the records went to ("" before the first commit), where the
  // next record goes (0: the log is empty), its generation and the next
  // record's number.
  std::string path_;
  uint64_t end_ = 0;
  uint64_t generation_ = 0;
  uint64_t next_number_ = 0;
  std::vector<WrittenFile> written_;
  bool writing_ = false;
  bool stuck_ = false;
};

// The run's log.
Log& log();

// Where a log of `size` bytes grows to for a record that ends at `end`,
// with `free` bytes free on its disk: to the next whole step of zeros
// (kLogGrowth) while the disk keeps a step to spare after it, else to the
// record's end, so that a step fits a disk nearly full and the log never
// fills one with zeros.
uint64_t log_growth_end(uint64_t size, uint64_t end, uint64_t free);

// Voids the log at `path` from its start: whatever it holds is over. The
// next record starts a new generation, which no trailer left behind can
// join. 0 or an errno.
int void_log_at(const std::string& path);

}  // namespace lr::journal

namespace lr {

// Where the journal lives: the data directory (the work areas set it).
void set_journal_directory(const std::string& host_dir);
const std::string& journal_directory();
// The journal's host path in `host_dir`.
std::string journal_path(const std::string& host_dir);

// A checkpoint of the run's log (Log::checkpoint). Changes that are not
// commits, and letting go of the directory, do it themselves. Errors go to
// the error handler.
void settle_journal();

}  // namespace lr
