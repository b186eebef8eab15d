#include "reports/report_names.h"

#include <array>

#include "platform/core/proc_scope.h"

namespace lr {

namespace {

struct Named {
  std::string_view procedure, name;
};

constexpr std::array<Named, 19> kNames = {{
    {"BOWLRPAL", "Averages List"},
    {"BOWLRPAW", "ABC/WIBC Awards List"},
    {"BOWLRPBS", "Best Scratch Score"},
    {"BOWLRPBH", "Best Handicaped Score"},
    {"BOWLRPFS", "Fee Statements"},
    {"BOWLRPHS", "High Scratch Series"},
    {"BOWLRPHH", "High Handicaped Series"},
    {"BOWLRPIA", "Most Improved Average"},
    {"BOWLRPML", "Member Address List"},
    {"BOWLRPMA", "Member Scores Audit"},
    {"BOWLRPMS", "Member Statistics"},
    {"BOWLRPTR", "Roster and Statistics"},
    {"BOWLRPSR", "Scores Recap"},
    {"BOWLRPSS", "Score Sheets"},
    {"BOWLRPSL", "Spares List"},
    {"BOWLRPSM", "Summary Report"},
    {"BOWLRPTP", "Team Points List"},
    {"BOWLRPPR", "Team Points Recap"},
    {"BOWLRPTS", "Turkey Shoot Sheets"},
}};

}  // namespace

std::string_view report_name(std::string_view procedure) {
  for (const Named& n : kNames)
    if (n.procedure == procedure) return n.name;
  return {};
}

std::string running_report_name() {
  for (const std::string& p : proc_chain())
    if (const std::string_view name = report_name(p); !name.empty()) return std::string(name);
  return {};
}

}  // namespace lr
