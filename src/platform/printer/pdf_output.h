#pragma once
// Reports as PDF, for Printer: a PDF file destination (a report file, or a
// port named by the environment) holding every report printed to it since
// it was chosen, and a command that takes each report as a PDF of its own.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pdf/document.h"
#include "platform/printer/job.h"
#include "platform/printer/printer.h"

namespace lr {

// The PDF file of a destination. The reports printed to it form one
// document, made under a temporary name beside the file and renamed over
// it when complete (commit), so the name always holds a whole PDF of the
// reports committed so far, or nothing when there are none yet. Reports
// made since the last commit are rendered again only when the document was
// dropped meanwhile (a report failed).
class PdfFile {
 public:
  // label names the destination in messages: "report file WEEK.PDF".
  PdfFile(std::filesystem::path file, std::string label, double timeout);
  ~PdfFile();
  PdfFile(const PdfFile&) = delete;
  PdfFile& operator=(const PdfFile&) = delete;

  // The file chosen as a new destination: a file can be made beside it,
  // and one of its name goes (it is being replaced by reports yet to come).
  // Throws PrinterError.
  void start_empty();

  void begin_report(const JobInfo& job, const pdf::Font& font, const pdf::Paper& paper);
  void write(std::string_view bytes);
  void end_report();
  // Writes the reports ended so far under the file's name; nothing to do
  // when none waits. Throws PrinterError, leaving the file as it was and
  // dropping the reports that waited.
  void commit();
  // Drops the report being printed and the ones waiting.
  void abort() noexcept;

 private:
  struct Report {
    JobInfo job;
    std::string bytes;
  };
  struct Render;
  void create_temp(Render& r);
  void erase_leftovers();
  void open_render(const pdf::Font& font, const pdf::Paper& paper);
  [[noreturn]] void fail(const std::string& what, int error);

  std::filesystem::path file_;
  std::string label_;
  double timeout_;
  std::vector<Report> written_;  // under the file's name
  std::vector<Report> waiting_;  // ended, in the render, not yet committed
  std::optional<Report> current_;
  std::unique_ptr<Render> render_;
  bool swept_ = false;  // a crashed run's temporary files beside the file erased
};

// The job of one report in a PDF file.
std::unique_ptr<Printer::Job> pdf_file_job(PdfFile& file, const JobInfo& job, const pdf::Font& font,
                                           const pdf::Paper& paper);
// One report as a PDF of its own to a command's job.
std::unique_ptr<Printer::Job> pdf_command_job(std::unique_ptr<Printer::Job> command, const JobInfo& job,
                                              const pdf::Font& font, const pdf::Paper& paper);

}  // namespace lr
