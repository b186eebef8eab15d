#include "support/crash_points.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/table/file.h"

namespace lr::test {

Snapshot snapshot(const std::string& dir) {
  Snapshot s;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    s[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return s;
}

void put_snapshot(const std::string& dir, const Snapshot& files) {
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.is_regular_file()) std::filesystem::remove(e.path());
  for (const auto& [name, bytes] : files) {
    std::ofstream out(dir + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
}

std::string describe(const Snapshot& s) {
  std::string out;
  for (const auto& [name, bytes] : s) out += name + " (" + std::to_string(bytes.size()) + ") ";
  return out;
}

uint64_t count_disk_operations(const std::function<void()>& step) {
  WriteFaults::reset();
  step();
  const uint64_t n = WriteFaults::count();
  WriteFaults::reset();
  return n;
}

CrashRun run_crashing_at(uint64_t nth, const std::function<void()>& step) {
  const pid_t pid = ::fork();
  if (pid < 0) return CrashRun::Failed;
  if (pid == 0) {
    int status = 1;
    try {
      WriteFaults::reset();
      WriteFaults::arm(nth, WriteFaults::Action::Exit);
      step();
      status = 0;
    } catch (...) {
      status = 2;
    }
    ::_exit(status);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status)) return CrashRun::Failed;
  if (WEXITSTATUS(status) == WriteFaults::kExitStatus) return CrashRun::Crashed;
  return WEXITSTATUS(status) == 0 ? CrashRun::Finished : CrashRun::Failed;
}

}  // namespace lr::test
