#pragma once
// Texts on their way into the site's files: HTML and JSON escaping, dates,
// and numbers written as the printed reports write them.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/date.h"

namespace lr {

// Appends UTF-8 text escaped for HTML text and attribute values: & < > " '
// become entities, so a name is shown exactly as it was typed.
void append_html(std::string& out, std::string_view utf8);
std::string html(std::string_view utf8);

// Appends the JSON string of UTF-8 text, quotes included.
void append_json_string(std::string& out, std::string_view utf8);

// "2026-09-01"; "" for the blank date.
std::string iso_date(Date d);
void append_iso_date(std::string& out, Date d);
// The same of a yyyymmdd number.
void append_yyyymmdd(std::string& out, uint32_t date);

// A number as the reports print it (their rounding, half away from zero,
// to `decimals`), without the blanks of its column: "181.4", "12.50".
std::string figure(double v, int decimals = 0);
void append_figure(std::string& out, double v, int decimals = 0);
// The same, but "" for 0 (the reports leave such a column blank).
std::string figure_or_blank(double v, int decimals = 0);

}  // namespace lr
