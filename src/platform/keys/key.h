#pragma once
// The one key code type of the program: a CP437 character (0x20-0xFF) or one
// of the named keys below.

#include <cstdint>
#include <string>

namespace lr {

enum class Key : int32_t {
  None = 0,
  // 0x20 .. 0xFF: the CP437 character typed.
  Enter = 0x100,
  Esc,
  Backspace,
  Tab,
  ShiftTab,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  Ins,
  Del,
  Home,
  End,
  PgUp,
  PgDn,
  Up,
  Down,
  Left,
  Right,
  CtrlPgUp,
  CtrlPgDn,
  CtrlHome,
  CtrlEnd,
  CtrlLeft,
  CtrlRight,
  CtrlT,  // the control characters the forms edit with
  CtrlW,
  CtrlY,
  Resize,  // the terminal changed size (never reaches the program's screens)
  NoCp437,  // a character was typed that CP437 has no letter for: refused
  // 0x220 .. 0x27E: Alt with a printable ASCII character, letters in small
  // (a terminal sends Esc and the character).
  AltFirst = 0x220,
  AltLast = 0x27E,
};

constexpr Key key_of(unsigned char c) { return static_cast<Key>(c); }
constexpr bool is_char(Key k) {
  return static_cast<int32_t>(k) >= 0x20 && static_cast<int32_t>(k) <= 0xFF;
}
// The CP437 byte of a character key (only when is_char).
constexpr unsigned char char_of(Key k) { return static_cast<unsigned char>(static_cast<int32_t>(k)); }

constexpr bool is_alt(Key k) {
  return static_cast<int32_t>(k) >= static_cast<int32_t>(Key::AltFirst) &&
         static_cast<int32_t>(k) <= static_cast<int32_t>(Key::AltLast);
}
// Alt with a character: one key whatever the Shift state (Alt+A is Alt+a).
constexpr Key alt_of(char c) {
  const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  return static_cast<Key>(0x200 + static_cast<unsigned char>(lower));
}
// The character of an Alt key (only when is_alt).
constexpr char alt_char(Key k) { return static_cast<char>(static_cast<int32_t>(k) - 0x200); }

// "Enter", "F1", "'a'", "Alt+x"... for test messages.
std::string key_name(Key k);

}  // namespace lr
