#include "reports/printer_check.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "kit/notify.h"
#include "kit/screen_lines.h"
#include "kit/yes_no.h"
#include "league/settings.h"
#include "platform/core/cp437.h"
#include "platform/core/proc_scope.h"
#include "platform/printer/destination.h"
#include "platform/printer/printer.h"

namespace lr {

namespace {

constexpr int kFilePort = 5;

// For a port whose host device or file is not there (the printer "not
// powered on"): what the port stands for on this computer and the variable
// that points it elsewhere, on the information lines. False when the port
// leads somewhere that exists.
bool tell_missing_device(int port) {
  const auto device = port_device(port);
  const auto target = device ? host_target(*device) : std::nullopt;
  std::error_code ec;
  if (!target || target->kind != HostTarget::Kind::Path || std::filesystem::exists(target->text, ec)) return false;
  const std::string var = "LANEROLL_" + *device;
  const std::string path = host_text_on_screen(target->text);
  if (target->configured)
    SHOWINFO(var + " names " + path + ", which is not there.",
             "Set it to a printer device, a file or |command (such as |lp) and start again.");
  else
    SHOWINFO(*device + " prints to " + path + ", which this computer does not have.",
             "Set " + var + " to a printer device, a file or |command (|lp) and start again.");
  return true;
}

// The paper is lined up only where the destination prints on it: not the
// report file, nor a port that leads to a file or a command.
bool on_paper(int port) {
  if (port == kFilePort) return false;
  const std::optional<std::string> device = port_device(port);
  const std::optional<HostTarget> target = device ? host_target(*device) : std::nullopt;
  return !target || prints_on_paper(*target);
}

}  // namespace

int lpt_result(std::uint8_t status) {
  // The whole byte is compared, not single bits, so 0x91 gives 5 although 0x90 gives 0.
  switch (status) {
    case 0x90: return 0;
    case 0x18: return 2;
    case 0xF8: return 3;
    case 0x38: return 4;
    default: return 5;
  }
}

std::string_view lpt_message(int result) {
  switch (result) {
    case 0: return {};
    case 1: return "Invalid printer port specified. Please fix and try again.";
    case 2: return "Your printer is Off-line. Please put it on-line and try again.";
    case 3: return "Your printer is not powered on. Please turn it on and try again.";
    case 4: return "Your printer is out of paper. Please put paper in and try again.";
    default: return "Your printer has an error. Check the cables and power and try again.";
  }
}

int LPTSTAT(std::optional<double> port) {
  if (!port) return 1;
  // A fraction is dropped towards zero, so 2.7 checks port 2, while 3.0 gives result 1.
  const double p = static_cast<double>(static_cast<long long>(*port));
  if (p != 0 && p != 1 && p != 2) return 1;
  return lpt_result(printer().status(static_cast<int>(p)));
}

bool CHK_PRN(std::optional<double> port) {
  ProcScope scope("CHK_PRN");
  const double p = port ? *port : PRTPORT();
  if (p >= 3) return true;
  bool told = false;
  for (;;) {
    const int status = LPTSTAT(p);
    if (status == 0) {
      SHOWERROR(" ");
      if (told) SHOWINFO();
      return true;
    }
    SHOWERROR(lpt_message(status));
    if (status == 3) told = tell_missing_device(static_cast<int>(p)) || told;
    SHOWTODO("Press Y to retry or Esc to exit");
    if (!GETYORN()) {
      if (told) SHOWINFO();
      return false;
    }
  }
}

bool SET_TOP() { return new_page_flag(); }

bool SET_TOP(bool at_top) {
  new_page_flag(at_top);
  if (at_top && on_paper(static_cast<int>(PRTPORT()))) notify("Set your printer to the top of a new page.");
  return at_top;
}

}  // namespace lr
