#include "kit/help.h"

#include <optional>
#include <string>

#include "db/help_location.h"
#include "platform/core/proc_scope.h"
#include "platform/keys/keyboard.h"
#include "platform/screen/screen.h"
#include "platform/table/workarea.h"
#include "platform/ui/memo_viewer.h"
#include "platform/ui/read_context.h"
#include "kit/screen_lines.h"
#include "league/settings.h"
#include "kit/shadbox.h"

namespace lr {
namespace {

struct HelpWindow {
  int row, col, width, lines;
  std::string text;
};

// The first record that answers for the procedure or the variable.
std::optional<HelpWindow> look_up(WorkArea& help, const std::string& proc, const std::string& var) {
  for (help.go_top(); !help.eof(); help.skip()) {
    if (rtrim(help.str("HELPPROC")) == proc || rtrim(help.str("HELPRVAR")) == var)
      return HelpWindow{static_cast<int>(help.num("HELPROW")), static_cast<int>(help.num("HELPCOL")),
                        static_cast<int>(help.num("HELPWIDTH")),
                        static_cast<int>(help.num("HELPLINES")), help.str("HELPTEXT")};
  }
  return std::nullopt;
}

}  // namespace

void HELP(std::string_view procedure, int /*line*/, std::string_view variable) {
  const std::string proc = rtrim(procedure);
  // F1 inside the help window itself opens no second one.
  if (proc.rfind("HELP", 0) == 0) return;
  WorkAreas& areas = work_areas();
  const auto table = help_table_path(areas);
  if (!table) return;

  ProcScope scope("HELP");
  Screen& s = screen();
  const SavedScreen saved = s.save_all();
  const int area = areas.selected();
  const std::string colour = HCOLOR();

  WorkArea& help = areas.use(*table, "HELP");
  const auto window = look_up(help, proc, rtrim(variable));
  areas.close(help);
  areas.reselect(area);

  if (window) {
    const HelpWindow& w = *window;
    SHADBOX(w.row - 1, w.col - 1, w.row + w.lines, w.col + w.width, colour);
    SHOWTODO(kHelpInstruction);
    HCOLOR();
    view_memo(w.text, w.row, w.col, w.row + w.lines - 1, w.col + w.width - 1, colour);
  }
  s.restore_all(saved);
}

void bind_help() {
  keyboard().bind(Key::F1, [] { HELP(current_proc(), 0, current_field_name()); });
}

}  // namespace lr
