/*
 * Tests the stored RULES values by building a form from each editor page and running the fields'
 * own ranges and checks, without reading any keys. The start-up routine repeats the test, showing
 * an alert and opening BOWLRULE each time, until nothing is refused.
 */
#include "rules/rules_check.h"

#include <algorithm>

#include "db/tables.h"
#include "kit/notify.h"
#include "platform/core/text.h"
#include "platform/core/visible_text.h"
#include "platform/ui/form.h"
#include "platform/ui/picture.h"
#include "platform/ui/table_binding.h"
#include "rules/bowlrule.h"
#include "rules/rules_pages.h"

namespace lr {
namespace {

// The text a field follows on its page: the last one on its row that ends
// before the field's column.
std::string prompt_of(const RulesPage& page, const Field& f) {
  const ScreenText* best = nullptr;
  // For LMPERTEAM at row 16, column 37, this takes the text at column 10; the one at column 39
  // starts after the field.
  for (const ScreenText& t : page.texts)
    if (t.row == f.row && t.col != kCentred && t.col < f.col && (!best || t.col > best->col)) best = &t;
  return best ? rtrim(best->text) : f.name;
}

std::string shown(const Value& v) {
  if (type_of(v) == ValueType::Number) return plain_number(as_number(v));
  return "\"" + visible_on_screen(rtrim(as_text(v))) + "\"";
}

constexpr std::size_t kMostLines = 12;  // the alert keeps room for its other lines

// Why a field's check refuses, for the fields that have one.
std::string check_reason(const std::string& field) {
  if (field == "MISSPINS") return "pins go only with 100.00 percent";
  if (field == "BKUPDRIVE") return "a drive from A: to Z:";
  return "not accepted";
}

}  // namespace

std::vector<std::string> rules_to_correct(WorkArea& rules) {
  std::vector<std::string> lines;
  for (const RulesPage& page : rules_pages()) {
    Form form;
    for (Field f : page.fields) {
      f.bind = bind(rules, f.name);
      form.add(std::move(f));
    }
    for (int i = 0; i < form.size(); ++i) {
      Field& f = form.field(i);
      const Value v = f.bind.get();
      std::string why;
      // A limit can depend on the record: a lineup of 4 with a roster of 3 gives "Range: 1 - 3".
      if (f.range && type_of(v) == ValueType::Number) {
        const double lo = f.range->lo(), hi = f.range->hi();
        if (as_number(v) < lo || as_number(v) > hi) why = "Range: " + plain_number(lo) + " - " + plain_number(hi);
      }
      // The check is asked only when the range passed, so a field adds one line at most.
      if (why.empty() && f.check) {
        Get g(form, i);
        if (!f.check(g)) why = check_reason(f.name);
      }
      if (!why.empty()) lines.push_back(prompt_of(page, f) + " " + shown(v) + " (" + why + ")");
    }
  }
  // PRNPORT is in no page's field list, so the loop above does not reach it.
  const double port = rules.num("PRNPORT");
  if (port < 0 || port > 4) lines.push_back("printer port " + plain_number(port) + " (Range: 0 - 4)");
  return lines;
}

void correct_rules_at_start() {
  for (;;) {
    std::vector<std::string> lines;
    {
      WorkAreas& areas = work_areas();
      WorkArea& rules = areas.use(kRulesFile);
      if (go_to_rules_record(rules)) lines = rules_to_correct(rules);
      // Closed here because BOWLRULE opens RULES for itself and closes every table when it ends.
      areas.close(rules);
    }
    if (lines.empty()) return;
    std::string text = "The league's rules hold values the program cannot use:";
    // With 15 refused values, 12 are listed and "and 3 more" follows.
    const std::size_t n = std::min(lines.size(), kMostLines);
    for (std::size_t i = 0; i < n; ++i) text += ";" + lines[i];
    if (lines.size() > n) text += ";and " + std::to_string(lines.size() - n) + " more";
    text += ";Correct them in the rules editor that follows.";
    notify(text);
    BOWLRULE();
  }
}

}  // namespace lr
