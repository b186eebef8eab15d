/*
 * Looks up report titles in the reports menu's own items, so a new row there needs no change here.
 */
#include "reports/report_names.h"

#include "platform/core/proc_scope.h"
#include "reports/reports_menu.h"

namespace lr {

std::string_view report_name(std::string_view procedure) {
  // Weekly Reports, Set Print Options and Quit have a null procedure, which must not reach the
  // comparison.
  for (const ReportsMenuItem& it : reports_menu_items())
    if (it.procedure && it.procedure == procedure) return it.text;
  return {};
}

std::string running_report_name() {
  // Procedures that are no menu item, such as BOWLRPTM, give an empty name and are passed over.
  for (const std::string& p : proc_chain())
    if (const std::string_view name = report_name(p); !name.empty()) return std::string(name);
  return {};
}

}  // namespace lr
