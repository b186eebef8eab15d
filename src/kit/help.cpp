#include "kit/help.h"

#include <filesystem>
#include <optional>
#include <string>

#include "db/help_location.h"
#include "db/table_salvage.h"
#include "db/tables.h"
#include "platform/core/error.h"
#include "platform/core/proc_scope.h"
#include "platform/core/run_state.h"
#include "platform/keys/keyboard.h"
#include "platform/core/cp437.h"
#include "platform/screen/screen.h"
#include "platform/table/dbf.h"
#include "platform/table/dbt.h"
#include "platform/table/selection_scope.h"
#include "platform/table/workarea.h"
#include "platform/ui/memo_viewer.h"
#include "platform/ui/read_context.h"
#include "kit/notify.h"
#include "kit/screen_lines.h"
#include "kit/colours.h"
#include "kit/shadbox.h"

namespace lr {
namespace {

struct HelpWindow {
  int row, col, width, lines;
  std::string text;
};

// A value of the current record that does not read (a text whose memo lies
// past the end of a memo file cut short, a position that is no number) would
// show as an empty or misplaced window: it is a damaged help table.
void check_record(const WorkArea& help, std::optional<uint64_t> memo_blocks) {
  // Only the fields help reads: another field of a table written elsewhere
  // is none of its business.
  for (const char* name : {"HELPROW", "HELPCOL", "HELPWIDTH", "HELPLINES", "HELPTEXT"}) {
    const int pos = help.field_pos(name);
    if (pos == 0) continue;
    const FieldDef& f = help.field(pos);
    const std::string_view raw = help.table().raw(pos);
    // Some writers store "no memo" as block 0 rather than blanks.
    if (f.type == FieldType::Memo && raw.find_first_not_of(" 0") == std::string_view::npos) continue;
    const std::string why = value_problem(f, raw, memo_blocks);
    if (!why.empty())
      fail(Error{"read", std::string(kHelpFile), "record " + std::to_string(help.recno()) + ": " + f.name + " " + why});
  }
}

std::optional<uint64_t> memo_blocks_of(const std::string& table) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(memo_path_for(table), ec);
  if (ec) return std::nullopt;
  return (size + MemoFile::kBlock - 1) / MemoFile::kBlock;
}

// The first record that answers for the procedure or the variable.
std::optional<HelpWindow> look_up(WorkArea& help, const std::string& table, const std::string& proc,
                                  const std::string& var) {
  for (help.go_top(); !help.eof(); help.skip()) {
    if (rtrim(help.str("HELPPROC")) == proc || rtrim(help.str("HELPRVAR")) == var) {
      check_record(help, memo_blocks_of(table));
      return HelpWindow{static_cast<int>(help.num("HELPROW")), static_cast<int>(help.num("HELPCOL")),
                        static_cast<int>(help.num("HELPWIDTH")),
                        static_cast<int>(help.num("HELPLINES")), help.str("HELPTEXT")};
    }
  }
  return std::nullopt;
}

// A help table that cannot be read turns help off for the rest of the run,
// as a missing one does.
bool g_help_off = false;
const RunStateEntry kRunState{"help turned off (unreadable help table)", [] { g_help_off = false; }};

// Runs fn on the help table; a failure of the table (damaged, cut short, a
// memo file of 0 bytes) does not go to the program's error handler, whose
// only button would end the run: it is told once and help is turned off.
// False then.
template <class Fn>
bool with_help_table(const std::string& table, Fn&& fn) {
  WorkAreas& areas = work_areas();
  const SelectionScope back;  // use() selects the help table's area
  const ErrorHandler handler = error_handler();
  set_error_handler(nullptr);  // failures come back here as exceptions
  std::string why;
  try {
    WorkArea& help = areas.use(table, "HELP");
    fn(help);
    areas.close(help);
  } catch (const std::exception& e) {
    why = e.what();
    try {
      if (WorkArea* open = areas.find("HELP")) areas.close(*open);
    } catch (const std::exception&) {
    }
  }
  set_error_handler(handler);
  if (why.empty()) return true;
  g_help_off = true;
  notify("The Help Database cannot be read.;" + host_text_on_screen(why) + ";Help is not available.");
  return false;
}

}  // namespace

void check_help_table() {
  if (g_help_off) return;
  if (const auto table = help_table_path(work_areas()))
    with_help_table(*table, [&](WorkArea& help) {
      const auto blocks = memo_blocks_of(*table);
      for (help.go_top(); !help.eof(); help.skip()) check_record(help, blocks);
    });
}

void HELP(std::string_view procedure, int /*line*/, std::string_view variable) {
  const std::string proc = rtrim(procedure);
  // F1 inside the help window itself opens no second one.
  if (proc.rfind("HELP", 0) == 0 || g_help_off) return;
  WorkAreas& areas = work_areas();
  const auto table = help_table_path(areas);
  if (!table) return;

  ProcScope scope("HELP");
  Screen& s = screen();
  const SavedScreen saved = s.save_all();
  const std::string colour = HCOLOR();

  std::optional<HelpWindow> window;
  if (!with_help_table(*table, [&](WorkArea& help) { window = look_up(help, *table, proc, rtrim(variable)); })) {
    s.restore_all(saved);
    return;
  }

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
