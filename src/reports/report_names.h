#pragma once
// The names the reports are known by (their items in the reports menu), for
// the print job: a spooler's job title, a PDF's bookmark.

#include <string>
#include <string_view>

namespace lr {

// The name of the report procedure (BOWLRPAL: "Averages List"); empty for
// any other name.
std::string_view report_name(std::string_view procedure);

// The name of the innermost report among the procedures now running; empty
// when none is a report.
std::string running_report_name();

}  // namespace lr
