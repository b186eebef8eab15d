/*
 * Defines the columns of the member and team sheets and converts between stored values and the
 * text of a cell. Most member columns are built from the member form's own fields, so their labels
 * and pictures follow the form. Each column's kind then decides how column_text shows a record's
 * value. In the other direction read_phone and read_number take typed text and refuse what they
 * cannot read, while digits_of and digits_typed count places, in a picture and in a typed number,
 * so that the two can be compared. Both column lists are built on the first call and shared from
 * then on.
 */
#include "roster/roster_columns.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "members/member_form.h"
#include "members/team_screen.h"
#include "platform/core/cp437.h"
#include "platform/core/text.h"
#include "platform/ui/picture.h"

namespace lr::roster {
namespace {

// "    Home Phone:" -> "Home Phone".
std::string label_of(std::string_view form_label) {
  std::string s(trim(form_label));
  if (!s.empty() && s.back() == ':') s.pop_back();
  return s;
}

// The reference is to the form's own entry, from which the column takes its label, picture and
// check.
const MemberFormField& form_field(std::string_view field) {
  for (const MemberFormField& f : member_form_fields())
    if (f.field == field) return f;
  std::abort();  // the table below names only fields of the form
}

Column from_form(std::string_view field, std::string alias = {}) {
  const MemberFormField& f = form_field(field);
  // An X or ! anywhere in the picture makes the column text; a picture of digits alone makes it a
  // whole number.
  const bool text = f.picture.find('X') != std::string::npos || f.picture.find('!') != std::string::npos;
  return {.label = label_of(f.label), .alias = std::move(alias), .kind = text ? ColumnKind::Text : ColumnKind::Whole,
          .field = f.field, .picture = f.picture, .proper_on_add = f.check == MemberCheck::ProperOnAdd};
}

// Two form fields share this one column, under the label of the area code.
Column phone(std::string_view area_field, std::string_view number_field) {
  return {.label = label_of(form_field(area_field).label), .kind = ColumnKind::Phone, .field = std::string(area_field),
          .second_field = std::string(number_field)};
}

Column figure(std::string label, std::string field, int decimals = 0) {
  return {.label = std::move(label), .kind = ColumnKind::Figure, .field = std::move(field), .decimals = decimals};
}

std::string plain(double v, int decimals) {
  std::string s(trim(number_text(v, 20, decimals)));
  return s;
}

}  // namespace

// The order here is the order in which member_rows reads a row's cells.
const std::vector<Column>& member_columns() {
  static const std::vector<Column> columns = [] {
    std::vector<Column> c;
    c.push_back({.label = label_of(" Member Number:"), .kind = ColumnKind::Number, .field = "BNO"});
    for (const char* f : {"BNAME", "BSTREET", "BCITYPROV", "BPOSTALCD"}) c.push_back(from_form(f));
    c.push_back(phone("BHAREACD", "BHPHONE"));
    c.push_back(phone("BWAREACD", "BWPHONE"));
    Column ext = from_form("BWEXT");
    // Replaces the label taken from the form; picture and field stay the form's.
    ext.label = "Ext";
    c.push_back(ext);
    c.push_back(from_form("BABCWIBCNO"));
    c.push_back(from_form("BSEX", "Sex"));
    c.push_back(from_form("BTYPE", "Type"));
    for (const char* f : {"BSTARTAVG", "BLYRHCAP", "BTEAMNO", "BPOSITION"}) c.push_back(from_form(f));
    // As the member display words them.
    c.push_back(figure("Total Games", "BNGAMES"));
    c.push_back(figure("Average", "BAVG", 1));
    c.push_back(figure("Handicap", "BHCAP"));
    return c;
  }();
  return columns;
}

const std::vector<Column>& team_columns() {
  static const std::vector<Column> columns = {
      {.label = "Team Number", .kind = ColumnKind::Number, .field = "TNO"},
      {.label = "Name", .kind = ColumnKind::Text, .field = "TNAME", .picture = team_name_picture()},
      figure("Points 1Q", "TPTSQ1", 2),
      figure("Points 2Q", "TPTSQ2", 2),
      figure("Points 3Q", "TPTSQ3", 2),
      figure("Points 4Q", "TPTSQ4", 2),
      figure("Aggregate", "TPTSYTD", 2),
  };
  return columns;
}

// Brings a header to one form for comparing: lower case, each run of white space as one blank,
// none at either end. "  Home   PHONE " becomes "home phone".
std::string header_key(std::string_view header) {
  std::string out;
  for (const char ch : header) {
    // isspace and tolower are undefined for negative values, which a plain char above 127 can be.
    const auto c = static_cast<unsigned char>(ch);
    if (std::isspace(c)) {
      // Nothing is added while the result is empty, which drops leading blanks.
      if (!out.empty() && out.back() != ' ') out += ' ';
      continue;
    }
    out += static_cast<char>(std::tolower(c));
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The number is stored as one figure, so 5550142 splits into 555 and 142, and the padding to four
// digits restores 0142. The area code is left out when it is 0, and no phone at all gives an empty
// text.
std::string phone_text(double area, double number) {
  if (area == 0 && number == 0) return "";
  const auto n = static_cast<long>(number);
  char buf[32];
  if (area == 0)
    std::snprintf(buf, sizeof buf, "%03ld-%04ld", n / 10000, n % 10000);
  else
    std::snprintf(buf, sizeof buf, "%03ld %03ld-%04ld", static_cast<long>(area), n / 10000, n % 10000);
  return buf;
}

std::string column_text(const WorkArea& area, const Column& c) {
  switch (c.kind) {
    case ColumnKind::Number:
      return plain(area.num(c.field), 0);
    case ColumnKind::Text:
      // Stored text is CP437 and padded; the cell gets UTF-8 without the padding.
      return utf8_from_cp437(rtrim(area.str(c.field)));
    case ColumnKind::Whole: {
      // What the form shows: its picture, zero as blanks.
      return std::string(trim(transform(area.num(c.field), c.picture)));
    }
    case ColumnKind::Phone:
      return phone_text(area.num(c.field), area.num(c.second_field));
    case ColumnKind::Figure:
      return plain(area.num(c.field), c.decimals);
  }
  return "";
}

// Only the digits count, wherever the blanks, dashes, points and brackets stand. Seven digits are
// a number without area code, ten have the area code first, and any other count is refused.
std::optional<Phone> read_phone(std::string_view text) {
  std::string digits;
  for (const char ch : text) {
    if (ch >= '0' && ch <= '9') {
      digits += ch;
    } else if (ch != ' ' && ch != '-' && ch != '.' && ch != '(' && ch != ')') {
      return std::nullopt;
    }
  }
  // An empty cell is a valid answer, zeros in both fields, and so clears a stored phone.
  if (digits.empty()) return Phone{};
  if (digits.size() == 7) return Phone{0, std::strtod(digits.c_str(), nullptr)};
  if (digits.size() == 10)
    return Phone{std::strtod(digits.substr(0, 3).c_str(), nullptr), std::strtod(digits.substr(3).c_str(), nullptr)};
  return std::nullopt;
}

// An empty text reads as 0. With decimal_comma "12,5" is 12.5; without it the comma is refused.
std::optional<double> read_number(std::string_view text, bool decimal_comma) {
  std::string s(trim(text));
  if (s.empty()) return 0.0;
  bool point = false, digit = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // A reference, so that a comma turned into a point is also what strtod sees at the end.
    char& c = s[i];
    if (decimal_comma && c == ',') c = '.';
    if (c == '-' && i == 0) continue;
    // Only the first point passes; a second one fails the digit test below.
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    digit = true;
  }
  // Refuses a lone "-" or ".", which have passed the loop.
  if (!digit) return std::nullopt;
  return std::strtod(s.c_str(), nullptr);
}

// Counts the places a picture gives a number: 999.9 has 3 whole and 1 decimal.
Digits digits_of(std::string_view picture) {
  const Picture p = Picture::parse(picture);
  Digits d;
  bool after_point = false;
  for (const char c : p.mask) {
    if (c == '.') after_point = true;
    if (c == '9' || c == '#') ++(after_point ? d.decimals : d.whole);
  }
  return d;
}

// Counts the places a typed number really needs. "007.50" needs 1 and 1, as zeros in front and at
// the end carry no value, while "0.0" keeps one whole digit and no decimals. It does not check
// that the characters are digits.
Digits digits_typed(std::string_view text, bool decimal_comma) {
  std::string_view s = trim(text);
  if (!s.empty() && s[0] == '-') s.remove_prefix(1);
  const std::size_t point = decimal_comma ? s.find_first_of(".,") : s.find('.');
  std::string_view whole = s.substr(0, point);
  std::string_view frac = point == std::string_view::npos ? std::string_view() : s.substr(point + 1);
  while (whole.size() > 1 && whole[0] == '0') whole.remove_prefix(1);
  while (!frac.empty() && frac.back() == '0') frac.remove_suffix(1);
  return {static_cast<int>(whole.size()), static_cast<int>(frac.size())};
}

}  // namespace lr::roster
