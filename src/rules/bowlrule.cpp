/*
 * Runs the pages of rules_pages() in turn: each is drawn, read through a form bound to the RULES
 * record, and, unless left with Esc, passed to its accept function. Esc only skips that step; the
 * next page still opens. One RulesPageState serves the whole run, and the record is committed
 * once, after the last page.
 */
#include "rules/bowlrule.h"

#include "db/tables.h"
#include "platform/core/proc_scope.h"
#include "platform/table/transaction.h"
#include "platform/ui/table_binding.h"
#include "rules/rules_pages.h"
#include "kit/hold_screen.h"
#include "kit/screen_lines.h"

namespace lr {

namespace {

void read_page(const RulesPage& page, RulesPageState& state) {
  Screen& s = screen();
  {
    ScreenUpdate update(s);
    SHOWSCRN(page.title);
    s.show_cursor(true);
    if (page.headings) draw_texts({{3, kCentred, kRulesHeading1}, {4, kCentred, kRulesHeading2}});
    draw_texts(page.texts);
  }
  Key last;
  {
    // The form is gone before accept runs, so the closing key is kept outside this block.
    FormBuilder form;
    for (Field f : page.fields) {
      f.bind = bind(state.rules, f.name);
      form.add(std::move(f));
    }
    if (page.extra) page.extra(state);
    HOLDSCRN();
    SHOWTODO(kRulesInstruction);
    last = form.read();
  }
  s.show_cursor(false);
  if (last != Key::Esc && page.accept) page.accept(state);
}

}  // namespace

void BOWLRULE() {
  ProcScope proc("BOWLRULE");
  WorkAreas& areas = work_areas();
  WorkArea& rules = areas.use(kRulesFile);
  go_to_rules_record(rules);
  RulesPageState state{rules};
  for (const RulesPage& page : rules_pages()) read_page(page, state);
  {
    Transaction t;  // what the pages stored in the record, saved as one
    rules.commit();
    t.commit();
  }
  screen().clear_all();
  areas.close_all();
}

}  // namespace lr
