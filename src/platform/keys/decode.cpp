/*
 * Turns input codes into keys between two queues: feed() appends to in_, parse() takes keys off
 * its front, and emit() puts them in out_ for next(). parse_one() picks a decoder by the first
 * code: a curses code, an escape sequence (the terminal's own before the built-in CSI and SS3
 * forms), UTF-8 or a single ASCII byte. A decoder returns the number of codes it used, and 0
 * leaves in_ as it is until more arrives. Input that stops halfway is held until finish() is
 * called.
 */
#include "platform/keys/decode.h"

#include <curses.h>

#include <algorithm>
#include <string>

#include "platform/core/utf8.h"

namespace lr {
namespace {

constexpr int kEsc = 0x1B;

// xterm modifier parameter: 1 + (1 shift, 2 alt, 4 ctrl).
bool has_ctrl(int mod) { return mod > 1 && ((mod - 1) & 4) != 0; }

Key ctrl_form(Key k, bool ctrl) {
  if (!ctrl) return k;
  switch (k) {
    case Key::PgUp: return Key::CtrlPgUp;
    case Key::PgDn: return Key::CtrlPgDn;
    case Key::Home: return Key::CtrlHome;
    case Key::End: return Key::CtrlEnd;
    case Key::Left: return Key::CtrlLeft;
    case Key::Right: return Key::CtrlRight;
    default: return k;  // no Ctrl form: the plain key
  }
}

// The key of a final letter shared by CSI and SS3 sequences.
std::optional<Key> letter_key(int c) {
  switch (c) {
    case 'A': return Key::Up;
    case 'B': return Key::Down;
    case 'C': return Key::Right;
    case 'D': return Key::Left;
    case 'H': return Key::Home;
    case 'F': return Key::End;
    case 'P': return Key::F1;
    case 'Q': return Key::F2;
    case 'R': return Key::F3;
    case 'S': return Key::F4;
    default: return std::nullopt;
  }
}

// The key of "ESC [ n ~" (also "n ^" and "n $" from rxvt).
std::optional<Key> tilde_key(int n) {
  // The numbering has gaps, 16 among them, so the function keys are listed and not computed.
  switch (n) {
    case 1: case 7: return Key::Home;
    case 2: return Key::Ins;
    case 3: return Key::Del;
    case 4: case 8: return Key::End;
    case 5: return Key::PgUp;
    case 6: return Key::PgDn;
    case 11: return Key::F1;
    case 12: return Key::F2;
    case 13: return Key::F3;
    case 14: return Key::F4;
    case 15: return Key::F5;
    case 17: return Key::F6;
    case 18: return Key::F7;
    case 19: return Key::F8;
    case 20: return Key::F9;
    case 21: return Key::F10;
    default: return std::nullopt;
  }
}

// "1;5" -> {1, 5}; missing numbers are 1.
std::vector<int> params_of(const std::string& p) {
  std::vector<int> v;
  // -1 means no digit yet, which tells an empty parameter from a zero: ";5" gives {1, 5}, "0"
  // gives {0}. The result has at least one element, so callers may read the first unchecked.
  int n = -1;
  for (char c : p) {
    if (c >= '0' && c <= '9') {
      n = (n < 0 ? 0 : n) * 10 + (c - '0');
      // The cap keeps the next multiplication by ten within int however many digits arrive.
      if (n > 100000) n = 100000;
    } else if (c == ';') {
      v.push_back(n < 0 ? 1 : n);
      n = -1;
    }
  }
  v.push_back(n < 0 ? 1 : n);
  return v;
}

}  // namespace

std::optional<Key> key_from_curses(int code) {
  // Needs F1 to F10 to stay consecutive in Key: KEY_F(3) becomes F1 + 2, which is F3.
  if (code >= KEY_F(1) && code <= KEY_F(10)) return static_cast<Key>(static_cast<int>(Key::F1) + code - KEY_F(1));
  switch (code) {
    case KEY_UP: return Key::Up;
    case KEY_DOWN: return Key::Down;
    case KEY_LEFT: return Key::Left;
    case KEY_RIGHT: return Key::Right;
    case KEY_HOME: return Key::Home;
    case KEY_END: return Key::End;
    case KEY_PPAGE: return Key::PgUp;
    case KEY_NPAGE: return Key::PgDn;
    case KEY_IC: return Key::Ins;
    case KEY_DC: return Key::Del;
    case KEY_BTAB: return Key::ShiftTab;
    case KEY_ENTER: return Key::Enter;
    case KEY_BACKSPACE: return Key::Backspace;
    // Key has no shifted arrows, Home or End, so these count as the plain keys.
    case KEY_SLEFT: return Key::Left;
    case KEY_SRIGHT: return Key::Right;
    case KEY_SHOME: return Key::Home;
    case KEY_SEND: return Key::End;
#ifdef KEY_RESIZE
    case KEY_RESIZE: return Key::Resize;
#endif
    default: return std::nullopt;
  }
}

void KeyDecoder::feed(int code) {
  in_.push_back(code);
  parse(false);
}

void KeyDecoder::finish() { parse(true); }

std::optional<Key> KeyDecoder::next() {
  if (out_.empty()) return std::nullopt;
  const Key k = out_.front();
  out_.pop_front();
  return k;
}

void KeyDecoder::parse(bool at_end) {
  while (!in_.empty()) {
    const std::size_t used = parse_one(at_end);
    // The held codes are decoded again from the first one at the next feed(). With at_end set the
    // decoders return at least 1, so finish() empties in_.
    if (used == 0) return;
    in_.erase(in_.begin(), in_.begin() + static_cast<std::ptrdiff_t>(used));
  }
}

std::size_t KeyDecoder::parse_one(bool at_end) {
  const int c = in_[0];
  if (c > 0xFF) {
    if (auto k = key_from_curses(c)) emit(*k);
    return 1;
  }
  if (c == kEsc) {
    // A 0 from parse_terminal means no match and goes on to the built-in forms, so waiting needs
    // its own value, turned here into this function's 0.
    if (const std::size_t used = parse_terminal(at_end)) return used == kWait ? 0 : used;
    if (in_.size() == 1) {
      if (!at_end) return 0;
      emit(Key::Esc);
      return 1;
    }
    // Tested before the Alt case because '[' and 'O' are printable too. If nothing follows them by
    // the end of input, they come out as Esc and then the character.
    if (in_[1] == '[') return parse_csi(at_end);
    if (in_[1] == 'O') return parse_ss3(at_end);
    // Alt with a character arrives as Esc and the character: one key, so a
    // form is not left by an Alt the program has no use for.
    if (in_[1] >= 0x20 && in_[1] <= 0x7E) {
      emit(alt_of(static_cast<char>(in_[1])));
      return 2;
    }
    // Esc followed by anything else: the Esc key, then the rest on its own.
    emit(Key::Esc);
    return 1;
  }
  if (c >= 0x80) return parse_utf8(at_end);
  switch (c) {
    case '\r': case '\n': emit(Key::Enter); break;
    case '\t': emit(Key::Tab); break;
    case 0x7F: case 0x08: emit(Key::Backspace); break;
    case 0x14: emit(Key::CtrlT); break;
    case 0x17: emit(Key::CtrlW); break;
    case 0x19: emit(Key::CtrlY); break;
    default:
      if (c >= 0x20) emit(key_of(static_cast<unsigned char>(c)));
      break;  // other control characters mean nothing here
  }
  return 1;
}

std::size_t KeyDecoder::parse_terminal(bool at_end) {
  std::size_t best = 0;
  Key key = Key::None;
  bool may_grow = false;
  for (const KeySequence& s : terminal_) {
    // Only the common length is compared: with ESC O held, ESC O t agrees on two codes and may
    // still grow.
    const std::size_t n = std::min(s.bytes.size(), in_.size());
    bool same = true;
    for (std::size_t i = 0; same && i < n; ++i) same = in_[i] == static_cast<unsigned char>(s.bytes[i]);
    if (!same) continue;
    if (s.bytes.size() > in_.size()) {
      may_grow = true;
    } else if (s.bytes.size() > best) {
      best = s.bytes.size();
      key = s.key;
    }
  }
  // Waits even when a shorter sequence already matches, so that the longer one can win; at the end
  // of input the shorter one is taken.
  if (may_grow && !at_end) return kWait;
  if (best) emit(key);
  return best;
}

std::size_t KeyDecoder::parse_csi(bool at_end) {
  // Linux console function keys: ESC [ [ A .. E.
  if (in_.size() >= 3 && in_[2] == '[') {
    if (in_.size() < 4) {
      if (!at_end) return 0;
      emit(Key::Esc);
      return 1;
    }
    const int f = in_[3];
    // 'C' gives F1 + 2, which is F3. Another letter gives no key, but its four codes are still
    // used up.
    if (f >= 'A' && f <= 'E') emit(static_cast<Key>(static_cast<int>(Key::F1) + f - 'A'));
    return 4;
  }
  std::string params;
  for (std::size_t i = 2; i < in_.size(); ++i) {
    const int b = in_[i];
    // '$' is kept out of the parameters because rxvt ends a sequence with it.
    if ((b >= 0x30 && b <= 0x3F) || (b >= 0x20 && b <= 0x2F && b != '$')) {
      params += static_cast<char>(b);
      continue;
    }
    if (b < 0x40 && b != '$') break;  // not a sequence after all
    if (b > 0x7E) break;
    const auto p = params_of(params);
    // The second parameter is the modifier: ESC [ 1;5 C gives {1, 5}, and 5 - 1 has the Ctrl bit
    // 4, so Right becomes CtrlRight.
    const int mod = p.size() > 1 ? p[1] : 1;
    std::optional<Key> k;
    if (b == '~' || b == '^' || b == '$') {
      k = tilde_key(p[0]);
      if (k) k = ctrl_form(*k, b == '^' || has_ctrl(mod));
    } else if (b == 'Z') {
      k = Key::ShiftTab;
    } else if ((k = letter_key(b))) {
      k = ctrl_form(*k, has_ctrl(mod));
    }
    // Unknown sequences are dropped whole so that none of their bytes turn
    // into typed text.
    if (k) emit(*k);
    return i + 1;
  }
  // True when all codes after ESC [ were parameters, so a final byte may still come. A loop
  // stopped by a bad code collected fewer. The limit of 32 codes ends the wait for a run that
  // never finishes; Esc is then given alone and the rest is decoded as ordinary input.
  const bool ran_out = params.size() == in_.size() - 2;
  if (ran_out && !at_end && in_.size() < 32) return 0;
  emit(Key::Esc);
  return 1;
}

std::size_t KeyDecoder::parse_ss3(bool at_end) {
  for (std::size_t i = 2; i < in_.size(); ++i) {
    const int b = in_[i];
    if (b >= '0' && b <= '9') continue;  // a modifier: ESC O 5 C
    int mod = 1;
    // Only the digit just before the final letter counts: in ESC O 5 C it is '5', giving modifier
    // 5, which is Ctrl.
    if (i > 2) mod = in_[i - 1] - '0';
    std::optional<Key> k = letter_key(b);
    if (k) {
      k = ctrl_form(*k, has_ctrl(mod));
    } else if (b == 'M') {
      k = Key::Enter;
    } else if (b == 'c') {  // rxvt Ctrl+arrows
      k = Key::CtrlRight;
    } else if (b == 'd') {
      k = Key::CtrlLeft;
    } else if (b >= 'p' && b <= 'y') {  // keypad digits in application mode
      // 'p' is 0, so 's' gives '0' + 3, the character '3'.
      k = key_of(static_cast<unsigned char>('0' + b - 'p'));
    }
    // A code outside the final range is not consumed: the loop ends and Esc is emitted alone.
    if (b < 0x40 || b > 0x7E) break;
    if (k) emit(*k);
    return i + 1;
  }
  // Waits only while nothing but digits, or nothing at all, follows ESC O, and for fewer than 8
  // codes.
  if (!at_end && in_.size() < 8) {
    bool digits = true;
    for (std::size_t i = 2; i < in_.size(); ++i) digits = digits && in_[i] >= '0' && in_[i] <= '9';
    if (digits) return 0;
  }
  emit(Key::Esc);
  return 1;
}

std::size_t KeyDecoder::parse_utf8(bool at_end) {
  char32_t cp;
  const std::size_t len = utf8_lead(static_cast<unsigned>(in_[0]), cp);
  if (len == 0) return 1;  // not a lead byte: ignored
  for (std::size_t i = 1; i < len; ++i) {
    if (i >= in_.size()) return at_end ? in_.size() : 0;
    const int b = in_[i];
    // The byte that broke the character stays in in_: 0xC3 then 'A' uses one code, and 'A' is
    // typed next.
    if (b < 0x80 || b > 0xBF) return i;  // broken character: drop what came of it
    // Each continuation byte adds six bits: 0xC3 0xA9 gives 3 << 6 | 0x29, which is 0xE9.
    cp = (cp << 6) | static_cast<char32_t>(b & 0x3F);
  }
  const auto byte = to_cp437_(cp);
  emit(byte ? key_of(*byte) : Key::NoCp437);
  return len;
}

std::vector<Key> decode_keys(std::string_view bytes, KeyDecoder::CharMap to_cp437,
                             const std::vector<KeySequence>& terminal) {
  KeyDecoder d(to_cp437);
  d.set_terminal_sequences(terminal);
  // unsigned char keeps bytes from 0x80 up positive, as parse_one compares them with 0x80 and
  // 0xFF.
  for (unsigned char b : bytes) d.feed(b);
  d.finish();
  std::vector<Key> keys;
  while (auto k = d.next()) keys.push_back(*k);
  return keys;
}

}  // namespace lr
