#pragma once
// CP437, the character set of the screen and of the tables: the glyph each
// byte shows as, a plain-ASCII stand-in for terminals without UTF-8, and the
// way back from a typed Unicode character to its byte.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lr {

// The Unicode code point of the glyph byte b shows on a PC screen. Control
// bytes show as their glyphs too (0x1A is an arrow, not a control); 0x00 is a
// blank.
char32_t cp437_glyph(uint8_t b);

// A printable ASCII character that looks like the glyph ('+' for box corners,
// '-' and '|' for lines, '#' for blocks, the base letter for accented ones).
char cp437_ascii(uint8_t b);

// The CP437 byte (0x20-0xFF) of a typed character; nullopt when CP437 has no
// such character. Control characters are never typed text.
std::optional<uint8_t> cp437_from_unicode(char32_t c);

// The CP437 byte a typed or imported character is stored as: its own byte,
// else the closest letter CP437 has for a letter it lacks (Ł as L, ő as ö,
// Ã as A, € as E, a typographic quote or dash as its plain form); nullopt
// for any other character, which must be refused, never dropped.
std::optional<uint8_t> cp437_closest(char32_t c);

// UTF-8 text (from a file) as CP437, each character through cp437_closest;
// nullopt when one has no CP437 letter, with that character (U+FFFD for
// bytes that are not UTF-8) in `refused`.
std::optional<std::string> cp437_from_utf8(std::string_view utf8, char32_t* refused);

// Text from the host (a path, a file name, an environment value: UTF-8) as
// the screen's CP437 bytes: each character CP437 has becomes its byte, any
// other character and any byte that is not valid UTF-8 becomes '?'.
// Control characters pass as they are, for the screen's own handling.
std::string cp437_from_host(std::string_view utf8);

// Table text (CP437) as UTF-8 for files read elsewhere (web pages, CSV,
// JSON): each byte becomes the glyph it shows as, so box lines and accented
// letters survive; 0x00 becomes a blank.
std::string utf8_from_cp437(std::string_view cp437);

// Host text (a path, a file name, a system or command message) as the
// screen shows it: in CP437, and any control byte as a visible escape
// (\xNN), so it can neither act on the terminal nor show as stray glyphs.
std::string host_text_on_screen(std::string_view utf8);

}  // namespace lr
