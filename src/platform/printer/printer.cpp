/*
 * Carries a report's bytes to the destination currently chosen. begin switches the output on,
 * write collects bytes, flush opens the job at the first handover, and end finishes it. Choosing a
 * destination closes the one before, and the members then left set tell open_job which kind of job
 * to make. A failure in write or end goes through abort, which turns the output off. The run-wide
 * printer is the installed one or else a static host printer.
 */
#include "platform/printer/printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/cp437.h"
#include "platform/core/run_state.h"
#include "platform/core/text.h"
#include "platform/dos/disk.h"
#include "platform/dos/dos.h"
#include "platform/printer/destination.h"
#include "platform/printer/job.h"
#include "platform/printer/pdf_output.h"

namespace lr {

namespace {

// Bytes kept before they are handed to the destination.
constexpr std::size_t kChunk = 64 * 1024;

}  // namespace

Printer::Printer(StatusSource& status) : status_(status) {}

Printer::~Printer() { close_destination(); }

void Printer::close_destination() noexcept {
  // Must come first: an open job may still be using file_fd_ or pdf_file_.
  abort();
  if (file_fd_ >= 0) ::close(file_fd_);
  file_fd_ = -1;
  file_.clear();
  pdf_file_.reset();
  device_.clear();
}

void Printer::direct_to_device(std::string_view device) {
  // Checked before anything is closed, so a refused name leaves the old destination in place.
  if (!host_target(device)) throw std::invalid_argument("no printer device " + std::string(device));
  close_destination();
  device_ = device;
}

void Printer::direct_to_file(const std::filesystem::path& file) {
  if (names_pdf(file.string())) {
    font();  // a missing font is told when the file is chosen
    // Built and tried in a local first; the old destination is closed only once start_empty has
    // succeeded.
    auto pdf = std::make_unique<PdfFile>(file, "report file " + file.string(), timeout_);
    pdf->start_empty();
    close_destination();
    pdf_file_ = std::move(pdf);
    file_ = file;
    return;
  }
  // A file on disk is emptied through disk:: and its name synced, so the
  // reports printed into it are there after a power cut; a device named
  // as the file is only opened.
  Fd fd;
  struct stat st {};
  int err = 0;
  // An existing device or pipe is opened without O_CREAT; a regular file or a missing name goes
  // through disk::.
  if (::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    fd.reset(::open(file.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
    if (!fd.open()) err = errno;
  } else {
    err = disk::open(file.string(), O_WRONLY | O_CREAT | O_TRUNC, fd);
    if (!err) err = disk::sync_directory(parent_directory(file.string()));
  }
  if (err) throw PrinterError("The report file " + file.string() + " could not be created.", std::strerror(err));
  close_destination();
  file_fd_ = fd.release();
  file_ = file;
}

std::string Printer::destination() const { return file_.empty() ? device_ : file_.string(); }

void Printer::set_font_search(pdf::FontSearch search) {
  font_search_ = std::move(search);
  // Drops the cached font, so the next use searches again with the new settings.
  font_.reset();
}

const pdf::Font& Printer::font() {
  // Searched for on first use and then kept. A failed search caches nothing, so the next call
  // tries again.
  if (!font_) {
    try {
      font_ = std::make_unique<pdf::Font>(pdf::find_font(font_search_));
    } catch (const pdf::PdfError& e) {
      throw PrinterError(e.what(), e.detail());
    }
  }
  return *font_;
}

pdf::Paper Printer::paper() const { return pdf::system_paper(dos().getenv("PAPERSIZE")); }

std::string job_name(const JobInfo& job) {
  const std::string title(trim(job.title)), league(trim(job.league));
  // With either part blank, plain joining yields the other one without a stray " - ".
  std::string name = title.empty() || league.empty() ? title + league : title + " - " + league;
  return name.empty() ? "Laneroll" : utf8_from_cp437(name);
}

void Printer::begin(const JobInfo& job) {
  // Clears what an unfinished report left. Reports held in a PDF file survive this, because end()
  // has already reset job_.
  abort();
  info_ = job;
  on_ = true;
}

void Printer::open_job() {
  // pdf_file_ may also belong to a port; a non-empty file_ tells the chosen report file apart.
  if (pdf_file_ && !file_.empty()) {
    job_ = pdf_file_job(*pdf_file_, info_, font(), paper());
    return;
  }
  if (file_fd_ >= 0) {
    job_ = fd_job(file_fd_, "the report file " + file_.string(), timeout_);
    return;
  }
  const HostTarget t = *host_target(device_);
  if (t.kind == HostTarget::Kind::Command && t.pdf) {
    // Fetched before command_job runs, so a missing font throws before the command is started.
    const pdf::Font& f = font();
    job_ = pdf_command_job(command_job(t.text, job_name(info_), timeout_), info_, f, paper());
  } else if (t.kind == HostTarget::Kind::Command) {
    job_ = command_job(t.text, job_name(info_), timeout_);
  } else if (t.pdf) {
    // The port's file holds the reports printed to it since the output was
    // directed there.
    if (!pdf_file_)
      pdf_file_ = std::make_unique<PdfFile>(t.text, "printer " + device_ + " (" + t.text + ")", timeout_);
    job_ = pdf_file_job(*pdf_file_, info_, font(), paper());
  } else {
    job_ = device_job(t.text, t.configured, device_ + " (" + t.text + ")", timeout_);
  }
}

void Printer::write(std::string_view bytes) {
  if (!on_) return;
  pending_.append(bytes);
  // With 40,000 bytes pending, another 30,000 make 70,000, which passes the 65,536 limit, and all
  // of them go out in one piece.
  if (pending_.size() < kChunk) return;
  try {
    flush();
  } catch (...) {
    abort();
    throw;
  }
}

void Printer::flush() {
  // Returning before open_job is what keeps an empty report from opening a device or starting a
  // command.
  if (pending_.empty()) return;
  if (!job_) open_job();
  std::string out;
  // Empties pending_ before the write, so bytes handed over are not sent again.
  out.swap(pending_);
  job_->write(out);
}

void Printer::end() {
  if (!on_) return;
  try {
    flush();
    if (job_) job_->finish();
    // Has to follow finish(), which moves the report among those waiting for the commit. While
    // held, they stay there until release().
    if (pdf_file_ && !held_) pdf_file_->commit();
  } catch (...) {
    abort();
    throw;
  }
  job_.reset();
  on_ = false;
}

void Printer::release() {
  // Cleared before the commit, so a failed release does not leave the output held.
  held_ = false;
  if (pdf_file_) pdf_file_->commit();
}

void Printer::abort() noexcept {
  // For a PDF file this also drops the held reports that wait for a commit.
  if (job_) job_->abort();
  job_.reset();
  pending_.clear();
  on_ = false;
}

namespace {

// Not owned: whoever installs a printer keeps it alive until another one is installed.
Printer* g_printer = nullptr;

Printer& host_printer() {
  // Declared before the printer that refers to it, so it is destroyed after it.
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
