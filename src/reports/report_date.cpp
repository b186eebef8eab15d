/*
 * Prompts for a date on the result row. Both prompts go through read_date, which edits a local
 * copy of DFLTDATE; RPT_DATE then stores that copy, while ask_game_date just returns it.
 */
#include "reports/report_date.h"

#include <string>

#include "kit/screen_lines.h"
#include "league/settings.h"
#include "platform/keys/key.h"
#include "platform/screen/screen.h"
#include "platform/ui/form.h"

namespace lr {

namespace {

constexpr int kPromptCol = 20;

void clear_prompt_row() { screen().clear(ScreenRows::kResult, 0, ScreenRows::kResult, Screen::kCols - 1); }

// The prompt text at row 22, column 20, and the date field one column after
// it; returns the key that ended the entry.
Key read_date(const std::string& text, const char* field, const char* message, Date& d) {
  // The prompts differ in length, so the row is emptied first to keep the end of an older text
  // from showing.
  clear_prompt_row();
  screen().say(ScreenRows::kResult, kPromptCol, text);
  SHOWTODO(message);
  Form form;
  form.confirm = true;
  // The 32 characters of the report date prompt put its field at column 20 + 32 + 1 = 53.
  form.add({.row = ScreenRows::kResult,
            .col = kPromptCol + static_cast<int>(text.size()) + 1,
            .name = field,
            .bind = bind(d),
            .picture = "@D"});
  const Key k = form.read();
  screen().show_cursor(false);
  return k;
}

}  // namespace

Date RPT_DATE() {
  Date d = DFLTDATE();
  // The returned key is ignored, which is why Esc does not stop the report.
  read_date("The date used for the report is ", "dTempDate",
            "Enter the date to be used for the report and press Enter or PgDn", d);
  clear_prompt_row();
  SHOWTODO("Producing report ... Please wait");
  return DFLTDATE(d);
}

std::optional<Date> ask_game_date() {
  Date d = DFLTDATE();
  const Key k = read_date("Enter the date the games were played:", "dGameDate",
                          "Enter the date the games were played and press enter or PgDn", d);
  if (k == Key::Esc) return std::nullopt;
  return d;
}

}  // namespace lr
