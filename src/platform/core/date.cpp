/*
 * Converts between calendar dates and a serial day count, and between these and the stored and
 * displayed texts. Input passes through from_ymd, which rejects impossible dates before
 * days_from_civil does its arithmetic; output comes back through civil_from_days. Serial 0 is
 * reserved for the blank date, so the accessors and formatters test blank() before converting.
 * Typed text takes the extra step of expanding a short year around today's date.
 */
#include "platform/core/date.h"

#include <cstdio>

namespace lr {
namespace {

// Civil-from-days after H. Hinnant, with day 1 = 0000-03-01.
int32_t days_from_civil(int y, int m, int d) {
  // Years are counted from March, so January and February belong to the year before and the leap
  // day falls last. 1 March gets doy 0 and 1 January (153 * 10 + 2) / 5 = 306, with no leap test.
  y -= m <= 2;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe + 1;
}

struct Ymd {
  int y, m, d;
};

Ymd civil_from_days(int32_t z) {
  z -= 1;
  const int era = (z >= 0 ? z : z - 146096) / 146097;
  const int doe = z - era * 146097;
  // The corrections take out the leap days before dividing by 365. For the last day of an era, doe
  // 146096, this gives (146096 - 100 + 4 - 1) / 365 = 399; without the final term it would reach
  // 400.
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int y = yoe + era * 400;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  const int d = doy - (153 * mp + 2) / 5 + 1;
  const int m = mp + (mp < 10 ? 3 : -9);
  return {y + (m <= 2), m, d};
}

bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int month_length(int y, int m) {
  static const int len[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leap(y) ? 29 : len[m - 1];
}

std::optional<int> digits(std::string_view s) {
  if (s.empty()) return std::nullopt;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

}  // namespace

// The month is tested before month_length, which indexes its table by it.
std::optional<Date> Date::from_ymd(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > month_length(year, month))
    return std::nullopt;
  return Date(days_from_civil(year, month, day));
}

Date Date::from_dtos(std::string_view t) {
  if (t.size() != 8) return Date();
  auto y = digits(t.substr(0, 4)), m = digits(t.substr(4, 2)), d = digits(t.substr(6, 2));
  if (!y || !m || !d) return Date();
  return from_ymd(*y, *m, *d).value_or(Date());
}

Date::YearMonthDay Date::ymd() const {
  if (blank()) return {0, 0, 0};
  const Ymd c = civil_from_days(days_);
  return {c.y, c.m, c.d};
}

int Date::year() const { return blank() ? 0 : civil_from_days(days_).y; }
int Date::month() const { return blank() ? 0 : civil_from_days(days_).m; }
int Date::day() const { return blank() ? 0 : civil_from_days(days_).d; }

Date Date::plus_days(int n) const { return blank() ? Date() : Date(days_ + n); }

std::string Date::dtos() const {
  if (blank()) return std::string(8, ' ');
  const Ymd c = civil_from_days(days_);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", c.y, c.m, c.d);
  return buf;
}

std::string Date::dtoc(bool four) const {
  if (blank()) return four ? "    .  .  " : "  .  .  ";
  const Ymd c = civil_from_days(days_);
  char buf[16];
  if (four)
    std::snprintf(buf, sizeof buf, "%04d.%02d.%02d", c.y, c.m, c.d);
  else
    std::snprintf(buf, sizeof buf, "%02d.%02d.%02d", c.y % 100, c.m, c.d);
  return buf;
}

int expand_two_digit_year(int yy, Date today) {
  const int now = today.blank() ? 2000 : today.year();
  // With today in 1993 the window is 1943 to 2042: 42 first becomes 1942, falls below it and moves
  // to 2042, while 43 stays 1943.
  int year = now - now % 100 + yy;
  if (year > now + 49) year -= 100;
  if (year < now - 50) year += 100;
  return year;
}

std::optional<Date> parse_dtoc(std::string_view text, Date today) {
  bool any_digit = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') any_digit = true;
  }
  if (!any_digit) return Date();
  // Split on the points; blanks inside a part are ignored ("93. 1. 2").
  std::string parts[3];
  int p = 0;
  for (char c : text) {
    if (c == '.' || c == '/' || c == '-') {
      if (++p > 2) return std::nullopt;
    } else if (c != ' ') {
      parts[p] += c;
    }
  }
  if (p != 2) return std::nullopt;
  auto y = digits(parts[0]), m = digits(parts[1]), d = digits(parts[2]);
  if (!y || !m || !d) return std::nullopt;
  int year = *y;
  // The typed length decides, not the value: "0093" is the year 93, "93" a year near today.
  if (parts[0].size() <= 2) year = expand_two_digit_year(year, today);
  return Date::from_ymd(year, *m, *d);
}

}  // namespace lr
