#include "platform/printer/printer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/cp437.h"
#include "platform/core/run_state.h"
#include "platform/printer/destination.h"
#include "platform/printer/job.h"

namespace lr {

namespace {

// Bytes kept before they are handed to the destination.
constexpr std::size_t kChunk = 64 * 1024;

}  // namespace

Printer::Printer(StatusSource& status) : status_(status) {}

Printer::~Printer() {
  abort();
  if (file_fd_ >= 0) ::close(file_fd_);
}

void Printer::direct_to_device(std::string_view device) {
  if (!host_target(device)) throw std::invalid_argument("no printer device " + std::string(device));
  abort();
  if (file_fd_ >= 0) ::close(file_fd_);
  file_fd_ = -1;
  file_.clear();
  device_ = device;
}

void Printer::direct_to_file(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0)
    throw PrinterError("The report file " + file.string() + " could not be created.", std::strerror(errno));
  abort();
  if (file_fd_ >= 0) ::close(file_fd_);
  file_fd_ = fd;
  file_ = file;
  device_.clear();
}

std::string Printer::destination() const { return file_fd_ >= 0 ? file_.string() : device_; }

std::string job_name(const JobInfo& job) {
  const auto trimmed = [](std::string_view s) {
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::string();
    return std::string(s.substr(first, s.find_last_not_of(' ') - first + 1));
  };
  const std::string title = trimmed(job.title), league = trimmed(job.league);
  std::string name = title.empty() || league.empty() ? title + league : title + " - " + league;
  return name.empty() ? "Laneroll" : utf8_from_cp437(name);
}

void Printer::begin(const JobInfo& job) {
  abort();
  info_ = job;
  on_ = true;
}

void Printer::open_job() {
  if (file_fd_ >= 0) {
    job_ = fd_job(file_fd_, "the report file " + file_.string(), timeout_);
    return;
  }
  const HostTarget t = *host_target(device_);
  if (t.kind == HostTarget::Kind::Command)
    job_ = command_job(t.text, job_name(info_), timeout_);
  else
    job_ = device_job(t.text, t.configured, device_ + " (" + t.text + ")", timeout_);
}

void Printer::write(std::string_view bytes) {
  if (!on_) return;
  pending_.append(bytes);
  if (pending_.size() < kChunk) return;
  try {
    flush();
  } catch (...) {
    abort();
    throw;
  }
}

void Printer::flush() {
  if (pending_.empty()) return;
  if (!job_) open_job();
  std::string out;
  out.swap(pending_);
  job_->write(out);
}

void Printer::end() {
  if (!on_) return;
  try {
    flush();
    if (job_) job_->finish();
  } catch (...) {
    abort();
    throw;
  }
  job_.reset();
  on_ = false;
}

void Printer::abort() noexcept {
  if (job_) job_->abort();
  job_.reset();
  pending_.clear();
  on_ = false;
}

namespace {

Printer* g_printer = nullptr;

Printer& host_printer() {
  static HostStatus host_status;
  static Printer host(host_status);
  return host;
}

// Before start-up the output goes to LPT1 and no printer is installed.
void reset_printer() {
  g_printer = nullptr;
  host_printer().direct_to_device("LPT1");
}

const RunStateEntry kPrinterEntry{"printer output", reset_printer};

}  // namespace

Printer& printer() { return g_printer ? *g_printer : host_printer(); }

void direct_printer_to_port(int port) {
  if (const std::optional<std::string> d = port_device(port)) printer().direct_to_device(*d);
}

Printer* install_printer(Printer* p) {
  Printer* before = g_printer;
  g_printer = p;
  return before;
}

}  // namespace lr
