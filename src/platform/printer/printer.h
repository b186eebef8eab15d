#pragma once
// The printer output of the run: the destination the program directed it to
// (a device LPT1-COM2 or a report file), switched on while a report prints.
// Bytes go out exactly as written; the report layer decides line breaks and
// form feeds.
//
// A device is opened when a report begins and closed when it ends, so each
// report reaches a command destination ("|lp") as one job. A report file is
// created empty when it is chosen and stays open; each report is added to it
// and written out when the report ends.
//
// A file whose name ends in ".pdf" (a report file, or a port's file named
// by the environment) and a "pdf|command" port get PDF: the same bytes as
// pages in DejaVu Sans Mono on the system's paper. A PDF file holds every
// report printed to it since it was chosen, written under a temporary name
// and renamed over the file when a report ends (or, while the output is
// held, when it is released); a command gets each report as a PDF of its
// own.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/pdf/font.h"
#include "platform/pdf/paper.h"
#include "platform/printer/status.h"

namespace lr {

// A destination that refused the output: what failed, and the detail the
// device or the command gave (may be empty).
class PrinterError : public std::runtime_error {
 public:
  PrinterError(const std::string& what, std::string detail = {})
      : std::runtime_error(what), detail_(std::move(detail)) {}
  const std::string& detail() const { return detail_; }

 private:
  std::string detail_;
};

// What one report's printing is known by: the report's name and the
// league's (CP437, as the tables hold them), and the page length it keeps.
struct JobInfo {
  std::string title{};
  std::string league{};
  int page_length = 62;
};

// The job's name as the host shows it (UTF-8): "Averages List - Thursday
// Mixed", either part left out when blank, "Laneroll" when both are. A
// command destination gets it in the variable LANEROLL_JOB, never in its
// command line.
std::string job_name(const JobInfo& job);

class PdfFile;

class Printer {
 public:
  explicit Printer(StatusSource& status);
  ~Printer();
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // The status byte of parallel port 0-2.
  std::uint8_t status(int port) { return status_.status(port); }

  // Directs the output to "LPT1" ... "COM2" (a new destination, replacing the
  // one before; an open report file is closed). Unknown names are refused
  // (std::invalid_argument).
  void direct_to_device(std::string_view device);
  // Directs the output to a host file, created empty now (replacing a file of
  // that name; a PDF file is removed until a report is written to it).
  // Throws PrinterError when it cannot be created, or for a PDF when the
  // font cannot be found; the old destination then stays.
  void direct_to_file(const std::filesystem::path& file);
  // "LPT1" ... "COM2", or the report file's host path.
  std::string destination() const;

  // Printer output on for one report. The device is opened (the command
  // started) when the first bytes go out, so a report that prints nothing
  // sends nothing. Writing throws PrinterError when the device cannot be
  // opened.
  void begin(const JobInfo& job = {});
  // A failure turns the output off.
  void write(std::string_view bytes);
  // Printer output off: everything written is handed over, and a command
  // must take its whole input and end successfully. Throws PrinterError.
  void end();
  // Printer output off after a failure; reports nothing.
  void abort() noexcept;
  bool printing() const { return on_; }

  // While held, the reports ended in a PDF file are written out together at
  // release() instead of each at its end (a batch is made once). release()
  // throws PrinterError when the file cannot be written.
  void hold() { held_ = true; }
  void release();

  // Where the font of PDF output is looked for.
  void set_font_search(pdf::FontSearch search);

  // How long a device or command may take to accept output, and a command to
  // end once its input is complete, before it counts as failed.
  void set_timeout(double seconds) { timeout_ = seconds; }

  class Job;  // one report's open device or running command

 private:
  void flush();
  void open_job();
  void close_destination() noexcept;
  const pdf::Font& font();
  pdf::Paper paper() const;

  StatusSource& status_;
  std::string device_ = "LPT1";
  std::filesystem::path file_;
  int file_fd_ = -1;
  std::unique_ptr<Job> job_;
  std::unique_ptr<PdfFile> pdf_file_;  // the destination's PDF file, when it is one
  std::string pending_;
  JobInfo info_;
  bool on_ = false;
  bool held_ = false;
  double timeout_ = 60;
  pdf::FontSearch font_search_;
  std::unique_ptr<pdf::Font> font_;
};

// Directs the run-wide printer to the device of destination number 0-4
// (LPT1-COM2); any other number changes nothing.
void direct_printer_to_port(int port);

// The run-wide printer. Without an installed one, the host's (built on first
// use, with the host's port status).
Printer& printer();
// Installs p (nullptr: back to the host's); returns the one installed before.
Printer* install_printer(Printer* p);

}  // namespace lr
