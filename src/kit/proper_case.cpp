/*
 * Recases a copy of the text in two passes, first by what stands before each letter, then for
 * names in Mc; the field check writes the result back through the same function. Only A to Z count
 * as letters.
 */
#include "kit/proper_case.h"

#include <variant>

#include "platform/ui/form.h"

namespace lr {
namespace {

bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
bool is_letter(char c) { return is_upper(c) || is_lower(c); }
char to_upper(char c) { return is_lower(c) ? static_cast<char>(c - 'a' + 'A') : c; }
char to_lower(char c) { return is_upper(c) ? static_cast<char>(c - 'A' + 'a') : c; }
bool starts_word(char before) { return before == ' ' || before == '-' || before == '\''; }

}  // namespace

std::string AS_PROPER(std::string_view text) {
  std::string out(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (!is_letter(out[i])) continue;
    out[i] = (i == 0 || starts_word(out[i - 1])) ? to_upper(out[i]) : to_lower(out[i]);
  }
  // Runs after the first pass, which has made MCDONALD into Mcdonald; the d is then raised to give
  // McDonald.
  for (std::size_t i = 0; i + 2 < out.size(); ++i)
    if (out[i] == 'M' && out[i + 1] == 'c') out[i + 2] = to_upper(out[i + 2]);
  return out;
}

bool AS_PROPER(Get& field) {
  const Value v = field.value();
  if (const auto* text = std::get_if<std::string>(&v)) field.set_value(AS_PROPER(*text));
  return true;
}

}  // namespace lr
