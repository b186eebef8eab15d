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
  Resize,  // the terminal changed size (never reaches the program's screens)
};

constexpr Key key_of(unsigned char c) { return static_cast<Key>(c); }
constexpr bool is_char(Key k) {
  return static_cast<int32_t>(k) >= 0x20 && static_cast<int32_t>(k) <= 0xFF;
}
// The CP437 byte of a character key (only when is_char).
constexpr unsigned char char_of(Key k) { return static_cast<unsigned char>(static_cast<int32_t>(k)); }

// "Enter", "F1", "'a'"... for test messages.
std::string key_name(Key k);

}  // namespace lr
