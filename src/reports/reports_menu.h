#pragma once
// The reports menu and its weekly batch.

#include <functional>
#include <span>

namespace lr {

// "Produce Reports" of the main menu.
void BOWLRPTM();

struct BatchReport {
  const char* name;
  void (*run)();
};

// The twelve reports of the weekly batch, in printing order.
std::span<const BatchReport> weekly_reports();

// Runs the reports one after the other under the report date already asked;
// the first report abandoned ends the batch (ReportAbandoned goes on to the
// caller).
void run_batch(std::span<const BatchReport> reports);

}  // namespace lr
