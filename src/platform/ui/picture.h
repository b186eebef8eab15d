#pragma once
// Pictures: how a value is shown and what may be typed where. Pure text work,
// no screen, so reports format with exactly the pictures the screens use.
//
// A picture is an optional function part ("@Z", "@!", "@D", "@Z 999-9999":
// '@', letters, then a blank before the template) and a template. Template
// characters a user types into:
//   9 digit (numbers also take a sign), # digit, blank or sign, X anything,
//   ! anything shown as a capital, A letter, N letter or digit,
//   Y logical Y/N, L logical T/F (Y/N also taken).
// In a number's template '.' is the decimal point and ',' a thousands comma
// (blank until a digit stands before it). Any other character is fixed text
// ("!:" takes one capital followed by a colon). Functions: Z shows zero as
// blanks, ! shows all letters as capitals, D marks a date (dates always take
// the date format, whatever the template).

#include <string>
#include <string_view>

#include "platform/core/number_text.h"  // number_text and plain_number, which SAY formats with
#include "platform/ui/value.h"

namespace lr {

struct Picture {
  std::string functions;  // the letters after '@', upper case
  std::string mask;       // the template; may be empty

  static Picture parse(std::string_view text);
  bool has(char function) const { return functions.find(function) != std::string::npos; }
};

// Whether a template character takes typing for a value of the type.
bool is_slot(char mask_char, ValueType type);
// Whether the typed CP437 character is allowed at a slot; returns the
// character to store (capitalised where the picture says so) or 0.
unsigned char accept_char(char mask_char, ValueType type, bool all_capitals, unsigned char typed);

// The effective template of a value under a picture: the given one, or the
// one the type implies (text: its length of 'X'; number: ten digits; logical:
// "L"; date: the date format).
std::string effective_mask(const Value& v, const Picture& p);

// The value as shown (SAY with a picture): "999.9" 123.45 -> "123.5",
// "@Z 999-9999" 0 -> 8 blanks, "999-9999" 5551234 -> "555-1234".
std::string transform(const Value& v, const Picture& p);
std::string transform(const Value& v, std::string_view picture);

// The template of a table's number field: width 6, decimals 2 -> "999.99".
std::string number_mask(int width, int decimals);

// Capital of a CP437 letter (ASCII and the accented letters that have one).
unsigned char cp437_upper(unsigned char c);
bool cp437_is_letter(unsigned char c);

}  // namespace lr
