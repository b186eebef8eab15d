// BOWLRPSO: the "Set Print Options" screen of the reports menu.
#include "reports/print_options.h"

#include <filesystem>
#include <string>
#include <vector>

#include "kit/hold_screen.h"
#include "kit/notify.h"
#include "kit/radio_group.h"
#include "kit/screen_lines.h"
#include "kit/screen_stack.h"
#include "kit/colours.h"
#include "league/settings.h"
#include "platform/core/proc_scope.h"
#include "platform/dos/dos.h"
#include "platform/printer/destination.h"
#include "platform/printer/printer.h"
#include "platform/core/cp437.h"
#include "platform/screen/screen.h"
#include "platform/ui/form.h"
#include "reports/file_name.h"
#include "reports/frame.h"
#include "reports/layout.h"
#include "reports/printer_check.h"

namespace lr {

namespace {

struct Text {
  int row, col;
  const char* text;
};

constexpr int kCentre = -1;

const std::vector<Text> kTexts = {
    {6, kCentre, "Printing Destinations"},
    {7, kCentre, "---------------------"},
    {12, 10, "Use the space bar to select your choice then press Enter."},
    {15, 10, "If you selected File, enter the name of the file below."},
    {17, 10, "Please Note. If no extension is specified .PRN will be used."},
};

const std::vector<std::string> kChoices = {"LPT1", "LPT2", "LPT3", "COM1", "COM2", "File"};
constexpr int kFileChoice = 6;
constexpr int kFileNameWidth = 60;

void draw_screen() {
  ScreenUpdate update(screen());
  SHOWSCRN("Printing Options");
  screen().show_cursor(true);
  for (const Text& t : kTexts) {
    if (t.col == kCentre)
      screen().say(t.row, 0, centred(t.text));
    else
      screen().say(t.row, t.col, t.text);
  }
}

// Reads the form once, the cursor first in the port choice or, after a
// refused file name, in the name; false on Esc.
bool read_form(double& choice, std::string& file, bool at_file_name) {
  Key last;
  {
    FormBuilder form;
    RADIOBTNNE({.field = "nPort",
                .value = bind(choice),
                .row = 9,
                .col = 7,
                .caption = "Which printer port would you like your reports sent to?",
                .choice = choice,
                .items = kChoices,
                .colour = NCOLOR()});
    if (at_file_name) form.form().start = form.form().size();
    form.add({.row = 16,
              .col = 10,
              .name = "cFileName",
              .bind = bind(file),
              .when = [&choice](Get&) { return choice == kFileChoice; }});
    HOLDSCRN();
    SHOWTODO("Change the information shown above and press PgDn");
    last = form.read();
  }
  return last != Key::Esc;
}

void com_port_notice(const std::string& device) {
  notify(device + " is assumed to be working and   ;" + "set to the correct speed and parity.;" +
         "You should always set its correct   ;" + "settings using the DOS MODE command.");
}

// Opens the report file PRTFILE names; on failure tells why and puts the old
// name back.
bool open_report_file(const std::string& old_name) {
  const std::optional<std::filesystem::path> host = dos().resolve(PRTFILE());
  try {
    if (!host) throw PrinterError("The drive of " + PRTFILE() + " does not exist.");
    printer().direct_to_file(*host);
    return true;
  } catch (const PrinterError& e) {
    show_printer_error(e);
    PRTFILE(old_name);
    return false;
  }
}

enum class Outcome { Done, PortRefused, NameRefused };

// Carries out the choice; the form is shown again after a refusal.
Outcome carry_out(int choice, const std::string& file) {
  const int port = choice - 1;
  if (choice >= 1 && choice <= 3) {
    if (!CHK_PRN(port)) return Outcome::PortRefused;
    direct_printer_to_port(port);
    PRTPORT(port);
    return Outcome::Done;
  }
  if (choice == 4 || choice == 5) {
    direct_printer_to_port(port);
    PRTPORT(port);
    com_port_notice(*port_device(port));
    return Outcome::Done;
  }
  const std::string old_name = PRTFILE();
  if (FILEOK(file) && open_report_file(old_name)) {
    PRTPORT(5);
    return Outcome::Done;
  }
  SHOWTODO("");
  return Outcome::NameRefused;
}

}  // namespace

void BOWLRPSO() {
  ProcScope proc("BOWLRPSO");
  DP_PUSHVID();
  NCOLOR();
  double choice = PRTPORT() + 1;
  // The report file name is shown as the screen shows host text, and cut
  // when longer than the field (a long data directory); left as it was
  // shown, it still stands for the whole name as the host spells it.
  const std::string whole = PRTFILE();
  const std::string shown = fit(host_text_on_screen(whole), kFileNameWidth);
  std::string file = shown;
  Outcome outcome = Outcome::PortRefused;
  for (;;) {
    draw_screen();
    if (!read_form(choice, file, outcome == Outcome::NameRefused)) break;
    outcome = carry_out(static_cast<int>(choice), file == shown ? whole : file);
    if (outcome == Outcome::Done) break;
  }
  DP_POPVIDE();
}

}  // namespace lr
