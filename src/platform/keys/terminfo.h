#pragma once
// What the terminal's terminfo entry says about it: the bytes each key
// sends, and its strings (the line-drawing set). The terminal's own entry
// is the truth for its keys; KeyDecoder's built-in sequences cover what the
// entry leaves out.

#include <optional>
#include <string>
#include <vector>

#include "platform/keys/decode.h"

namespace lr {

// The key sequences (beginning with Esc, two bytes or more) of the
// terminal curses has set up: function keys F1-F10, the arrows, Home, End,
// PgUp, PgDn, Ins, Del, Shift+Tab, keypad Enter and the Ctrl forms the
// entry names. Empty when there is no terminal.
std::vector<KeySequence> terminal_key_sequences();

// The same for the entry of another terminal name (tests); empty when the
// system has no such entry.
std::vector<KeySequence> key_sequences_of(const std::string& term);

// A string capability of the entry of a terminal name ("acsc", "smacs");
// nullopt when the entry lacks it or there is no such entry.
std::optional<std::string> terminfo_string_of(const std::string& term, const char* capability);

}  // namespace lr
