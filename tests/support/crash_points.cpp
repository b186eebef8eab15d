/*
 * Lets a test cut a step short at a chosen disk operation and compare the files left behind with
 * those wanted. count_writes gives the range of operations to try, and crash_at repeats the step
 * in a child process for one of them; restore_files puts the directory back between tries. The
 * counter and the armed fault are state of the whole process, so the fault is armed only in the
 * child.
 */
#include "support/crash_points.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/table/file.h"
#include "platform/table/journal.h"

namespace lr::test {

namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
  std::error_code ec;
  const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
  for (int i = 0;; ++i) {
    const fs::path p = base / ("laneroll-crash-" + std::to_string(::getpid()) + "-" + std::to_string(i));
    // False for a name already taken, so the number goes up until the directory is newly made and
    // no leftover one is reused.
    if (fs::create_directory(p, ec)) {
      path_ = p.string();
      return;
    }
  }
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

Files snapshot(const std::string& dir) {
  Files out;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::ifstream in(e.path(), std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    const std::string name = e.path().filename().string();
    // The journal stays between steps and is not what the league holds
    // (after a start's recovery it is voided), but a whole journal of an
    // earlier version is a step left half-way.
    if (name == journal::kFileName && !journal::decode(bytes)) continue;
    out[name] = std::move(bytes);
  }
  return out;
}

void restore_files(const std::string& dir, const Files& files) {
  for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
  for (const auto& [name, bytes] : files) {
    std::ofstream out(fs::path(dir) / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
}

std::string difference(const Files& want, const Files& got) {
  std::string out;
  for (const auto& [name, bytes] : want) {
    auto it = got.find(name);
    if (it == got.end())
      out += name + " missing; ";
    else if (it->second != bytes)
      out += name + " differs (" + std::to_string(it->second.size()) + " bytes, want " +
             std::to_string(bytes.size()) + "); ";
  }
  // The first pass sees only wanted names, so files that are extra need this second one.
  for (const auto& [name, bytes] : got)
    if (!want.count(name)) out += name + " should not be there; ";
  return out;
}

uint64_t count_writes(const std::function<void()>& step) {
  WriteFaults::reset();
  step();
  const uint64_t n = WriteFaults::count();
  WriteFaults::reset();
  return n;
}

bool crash_at(uint64_t n, const std::function<void()>& step) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The child inherits the parent's count; without the reset, n would not be counted from the
    // start of the step.
    WriteFaults::reset();
    WriteFaults::arm(n, WriteFaults::Action::Exit);
    // An exception must not leave this block, or the child would carry on as a second copy of the
    // test program. _exit also skips the exit handlers and buffered output inherited from the
    // parent.
    try {
      step();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "the step failed before its disk operation %llu: %s\n",
                   static_cast<unsigned long long>(n), e.what());
      ::_exit(1);
    } catch (...) {
      std::fprintf(stderr, "the step failed before its disk operation %llu\n",
                   static_cast<unsigned long long>(n));
      ::_exit(1);
    }
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // Status 0 (finished), status 1 (failed) and death by a signal all give false.
  return WIFEXITED(status) && WEXITSTATUS(status) == WriteFaults::kExitStatus;
}

}  // namespace lr::test
