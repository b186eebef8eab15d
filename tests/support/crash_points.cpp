#include "support/crash_points.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/table/file.h"
#include "platform/table/file_swap.h"
#include "platform/table/journal.h"
#include "platform/table/transaction.h"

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
  // A file that stays is written over in place, the same file (its inode)
  // as a crash or a power cut would leave it: a start writes a journal's
  // record only over the file it was written against.
  for (const auto& e : fs::directory_iterator(dir))
    if (!files.count(e.path().filename().string()) || !e.is_regular_file()) fs::remove_all(e.path());
  // Every file gets one time, the same in each run: tables and indexes are
  // in step as the program leaves them (platform/table/file_times.h), and a
  // step that looks at the times makes the same disk operations each run.
  const auto when = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (const auto& [name, bytes] : files) {
    {
      std::ofstream out(fs::path(dir) / name, std::ios::binary | std::ios::trunc);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    fs::last_write_time(fs::path(dir) / name, when);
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

std::string Stop::name() const {
  if (!power_cut) return "the process ended";
  using W = WriteFaults::Survival::Writes;
  using N = WriteFaults::Survival::Names;
  const char* writes[] = {"no unsynced write", "every unsynced write", "the first half of the unsynced writes",
                          "a sector of each unsynced write", "scattered sectors of the unsynced writes"};
  const char* names[] = {"no unsynced name", "every unsynced name", "the first half of the unsynced names",
                         "the second half of the unsynced names"};
  static_assert(static_cast<int>(W::Scattered) == 4 && static_cast<int>(N::Suffix) == 3);
  std::string out = std::string("a power cut keeping ") + writes[static_cast<int>(survival.writes)] + " and " +
                    names[static_cast<int>(survival.names)];
  if (survival.writes == W::Scattered) out += " (pattern " + std::to_string(survival.pattern) + ")";
  return out;
}

std::vector<Stop> stops_at(uint64_t n) {
  using W = WriteFaults::Survival::Writes;
  using N = WriteFaults::Survival::Names;
  // Each pair (i, i + 3) has one cut that keeps a later name change while
  // undoing an earlier one.
  static constexpr WriteFaults::Survival kRotation[] = {
      {W::Drop, N::Undo}, {W::Keep, N::Undo},   {W::Drop, N::Keep},
      {W::OneSector, N::Suffix}, {W::Prefix, N::Suffix}, {W::Keep, N::Suffix},
  };
  constexpr uint64_t k = std::size(kRotation);
  // And one whose writes survive sector by sector, each file on its own, in
  // a pattern of n's own, with the names kept in each way in turn.
  static constexpr N kNames[] = {N::Keep, N::Undo, N::Suffix, N::Prefix};
  const WriteFaults::Survival scattered{W::Scattered, kNames[n % std::size(kNames)], n};
  return {Stop{}, Stop{true, kRotation[n % k]}, Stop{true, kRotation[(n + k / 2) % k]}, Stop{true, scattered}};
}

void arm_stop(uint64_t n, const Stop& how) {
  WriteFaults::reset();
  if (how.power_cut)
    WriteFaults::arm(n, WriteFaults::Action::PowerCut, how.survival);
  else
    WriteFaults::arm(n, WriteFaults::Action::Exit);
}

void step_done(const Stop& how) {
  if (how.power_cut) WriteFaults::cut_power_now();
}

bool crash_at(uint64_t n, const std::function<void()>& step, const Stop& how) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    arm_stop(n, how);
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
    step_done(how);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == WriteFaults::kExitStatus;
}

std::string each_stop_leaves_before_or_after(const std::string& dir, const Files& before, const Files& after,
                                             uint64_t ops, const std::function<void()>& step) {
  for (uint64_t n = 1; n <= ops + 1; ++n)
    for (const Stop& how : stops_at(n)) {
      const std::string at = how.name() + " at operation " + std::to_string(n) + " of " + std::to_string(ops);
      restore_files(dir, before);
      recover_journal(dir);  // as a start does: this run's log went with the files
      if (crash_at(n, step, how) != (n <= ops))
        return at + ": the step " + (n <= ops ? "finished before it" : "did not finish");
      recover_journal(dir);
      recover_file_swap(dir);
      const Files now = snapshot(dir);
      if (now != after && (n > ops || now != before)) return at + ": " + difference(after, now);
    }
  return "";
}

}  // namespace lr::test
