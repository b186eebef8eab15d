/*
 * Gives a key a readable name: characters and Alt keys are built from the code itself, named keys
 * come from a switch, and what is left shows its number.
 */
#include "platform/keys/key.h"

namespace lr {

std::string key_name(Key k) {
  // The CP437 byte is copied unconverted, so a key above 0x7F yields a byte that is not UTF-8 by
  // itself.
  if (is_char(k)) return std::string("'") + static_cast<char>(char_of(k)) + "'";
  if (is_alt(k)) return std::string("Alt+") + alt_char(k);
  switch (k) {
    case Key::None: return "None";
    case Key::Enter: return "Enter";
    case Key::Esc: return "Esc";
    case Key::Backspace: return "Backspace";
    case Key::Tab: return "Tab";
    case Key::ShiftTab: return "ShiftTab";
    case Key::F1: return "F1";
    case Key::F2: return "F2";
    case Key::F3: return "F3";
    case Key::F4: return "F4";
    case Key::F5: return "F5";
    case Key::F6: return "F6";
    case Key::F7: return "F7";
    case Key::F8: return "F8";
    case Key::F9: return "F9";
    case Key::F10: return "F10";
    case Key::Ins: return "Ins";
    case Key::Del: return "Del";
    case Key::Home: return "Home";
    case Key::End: return "End";
    case Key::PgUp: return "PgUp";
    case Key::PgDn: return "PgDn";
    case Key::Up: return "Up";
    case Key::Down: return "Down";
    case Key::Left: return "Left";
    case Key::Right: return "Right";
    case Key::CtrlPgUp: return "CtrlPgUp";
    case Key::CtrlPgDn: return "CtrlPgDn";
    case Key::CtrlHome: return "CtrlHome";
    case Key::CtrlEnd: return "CtrlEnd";
    case Key::CtrlLeft: return "CtrlLeft";
    case Key::CtrlRight: return "CtrlRight";
    case Key::CtrlT: return "CtrlT";
    case Key::CtrlW: return "CtrlW";
    case Key::CtrlY: return "CtrlY";
    case Key::Resize: return "Resize";
    case Key::NoCp437: return "NoCp437";
    // is_alt() takes both before the switch. Listing them without a default lets a compiler warn
    // about a new key that has no name here.
    case Key::AltFirst:
    case Key::AltLast: break;  // named above
  }
  // Reached by codes in the gaps of Key: 0x10 gives "Key(16)".
  return "Key(" + std::to_string(static_cast<int32_t>(k)) + ")";
}

}  // namespace lr
