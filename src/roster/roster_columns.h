#pragma once
// The columns of the roster files: one per field of the member form (headed
// by the form's own label), the phone numbers as one column each, and the
// figures scoring keeps as read-only columns at the end; the teams' file
// likewise. Export writes them in this order; import finds them by name.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table/workarea.h"

namespace lr::roster {

enum class ColumnKind {
  Number,  // the member or team number: blank for a new one
  Text,    // a C field through the form's picture
  Whole,   // an N field through the form's picture
  Phone,   // area code and number fields as "999 999-9999"
  Figure,  // kept by scoring: written, and on import it must stand unchanged
};

struct Column {
  std::string label = {};         // the header ("Last Year's Avg")
  std::string alias = {};         // a shorter header also taken ("Sex"), or empty
  ColumnKind kind = ColumnKind::Text;
  std::string field = {};         // the table field (the area code's for a phone)
  std::string second_field = {};  // a phone's number field
  std::string picture = {};       // the form's picture of the field
  int decimals = 0;          // a figure's decimals as written
  bool proper_on_add = false;  // the Add form puts it in proper case
};

// BOWLER's columns: the member form's fields in its order, then games,
// average and handicap.
const std::vector<Column>& member_columns();
// TEAM's: the number and name of the team form, then the points.
const std::vector<Column>& team_columns();

// A header as typed, made comparable: blanks around and doubled inside
// dropped, letters small.
std::string header_key(std::string_view header);

// A column's value of the current record as written to the file (UTF-8).
std::string column_text(const WorkArea& area, const Column& c);

// "905 555-1234", "555-1234" without an area code, "" for none.
std::string phone_text(double area, double number);
// A phone as typed: digits, with blanks, '-', '.', '(' and ')' between; 7
// digits, or 10 with the area code. Both 0 for a blank.
struct Phone {
  double area = 0, number = 0;
};
std::optional<Phone> read_phone(std::string_view text);

// A number as a spreadsheet writes it: blank is 0; ',' as the decimal point
// too where the file's separator is ';'. nullopt when it is none.
std::optional<double> read_number(std::string_view text, bool decimal_comma);

// Whether a number fits a picture's template ("999.9": 3 digits and 1
// decimal): how many whole digits and decimals the template has.
struct Digits {
  int whole = 0, decimals = 0;
};
Digits digits_of(std::string_view picture);
// The whole digits and decimals a number is typed with ("180.50": 3, 1;
// trailing zeros of the decimals do not count).
Digits digits_typed(std::string_view text, bool decimal_comma);

}  // namespace lr::roster
