/*
 * Turns colour text into attribute bytes in three steps: the string is cut at commas, each pair at
 * its slash, and each half into letters and signs. A part that cannot be read gives nullopt, which
 * parse_colour answers by leaving that slot's default in place. The palettes at the end hold
 * strings in the same notation, still unparsed.
 */
#include "platform/screen/colour.h"

#include <cctype>

namespace lr {
namespace {

// Drops spaces inside the text as well as at its ends, so "w + / b" becomes "W+/B".
std::string upper_trim(std::string_view s) {
  std::string r;
  for (char c : s)
    if (c != ' ') r += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

// Colour letters to the PC colour number (bright bit not included).
std::optional<int> colour_number(std::string_view s) {
  // No letters means black, which is how a pair without a slash gets its background.
  if (s == "N" || s.empty()) return 0;
  if (s == "B") return 1;
  if (s == "G") return 2;
  if (s == "BG" || s == "GB") return 3;
  if (s == "R") return 4;
  if (s == "RB" || s == "BR") return 5;
  if (s == "GR" || s == "RG") return 6;
  if (s == "W") return 7;
  return std::nullopt;
}

struct Half {
  int colour;
  bool bright;
  bool invisible;
};

// Signs may stand before or after the letters, since they are taken out before the colour is
// looked up.
std::optional<Half> parse_half(std::string s) {
  Half h{0, false, false};
  std::string letters;
  for (char c : s) {
    if (c == '+')
      h.bright = true;
    else if (c == '*')
      ;  // blink: the terminal shows it as steady
    else
      letters += c;
  }
  if (letters == "X") {
    h.invisible = true;
    return h;
  }
  auto n = colour_number(letters);
  if (!n) return std::nullopt;
  h.colour = *n;
  return h;
}

}  // namespace

std::optional<Attr> parse_pair(std::string_view pair) {
  const std::string p = upper_trim(pair);
  if (p.empty()) return std::nullopt;
  const auto slash = p.find('/');
  auto fg = parse_half(p.substr(0, slash));
  auto bg = parse_half(slash == std::string::npos ? std::string() : p.substr(slash + 1));
  if (!fg || !bg) return std::nullopt;
  // Brightness on the background is ignored, as the attribute has no bit for it here. "W+/B" gives
  // 7 with 8 added over 1, or 1Fh; "X/B" gives 11h.
  const int back = bg->invisible ? 0 : bg->colour;
  if (fg->invisible) return make_attr(back, back);
  return make_attr(fg->colour | (fg->bright ? 8 : 0), back);
}

ColourSpec parse_colour(std::string_view text) {
  ColourSpec pairs;
  std::size_t start = 0;
  // A sixth place and beyond is ignored. "N/W,W+/N" sets the first two slots to 70h and 0Fh and
  // leaves the other three at their defaults.
  for (int slot = 0; slot < kSlotCount && start <= text.size(); ++slot) {
    const auto comma = text.find(',', start);
    const auto part = text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
    if (auto a = parse_pair(part)) pairs.slot[slot] = *a;
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return pairs;
}

std::string enhanced_colour(std::string_view text) {
  const auto comma = text.find(',');
  // Without a comma the result is empty, and parse_colour turns that into all defaults.
  return comma == std::string_view::npos ? std::string() : std::string(text.substr(comma + 1));
}

const Palette kColourPalette{"W+/B,N/BG,,,N/W", "BG+/N", "N/BG", "N/N", "N/W,W+/N", "B/W,RG+/N"};
const Palette kMonoPalette{"W+/N,N/W,,,N/W", "W+/N", "N/W", "N/N", "N/W,W+/N", "W+/N,B+/N"};

}  // namespace lr
