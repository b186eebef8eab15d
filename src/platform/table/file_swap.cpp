#include "platform/table/file_swap.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <set>

#include "platform/core/error.h"
#include "platform/core/run_state.h"
#include "platform/table/file.h"
#include "platform/table/held_files.h"
#include "platform/table/step_observer.h"
#include "platform/table/whole_file.h"
#include "platform/table/transaction.h"
#include "platform/table/log.h"

namespace lr {
namespace {

// The plan: "LRSWAP01\n", one line per step ("R NAME" renames the staged
// NAME over NAME, "E NAME" erases NAME, "D NAME" makes the directory NAME,
// "M FROM<tab>TO" moves FROM to TO), then "END " and the CRC-32 of
// everything before it in 8 hex digits, and "\n". Anything else is torn.
constexpr std::string_view kPlanHead = "LRSWAP01\n";
constexpr std::string_view kStagedPrefix = ".lrswap.";

std::string hex8(uint32_t v) {
  char buf[9];
  std::snprintf(buf, sizeof buf, "%08x", v);
  return buf;
}

std::string in_dir(const std::string& dir, std::string_view name) {
  return (dir.empty() ? std::string(".") : dir) + "/" + std::string(name);
}

using disk::retry;

int write_whole(const std::string& path, std::string_view bytes) {
  Fd fd;
  int err = disk::open(path, O_RDWR | O_CREAT | O_TRUNC, fd);
  if (!err) err = disk::pwrite_all(fd.get(), bytes.data(), bytes.size(), 0);
  if (!err) err = disk::fsync(fd.get());
  return err;
}

struct PlanStep {
  char kind;  // R, E, D or M
  std::string name;
  std::string to;  // of a move
};

std::string encode(const std::vector<PlanStep>& steps) {
  std::string out(kPlanHead);
  for (const PlanStep& s : steps) {
    ((out += s.kind) += ' ') += s.name;
    if (s.kind == 'M') (out += '\t') += s.to;
    out += '\n';
  }
  return out + "END " + hex8(crc32(out)) + "\n";
}

std::optional<std::vector<PlanStep>> decode(std::string_view bytes) {
  const std::size_t end = bytes.rfind("END ");
  if (bytes.substr(0, kPlanHead.size()) != kPlanHead || end == std::string_view::npos ||
      bytes.substr(end) != "END " + hex8(crc32(bytes.substr(0, end))) + "\n")
    return std::nullopt;
  std::vector<PlanStep> steps;
  std::string_view body = bytes.substr(kPlanHead.size(), end - kPlanHead.size());
  while (!body.empty()) {
    const std::size_t nl = body.find('\n');
    if (nl == std::string_view::npos || nl < 3 || std::string_view("REDM").find(body[0]) == std::string_view::npos ||
        body[1] != ' ')
      return std::nullopt;
    PlanStep s{body[0], std::string(body.substr(2, nl - 2)), {}};
    if (s.kind == 'M') {
      const std::size_t tab = s.name.find('\t');
      if (tab == std::string::npos) return std::nullopt;
      s.to = s.name.substr(tab + 1);
      s.name.resize(tab);
    }
    steps.push_back(std::move(s));
    body.remove_prefix(nl + 1);
  }
  return steps;
}

// Carries out the plan; every step may run again (after another crash).
// Directories are made first and moves follow, each kind's names on disk
// before the next kind relies on them: a file moved away is in its new
// place before a staged file takes its old name.
//
// A run holding the league's files by what they are (held_files.h) holds
// each staged file before it takes a league name, and afterwards the files
// the names have now, the replaced ones let go of.
void carry_out(const std::string& dir, const std::vector<PlanStep>& steps) {
  struct FollowNames {
    ~FollowNames() { HeldFiles::follow(); }
  } follow_names;
  for (const PlanStep& s : steps)
    if (s.kind == 'R') HeldFiles::hold(in_dir(dir, FileSwap::staged_name(s.name)));
  bool made = false;
  for (const PlanStep& s : steps)
    if (s.kind == 'D') {
      const std::string path = in_dir(dir, s.name);
      retry("write", s.name, [&] {
        const int err = disk::make_directory(path);
        return err == EEXIST ? 0 : err;
      });
      made = true;
    }
  if (made) retry("write", dir, [&] { return disk::sync_directory(dir); });
  std::set<std::string> moved_into;
  for (const PlanStep& s : steps)
    if (s.kind == 'M') {
      const std::string from = in_dir(dir, s.name), to = in_dir(dir, s.to);
      // Moved already when the target is there.
      if (host_file_exists(from) && !host_file_exists(to)) retry("write", s.to, [&] { return disk::rename(from, to); });
      moved_into.insert(parent_directory(to));
    }
  for (const std::string& d : moved_into) retry("write", d, [&] { return disk::sync_directory(d); });
  if (!moved_into.empty()) retry("write", dir, [&] { return disk::sync_directory(dir); });
  for (const PlanStep& s : steps) {
    const std::string target = in_dir(dir, s.name);
    if (s.kind == 'R') {
      const std::string staged = in_dir(dir, FileSwap::staged_name(s.name));
      if (host_file_exists(staged)) retry("write", s.name, [&] { return disk::rename(staged, target); });
    } else if (s.kind == 'E') {
      retry("erase", s.name, [&] { return disk::remove(target); });
    }
  }
  retry("write", dir, [&] { return disk::sync_directory(dir); });
}

// A swap of this run passed its point of no return and could not finish:
// its plan stays for the next start, which needs its staged files, so no
// later swap may stage over them or write over the plan. Until a recovery
// of the directory has carried the plan out.
// The directory of that swap.
std::optional<std::string>& stuck() {
  static std::optional<std::string> dir;
  return dir;
}

const RunStateEntry kRunState{"a swap left for the next start (FileSwap)", [] { stuck().reset(); }};

void refuse_if_stuck() {
  if (stuck())
    fail(Error{"write", kSwapPlanFile,
               "an earlier change could not be completed; end the program and start it again"});
}

// Staged files left by a swap that never reached its plan.
std::vector<std::string> staged_leftovers(const std::string& dir) {
  std::vector<std::string> found;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return found;
  while (const dirent* e = ::readdir(d)) {
    const std::string_view n = e->d_name;
    if (n.substr(0, kStagedPrefix.size()) == kStagedPrefix) found.emplace_back(n);
  }
  ::closedir(d);
  return found;
}

}  // namespace

std::string FileSwap::staged_name(std::string_view name) { return std::string(kStagedPrefix) + std::string(name); }

FileSwap::FileSwap(std::string host_dir) : dir_(std::move(host_dir)) {}

FileSwap::~FileSwap() {
  if (done_) return;
  for (const Step& s : steps_)
    if (s.kind == 'R') disk::remove(in_dir(dir_, staged_name(s.name)));
}

std::string FileSwap::stage(std::string_view name) {
  refuse_if_stuck();
  const std::string path = in_dir(dir_, staged_name(name));
  retry("erase", staged_name(name), [&] { return disk::remove(path); });  // a stale one
  steps_.push_back({'R', std::string(name), {}});
  return path;
}

std::string FileSwap::stage_copy(std::string_view name, const std::string& from, const std::string& shown) {
  const std::string to = stage(name);
  for (;;) {
    bool reading = false;
    const int err = disk::copy_file(from, to, &reading);
    if (!err) return to;
    disk::report(reading ? "read" : "write", reading ? shown : std::string(name), err);
  }
}

std::string FileSwap::stage_link(std::string_view name, const std::string& from, const std::string& shown) {
  const std::string to = stage(name);
  for (;;) {
    const int err = disk::link(from, to);
    if (!err) return to;
    if (err != EPERM && err != EXDEV && err != EMLINK && err != ENOTSUP && err != EOPNOTSUPP) {
      disk::report("keep", shown, err);
      continue;
    }
    // A file system without links: a copy holds the same bytes.
    steps_.pop_back();
    return stage_copy(name, from, shown);
  }
}

void FileSwap::erase(std::string_view name) { steps_.push_back({'E', std::string(name), {}}); }

void FileSwap::make_directory(std::string_view name) { steps_.push_back({'D', std::string(name), {}}); }

void FileSwap::move(std::string_view from, std::string_view to) {
  steps_.push_back({'M', std::string(from), std::string(to)});
}

void FileSwap::commit() {
  if (Transaction::active()) fail(Error{"write", kSwapPlanFile, "files are not replaced whole inside a transaction"});
  refuse_if_stuck();
  // The plan is the point of no return, and the last commit's journal must
  // not be found whole once the swap has replaced files it names.
  retry("write", journal::kFileName, [] { return journal::log().checkpoint(); });
  std::vector<PlanStep> plan;
  for (const Step& s : steps_) {
    if (s.kind == 'R') {
      const std::string staged = in_dir(dir_, staged_name(s.name));
      retry("write", s.name, [&] { return disk::sync_file(staged); });
    }
    plan.push_back({s.kind, s.name, s.to});
  }
  // The staged names are on disk before the plan that relies on them.
  retry("write", dir_, [&] { return disk::sync_directory(dir_); });
  const std::string plan_path = in_dir(dir_, kSwapPlanFile);
  const std::string bytes = encode(plan);
  for (;;) {
    const int err = write_whole(plan_path, bytes);
    if (!err) break;
    disk::remove(plan_path);
    disk::report("write", kSwapPlanFile, err);
  }
  retry("write", dir_, [&] { return disk::sync_directory(dir_); });
  // The point of no return: from here a crash is finished by the next start.
  done_ = true;
  try {
    carry_out(dir_, plan);
    retry("erase", kSwapPlanFile, [&] { return disk::remove(plan_path); });
  } catch (...) {
    stuck() = dir_;
    throw;
  }
  // A failing sync leaves the swap done (the plan, were it back, is done again).
  retry("write", dir_, [&] { return disk::sync_directory(dir_); });
  step_done();
}

SwapRecovery recover_file_swap(const std::string& host_dir) {
  SwapRecovery r;
  const std::string plan_path = in_dir(host_dir, kSwapPlanFile);
  if (const auto bytes = read_whole_file(plan_path)) {
    if (const auto plan = decode(*bytes)) {
      carry_out(host_dir, *plan);
      r.finished = true;
    } else {
      r.discarded = true;
    }
  }
  for (const std::string& name : staged_leftovers(host_dir)) {
    retry("erase", name, [&] { return disk::remove(in_dir(host_dir, name)); });
    r.discarded = r.discarded || !r.finished;
  }
  if (host_file_exists(plan_path)) {
    retry("write", host_dir, [&] { return disk::sync_directory(host_dir); });
    retry("erase", kSwapPlanFile, [&] { return disk::remove(plan_path); });
  }
  retry("write", host_dir, [&] { return disk::sync_directory(host_dir); });
  if (stuck() == host_dir) stuck().reset();
  return r;
}

}  // namespace lr
