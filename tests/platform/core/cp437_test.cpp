#include "platform/core/cp437.h"

#include <gtest/gtest.h>

namespace lr {
namespace {

TEST(Cp437, GlyphsOfTheBytesTheScreensUse) {
  const std::pair<uint8_t, char32_t> cases[] = {
      {0x00, U' '},     {0x01, U'\u263A'}, {0x07, U'\u2022'}, {0x0D, U'\u266A'}, {0x12, U'\u2195'},
      {0x1A, U'\u2192'}, {0x1B, U'\u2190'}, {0x1F, U'\u25BC'}, {0x20, U' '},      {0x41, U'A'},
      {0x7E, U'~'},     {0x7F, U'\u2302'}, {0x80, U'\u00C7'}, {0x82, U'\u00E9'}, {0x9E, U'\u20A7'},
      {0xB0, U'\u2591'}, {0xB3, U'\u2502'}, {0xBF, U'\u2510'}, {0xC0, U'\u2514'}, {0xC4, U'\u2500'},
      {0xC9, U'\u2554'}, {0xD9, U'\u2518'}, {0xDA, U'\u250C'}, {0xDB, U'\u2588'}, {0xDC, U'\u2584'},
      {0xDF, U'\u2580'}, {0xE1, U'\u00DF'}, {0xF9, U'\u2219'}, {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
  };
  for (auto [b, u] : cases) EXPECT_EQ(cp437_glyph(b), u) << std::hex << int(b);
}

TEST(Cp437, NoByteShowsAsAControlCode) {
  for (int b = 0; b < 256; ++b) {
    const char32_t g = cp437_glyph(static_cast<uint8_t>(b));
    EXPECT_FALSE(g < 0x20 || (g >= 0x7F && g < 0xA0)) << std::hex << b;
    const char a = cp437_ascii(static_cast<uint8_t>(b));
    EXPECT_TRUE(a >= 0x20 && a < 0x7F) << std::hex << b;
  }
}

TEST(Cp437, AsciiStandIns) {
  const std::pair<uint8_t, char> cases[] = {
      {0xB3, '|'}, {0xC4, '-'}, {0xDA, '+'}, {0xBF, '+'}, {0xC0, '+'}, {0xD9, '+'}, {0xC5, '+'},
      {0xBA, '|'}, {0xCD, '-'}, {0xDB, '#'}, {0xDC, '#'}, {0xDF, '#'}, {0x82, 'e'}, {0x1A, '>'},
      {0x1B, '<'}, {0x41, 'A'}, {0x00, ' '},
  };
  for (auto [b, a] : cases) EXPECT_EQ(cp437_ascii(b), a) << std::hex << int(b);
}

TEST(Cp437, TypedCharactersBackToTheirByte) {
  for (int b = 0x80; b < 0x100; ++b)
    EXPECT_EQ(cp437_from_unicode(cp437_glyph(static_cast<uint8_t>(b))), b) << std::hex << b;
  EXPECT_EQ(cp437_from_unicode(U'a'), 'a');
  EXPECT_EQ(cp437_from_unicode(U'\u00FC'), 0x81);  // u umlaut
  EXPECT_EQ(cp437_from_unicode(U'\u00A3'), 0x9C);  // pound sign
  for (char32_t c : {U'\u20AC', U'\u00C0', U'\u4E2D', U'\U0001F600', U'\t', U'\x7F', U'\x85'})
    EXPECT_FALSE(cp437_from_unicode(c).has_value()) << std::hex << uint32_t(c);
}

TEST(Cp437, ALetterCp437LacksIsStoredAsItsClosestLetter) {
  const struct {
    char32_t typed;
    std::optional<uint8_t> stored;
  } cases[] = {
      {U'\u0141', 'L'},  {U'\u0142', 'l'},  {U'\u0151', 0x94}, {U'\u0150', 0x99},  // Ł ł ő Ő
      {U'\u0171', 0x81}, {U'\u0170', 0x9A}, {U'\u20AC', 'E'},  {U'\u00C0', 'A'},   // ű Ű € À
      {U'\u00C3', 'A'},  {U'\u00E3', 'a'},  {U'\u00D8', 'O'},  {U'\u00F8', 'o'},   // Ã ã Ø ø
      {U'\u00DD', 'Y'},  {U'\u0160', 'S'},  {U'\u0161', 's'},  {U'\u017D', 'Z'},   // Ý Š š Ž
      {U'\u017E', 'z'},  {U'\u0107', 'c'},  {U'\u010C', 'C'},  {U'\u0119', 'e'},   // ž ć Č ę
      {U'\u011F', 'g'},  {U'\u0130', 'I'},  {U'\u0131', 'i'},  {U'\u015F', 's'},   // ğ İ ı ş
      {U'\u021B', 't'},  {U'\u0144', 'n'},  {U'\u0178', 'Y'},  {U'\u017F', 's'},   // ț ń Ÿ ſ
      {U'\u2019', '\''}, {U'\u201C', '"'},  {U'\u201E', '"'},  {U'\u2013', '-'},   // ’ “ „ –
      // CP437's own letters are themselves.
      {U'\u00E9', 0x82}, {U'\u00C9', 0x90}, {U'\u00F1', 0xA4}, {U'x', 'x'},
      // No letter to stand in: refused.
      {U'\u0152', std::nullopt}, {U'\u0133', std::nullopt}, {U'\u00DE', std::nullopt},  // Œ ĳ Þ
      {U'\u00D7', std::nullopt}, {U'\u4E2D', std::nullopt}, {U'\U0001F600', std::nullopt},
      {U'\u2026', std::nullopt}, {U'\t', std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(cp437_closest(c.typed), c.stored) << std::hex << uint32_t(c.typed);
  // Every stand-in is a letter of its own kind in CP437, never a control byte.
  for (char32_t c = 0xC0; c < 0x180; ++c) {
    const auto b = cp437_closest(c);
    EXPECT_TRUE(!b || *b >= 0x20) << std::hex << uint32_t(c);
  }
}

TEST(Cp437, TextFromAFileThroughTheClosestLetters) {
  char32_t refused = 0;
  EXPECT_EQ(cp437_from_utf8("\xc5\x81ukasz G\xc3\xb3rski", &refused), "Lukasz G\xa2rski");
  EXPECT_EQ(refused, 0u);
  EXPECT_EQ(cp437_from_utf8("Wang \xe4\xb8\xad", &refused), std::nullopt);
  EXPECT_EQ(refused, U'\u4E2D');
  EXPECT_EQ(cp437_from_utf8("line\nbreak", &refused), std::nullopt);
  EXPECT_EQ(refused, U'\n');
  EXPECT_EQ(cp437_from_utf8("bad \xff", &refused), std::nullopt);
  EXPECT_EQ(refused, U'\uFFFD');
}

TEST(Cp437, HostTextInItsOwnLetters) {
  const std::pair<std::string, std::string> cases[] = {
      {"C:\\FALL89\\", "C:\\FALL89\\"},
      {"N\u00f6t h\u00e9re", "N\x94t h\x82re"},           // letters CP437 has
      {"\u00c0 \u20ac", "? ?"},                               // letters it lacks
      {"\u65e5\u672c", "??"},                                 // three-byte characters
      {"\U0001F600!", "?!"},                                   // four bytes, one character
      {"a\xff" "b", "a?b"},                                  // not UTF-8
      {"\xc3", "?"},                                          // cut off
      {"\xc0\xaf", "??"},                                    // an overlong '/'
      {"\xed\xa0\x80", "???"},                              // a surrogate
      {"x\x1b]2\x07", "x\x1b]2\x07"},                       // control bytes for the screen to handle
  };
  for (const auto& [host, shown] : cases) EXPECT_EQ(cp437_from_host(host), shown) << host;
}

TEST(Cp437, TableTextAsUtf8AndBack) {
  // Every byte from the blank up goes out as its glyph and comes back (but
  // 0x7F, whose house glyph no one types).
  std::string all;
  for (int b = 0x20; b < 0x100; ++b)
    if (b != 0x7F) all += static_cast<char>(b);
  const std::string utf8 = utf8_from_cp437(all);
  EXPECT_EQ(cp437_from_host(utf8), all);
  EXPECT_EQ(utf8_from_cp437("Jos\x82 N\xA3\xA4" "ez"), "Jos\u00e9 N\u00fa\u00f1ez");
  EXPECT_EQ(utf8_from_cp437("\xDA\xC4\xBF"), "\u250C\u2500\u2510");
  EXPECT_EQ(utf8_from_cp437(std::string("a\0b", 3)), "a b");
}

}  // namespace
}  // namespace lr
