#pragma once
// Turns what a terminal sends (raw bytes, and the key codes of the curses
// library) into the program's keys: xterm-style escape sequences with their
// modifiers, control characters, and UTF-8 text converted to CP437 (a
// character the map has no byte for is the key NoCp437, so whoever reads
// the keys can say it was refused).
//
// Pure: no terminal is needed, so every sequence can be tested.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys/key.h"

namespace lr {

// The bytes one key sends on a terminal, as its terminfo entry gives them.
struct KeySequence {
  std::string bytes;
  Key key;
};

class KeyDecoder {
 public:
  // Maps a typed Unicode character to its CP437 byte (nullopt: none; the
  // terminal's is cp437_closest).
  using CharMap = std::optional<uint8_t> (*)(char32_t);
  explicit KeyDecoder(CharMap to_cp437) : to_cp437_(to_cp437) {}

  // The terminal's own sequences (terminfo), tried before the built-in ones:
  // a vt100 sends ESC O t for F5, which elsewhere is the keypad's 4. The
  // longest that matches wins; input that may still grow into one waits.
  void set_terminal_sequences(std::vector<KeySequence> sequences) { terminal_ = std::move(sequences); }

  // One input code: a byte 0-255, or a curses key code (KEY_UP, KEY_RESIZE...).
  void feed(int code);
  // No more input is coming soon: what is held is decoded as it stands (a
  // lone Esc is the Esc key).
  void finish();
  // True while the input held so far is the start of a sequence that more
  // bytes could complete.
  bool pending() const { return !in_.empty(); }

  // The next decoded key, if any.
  std::optional<Key> next();

 private:
  void parse(bool at_end);
  // Decodes one key from the front of in_; returns how many codes it used
  // (0: incomplete, wait for more).
  std::size_t parse_one(bool at_end);
  std::size_t parse_csi(bool at_end);
  std::size_t parse_ss3(bool at_end);
  std::size_t parse_utf8(bool at_end);
  // One of the terminal's sequences at the front of in_: codes used, 0 when
  // none matches, kWait when more input may still make one.
  static constexpr std::size_t kWait = static_cast<std::size_t>(-1);
  std::size_t parse_terminal(bool at_end);
  void emit(Key k) { out_.push_back(k); }

  CharMap to_cp437_;
  std::vector<KeySequence> terminal_;
  std::deque<int> in_;
  std::deque<Key> out_;
};

// All the keys in a burst of bytes that arrived together.
std::vector<Key> decode_keys(std::string_view bytes, KeyDecoder::CharMap to_cp437,
                             const std::vector<KeySequence>& terminal = {});

// The key of a curses key code; nullopt for codes the program does not use.
std::optional<Key> key_from_curses(int code);

}  // namespace lr
