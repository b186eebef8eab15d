#pragma once
// The text forms of field values inside a record.

#include <string>
#include <string_view>

#include "platform/table/field.h"

namespace lr {

// An N field's text: blanks give 0, and so does anything that is not a
// number (asterisks left by an overflow elsewhere, stray bytes).
double decode_number(std::string_view text);

// Writes `v` right-aligned into `width` bytes at `out`, rounded half away
// from zero to `decimals`. False, with `out` untouched, when it does not fit.
bool encode_number(double v, int width, int decimals, char* out);

// T, t, Y, y are true; F, N, ?, blank and anything else false.
bool decode_logical(char c);

// C field text with trailing blanks kept, as the program has always seen it.
inline std::string decode_text(std::string_view text) { return std::string(text); }

}  // namespace lr
