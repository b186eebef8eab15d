// bench/scale: every step where the user waits, and every pass over the
// whole league, at four sizes of league (no history, a season, 1,000,000 and
// 5,000,000 SCORES records), beside SQLite where it does the same work.
// Each figure is the median of several runs, each run a process of its own
// (its peak memory is that process's), ours and SQLite's taken in turn so
// that a loaded machine weighs on both alike. Run it through bench/scale,
// which builds it and installs SQLite for it; it runs in no test.
//
//   scale --dir D --laneroll BIN --help-dir H [--runs N] [--sizes empty,season,1M,5M] [--rows a,b]
//   scale --step NAME --league DIR [--backup DIR] [--run N] [--sqlite DB]   (one step, for the above)

#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "scale_league.h"
#include "scale_steps.h"
#include "sqlite_league.h"

namespace lr::bench {
namespace {

namespace fs = std::filesystem;

// run_process() fills ms with the wall time; Bench::step() then replaces it with the child's own
// figure and keeps the peak, which is still that of the whole child process.
struct Sample {
  double ms = 0;       // the step (a child's own figure) or the whole process
  double other = 0;    // a second figure the child gave
  double peak_mb = 0;  // the process's peak resident memory
};

// The paths are made absolute by main(). `self` is this program's own binary, which Bench starts
// again for single steps.
struct Options {
  std::string dir, laneroll, help_dir, self;
  int runs = 5;
  std::vector<std::string> sizes = {"empty", "season", "1M", "5M"};
  std::vector<std::string> rows;  // empty: all
};

// The names serve as --sizes values and as directory names. A night adds 48 x 5 = 240 SCORES
// records, so 36 nights give 8,640, 4,167 give 1,000,080 and 20,834 give 5,000,160.
const LeagueSize kSizes[] = {{"empty", 0, false}, {"season", 36, false}, {"1M", 4167, true}, {"5M", 20834, true}};

// Empty parts are dropped: "1M,,5M" gives two names, and an empty string gives none, which for
// --rows means that every row is run.
std::vector<std::string> split(const std::string& s) {
  std::vector<std::string> out;
  std::stringstream in(s);
  for (std::string w; std::getline(in, w, ',');)
    if (!w.empty()) out.push_back(w);
  return out;
}

// The peak resident memory of a traced child stopped at its exit, from its
// own memory map: its ru_maxrss would count the pages it shared with this
// process when it was forked, so no figure could go below this process's.
double peak_mb_at_exit(pid_t pid) {
  // The line is gone once the process has ended, so this has to be read while the child is held at
  // its exit. VmHWM is in kilobytes, hence the division. Without the line the result is NAN, which
  // run_process() takes as a sign to fall back on ru_maxrss.
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return NAN;
}

// Runs argv to its end: its wall time, its peak memory, and what it wrote to
// standard output (through a file: the child stops at its exit, its output
// still open, for its peak to be read).
Sample run_process(const std::vector<std::string>& argv, std::string* out = nullptr, const std::string& cwd = {}) {
  // Named by this process's id, so two benchmarks at once keep apart. Runs follow one another, so
  // the name can be used again; O_TRUNC drops what an earlier run left.
  const std::string out_path = fs::temp_directory_path() / ("scale-out-" + std::to_string(::getpid()));
  const int out_fd = ::open(out_path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
  if (out_fd < 0) throw std::runtime_error("cannot make " + out_path);
  // Taken before the fork, so the wall time includes starting the program as well as its work.
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out_fd, 1);
    ::close(out_fd);
    // A program that reads standard input meets its end at once and does not wait for a user.
    const int null = ::open("/dev/null", O_RDONLY);
    ::dup2(null, 0);
    // 127 is the shell's own status for a command that could not be run. _exit leaves without
    // flushing the output buffers inherited from the parent, which would otherwise be written
    // twice.
    if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(127);
    // The pointers lead into the child's own copy of argv's strings, which lasts until the exec
    // replaces it. execvp needs the null at the end.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);  // stops at the exec, then as told below
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  Sample s;
  s.peak_mb = NAN;
  int status = 0;
  rusage use{};
  bool traced = false;
  // The child passes through here at least at its exec, at its exit and once it is gone. Every
  // stop must be answered with PTRACE_CONT, or the child would stay stopped and the next wait4
  // would never return.
  for (;;) {
    if (::wait4(pid, &status, 0, &use) != pid) throw std::runtime_error("wait4");
    // No longer stopped means that it exited or was killed; `status` keeps which, for the test
    // after the loop.
    if (!WIFSTOPPED(status)) break;
    int deliver = 0;
    // The first SIGTRAP is the stop at the exec, the earliest point at which the exit stop can be
    // asked for. It is not delivered, since it would kill the child. `traced` makes a later plain
    // SIGTRAP count as the program's own.
    if (!traced && WSTOPSIG(status) == SIGTRAP) {
      ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACEEXIT));
      traced = true;
    } else if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
      // At this stop the child has begun to exit but its memory is still mapped, so the peak is
      // final and can still be read.
      s.peak_mb = peak_mb_at_exit(pid);
    } else {
      // Handed on with the continue below, so the program sees its signals as it would without a
      // tracer.
      deliver = WSTOPSIG(status);  // a signal of its own
    }
    ::ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(static_cast<intptr_t>(deliver)));
  }
  // The loop ends only when the child is gone, so its whole exit is timed, along with the brief
  // stops for tracing.
  s.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  // Reached with NAN when the exit stop did not come or gave no figure. ru_maxrss is in kilobytes
  // on Linux.
  if (std::isnan(s.peak_mb)) s.peak_mb = static_cast<double>(use.ru_maxrss) / 1024.0;
  // The child wrote through a duplicate of this descriptor, which shares its file offset, so the
  // offset now stands at the end of the output and has to go back to 0 before reading.
  std::string text;
  char buf[4096];
  ::lseek(out_fd, 0, SEEK_SET);
  for (ssize_t n; (n = ::read(out_fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  ::close(out_fd);
  fs::remove(out_path);
  // A nonzero exit or a death by signal ends the whole benchmark, since a median over failed runs
  // would mean nothing. The message carries standard output only; the child's standard error went
  // straight to ours.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::string cmd;
    for (const auto& a : argv) cmd += a + " ";
    throw std::runtime_error("failed (" + std::to_string(status) + "): " + cmd + "\n" + text);
  }
  if (out) *out = text;
  return s;
}

// How many fsync and fdatasync calls argv makes, counted by strace.
int syncs_of(const std::vector<std::string>& argv) {
  // The log goes to a file so that strace's lines stay out of the program's output. run_process()
  // traces strace alone, which leaves the program free for strace to trace.
  const std::string log = fs::temp_directory_path() / ("scale-syncs-" + std::to_string(::getpid()));
  std::vector<std::string> traced = {"strace", "-f", "-qq", "-e", "trace=fsync,fdatasync", "-o", log};
  traced.insert(traced.end(), argv.begin(), argv.end());
  run_process(traced);
  std::ifstream in(log);
  // With -f a call may be split into an unfinished and a resumed line. Only the first has the name
  // followed by a bracket, so the call is counted once. "fdatasync(" does not contain "fsync(",
  // hence two searches.
  int n = 0;
  for (std::string line; std::getline(in, line);)
    if (line.find("fsync(") != std::string::npos || line.find("fdatasync(") != std::string::npos) ++n;
  fs::remove(log);
  return n;
}

// Takes a copy because it sorts. An even count gives the mean of the middle two: 4, 1, 3, 2 gives
// 2.5. No values give NAN, which the table shows as a dash.
double median(std::vector<double> v) {
  if (v.empty()) return NAN;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Each figure has its own median, so the time and the peak on show may come from different runs.
struct Medians {
  double ms = NAN, other = NAN, peak_mb = NAN;
};
Medians medians(const std::vector<Sample>& s) {
  std::vector<double> a, b, c;
  for (const Sample& x : s) {
    a.push_back(x.ms);
    b.push_back(x.other);
    c.push_back(x.peak_mb);
  }
  return {median(a), median(b), median(c)};
}

// make() must come before run(): the rows expect the leagues, the SQLite copies and the backup
// directories to be there. A row method measures through measure(), whose rounds start child
// processes, and prints through lines() or line(). Table rows go to standard output and progress
// to standard error, so the table can be redirected by itself.
class Bench {
 public:
  explicit Bench(Options o) : o_(std::move(o)) {}

  void make() {
    for (const LeagueSize& s : kSizes) {
      if (!wanted(s.name)) continue;
      std::cerr << "making the " << s.name << " league\n";
      make_league(league(s.name), s, o_.help_dir);
      // If either database is missing, both are made again. Each is built under a .part name and
      // renamed when complete, so a database under its final name is a finished one.
      if (!fs::exists(sqlite_of(s.name)) || !fs::exists(sqlite_noindex_of(s.name))) {
        std::cerr << "copying the " << s.name << " league into SQLite\n";
        // The copy without the index is what create_index() starts from; the other serves the
        // steps and the integrity check.
        for (const auto& [db, scoresd] : {std::pair{sqlite_noindex_of(s.name), false}, {sqlite_of(s.name), true}})
          if (const std::string e = copy_league_to_sqlite(league(s.name), db + ".part", scoresd); !e.empty())
            throw std::runtime_error(e);
          else
            fs::rename(db + ".part", db);
      }
      fs::create_directories(backup_of(s.name));
    }
    // Done after the loop because it takes files from the season league, which may have been made
    // there. A season league left by an earlier run will do as well.
    for (const char* big : {"1M", "5M"})
      if (wanted(big) && wanted_or_made("season"))
        make_with_season_tscores(league(big), league("season"), league(std::string(big) + "-season-ts"));
  }

  void run() {
    // A Markdown table: step, figure, a column for each size and the goal. line() has to write its
    // cells in this same order.
    std::cout << "| Step | | " << join(o_.sizes, " | ") << " | Goal |\n|---|---|";
    for (size_t i = 0; i < o_.sizes.size(); ++i) std::cout << "---|";
    std::cout << "---|\n";
    menu_rows();
    batch_rows();
    check_rows();
    rebuild_rows();
    pass_rows();
    utility_rows();
    scoring_rows();
    night_rows();
    std::cout << "\nMedians of " << o_.runs << " runs, ours and SQLite's in turn; each run a process of its own.\n";
  }

 private:
  using PerSize = std::map<std::string, Medians>;

  bool wanted(const std::string& size) const {
    return std::find(o_.sizes.begin(), o_.sizes.end(), size) != o_.sizes.end();
  }
  // The marker, not the directory, is what shows that an earlier run finished the league.
  bool wanted_or_made(const std::string& size) const { return wanted(size) || fs::exists(league(size) + "/league-made"); }
  bool row(const std::string& name) const {
    return o_.rows.empty() || std::find(o_.rows.begin(), o_.rows.end(), name) != o_.rows.end();
  }
  std::string league(const std::string& size) const { return o_.dir + "/" + size; }
  std::string sqlite_of(const std::string& size) const { return o_.dir + "/" + size + ".sqlite"; }
  std::string sqlite_noindex_of(const std::string& size) const { return o_.dir + "/" + size + "-noindex.sqlite"; }
  std::string backup_of(const std::string& size) const { return o_.dir + "/" + size + "-backup"; }
  static std::string join(const std::vector<std::string>& v, const char* sep) {
    std::string s;
    for (const auto& x : v) s += (s.empty() ? "" : sep) + x;
    return s;
  }

  // One step in a child process; its own figures, its peak memory.
  Sample step(const std::string& name, const std::string& dir, const std::string& size, int run) {
    std::string out;
    // The whole set of options is passed whatever the step. The backup and the database go by the
    // size, not by `dir`, which may be a variant or a scratch copy of that size's league.
    Sample s = run_process({o_.self, "--step", name, "--league", dir, "--backup", backup_of(size), "--run",
                            std::to_string(run), "--sqlite", sqlite_of(size)},
                           &out);
    // Reads the one line child() prints, such as "ms 12.3456 7.8901"; `word` takes the label. A
    // printed nan is no number to the stream and leaves `other` at 0; only the pass rows read that
    // figure.
    std::istringstream in(out);
    std::string word;
    in >> word >> s.ms >> s.other;
    return s;
  }

  // Runs `ours` (and `theirs`, in turn) o_.runs times at each size.
  struct Pair {
    PerSize ours, theirs;
  };
  // Ours runs first in each round, so `theirs` can use what ours has just left on disk, as the cp
  // beside the restore does. A side that returns nullopt for a size gets no entry there, and its
  // cell shows a dash.
  Pair measure(const std::function<std::optional<Sample>(const std::string&, int)>& ours,
               const std::function<std::optional<Sample>(const std::string&, int)>& theirs = {}) {
    Pair p;
    for (const std::string& size : o_.sizes) {
      std::vector<Sample> a, b;
      for (int r = 0; r < o_.runs; ++r) {
        if (auto s = ours(size, r)) a.push_back(*s);
        if (theirs)
          if (auto s = theirs(size, r)) b.push_back(*s);
      }
      if (!a.empty()) p.ours[size] = medians(a);
      if (!b.empty()) p.theirs[size] = medians(b);
    }
    return p;
  }

  // Flushed after every row, so finished rows are visible while a long one is still being
  // measured.
  void line(const std::string& step, const std::string& what, const std::function<std::string(const std::string&)>& cell,
            const std::string& goal = "") {
    std::cout << "| " << step << " | " << what << " |";
    for (const std::string& size : o_.sizes) std::cout << " " << cell(size) << " |";
    std::cout << " " << goal << " |\n" << std::flush;
  }
  static std::string num(double v, int decimals = 1) {
    if (std::isnan(v)) return "-";
    char b[32];
    std::snprintf(b, sizeof b, "%.*f", decimals, v);
    return b;
  }
  // About three digits for smaller figures: 9.876 gives 9.88, 45.67 gives 45.7 and 346.2 gives
  // 346.
  static std::string figure(double v) { return num(v, v < 10 ? 2 : v < 100 ? 1 : 0); }
  static const Medians* at(const PerSize& p, const std::string& size) {
    const auto it = p.find(size);
    return it == p.end() ? nullptr : &it->second;
  }
  // NAN for a size that was not measured. It carries through the ratios, and num() turns it into a
  // dash.
  static double ms(const PerSize& p, const std::string& size) {
    const Medians* m = at(p, size);
    return m ? m->ms : NAN;
  }
  static double mb(const PerSize& p, const std::string& size) {
    const Medians* m = at(p, size);
    return m ? m->peak_mb : NAN;
  }
  static std::string verdict(bool met, const std::string& text) { return (met ? "met: " : "NOT MET: ") + text; }

  // Our ms and peak, SQLite's and the ratio when there is a SQLite side.
  // `who` is the other side (SQLite, or cp).
  void lines(const std::string& step, const Pair& p, const std::string& goal, const char* theirs = "SQLite ms",
             const std::string& who = "SQLite") {
    line(step, "ms", [&](const std::string& s) { return figure(ms(p.ours, s)); }, goal);
    line("", "peak MB", [&](const std::string& s) { return num(mb(p.ours, s)); });
    // Without another side the row ends here, with two lines in place of five.
    if (p.theirs.empty()) return;
    line("", theirs, [&](const std::string& s) { return figure(ms(p.theirs, s)); });
    line("", who + " peak MB", [&](const std::string& s) { return num(mb(p.theirs, s)); });
    line("", "ours / " + who, [&](const std::string& s) { return num(ms(p.ours, s) / ms(p.theirs, s), 2); });
  }

  // NAN when either side is missing, and NAN <= x is false, so a missing figure cannot count as a
  // goal met.
  double ratio_at(const Pair& p, const char* size) const { return ms(p.ours, size) / ms(p.theirs, size); }
  bool has(const char* size) const { return wanted(size); }

  // A goal of a ratio to SQLite (or cp) at the large leagues, where the
  // work is the league's and not the process's start, and of a peak memory
  // at every size.
  std::string ratio_goal(const Pair& p, double most, double peak_mb, const std::string& what) const {
    bool met = true;
    std::string text;
    for (const std::string& s : o_.sizes) {
      const bool large = s == "1M" || s == "5M";
      if (large) {
        met = met && ratio_at(p, s.c_str()) <= most;
        text += s + " " + num(ratio_at(p, s.c_str()), 2) + "x; ";
      }
      // Written as "not greater" so that a size without a figure does not fail the memory goal.
      // The ratio test above works the other way and fails on NAN.
      if (peak_mb > 0) met = met && !(mb(p.ours, s) > peak_mb);
    }
    if (peak_mb > 0) {
      double top = 0;
      // std::max keeps `top` when the second value is NAN, so sizes without a figure drop out.
      for (const std::string& s : o_.sizes) top = std::max(top, mb(p.ours, s));
      text += "peak " + num(top) + " MB; ";
    }
    return verdict(met, text + what);
  }

  // --- rows -----------------------------------------------------------

  void menu_rows() {
    for (const auto& [name, label] : {std::pair{"enter-scoring", "Entering Scoring Functions"},
                                      {"enter-reports", "Entering Produce Reports"},
                                      {"enter-awards", "Entering Awards Functions"}}) {
      if (!row(name)) continue;
      const Pair p = measure([&](const std::string& s, int r) { return step(name, league(s), s, r); });
      // Both are NAN when their size was left out; the verdict below is asked for only when both
      // sizes are there, and otherwise the goal is printed as plain text.
      const double big = ms(p.ours, "5M"), empty = ms(p.ours, "empty");
      lines(label, p,
            has("5M") && has("empty")
                ? verdict(big <= 10 && big <= 1.5 * empty, "at 5M " + figure(big) + " ms (at most 10), " +
                                                               num(big / empty, 2) + "x the empty league's (at most 1.5)")
                : "at most 10 ms at 5M and 1.5x the empty league's");
    }
  }

  void batch_rows() {
    if (!row("weekly-batch")) return;
    // With a season's TSCORES and AWARDS at the large sizes, the growth of SCORES is what sets
    // them apart from the season league, so the 1.5x goal tests that growth alone.
    auto variant = [&](const std::string& s) { return s == "1M" || s == "5M" ? league(s + "-season-ts") : league(s); };
    const Pair p = measure([&](const std::string& s, int r) -> std::optional<Sample> {
      if (s == "empty") return std::nullopt;
      return step("weekly-batch", variant(s), s, r);
    });
    const double big = ms(p.ours, "5M"), season = ms(p.ours, "season");
    lines("Weekly batch of 12 reports (the 1M and 5M leagues with a season's TSCORES and AWARDS)", p,
          has("5M") && has("season") ? verdict(big <= 1.5 * season, num(big / season, 2) + "x the season's (at most 1.5)")
                                     : "at most 1.5x the season's at 5M");
    // The same batch on the full leagues. The season is left out, as its figure stands in the row
    // above.
    const Pair all = measure([&](const std::string& s, int r) -> std::optional<Sample> {
      if (s != "1M" && s != "5M") return std::nullopt;
      return step("weekly-batch", league(s), s, r);
    });
    lines("Weekly batch, every night's TSCORES and award (the summary and the awards list read them all)", all, "");
  }

  void check_rows() {
    if (row("check")) {
      const Pair p = measure(
          [&](const std::string& s, int) { return run_process({o_.laneroll, "--check", league(s)}); },
          [&](const std::string& s, int) { return run_process({"sqlite3", sqlite_of(s), "PRAGMA integrity_check"}); });
      lines("--check (PRAGMA integrity_check beside)", p,
            ratio_goal(p, 0.75, 32, "at most 0.75x integrity_check at 1M and 5M, 32 MB at every size"),
            "integrity_check ms");
    }
    if (row("repair-nothing")) {
      const Pair p = measure([&](const std::string& s, int) { return run_process({o_.laneroll, "--repair", league(s)}); });
      lines("--repair of an undamaged league (reads it once)", p, "");
    }
  }

  // SQLite's CREATE INDEX on posted-order rows: a fresh copy of the
  // database without the index each time (the copy is not timed).
  std::optional<Sample> create_index(const std::string& s) {
    // CREATE INDEX changes the database, so a second run on the same file would find the index
    // there. Copying and removing happen outside run_process() and so outside its clock.
    const std::string work = o_.dir + "/create-index.sqlite";
    fs::copy_file(sqlite_noindex_of(s), work, fs::copy_options::overwrite_existing);
    Sample x = run_process({"sqlite3", work, kSqliteScoresdIndex});
    fs::remove(work);
    return x;
  }

  void rebuild_rows() {
    if (row("repair-scoresd")) {
      const Pair p = measure(
          [&](const std::string& s, int) {
            // Removed before every run, because the repair before it put the index back and there
            // would be nothing to rebuild.
            fs::remove(league(s) + "/SCORESD.NTX");
            return run_process({o_.laneroll, "--repair", league(s)});
          },
          [&](const std::string& s, int) { return create_index(s); });
      lines("--repair rebuilding a missing SCORESD (CREATE INDEX beside)", p,
            ratio_goal(p, 1.0, 32, "no slower than CREATE INDEX at 1M and 5M, 32 MB at every size"),
            "CREATE INDEX ms");
    }
    if (row("startup-rebuild")) {
      const Pair p = measure([&](const std::string& s, int r) { return step("startup-rebuild", league(s), s, r); },
                             [&](const std::string& s, int) { return create_index(s); });
      // The limit is 188 / 346, about 0.543: 100 ms against 200 ms meets it, 110 against 200 does
      // not.
      lines("Start-up rebuild of a missing SCORESD (CREATE INDEX beside)", p,
            ratio_goal(p, 188.0 / 346, 32, "the ratio of 188/346 ms kept (0.54x), 32 MB at every size"),
            "CREATE INDEX ms");
    }
  }

  void pass_rows() {
    if (!row("passes")) return;
    // Each of the first two steps gives two times from one process, the pass in `ms` and a raw
    // read in `other`, so a ratio compares figures taken under the same conditions.
    const Pair stored = measure([&](const std::string& s, int r) { return step("pass-stored", league(s), s, r); });
    const Pair scanned = measure([&](const std::string& s, int r) { return step("scan-stored", league(s), s, r); });
    const Pair by_index = measure([&](const std::string& s, int r) { return step("pass-scoresd", league(s), s, r); });
    auto raw = [&](const std::string& s) {
      const Medians* m = at(stored.ours, s);
      return m ? m->other : NAN;
    };
    auto scan_raw = [&](const std::string& s) {
      const Medians* m = at(scanned.ours, s);
      return m ? m->other : NAN;
    };
    const double stored_ratio = ms(stored.ours, "5M") / raw("5M");
    const double scan_ratio = ms(scanned.ours, "5M") / scan_raw("5M");
    line("A pass over SCORES in stored order, two numbers a record (go_top/skip)", "ms",
         [&](const std::string& s) { return figure(ms(stored.ours, s)); },
         has("5M") ? verdict(stored_ratio <= 2, num(stored_ratio, 2) + "x the raw read at 5M (at most 2)") : "");
    line("", "raw read ms", [&](const std::string& s) { return figure(raw(s)); });
    // A raw read under a hundredth of a millisecond, as with next to no records, is too small to
    // divide by.
    line("", "x raw read", [&](const std::string& s) { return raw(s) < 0.01 ? std::string("-") : num(ms(stored.ours, s) / raw(s), 2); });
    line("", "peak MB", [&](const std::string& s) { return num(mb(stored.ours, s)); });
    line("The same pass through scan()", "ms", [&](const std::string& s) { return figure(ms(scanned.ours, s)); },
         has("5M") ? verdict(scan_ratio <= 2, num(scan_ratio, 2) + "x the raw read at 5M (at most 2)") : "");
    line("", "raw read ms", [&](const std::string& s) { return figure(scan_raw(s)); });
    line("", "x raw read", [&](const std::string& s) {
      return scan_raw(s) < 0.01 ? std::string("-") : num(ms(scanned.ours, s) / scan_raw(s), 2);
    });
    // Here the two figures come from separate processes, measured one after the other rather than
    // in turn.
    const double index_ratio = ms(by_index.ours, "5M") / ms(stored.ours, "5M");
    line("A pass in SCORESD order (go_top/skip)", "ms", [&](const std::string& s) { return figure(ms(by_index.ours, s)); },
         has("5M") ? verdict(index_ratio <= 4, num(index_ratio, 2) + "x the stored-order pass at 5M (at most 4)") : "");
    line("", "x stored order", [&](const std::string& s) {
      return ms(stored.ours, s) < 0.01 ? std::string("-") : num(ms(by_index.ours, s) / ms(stored.ours, s), 2);
    });
    line("", "peak MB", [&](const std::string& s) { return num(mb(by_index.ours, s)); });
  }

  void utility_rows() {
    if (row("backup") || row("restore")) {
      // Run even when only the restore row is wanted, since the restore and the cp beside it need
      // a backup on disk.
      const Pair b = measure([&](const std::string& s, int r) { return step("backup", league(s), s, r); });
      if (row("backup")) lines("Backup", b, "");
    }
    if (row("restore")) {
      const Pair p = measure([&](const std::string& s, int r) { return step("restore", league(s), s, r); },
                             [&](const std::string& s, int) {
                               const std::string to = o_.dir + "/cp-target";
                               // Emptied in every round, so cp creates its files each time and
                               // does not overwrite the last round's.
                               fs::remove_all(to);
                               fs::create_directories(to);
                               std::vector<std::string> argv = {"cp"};
                               for (const auto& e : fs::directory_iterator(backup_of(s)))
                                 if (e.is_regular_file()) argv.push_back(e.path().string());  // the set, not older ones
                               argv.push_back(to);
                               Sample x = run_process(argv);
                               fs::remove_all(to);
                               return x;
                             });
      lines("Restore of the backup just taken (cp of the six backup files beside)", p,
            ratio_goal(p, 3, 32, "at most 3x cp at 1M and 5M, memory bounded (32 MB)"), "cp ms", "cp");
      // Only the restore's sample is returned, so the posting before it is not in the figure.
      // Adding 100 keeps these run numbers apart from those counted from 0 in the other rows, up
      // to 99 runs.
      const Pair after = measure([&](const std::string& s, int r) -> std::optional<Sample> {
        if (s == "empty") return std::nullopt;
        step("post-team", league(s), s, 100 + r);  // a night posted since the backup
        return step("restore", league(s), s, r);
      });
      lines("Restore after a night was posted since the backup (SCORES and TSCORES indexed again)", after, "");
    }
    if (row("new-season")) {
      const Pair p = measure([&](const std::string& s, int r) {
        // The step works on a scratch copy, so the league the later rows use keeps its season. The
        // copy is removed before as well as after, in case an earlier benchmark stopped halfway;
        // neither is timed.
        const std::string copy = o_.dir + "/new-season";
        fs::remove_all(copy);
        fs::copy(league(s), copy);
        Sample x = step("new-season", copy, s, r);
        fs::remove_all(copy);
        return x;
      });
      lines("New season", p, "");
    }
  }

  void scoring_rows() {
    const std::pair<const char*, const char*> rows[] = {{"startup", "Start-up to the main menu and out"},
                                                        {"post-team", "Posting a team through the screens"},
                                                        {"rank-night", "Ranking a night"},
                                                        {"score-listing", "The score listing of a team"},
                                                        {"pick-list", "The member pick list"}};
    for (const auto& [name, label] : rows) {
      if (!row(name)) continue;
      // The empty league has no teams or members, so start-up is the only one of these steps it
      // can run.
      const bool needs_teams = std::string(name) != "startup";
      const Pair p = measure([&](const std::string& s, int r) -> std::optional<Sample> {
        if (needs_teams && s == "empty") return std::nullopt;
        return step(name, league(s), s, r);
      });
      lines(label, p, "");
    }
  }

  void night_rows() {
    if (!row("night")) return;
    const Pair p = measure(
        [&](const std::string& s, int r) -> std::optional<Sample> {
          if (s == "empty") return std::nullopt;
          return step("night", league(s), s, r);
        },
        [&](const std::string& s, int r) -> std::optional<Sample> {
          if (s == "empty") return std::nullopt;
          return step("night-sqlite-wal", league(s), s, r);
        });
    // Measured after the pair above, not in turn with it, because measure() takes two sides at
    // most.
    const Pair rollback = measure([&](const std::string& s, int r) -> std::optional<Sample> {
      if (s == "empty") return std::nullopt;
      return step("night-sqlite-rollback", league(s), s, r);
    });
    lines("A night of 40 teams, one commit a team (SQLite WAL beside)", p, "", "SQLite WAL ms");
    line("", "SQLite rollback ms", [&](const std::string& s) { return figure(ms(rollback.ours, s)); });
    line("", "SQLite rollback peak MB", [&](const std::string& s) { return num(mb(rollback.ours, s)); });
    // The syncs of one night on each side, counted by strace (not timed).
    std::map<std::string, std::string> syncs;
    // One extra run for each side, under run number 99. strace slows a program down, so these runs
    // give counts only.
    for (const std::string& s : o_.sizes) {
      if (s == "empty") continue;
      // The order must match the "ours / WAL / rollback" label below, as the counts are joined in
      // turn.
      for (const char* side : {"night", "night-sqlite-wal", "night-sqlite-rollback"})
        syncs[s] += (syncs[s].empty() ? "" : " / ") +
                    std::to_string(syncs_of({o_.self, "--step", side, "--league", league(s), "--run", "99", "--sqlite",
                                             sqlite_of(s)}));
    }
    line("", "syncs: ours / WAL / rollback", [&](const std::string& s) { return syncs.count(s) ? syncs[s] : "-"; },
         "40 commits a night");
  }

  Options o_;
};

// Arguments come in pairs of name and value; unknown names and a lone last word are passed over.
// The line printed at the end is what Bench::step() reads back, so the two must change together.
int child(int argc, char** argv) {
  StepCall call;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string k = argv[i], v = argv[i + 1];
    if (k == "--step") call.step = v;
    if (k == "--league") call.league = v;
    if (k == "--backup") call.backup = v;
    if (k == "--run") call.run = std::stoi(v);
    if (k == "--sqlite") call.sqlite = v;
  }
  // Stays NAN unless the step sets a second figure.
  double other = NAN;
  const double ms = run_step(call, &other);
  std::printf("ms %.4f %.4f\n", ms, other);
  return 0;
}

}  // namespace
}  // namespace lr::bench

int main(int argc, char** argv) {
  using namespace lr::bench;
  try {
    // Comes before the option parsing, as a child has none of the options the benchmark itself
    // requires. An exception in the step ends in the handler below with status 1, which
    // run_process() in the parent turns into a failure of the whole run.
    if (argc > 1 && std::string(argv[1]) == "--step") return child(argc, argv);
    Options o;
    // The link leads to the running binary, so the steps run the same build however the program
    // was started.
    o.self = fs::canonical("/proc/self/exe").string();
    for (int i = 1; i + 1 < argc; i += 2) {
      const std::string k = argv[i], v = argv[i + 1];
      // Absolute, so the paths hold in the children whatever directory they work in.
      if (k == "--dir") o.dir = fs::absolute(v).string();
      if (k == "--laneroll") o.laneroll = fs::absolute(v).string();
      if (k == "--help-dir") o.help_dir = fs::absolute(v).string();
      if (k == "--runs") o.runs = std::stoi(v);
      if (k == "--sizes") o.sizes = split(v);
      if (k == "--rows") o.rows = split(v);
    }
    // Status 2 marks a wrong call, apart from the 1 of a run that failed.
    if (o.dir.empty() || o.laneroll.empty() || o.help_dir.empty()) {
      std::cerr << "usage: scale --dir D --laneroll BIN --help-dir H [--runs N] [--sizes ...] [--rows ...]\n";
      return 2;
    }
    fs::create_directories(o.dir);
    Bench b(o);
    b.make();
    b.run();
  } catch (const std::exception& e) {
    std::cerr << "scale: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
