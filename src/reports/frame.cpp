/*
 * Carries a report from the printer check to its last form feed, using guard objects whose
 * destructors put things back when the body throws. run_report creates the index, the selection
 * and the print job in that order, so they unwind in reverse: printer output ends first, then the
 * filter is cleared, then the index goes. Abandoned reports and printer failures travel as
 * exceptions, which run_guarded turns into false.
 */
#include "reports/frame.h"

#include "db/indexes.h"
#include "db/keys.h"
#include "kit/notify.h"
#include "kit/screen_lines.h"
#include "league/settings.h"
#include "platform/core/error.h"
#include "platform/dos/disk.h"
#include "platform/keys/keyboard.h"
#include "platform/printer/printer.h"
#include "platform/core/cp437.h"
#include "reports/printer_check.h"
#include "reports/report_names.h"

namespace lr {

namespace {

constexpr const char* kReportIndex = "REPORT.NTX";

const KeyDef& key_named(std::string_view expression) {
  const KeyDef* k = report_key(expression);
  if (!k) fail(Error{"index", kReportIndex, "no report key " + std::string(expression)});
  return *k;
}

}  // namespace

void abandon_report() { throw ReportAbandoned{}; }

void require_printer() {
  if (!CHK_PRN()) abandon_report();
}

bool esc_waiting() {
  const std::optional<Key> k = keyboard().peek();
  return k && *k == Key::Esc;
}

void require_no_waiting_esc() {
  if (esc_waiting()) abandon_report();
}

TempIndex::TempIndex(WorkArea& area, std::string_view expression) : area_(area), before_(area.order()) {
  rebuild(expression);
}

// The old order is restored only if its number still exists once the temporary one is closed.
// Nothing may escape a destructor, so a failure here is swallowed.
TempIndex::~TempIndex() {
  close();
  try {
    if (before_ <= area_.order_count()) area_.set_order(before_);
  } catch (...) {
    // Natural order stays in control; the report's own error came first.
  }
}

// Closing comes first because every key is built into the same file, REPORT.NTX.
void TempIndex::rebuild(std::string_view expression) {
  close();
  const KeyDef& key = key_named(expression);
  order_ = build_index(area_, kReportIndex, key);
  area_.set_order(order_);
  area_.go_top();
}

// An order_ of 0 means nothing is attached, yet the file is still deleted, which also clears a
// leftover before the first build.
void TempIndex::close() noexcept {
  if (order_ != 0) {
    try {
      area_.close_order(order_);
    } catch (...) {
      // The file is deleted below whatever happened to its last write.
    }
    order_ = 0;
  }
  disk::remove(work_areas().path_of(kReportIndex, ".NTX"));
}

PrintJob::PrintJob(std::string_view message) {
  if (!SET_TOP()) SET_TOP(true);
  SHOWTODO(message);
  printer().begin({.title = running_report_name(),
                   .league = LEAGUENAME(),
                   .page_length = static_cast<int>(MAXLPP())});
  open_ = true;
}

PrintJob::~PrintJob() {
  if (open_) printer().abort();
}

// The form feed runs while open_ is still true, so if it throws the destructor aborts the job;
// clearing open_ before end() keeps a failing end() from being followed by abort().
void PrintJob::finish() {
  if (page_.begun()) page_.form_feed();
  open_ = false;
  printer().end();
}

// A plan without a key starts with no index, so the first call creates it in run_report's own
// optional, which removes it at the end.
void ReportRun::reindex(std::string_view expression) {
  if (index)
    index->rebuild(expression);
  else
    index.emplace(area, expression);
  area.go_top();
}

void run_report(const ReportPlan& plan, const std::function<void(ReportRun&)>& body) {
  require_printer();
  require_no_waiting_esc();
  WorkArea& area = work_areas().select(plan.table);
  std::optional<TempIndex> index;
  if (!plan.index.empty()) index.emplace(area, plan.index);
  Selection selection(area, plan.filter);
  PrintJob job(plan.message);
  ReportRun run{area, job.page(), selection, index};
  body(run);
  job.finish();
}

int permanent_order(WorkArea& area, std::string_view file, const KeyDef& key) {
  if (area.order_count() == 0) attach_index(area, file, key);
  return 1;
}

bool run_guarded(const std::function<void()>& choice) {
  try {
    choice();
    return true;
  } catch (const ReportAbandoned&) {
    return false;
  } catch (const PrinterError& e) {
    show_printer_error(e);
    return false;
  }
}

void show_printer_error(const PrinterError& e) {
  // The printer's name, the command and its message come from the host, and
  // are shown as they stand: a ';' in a command starts no line of its own.
  std::vector<std::string> lines{host_text_on_screen(e.what())};
  if (!e.detail().empty()) lines.push_back(host_text_on_screen(e.detail()));
  notify_lines(lines);
}

}  // namespace lr
