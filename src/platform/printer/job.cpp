#include "platform/printer/job.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/dos/disk.h"

namespace lr {

namespace {

using Steady = std::chrono::steady_clock;

int ms_left(Steady::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

Steady::time_point deadline_after(double seconds) {
  return Steady::now() + std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(seconds));
}

// SIGPIPE would end the program when a command stops reading; while one of
// these lives a write to a closed pipe fails with EPIPE instead.
class IgnorePipeSignal {
 public:
  IgnorePipeSignal() {
    struct sigaction ign {};
    ign.sa_handler = SIG_IGN;
    sigemptyset(&ign.sa_mask);
    sigaction(SIGPIPE, &ign, &old_);
  }
  ~IgnorePipeSignal() { sigaction(SIGPIPE, &old_, nullptr); }
  IgnorePipeSignal(const IgnorePipeSignal&) = delete;
  IgnorePipeSignal& operator=(const IgnorePipeSignal&) = delete;

 private:
  struct sigaction old_ {};
};

std::string errno_text(int e) { return std::strerror(e); }

// The program's environment with LANEROLL_JOB set to the job's name.
std::vector<std::string> environment_with_job(const std::string& job) {
  static constexpr std::string_view kJob = "LANEROLL_JOB=";
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e)
    if (std::string_view(*e).substr(0, kJob.size()) != kJob) env.emplace_back(*e);
  env.push_back(std::string(kJob) + job);
  return env;
}

// Writes all bytes to a non-blocking (or blocking) descriptor, giving up when
// it accepts nothing for `timeout` seconds. While waiting, `drain` runs when
// `drain_fd` has something to read (a command's output must be read or it may
// stop reading its input); drain may close it and set it to -1. A reader that
// hung up fails at once rather than after the time limit. Returns 0 or the
// errno of the failure (ETIMEDOUT for the time limit).
template <class Drain>
int write_all(int fd, std::string_view bytes, double timeout, const int& drain_fd, Drain&& drain) {
  IgnorePipeSignal guard;
  auto deadline = deadline_after(timeout);
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      deadline = deadline_after(timeout);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return errno;
    const int wait = ms_left(deadline);
    if (wait == 0) return ETIMEDOUT;
    pollfd p[2] = {{fd, POLLOUT, 0}, {drain_fd, POLLIN, 0}};
    const int r = poll(p, drain_fd >= 0 ? 2 : 1, wait);
    if (r < 0 && errno != EINTR) return errno;
    if (r <= 0) continue;
    if (p[0].revents & (POLLERR | POLLHUP | POLLNVAL)) return EPIPE;
    if (drain_fd >= 0 && (p[1].revents & (POLLIN | POLLHUP | POLLERR))) drain();
  }
  return 0;
}

constexpr int kNoDrain = -1;

// A descriptor the report is written to. A file on disk goes through
// disk::, so that a failing disk, a crash and a power cut reach it like any
// other file the program writes, and is on the disk when the report ends;
// anything else (a device, a pipe) is written with the time limit.
class FdJob : public Printer::Job {
 public:
  FdJob(int fd, bool owned, bool on_disk, std::string label, double timeout)
      : fd_(fd), owned_(owned), on_disk_(on_disk), label_(std::move(label)), timeout_(timeout) {}
  ~FdJob() override { close_fd(); }

  void write(std::string_view bytes) override {
    int e = 0;
    if (on_disk_) {
      struct stat st {};
      e = ::fstat(fd_, &st) == 0 ? 0 : errno;  // reports follow each other at its end
      if (!e) e = disk::pwrite_all(fd_, bytes.data(), bytes.size(), static_cast<uint64_t>(st.st_size));
    } else {
      e = write_all(fd_, bytes, timeout_, kNoDrain, [] {});
      if (e == ETIMEDOUT) throw PrinterError("The printer " + label_ + " is not taking the report.");
    }
    if (e) fail(e);
  }
  void finish() override {
    int e = on_disk_ ? disk::fdatasync(fd_) : 0;
    if (owned_) {
      const int fd = fd_;
      fd_ = -1;
      if (::close(fd) != 0 && errno != EINTR && !e) e = errno;
    }
    if (e) fail(e);
  }
  void abort() noexcept override { close_fd(); }

 private:
  [[noreturn]] void fail(int e) const {
    throw PrinterError("The report could not be written to " + label_ + ".", errno_text(e));
  }
  void close_fd() noexcept {
    if (owned_ && fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  int fd_;
  bool owned_, on_disk_;
  std::string label_;
  double timeout_;
};

bool regular_file(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

class CommandJob : public Printer::Job {
 public:
  CommandJob(const std::string& command, const std::string& job, double timeout)
      : command_(command), timeout_(timeout) {
    // The child's environment is made here: between fork and exec only
    // async-signal-safe calls may run.
    std::vector<std::string> env = environment_with_job(job);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    char sh[] = "sh", dash_c[] = "-c";
    char* const argv[] = {sh, dash_c, command_.data(), nullptr};
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0) fail_start(errno);
    if (pipe2(out, O_CLOEXEC) != 0) {
      const int e = errno;
      ::close(in[0]);
      ::close(in[1]);
      fail_start(e);
    }
    pid_ = fork();
    if (pid_ == 0) {
      // Only async-signal-safe calls until exec.
      setpgid(0, 0);
      signal(SIGPIPE, SIG_DFL);
      dup2(in[0], 0);
      dup2(out[1], 1);
      dup2(out[1], 2);
      execve("/bin/sh", argv, envp.data());
      _exit(127);
    }
    const int fork_errno = errno;
    ::close(in[0]);
    ::close(out[1]);
    if (pid_ < 0) {
      ::close(in[1]);
      ::close(out[0]);
      fail_start(fork_errno);
    }
    setpgid(pid_, pid_);  // also from here, so a kill of the group reaches it at once
    in_ = in[1];
    out_ = out[0];
    fcntl(in_, F_SETFL, fcntl(in_, F_GETFL) | O_NONBLOCK);
    fcntl(out_, F_SETFL, fcntl(out_, F_GETFL) | O_NONBLOCK);
  }
  ~CommandJob() override { abort(); }

  void write(std::string_view bytes) override {
    if (in_ < 0) return;
    const int e = write_all(in_, bytes, timeout_, out_, [this] { drain(); });
    if (e == 0) return;
    if (e == ETIMEDOUT) {
      stop();
      throw PrinterError("The printer command \"" + command_ + "\" is not taking the report.", first_line());
    }
    // The command stopped reading: its exit status tells why, when it ends
    // soon; one that closed its input and goes on is not waited for.
    ::close(in_);
    in_ = -1;
    if (!wait_for_end(timeout_ < kEndAfterHangUp ? timeout_ : kEndAfterHangUp)) {
      stop();
      failed_ = "The printer command \"" + command_ + "\" stopped reading the report.";
    }
    if (!failed_) failed_ = "The printer command \"" + command_ + "\" ended before it took the whole report.";
    throw_failure();
  }

  void finish() override {
    if (in_ >= 0) {
      ::close(in_);
      in_ = -1;
    }
    if (!wait_for_end(timeout_)) {
      stop();
      failed_ = "The printer command \"" + command_ + "\" did not end.";
    }
    throw_failure();
  }

  void abort() noexcept override {
    if (in_ >= 0) ::close(in_);
    in_ = -1;
    if (pid_ > 0) stop();
    if (out_ >= 0) ::close(out_);
    out_ = -1;
  }

 private:
  [[noreturn]] void fail_start(int e) {
    throw PrinterError("The printer command \"" + command_ + "\" could not be started.", errno_text(e));
  }

  void drain() {
    char buf[512];
    for (;;) {
      const ssize_t n = ::read(out_, buf, sizeof buf);
      if (n > 0) {
        if (output_.size() < 4096) output_.append(buf, static_cast<std::size_t>(n));
        continue;
      }
      if (n == 0) {
        ::close(out_);
        out_ = -1;
      }
      return;
    }
  }

  // Seconds a command that stopped reading gets to end and say why.
  static constexpr double kEndAfterHangUp = 1.0;

  // Waits up to `seconds` for the command to end, reading its output
  // meanwhile; false when it is still running.
  bool wait_for_end(double seconds) {
    if (pid_ <= 0) return true;
    const auto deadline = deadline_after(seconds);
    for (;;) {
      int st = 0;
      const pid_t r = waitpid(pid_, &st, WNOHANG);
      if (r == pid_) {
        pid_ = -1;
        if (out_ >= 0) drain();
        if (WIFEXITED(st) && WEXITSTATUS(st) == 0) return true;
        if (WIFEXITED(st) && WEXITSTATUS(st) == 127)
          failed_ = "The printer command \"" + command_ + "\" could not be run.";
        else if (WIFEXITED(st))
          failed_ = "The printer command \"" + command_ + "\" failed (exit status " +
                    std::to_string(WEXITSTATUS(st)) + ").";
        else
          failed_ = "The printer command \"" + command_ + "\" was stopped by a signal.";
        return true;
      }
      if (r < 0 && errno != EINTR) {
        pid_ = -1;
        return true;
      }
      const int wait = ms_left(deadline);
      if (wait == 0) return false;
      pollfd p{out_, POLLIN, 0};
      if (out_ >= 0) {
        if (poll(&p, 1, wait < 20 ? wait : 20) > 0) drain();
      } else {
        poll(nullptr, 0, wait < 20 ? wait : 20);
      }
    }
  }

  // Ends the command and everything it started, and reaps it.
  void stop() noexcept {
    if (pid_ <= 0) return;
    kill(-pid_, SIGKILL);
    kill(pid_, SIGKILL);
    int st = 0;
    while (waitpid(pid_, &st, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
  }

  std::string first_line() const {
    std::string s = output_.substr(0, output_.find('\n'));
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
  }

  void throw_failure() {
    if (failed_) throw PrinterError(*failed_, first_line());
  }

  std::string command_;
  double timeout_;
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  std::string output_;
  std::optional<std::string> failed_;
};

}  // namespace

std::unique_ptr<Printer::Job> fd_job(int fd, std::string label, double timeout) {
  return std::make_unique<FdJob>(fd, false, regular_file(fd), std::move(label), timeout);
}

std::unique_ptr<Printer::Job> device_job(const std::string& path, bool create, std::string label,
                                         double timeout) {
  auto refused = [&](int e) { return PrinterError("The printer " + label + " could not be opened.", errno_text(e)); };
  struct stat st {};
  if (create && ::stat(path.c_str(), &st) != 0 && errno == ENOENT) {
    // A port's file made here: its name is on the disk before a report
    // counts as printed into it.
    Fd made;
    int e = disk::create(path, made);
    if (e == EEXIST) return device_job(path, false, std::move(label), timeout);
    if (!e) e = disk::sync_directory(parent_directory(path));
    if (e) throw refused(e);
    return std::make_unique<FdJob>(made.release(), true, true, std::move(label), timeout);
  }
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw refused(errno);
  return std::make_unique<FdJob>(fd, true, regular_file(fd), std::move(label), timeout);
}

std::unique_ptr<Printer::Job> command_job(const std::string& command, const std::string& job, double timeout) {
  return std::make_unique<CommandJob>(command, job, timeout);
}

}  // namespace lr
