#pragma once
// The common frame of a printed report.
//
// A report checks the printer and looks for a waiting Esc (either failing
// abandons it), chooses its table, order and selection, asks for the paper
// once per menu choice, shows its printing message, prints its pages to the
// printer output, ends the last page it began with a form feed and puts the
// work area back: selection cleared, the temporary index REPORT.NTX closed
// and deleted, also when the report fails part-way.
//
// run_report() is the whole frame for a report that lists one table; reports
// with steps of their own (a date asked first, data gathered before the
// printer check) use the pieces below in their own order.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "db/keys.h"
#include "platform/printer/printer.h"
#include "platform/table/workarea.h"
#include "reports/page.h"
#include "reports/sink.h"

namespace lr {

// Thrown to abandon a report: printer not ready and not retried, or an Esc
// waiting. The reports menu catches it; in the weekly batch it ends the batch.
struct ReportAbandoned {};
[[noreturn]] void abandon_report();

// Frame step 1: CHK_PRN(), abandoning the report when it is false.
void require_printer();
// An Esc waiting in the keyboard buffer (looked at, not taken).
bool esc_waiting();
// Frame step 2: abandons the report when an Esc is waiting.
void require_no_waiting_esc();

// The temporary index REPORT.NTX on an area, built from one of the report
// keys and made the only order in control. Closed and deleted when it goes.
class TempIndex {
 public:
  TempIndex(WorkArea& area, std::string_view expression);
  ~TempIndex();
  TempIndex(const TempIndex&) = delete;
  TempIndex& operator=(const TempIndex&) = delete;
  // Closes the index and builds it again on another key.
  void rebuild(std::string_view expression);

 private:
  void close() noexcept;
  WorkArea& area_;
  int order_ = 0;
  int before_ = 0;  // the order in control before
};

// A record filter on an area, cleared when it goes.
class Selection {
 public:
  Selection(WorkArea& area, RecordTest keep) : area_(area) { set(std::move(keep)); }
  ~Selection() { area_.clear_filter(); }
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;
  // Another filter, and the area back on its first record.
  void set(RecordTest keep) {
    area_.set_filter(std::move(keep));
    area_.go_top();
  }

 private:
  WorkArea& area_;
};

// An area switched to another of its orders, put back when it goes.
class OrderSwitch {
 public:
  OrderSwitch(WorkArea& area, int order) : area_(area), before_(area.order()) { area.set_order(order); }
  ~OrderSwitch() {
    try {
      area_.set_order(before_);
    } catch (...) {
      // Only reached while another error is on its way out.
    }
  }
  OrderSwitch(const OrderSwitch&) = delete;
  OrderSwitch& operator=(const OrderSwitch&) = delete;

 private:
  WorkArea& area_;
  int before_;
};

// Frame steps 4 to 8: the paper prompt when the new-page flag is false, the
// printing message on the message line, printer output on; pages through
// page(); finish() ends a begun page with a form feed and turns the output
// off. Left without finish() (an error), the output is turned off quietly.
class PrintJob {
 public:
  explicit PrintJob(std::string_view message);
  ~PrintJob();
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  Page& page() { return page_; }
  void finish();

 private:
  PrinterSink sink_;
  Page page_{sink_};
  bool open_ = false;
};

struct ReportPlan {
  std::string table;          // the alias of the table listed
  std::string index;          // key of REPORT.NTX; empty: the order in control
  RecordTest filter;          // the records listed; empty: all
  std::string message;        // the printing message
};

// What the body of run_report works with: the listed area on its first
// record, the page, and the means to change the selection (sections) and
// the order of REPORT.NTX.
struct ReportRun {
  WorkArea& area;
  Page& page;
  Selection& selection;
  std::optional<TempIndex>& index;
  // Another selection, from the first record.
  void select(RecordTest keep) { selection.set(std::move(keep)); }
  // REPORT.NTX on another key, from the first record.
  void reindex(std::string_view expression);
};

// The whole frame around body, which prints the pages.
void run_report(const ReportPlan& plan, const std::function<void(ReportRun&)>& body);

// The area's permanent index (SCORESD, TSCORESD), attached by the reports
// menu as its first order; attached here when it is not.
int permanent_order(WorkArea& area, std::string_view file, const KeyDef& key);

// Runs one reports-menu choice: an abandoned report ends it quietly; a
// printer that failed is told in an alert. True when it ran to its end.
bool run_guarded(const std::function<void()>& choice);

// A printer that failed, told in an alert: what failed, then what the
// device or the command said.
void show_printer_error(const PrinterError& e);

}  // namespace lr
