/*
 * Formats values under pictures and decides which typed characters a template takes.
 * Picture::parse splits the text into function letters and template, effective_mask supplies a
 * template by the value's type where none is given, and transform fills it in. Typing is judged
 * apart from that, by is_slot for the position and accept_char for the character. Nothing is kept
 * between calls; the only outside state read is the setting for four-digit years.
 */
#include "platform/ui/picture.h"

#include <cctype>

#include "platform/ui/ui_settings.h"

namespace lr {

// "@Z 999" gives functions "Z" and mask "999"; "@!" has no blank, so its mask stays empty. Only
// the first blank separates, and later ones belong to the template.
Picture Picture::parse(std::string_view text) {
  Picture p;
  if (!text.empty() && text[0] == '@') {
    std::size_t i = 1;
    for (; i < text.size() && text[i] != ' '; ++i)
      p.functions += static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
    if (i < text.size()) p.mask = std::string(text.substr(i + 1));
  } else {
    p.mask = std::string(text);
  }
  return p;
}

unsigned char cp437_upper(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 'a' + 'A');
  switch (c) {
    case 0x81: return 0x9A;  // u umlaut
    case 0x82: return 0x90;  // e acute
    case 0x84: return 0x8E;  // a umlaut
    case 0x86: return 0x8F;  // a ring
    case 0x87: return 0x80;  // c cedilla
    case 0x91: return 0x92;  // ae
    case 0x94: return 0x99;  // o umlaut
    case 0xA4: return 0xA5;  // n tilde
    default: return c;
  }
}

bool cp437_is_letter(unsigned char c) {
  return std::isalpha(c) || (c >= 0x80 && c <= 0xA5);
}

bool is_slot(char m, ValueType type) {
  switch (type) {
    case ValueType::Number: return m == '9' || m == '#';
    case ValueType::Logical: return true;
    case ValueType::Date: return m == '9';
    case ValueType::Text:
      return m == '9' || m == '#' || m == 'X' || m == '!' || m == 'A' || m == 'N' || m == 'Y' ||
             m == 'L';
  }
  return false;
}

// The type decides before the template character does: '+' at a '#' is taken in a text but refused
// in a number.
unsigned char accept_char(char m, ValueType type, bool all_caps, unsigned char c) {
  const bool digit = c >= '0' && c <= '9';
  if (type == ValueType::Number) return (digit || c == '-' || c == ' ') ? c : 0;
  if (type == ValueType::Date) return (digit || c == ' ') ? c : 0;
  const unsigned char up = cp437_upper(c);
  // A Y or L slot in a text follows the logical rule too: 'n' is stored as 'N', and 'T' is refused
  // at a Y.
  if (type == ValueType::Logical || m == 'Y' || m == 'L') {
    if (m == 'Y') return (up == 'Y' || up == 'N') ? up : 0;
    return (up == 'Y' || up == 'N' || up == 'T' || up == 'F') ? up : 0;
  }
  unsigned char out = 0;
  switch (m) {
    case '9': out = digit ? c : 0; break;
    case '#': out = (digit || c == ' ' || c == '+' || c == '-') ? c : 0; break;
    case 'A': out = cp437_is_letter(c) ? c : 0; break;
    case 'N': out = (cp437_is_letter(c) || digit) ? c : 0; break;
    case '!': out = up; break;
    default: out = c; break;  // 'X'
  }
  if (out && all_caps) out = cp437_upper(out);
  return out;
}

std::string effective_mask(const Value& v, const Picture& p) {
  switch (type_of(v)) {
    case ValueType::Text:
      return p.mask.empty() ? std::string(as_text(v).size(), 'X') : p.mask;
    case ValueType::Number:
      return p.mask.empty() ? std::string(10, '9') : p.mask;
    case ValueType::Logical:
      return p.mask.find('Y') != std::string::npos ? "Y" : "L";
    case ValueType::Date:
      return ui_settings().four_digit_years ? "9999.99.99" : "99.99.99";
  }
  return {};
}

// The width counts the point: width 5 with 1 decimal leaves 5 - 1 - 1 = 3 nines before it,
// "999.9". With decimals, width must be at least decimals + 1, since a negative count would turn
// into a huge size.
std::string number_mask(int width, int decimals) {
  if (decimals <= 0) return std::string(static_cast<std::size_t>(width), '9');
  return std::string(static_cast<std::size_t>(width - decimals - 1), '9') + "." +
         std::string(static_cast<std::size_t>(decimals), '9');
}

namespace {

std::string transform_number(double v, const Picture& p, const std::string& mask) {
  // Tests the value itself, not its rounded text, so 0.001 under "@Z 9.99" is not blanked.
  if (p.has('Z') && v == 0) return std::string(mask.size(), ' ');
  const auto point = mask.find('.');
  int int_slots = 0, dec_slots = 0;
  for (std::size_t i = 0; i < mask.size(); ++i) {
    if (!is_slot(mask[i], ValueType::Number)) continue;
    (point != std::string::npos && i > point ? dec_slots : int_slots)++;
  }
  // Only slots and the point count, as commas come from the template: "999,999.99" has 6 and 2
  // slots, so the width is 6 + 2 + 1 = 9.
  const int width = int_slots + (dec_slots > 0 ? dec_slots + 1 : 0);
  const std::string digits = number_text(v, width, dec_slots);
  std::string out = mask;
  int k = 0;  // next character of digits
  bool seen_digit = false;
  for (std::size_t i = 0; i < mask.size(); ++i) {
    const char m = mask[i];
    if (is_slot(m, ValueType::Number)) {
      // For 123.45 under "999.9" digits is "123.5": after three whole places k is 3, on the point,
      // and must step to 4 to reach the last digit.
      if (point != std::string::npos && i > point && k == int_slots) ++k;  // skip the point
      out[i] = digits[static_cast<std::size_t>(k++)];
      if (std::isdigit(static_cast<unsigned char>(out[i]))) seen_digit = true;
    } else if (m == ',') {
      out[i] = seen_digit ? ',' : ' ';
    } else if (m == '.' && i == point) {
      out[i] = dec_slots > 0 ? '.' : ' ';
    }
  }
  if (p.has('!'))
    for (auto& c : out) c = static_cast<char>(cp437_upper(static_cast<unsigned char>(c)));
  return out;
}

std::string transform_text(const std::string& v, const Picture& p) {
  const bool caps = p.has('!');
  if (p.mask.empty()) {
    std::string out = v;
    if (caps)
      for (auto& c : out) c = static_cast<char>(cp437_upper(static_cast<unsigned char>(c)));
    return out;
  }
  // Value and template run in step, so a fixed character covers the value's character at that
  // place: "555x1234" under "999-9999" shows "555-1234". A short value is filled with blanks and a
  // long one is cut.
  std::string out = p.mask;
  for (std::size_t i = 0; i < p.mask.size(); ++i) {
    const char m = p.mask[i];
    if (!is_slot(m, ValueType::Text)) continue;
    unsigned char c = i < v.size() ? static_cast<unsigned char>(v[i]) : ' ';
    if (caps || m == '!') c = cp437_upper(c);
    out[i] = static_cast<char>(c);
  }
  return out;
}

}  // namespace

std::string transform(const Value& v, const Picture& p) {
  switch (type_of(v)) {
    case ValueType::Text: return transform_text(as_text(v), p);
    case ValueType::Number: return transform_number(as_number(v), p, effective_mask(v, p));
    case ValueType::Logical: {
      const bool yn = effective_mask(v, p) == "Y";
      return as_logical(v) ? (yn ? "Y" : "T") : (yn ? "N" : "F");
    }
    case ValueType::Date: return as_date(v).dtoc(ui_settings().four_digit_years);
  }
  return {};
}

std::string transform(const Value& v, std::string_view picture) {
  return transform(v, Picture::parse(picture));
}

}  // namespace lr
