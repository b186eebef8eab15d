/*
 * Renders report bytes as PDF, either into a file shared by several reports or into the input of
 * one command. For a file, begin_report, write and end_report feed a document kept in a temporary
 * file, and commit syncs it and renames it into place. The raw bytes of committed reports stay in
 * memory, because a new render starts by replaying them. Two small job classes give both ways the
 * Printer::Job interface; the file's job ends a report but leaves the commit to its caller.
 */
#include "platform/printer/pdf_output.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/core/cp437.h"
#include "platform/core/text.h"
#include "platform/dos/disk.h"

namespace lr {

namespace {

// A library failure as the printer's own.
template <class F>
void as_printer_error(F&& f) {
  // Only PdfError is translated. A PrinterError thrown by the output sink while the document
  // writes passes through with its own message and detail.
  try {
    f();
  } catch (const pdf::PdfError& e) {
    throw PrinterError(e.what(), e.detail());
  }
}

std::string bookmark(const JobInfo& job) {
  const std::string title(trim(job.title));
  return title.empty() ? "Report" : utf8_from_cp437(title);
}

void begin(pdf::Document& doc, const JobInfo& job) { doc.begin_report(bookmark(job), job.page_length); }

}  // namespace

// The document being made in its temporary file. Every change to the
// files goes through disk::, so a failing disk, a crash and a power cut
// reach them as they reach the league's own.
struct PdfFile::Render {
  std::filesystem::path temp;
  Fd fd;
  std::unique_ptr<Printer::Job> out;
  std::unique_ptr<pdf::Document> doc;
  // Tears down from user to used: the document writes through out, and out writes to fd. An empty
  // temp means there is nothing to remove, because no file was made or commit has already renamed
  // it.
  ~Render() {
    doc.reset();
    out.reset();
    fd.reset();
    if (!temp.empty()) disk::remove_outside(temp.string());
  }
};

PdfFile::PdfFile(std::filesystem::path file, std::string label, double timeout)
    : file_(std::move(file)), label_(std::move(label)), timeout_(timeout) {}

// Defined here because destroying the unique_ptr to Render needs the complete type.
PdfFile::~PdfFile() = default;

void PdfFile::fail(const std::string& what, int error) { throw PrinterError(what, std::strerror(error)); }

// A run that ended inside a report (a crash, a power cut) left its
// temporary file ".NAME.PID.N" beside the file; one whose process is gone
// is nobody's.
void PdfFile::erase_leftovers() {
  // Set before the scan, so a directory that cannot be read is not tried again by this object.
  swept_ = true;
  const std::string prefix = "." + file_.filename().string() + ".";
  std::error_code ec;
  const std::filesystem::path dir = file_.parent_path().empty() ? "." : file_.parent_path();
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::filesystem::path& path = it->path();
    const std::string name = path.filename().string();
    if (!name.starts_with(prefix)) continue;
    const std::string rest = name.substr(prefix.size());
    const size_t dot = rest.find('.');
    // Takes one to nine digits, which keeps std::stol from overflowing and the value within a
    // 32-bit pid_t. For WEEK.PDF, the name .WEEK.PDF.1234.0 leaves 1234.0 and passes; a rest of
    // 12.3.4 fails, because its second part 3.4 holds a dot.
    const auto digits = [](std::string_view t) {
      return !t.empty() && t.size() <= 9 && t.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (dot == std::string::npos || !digits(std::string_view(rest).substr(0, dot)) ||
        !digits(std::string_view(rest).substr(dot + 1)))
      continue;
    const pid_t pid = static_cast<pid_t>(std::stol(rest.substr(0, dot)));
    // Signal 0 delivers nothing and only asks whether the process exists. EPERM means it runs
    // under another user, so only ESRCH counts as gone.
    if (pid > 0 && pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH)
      disk::remove_outside(path.string());  // one that stays is only a hidden file
  }
}

void PdfFile::create_temp(Render& r) {
  static std::atomic<unsigned> serial{0};
  if (!swept_) erase_leftovers();
  const std::string name = "." + file_.filename().string() + "." + std::to_string(::getpid()) + ".";
  for (;;) {
    // The serial is shared by all PdfFile objects of the process; a name already taken (EEXIST)
    // just moves on to the next number.
    r.temp = file_.parent_path() / (name + std::to_string(serial++));
    const int err = disk::create(r.temp.string(), r.fd);
    if (!err) return;
    if (err != EEXIST) {
      // Cleared so that ~Render does not remove a name this call failed to create.
      r.temp.clear();
      fail("The " + label_ + " could not be created.", err);
    }
  }
}

void PdfFile::start_empty() {
  // Proves that a file can be made in the directory; its destructor removes it again on return or
  // throw.
  Render probe;
  create_temp(probe);
  struct stat st {};
  // lstat looks at the name itself, so a symbolic link to a directory is not taken for a directory
  // here.
  const int err = ::lstat(file_.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? EISDIR : disk::remove_outside(file_.string());
  if (err) fail("The " + label_ + " could not be created.", err);
}

void PdfFile::open_render(const pdf::Font& font, const pdf::Paper& paper) {
  auto r = std::make_unique<Render>();
  create_temp(*r);
  r->out = fd_job(r->fd.get(), "the " + label_, timeout_);
  // The sink refers to the job object on the heap, which stays where it is when r moves into
  // render_.
  Printer::Job& out = *r->out;
  r->doc = std::make_unique<pdf::Document>(font, paper, [&out](std::string_view b) { out.write(b); });
  render_ = std::move(r);
  // The reports already in the file come first again.
  for (const Report& w : written_) {
    // The replay uses the font and paper of the report now starting, also for reports first
    // printed with others.
    begin(*render_->doc, w.job);
    render_->doc->write(w.bytes);
    render_->doc->end_report();
  }
}

void PdfFile::begin_report(const JobInfo& job, const pdf::Font& font, const pdf::Paper& paper) {
  current_.reset();
  try {
    as_printer_error([&] {
      if (!render_) open_render(font, paper);
      begin(*render_->doc, job);
    });
  } catch (...) {
    abort();
    throw;
  }
  current_ = Report{job, {}};
}

void PdfFile::write(std::string_view bytes) {
  // Call only between begin_report and end_report, while current_ is set. The raw bytes are kept
  // because a later render needs them again.
  current_->bytes.append(bytes);
  as_printer_error([&] { render_->doc->write(bytes); });
}

void PdfFile::end_report() {
  as_printer_error([&] { render_->doc->end_report(); });
  // Reached only when the document accepted the end; after a throw the report stays in current_
  // until abort drops it.
  waiting_.push_back(std::move(*current_));
  current_.reset();
}

void PdfFile::commit() {
  if (waiting_.empty() || !render_) return;
  try {
    // With two reports written and one waiting the count is 3, so the title is the newest report's
    // league; a lone first report gets its job name instead.
    const std::size_t reports = written_.size() + waiting_.size();
    const JobInfo& last = waiting_.back().job;
    const std::string league = utf8_from_cp437(trim(last.league));
    // One report is titled as its job; several by their league.
    const std::string title = reports == 1 ? job_name(last) : league.empty() ? "Laneroll" : league;
    as_printer_error([&] { render_->doc->finish(title); });
    const std::string failed = "The report could not be written to the " + label_ + ".";
    // The order matters: the document's last bytes go out first, then the data is synced, and only
    // then does the rename expose it under the real name.
    if (int err = disk::fdatasync(render_->fd.get())) fail(failed, err);
    // release() gives up the descriptor first, so ~Render cannot close the same number a second
    // time.
    if (::close(render_->fd.release()) != 0) fail(failed, errno);
    if (int err = disk::rename_outside(render_->temp.string(), file_.string())) fail(failed, err);
    render_->temp.clear();
    // The report counts as printed once the new name is on the disk.
    if (int err = disk::sync_directory(parent_directory(file_.string()))) fail(failed, err);
  } catch (...) {
    abort();
    throw;
  }
  // Only a complete commit gets here. Dropping the render makes the next begin_report start a new
  // temporary file from written_.
  for (Report& r : waiting_) written_.push_back(std::move(r));
  waiting_.clear();
  render_.reset();
}

void PdfFile::abort() noexcept {
  // Removes the temporary file too. written_ is kept, so the next report still follows the ones
  // already committed.
  render_.reset();
  waiting_.clear();
  current_.reset();
}

namespace {

class PdfFileJob : public Printer::Job {
 public:
  explicit PdfFileJob(PdfFile& file) : file_(file) {}
  void write(std::string_view bytes) override { file_.write(bytes); }
  void finish() override { file_.end_report(); }
  void abort() noexcept override { file_.abort(); }

 private:
  PdfFile& file_;
};

// The sink writes to command_ through this, so command_ is declared before doc_ and outlives it.
class PdfCommandJob : public Printer::Job {
 public:
  PdfCommandJob(std::unique_ptr<Printer::Job> command, const JobInfo& job, const pdf::Font& font,
                const pdf::Paper& paper)
      : command_(std::move(command)),
        job_(job),
        doc_(font, paper, [this](std::string_view b) { command_->write(b); }) {
    begin(doc_, job_);
  }
  void write(std::string_view bytes) override {
    as_printer_error([&] { doc_.write(bytes); });
  }
  void finish() override {
    // Finishing the document still sends bytes through the sink, so the command's own finish has
    // to come after it.
    as_printer_error([&] { doc_.finish(job_name(job_)); });
    command_->finish();
  }
  void abort() noexcept override { command_->abort(); }

 private:
  std::unique_ptr<Printer::Job> command_;
  JobInfo job_;
  pdf::Document doc_;
};

}  // namespace

std::unique_ptr<Printer::Job> pdf_file_job(PdfFile& file, const JobInfo& job, const pdf::Font& font,
                                           const pdf::Paper& paper) {
  file.begin_report(job, font, paper);
  return std::make_unique<PdfFileJob>(file);
}

std::unique_ptr<Printer::Job> pdf_command_job(std::unique_ptr<Printer::Job> command, const JobInfo& job,
                                              const pdf::Font& font, const pdf::Paper& paper) {
  return std::make_unique<PdfCommandJob>(std::move(command), job, font, paper);
}

}  // namespace lr
