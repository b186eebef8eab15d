#include "shell/laneroll.h"

#include <cstdio>

#include "db/bowlinit.h"
#include "db/help_location.h"
#include "db/league_files.h"
#include "db/league_stamp.h"
#include "db/tables.h"
#include "platform/core/error.h"
#include "platform/core/proc_scope.h"
#include "platform/core/visible_text.h"
#include "platform/dos/dos.h"
#include "platform/dos/writable.h"
#include "platform/keys/keyboard.h"
#include "platform/core/cp437.h"
#include "platform/screen/screen.h"
#include "platform/table/directory_lock.h"
#include "platform/table/held_files.h"
#include "platform/table/transaction.h"
#include "platform/table/workarea.h"
#include "platform/ui/memo_viewer.h"
#include "platform/ui/ui_settings.h"
#include "rules/bowlrule.h"
#include "rules/rules_check.h"
#include "db/rules_record.h"
#include "shell/bowllogo.h"
#include "shell/command_table.h"
#include "shell/error_handler.h"
#include "kit/ft_exist.h"
#include "kit/help.h"
#include "shell/main_menu.h"
#include "shell/publish_after_steps.h"
#include "kit/program_end.h"
#include "platform/table/file_swap.h"
#include "kit/notify.h"
#include "kit/screen_lines.h"
#include "kit/colours.h"
#include "league/settings.h"
#include "shell/start_options.h"

namespace lr {

namespace {

void set_run_options() {
  work_areas().set_hide_deleted(true);
  UiSettings& ui = ui_settings();
  ui.menu_wrap = true;
  ui.message_row = ScreenRows::kTodo;
  ui.message_centred = true;
  ui.exit_at_ends = false;
  // Four-digit years stay as they were found; the program never turns
  // them on itself.
  screen().show_cursor(false);
}

// Makes the data path the directory of every bare file name, for the DOS
// layer and the table store alike; returns it on the host.
std::string use_data_directory(const std::string& path) {
  DATAPATH(path);
  dos().set_default_dir(path);
  const auto host = dos().resolve(path);
  if (!host) return {};
  work_areas().set_data_directory(host->string());
  return host->string();
}

// A start-up failure: the lines on the console, a key, the end.
void tell_and_end(const std::vector<std::string>& lines, const std::string& start_colour, std::FILE* echo) {
  Screen& s = screen();
  // The path in the lines came from the command line or the environment:
  // its letters are shown as CP437 has them.
  for (const std::string& line : lines) s.console_line(host_text_on_screen(line));
  keyboard().wait();
  s.set_colour(start_colour);
  s.show_cursor(true);
  s.refresh();
  if (!echo) return;
  // The console lines go with the program's screen; the user still gets
  // to read them once the terminal is back.
  s.backend().release();
  for (const std::string& line : lines) std::fprintf(echo, "%s\n", visible_on_stream(line).c_str());
}

// Every file of the league the program may write to (the help table it
// only reads).
std::vector<std::string> league_files() {
  std::vector<std::string> files;
  for (std::string_view t : {kBowlerFile, kTeamFile, kScoresFile, kTScoresFile, kAwardsFile, kRulesFile}) {
    files.emplace_back(t);
    files.push_back(std::string(t.substr(0, t.size() - 3)) + "DBT");
  }
  for (std::string_view i : {kScoresIndexFile, kTScoresIndexFile, kReportIndexFile}) files.emplace_back(i);
  return files;
}

void warn_if_no_help() {
  if (help_table_path(work_areas())) {
    check_help_table();
    return;
  }
  notify("The Help Database was not found.;Help is not available.");
}

// A journal whose steps could not all be written again (a record damaged,
// or one written against a file that is no longer the one), kept aside.
void tell_journal_kept(const Recovery& r) {
  std::string text = "Not every step in the journal LANEROLL.JNL could be written again:";
  for (const std::string& line : wrap_text(r.not_written + ".", 66)) text += ";" + line;
  notify(text + ";;The journal is kept as " + r.kept_as + ". The tables hold the steps before it.");
}

// The run-wide error handler and F1 for as long as the program runs.
class RunWide {
 public:
  RunWide() : handler_(error_handler()) {
    install_error_handler();
    bind_help();
  }
  ~RunWide() {
    keyboard().unbind(Key::F1);
    set_error_handler(handler_);
  }
  RunWide(const RunWide&) = delete;
  RunWide& operator=(const RunWide&) = delete;

 private:
  ErrorHandler handler_;
};

}  // namespace

int LANEROLL(const std::vector<std::string>& words, std::FILE* echo) {
  ProcScope proc("LANEROLL");
  Screen& s = screen();
  const std::string start_colour = s.colour();
  PARMSET(words);

  set_run_options();
  DFLTDATE(today());
  const StartOptions options = read_options(s.backend().colour_capable());
  ISFIVEPIN(options.five_pin);
  use_palette(options.colour ? kColourPalette : kMonoPalette);
  PRTFILE(std::string(60, ' '));
  PRTPORT(0);
  HCAPMIN(0);

  const DataPath path = find_data_path(options, dos());
  if (!FT_EXIST(path.path)) {
    tell_and_end(bad_data_path_lines(path), start_colour, echo);
    return kExitFailed;
  }
  // Held until the program ends, so a second copy on this league's data is
  // turned away before it shows anything: the directory, and the league's
  // files by what they are, however this copy or another reached them
  // (links, another spelling of the path), still held while the
  // directory's lock is let go of at the end.
  const std::string host_dir = use_data_directory(path.path);
  const HeldFiles files(host_dir, held_league_file_names());
  const DirectoryLock claim(host_dir);
  if (claim.in_use() || files.in_use()) {
    tell_and_end(data_path_in_use_lines(host_dir), start_colour, echo);
    return kExitFailed;
  }
  // BOWLER.DBF beside BOWLER.dbf: which is the league's is not for the
  // program to guess.
  if (const auto twins = case_twins(host_dir); !twins.empty()) {
    tell_and_end(case_twin_lines(host_dir, twins), start_colour, echo);
    return 1;
  }
  // Said now, not at the first write after a form has been filled in.
  if (const auto ro = first_unwritable(host_dir, league_files())) {
    tell_and_end(read_only_data_lines(host_dir, ro->name, ro->reason), start_colour, echo);
    return kExitFailed;
  }

  RunWide run_wide;
  if (options.logo) BOWLLOGO();
  // A step that a crash cut off is undone before any table is looked at.
  if (claim.held()) {
    const Recovery r = recover_journal(work_areas().data_directory());
    if (r.rolled_back) s.console_line("An unfinished change to the League Databases was undone");
    if (!r.not_written.empty()) tell_journal_kept(r);
  }
  if (claim.held() && recover_file_swap(work_areas().data_directory()).finished)
    s.console_line("An unfinished change to the League Databases was completed");
  BOWLINIT(BOWLRULE);
  warn_if_no_help();
  correct_rules_at_start();
  load_rules_from_table();

  PublishAfterSteps publishing;
  publishing.publish();
  try {
    main_menu();
  } catch (const EndProgram&) {
    // A restore of older tables: the next start upgrades them.
  }

  s.set_colour(start_colour);
  work_areas().close_all();
  // This run judged the league at its start and wrote it since: the next
  // start need judge only what someone else changes meanwhile.
  if (claim.held()) stamp_league(work_areas().data_directory());
  s.clear_all();
  s.set_cursor(0, 0);
  s.show_cursor(true);
  return kExitDone;
}

}  // namespace lr
