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

// The closest letter (as its Unicode character, one CP437 has) for each
// letter of U+00C0-U+017F that CP437 lacks; 0 where there is none to stand
// in (a sign, or two letters in one: Æ has its own byte, Ĳ and Œ do not).
// A letter keeps its case; the double acute of ő and ű is closest to the
// diaeresis CP437 has, any other mark gives the plain letter.
constexpr char16_t kLatinClosest[] =
    u"AAAA\0\0\0\0EEEEIIII" u"DNOOOO\0\0OUUU\0Y\0\0"                 // U+00C0-U+00DF
    u"\0\0\0a\0\0\0\0\0\0\0\0\0\0\0\0" u"d\0\0\0\0o\0\0o\0\0\0\0y\0\0"  // U+00E0-U+00FF
    u"AaAaAaCcCcCcCcDd" u"DdEeEeEeEeEeGgGg"                           // U+0100-U+011F
    u"GgGgHhHhIiIiIiIi" u"Ii\0\0JjKkkLlLlLlL"                          // U+0120-U+013F
    u"lLlNnNnNn\0NnOoOo" u"\xD6\xF6\0\0RrRrRrSsSsSs"                   // U+0140-U+015F
    u"SsTtTtTtUuUuUuUu" u"\xDC\xFCUuWwYyYZzZzZzs";                      // U+0160-U+017F
static_assert(sizeof(kLatinClosest) / sizeof(char16_t) == 0x180 - 0xC0 + 1, "one entry for each of U+00C0-U+017F");

// Stand-ins outside that range.
constexpr std::array<std::pair<char16_t, char16_t>, 13> kOtherClosest = {{
    {0x0218, u'S'}, {0x0219, u's'}, {0x021A, u'T'}, {0x021B, u't'},  // Romanian comma below
    {0x2013, u'-'}, {0x2014, u'-'},                                  // en and em dash
    {0x2018, u'\''}, {0x2019, u'\''}, {0x201A, u'\''},              // single quotes
    {0x201C, u'"'}, {0x201D, u'"'}, {0x201E, u'"'},                  // double quotes
    {0x20AC, u'E'},                                                  // euro sign
}};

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

std::optional<uint8_t> cp437_closest(char32_t c) {
  if (auto exact = cp437_from_unicode(c)) return exact;
  char16_t stand_in = 0;
  if (c >= 0xC0 && c < 0x180) {
    stand_in = kLatinClosest[c - 0xC0];
  } else {
    for (const auto& [from, to] : kOtherClosest)
      if (from == c) stand_in = to;
  }
  if (stand_in == 0) return std::nullopt;
  return cp437_from_unicode(stand_in);
}

std::optional<std::string> cp437_from_utf8(std::string_view s, char32_t* refused) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    char32_t c = static_cast<unsigned char>(s[i]);
    size_t len = 1;
    if (c >= 0x80) {
      len = utf8_sequence(s.substr(i), c);
      if (len == 0) c = 0xFFFD, len = 1;
    }
    const auto byte = cp437_closest(c);
    if (!byte) {
      if (refused) *refused = c;
      return std::nullopt;
    }
    out += static_cast<char>(*byte);
    i += len;
  }
  return out;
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
    char32_t c = 0;
    const std::size_t len = utf8_sequence(s.substr(i), c);
    if (len == 0) {
      out += '?';
      ++i;
      continue;
    }
    const auto byte = cp437_from_unicode(c);
    out += byte ? static_cast<char>(*byte) : '?';
    i += len;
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
