/*
 * Turns text, dates and numbers into the forms the pages and data files need. The append functions
 * add to the caller's string, which saves a temporary for each value in long output; html,
 * iso_date and figure wrap them and return a new one. Both escapers go byte by byte and leave
 * bytes from 0x80 up alone, so UTF-8 passes through whole.
 */
#include "publish/web_text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/core/number_text.h"

namespace lr {

void append_html(std::string& out, std::string_view utf8) {
  for (const char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
}

std::string html(std::string_view utf8) {
  std::string s;
  append_html(s, utf8);
  return s;
}

void append_json_string(std::string& out, std::string_view utf8) {
  out += '"';
  for (const char c : utf8) {
    // As a signed char, a UTF-8 byte would be negative and be taken for a control character below.
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      (out += '\\') += c;
    } else if (u < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", u);
      out += buf;
    } else {
      out += c;
    }
  }
  out += '"';
}

namespace {

void put2(std::string& out, int v) {
  out += static_cast<char>('0' + v / 10 % 10);
  out += static_cast<char>('0' + v % 10);
}

}  // namespace

void append_yyyymmdd(std::string& out, uint32_t d) {
  put2(out, static_cast<int>(d / 1000000));
  put2(out, static_cast<int>(d / 10000 % 100));
  out += '-';
  put2(out, static_cast<int>(d / 100 % 100));
  out += '-';
  put2(out, static_cast<int>(d % 100));
}

void append_iso_date(std::string& out, Date d) {
  // A blank date appends nothing, which json_head relies on to write null.
  if (d.blank()) return;
  const Date::YearMonthDay c = d.ymd();
  append_yyyymmdd(out, static_cast<uint32_t>(c.year * 10000 + c.month * 100 + c.day));
}

std::string iso_date(Date d) {
  std::string s;
  append_iso_date(s, d);
  return s;
}

void append_figure(std::string& out, double v, int decimals) {
  // number_text's rounding (the reports' num()), without its formatting:
  // the rounded magnitude is a whole number of units of the last decimal,
  // and its digits with the point put in are what "%.*f" prints of it.
  static constexpr double kScale[] = {1, 10, 100, 1000, 10000};
  const bool plain = decimals >= 0 && decimals <= 4;
  const double a = std::fabs(v);
  // The factor lifts a product that fell just short of a half: 1.005 at two decimals scales to
  // 100.49999999999999 and would round to 100, but with the factor it gives 101, printed as 1.01.
  const double scaled = plain ? a * kScale[decimals] * (1 + 1e-12) : 0;
  // Written as a negated "less than" so that NaN comes here too, along with magnitudes too large
  // to count in units.
  if (!plain || !(scaled < 9e15)) {
    const std::string s = number_text(v, 40, decimals);
    out += s.substr(s.find_first_not_of(' '));
    return;
  }
  // A whole number (games, pins, member numbers) needs no rounding.
  auto units = static_cast<uint64_t>(decimals == 0 && a == std::trunc(a) ? a : std::round(scaled));
  // Keeps the minus off a value that rounds to nothing: -0.001 at two decimals is 0.00.
  const bool zero = units == 0;
  char digits[32];
  char* p = digits + sizeof digits;
  // The buffer fills from its end: 12.5 at two decimals is 1250 units, so 0 and 5 go in, then the
  // point, then 2 and 1.
  for (int k = 0; k < decimals; ++k, units /= 10) *--p = static_cast<char>('0' + units % 10);
  if (decimals > 0) *--p = '.';
  do {
    *--p = static_cast<char>('0' + units % 10);
    units /= 10;
  } while (units != 0);
  if (v < 0 && !zero) *--p = '-';
  out.append(p, static_cast<size_t>(digits + sizeof digits - p));
}

std::string figure(double v, int decimals) {
  std::string s;
  append_figure(s, v, decimals);
  return s;
}

std::string figure_or_blank(double v, int decimals) { return v == 0 ? std::string() : figure(v, decimals); }

}  // namespace lr
