#pragma once
// Calendar dates as the tables and screens use them: a day number, or blank.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lr {

class Date {
 public:
  Date() = default;  // the blank date
  static std::optional<Date> from_ymd(int year, int month, int day);
  // "YYYYMMDD" as stored in a D field; blanks or garbage give the blank date.
  static Date from_dtos(std::string_view text);

  bool blank() const { return days_ == 0; }
  int year() const;
  int month() const;
  int day() const;
  struct YearMonthDay {
    int year, month, day;
  };
  // All three at once; zeros for the blank date.
  YearMonthDay ymd() const;
  // Days since 0000-03-01 plus one; 0 is blank. Comparable and subtractable.
  int32_t serial() const { return days_; }
  Date plus_days(int n) const;

  std::string dtos() const;  // "YYYYMMDD", 8 blanks when blank
  // The display text: "yy.mm.dd", or "yyyy.mm.dd" when four-digit years are on.
  std::string dtoc(bool four_digit_years = false) const;

  friend bool operator==(Date a, Date b) { return a.days_ == b.days_; }
  friend auto operator<=>(Date a, Date b) { return a.days_ <=> b.days_; }

 private:
  explicit Date(int32_t d) : days_(d) {}
  int32_t days_ = 0;
};

// A two-digit year typed into a date field becomes the year nearest today in
// a window of 50 years back and 49 ahead.
int expand_two_digit_year(int yy, Date today);

// Parses a typed "yy.mm.dd" (or "yyyy.mm.dd") text. All blanks (digits blank)
// gives the blank date; an impossible date gives nullopt.
std::optional<Date> parse_dtoc(std::string_view text, Date today);

}  // namespace lr
