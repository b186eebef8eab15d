#include "platform/core/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/core/utf8.h"
#include "platform/core/visible_text.h"

namespace lr {
namespace {

constexpr std::array<char16_t, 32> kLow = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  //
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  //
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  //
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

constexpr std::array<char16_t, 128> kHigh = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  //
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  //
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  //
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  //
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  //
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  //
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  //
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  //
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  //
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  //
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  //
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  //
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  //
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  //
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  //
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Stand-ins for a terminal that cannot show the glyphs. Each string holds
// one character per byte of its range.
constexpr char kLowAscii[] = " @@*****#o#mf!!*><|!PS_|^v><L-^v";
constexpr char kHighAscii[] =
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPf"  // 0x80-0x9F
    "aiounNao?--24!<>"                  // 0xA0-0xAF
    "###|++++++|+++++"                  // 0xB0-0xBF: shades, lines, corners
    "++++-++++++++-++"                  // 0xC0-0xCF
    "+++++++++++#####"                  // 0xD0-0xDF: corners, blocks
    "aBgpSsutPTOdiqeU"                  // 0xE0-0xEF
    "=+><()/=o.." "vn2# ";              // 0xF0-0xFF

static_assert(sizeof(kLowAscii) == 32 + 1, "one stand-in for each of 0x00-0x1F");
static_assert(sizeof(kHighAscii) == 128 + 1, "one stand-in for each of 0x80-0xFF");

// Unicode -> byte for the bytes a user can type (0x80-0xFF), sorted.
using Pair = std::pair<char16_t, uint8_t>;
constexpr std::array<Pair, 128> make_reverse() {
  std::array<Pair, 128> r{};
  for (int i = 0; i < 128; ++i) r[i] = {kHigh[i], static_cast<uint8_t>(0x80 + i)};
  std::sort(r.begin(), r.end());
  return r;
}
constexpr std::array<Pair, 128> kReverse = make_reverse();

}  // namespace

char32_t cp437_glyph(uint8_t b) {
  if (b < 0x20) return kLow[b];
  if (b == 0x7F) return 0x2302;
  if (b < 0x80) return b;
  return kHigh[b - 0x80];
}

char cp437_ascii(uint8_t b) {
  if (b < 0x20) return kLowAscii[b];
  if (b == 0x7F) return '^';
  if (b < 0x80) return static_cast<char>(b);
  return kHighAscii[b - 0x80];
}

std::optional<uint8_t> cp437_from_unicode(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return static_cast<uint8_t>(c);
  if (c < 0xA0 || c > 0xFFFF) return std::nullopt;
  auto it = std::lower_bound(kReverse.begin(), kReverse.end(), Pair{static_cast<char16_t>(c), 0});
  if (it == kReverse.end() || it->first != c) return std::nullopt;
  return it->second;
}


std::string cp437_from_host(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    // The length of the sequence and the bits its first byte carries.
    const int len = b >= 0xF0 && b < 0xF5 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
    char32_t c = len == 4 ? (b & 0x07) : len == 3 ? (b & 0x0F) : (b & 0x1F);
    bool ok = len != 0 && i + static_cast<size_t>(len) <= s.size();
    for (int k = 1; ok && k < len; ++k) {
      const auto t = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      ok = (t & 0xC0) == 0x80;
      c = (c << 6) | (t & 0x3F);
    }
    // Overlong forms and surrogates are no characters.
    if (ok && ((len == 3 && c < 0x800) || (len == 4 && (c < 0x10000 || c > 0x10FFFF)) ||
               (c >= 0xD800 && c <= 0xDFFF)))
      ok = false;
    if (!ok) {
      out += '?';
      ++i;
      continue;
    }
    const auto byte = cp437_from_unicode(c);
    out += byte ? static_cast<char>(*byte) : '?';
    i += static_cast<size_t>(len);
  }
  return out;
}

std::string utf8_from_cp437(std::string_view s) {
  std::string out;
  out.reserve(s.size() + s.size() / 4);
  for (const char ch : s) append_utf8(out, cp437_glyph(static_cast<uint8_t>(ch)));
  return out;
}

std::string host_text_on_screen(std::string_view utf8) { return visible_on_screen(cp437_from_host(utf8)); }

}  // namespace lr
