#pragma once
// Crash tests: the files of a data directory as a snapshot, and a step run
// in a child process that ends at its nth disk operation, as a crash or a
// power cut between two writes would leave it.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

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
// files hold one).
void restore_files(const std::string& dir, const Files& files);
// "" when equal, else the names of the files that differ.
std::string difference(const Files& want, const Files& got);

// The disk operations `step` makes, run in this process.
uint64_t count_writes(const std::function<void()>& step);
// Runs `step` in a child process whose nth disk operation ends it. True
// when it ended there, false when the step finished (or failed) first.
bool crash_at(uint64_t n, const std::function<void()>& step);

}  // namespace lr::test
