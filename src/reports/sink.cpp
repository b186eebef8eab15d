/*
 * Passes report text on to the printer, each line joined with its line break into a single write.
 */
#include "reports/sink.h"

#include <string>

#include "platform/printer/printer.h"

namespace lr {

void PrinterSink::line(std::string_view text) {
  std::string bytes = "\r\n";
  bytes.append(text);
  printer().write(bytes);
}

void PrinterSink::form_feed() { printer().write("\f"); }

}  // namespace lr
