#pragma once
// Word wrapping of one line of text, for the boxes and windows of the ui.

#include <string>
#include <string_view>
#include <vector>

namespace lr {

// Appends the line cut into pieces of at most width characters at blanks
// (blanks at a cut are dropped; a word longer than width is broken). An
// empty line gives one empty piece.
void wrap_line(std::string_view line, std::size_t width, std::vector<std::string>& out);

}  // namespace lr
