#pragma once
// Reading the screen pictures a RecordingKeys took, and the texts rows are
// expected to hold.

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "support/recording_keys.h"

namespace lr::test {

// A row's text as SHOWRESULT and the other centred lines leave it.
std::string centred(std::string_view text);

// A screen row built from texts at columns, trailing blanks removed.
std::string row_of(std::initializer_list<std::pair<int, std::string>> parts);

// Row r of a picture ("" past its end).
std::string picture_row(const std::string& picture, int r);

// The picture of the first wait from `from` on that shows `text` at row r,
// column c; "" when none does.
std::string picture_showing(const RecordingKeys& k, int r, int c, std::string_view text, int from = 0);

}  // namespace lr::test
