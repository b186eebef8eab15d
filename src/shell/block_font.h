#pragma once
// Block letters seven rows high, drawn with the full block (219), the upper
// half block (223) and the lower half block (220).

#include <array>
#include <string>
#include <string_view>

namespace lr {

constexpr int kBlockRows = 7;

// The seven rows of the text in block letters, as CP437 bytes, one blank
// column between letters; every row has the same width. Characters the font
// lacks are left out.
std::array<std::string, kBlockRows> block_text(std::string_view text);

}  // namespace lr
