/*
 * Feeds terminal bytes and curses codes to the key decoder and compares the keys that come out.
 * The tables pass a whole burst at once, while the tests of split input drive a KeyDecoder byte by
 * byte to see what it holds back until a sequence is complete. The last tests add the sequences of
 * a terminfo entry, which go before the built-in ones without replacing those the entry does not
 * name.
 */
#include "platform/keys/decode.h"

#include <curses.h>
#include <gtest/gtest.h>

#include "platform/core/cp437.h"
#include "platform/keys/terminfo.h"

namespace lr {
namespace {

// Turns a list of keys into one string, so a comparison covers number, order and keys together,
// and a failure reads like "PgDn 'Y'" instead of showing numbers. No keys give an empty string.
std::string names(const std::vector<Key>& keys) {
  std::string s;
  for (Key k : keys) s += (s.empty() ? "" : " ") + key_name(k);
  return s;
}

// As the terminal decodes.
std::vector<Key> decode(std::string_view bytes) { return decode_keys(bytes, cp437_closest); }

// As `bytes` is a C string, it ends at its first zero byte, so a case cannot contain one.
struct Case {
  const char* bytes;
  std::vector<Key> keys;
};

// The number after the semicolon is 1 plus the modifiers, with Shift 1, Alt 2 and Ctrl 4: 5 is
// Ctrl and 7 is Ctrl with Alt. Ctrl changes the result for the keys that have a Ctrl form, so 1;7D
// is CtrlLeft, but 1;5A is plain Up; Shift or Alt alone is ignored, as in 1;3C for Right.
TEST(KeyDecode, XtermSequences) {
  const Case cases[] = {
      {"\x1b[A", {Key::Up}},          {"\x1b[B", {Key::Down}},        {"\x1b[C", {Key::Right}},
      {"\x1b[D", {Key::Left}},        {"\x1bOA", {Key::Up}},          {"\x1bOD", {Key::Left}},
      {"\x1b[H", {Key::Home}},        {"\x1b[F", {Key::End}},         {"\x1bOH", {Key::Home}},
      {"\x1bOF", {Key::End}},         {"\x1b[1~", {Key::Home}},       {"\x1b[4~", {Key::End}},
      {"\x1b[7~", {Key::Home}},       {"\x1b[8~", {Key::End}},        {"\x1b[2~", {Key::Ins}},
      {"\x1b[3~", {Key::Del}},        {"\x1b[5~", {Key::PgUp}},       {"\x1b[6~", {Key::PgDn}},
      {"\x1bOP", {Key::F1}},          {"\x1bOQ", {Key::F2}},          {"\x1bOR", {Key::F3}},
      {"\x1bOS", {Key::F4}},          {"\x1b[11~", {Key::F1}},        {"\x1b[15~", {Key::F5}},
      {"\x1b[17~", {Key::F6}},        {"\x1b[21~", {Key::F10}},       {"\x1b[[A", {Key::F1}},
      {"\x1b[[E", {Key::F5}},         {"\x1b[Z", {Key::ShiftTab}},    {"\x1b[5;5~", {Key::CtrlPgUp}},
      {"\x1b[6;5~", {Key::CtrlPgDn}}, {"\x1b[1;5H", {Key::CtrlHome}}, {"\x1b[1;5F", {Key::CtrlEnd}},
      {"\x1b[1;5D", {Key::CtrlLeft}}, {"\x1b[1;5C", {Key::CtrlRight}}, {"\x1bO5C", {Key::CtrlRight}},
      {"\x1b[5^", {Key::CtrlPgUp}},   {"\x1b[8^", {Key::CtrlEnd}},    {"\x1bOd", {Key::CtrlLeft}},
      {"\x1b[1;2D", {Key::Left}},     {"\x1b[1;3C", {Key::Right}},    {"\x1b[5;2~", {Key::PgUp}},
      {"\x1b[1;7D", {Key::CtrlLeft}}, {"\x1b[1;5A", {Key::Up}},       {"\x1b[1;2P", {Key::F1}},
      {"\x1bOM", {Key::Enter}},
  };
  // PrintToString escapes the control bytes, so a failure message does not send the sequence
  // itself to the terminal it is read on.
  for (const auto& c : cases) EXPECT_EQ(names(decode(c.bytes)), names(c.keys)) << testing::PrintToString(c.bytes);
}

// Text is read as UTF-8 and then mapped to CP437: c3 bc is U+00FC, which is 0x81 there. A
// character without a place becomes its closest letter or, failing that, NoCp437. Bytes that are
// not valid UTF-8 give no key, but the character that breaks a sequence still counts: c3 followed
// by a bracket gives the bracket.
TEST(KeyDecode, ControlCharactersAndText) {
  const Case cases[] = {
      {"\r", {Key::Enter}},
      {"\n", {Key::Enter}},
      {"\t", {Key::Tab}},
      {"\x7f", {Key::Backspace}},
      {"\b", {Key::Backspace}},
      {"\x1b", {Key::Esc}},
      {"\x1b\x1b", {Key::Esc, Key::Esc}},
      {"\x03\x1a\x01", {}},  // Ctrl+C, Ctrl+Z, Ctrl+A are not keys of the program
      {"\x19\x14\x17", {Key::CtrlY, Key::CtrlT, Key::CtrlW}},
      {"Ab 9~", {key_of('A'), key_of('b'), key_of(' '), key_of('9'), key_of('~')}},
      {"\xc3\xbc", {key_of(0x81)}},               // u umlaut
      {"\xc3\xa9t\xc3\xa9", {key_of(0x82), key_of('t'), key_of(0x82)}},
      {"\xe2\x96\x88", {key_of(0xDB)}},           // full block
      {"\xc2\xa3", {key_of(0x9C)}},               // pound sign
      {"\xe2\x82\xac", {key_of('E')}},            // euro: not in CP437, its closest letter
      {"\xc5\x81ukasz", {key_of('L'), key_of('u'), key_of('k'), key_of('a'), key_of('s'), key_of('z')}},
      {"\xc5\x91", {key_of(0x94)}},              // o double acute: o umlaut
      {"\xf0\x9f\x98\x80x", {Key::NoCp437, key_of('x')}},  // emoji refused, not dropped
      {"\xe4\xb8\xad", {Key::NoCp437}},
      {"\xc3(", {key_of('(')}},                   // broken sequence
      {"\xff\xbf", {}},                           // not UTF-8 at all
  };
  for (const auto& c : cases) EXPECT_EQ(names(decode(c.bytes)), names(c.keys)) << testing::PrintToString(c.bytes);
}

TEST(KeyDecode, SequencesInOneBurstStaySeparate) {
  // The last Esc has nothing after it, and the burst is all there is, so it is the Esc key and not
  // the start of something to wait for.
  EXPECT_EQ(names(decode("\x1b[A\x1b[B\x1b")), "Up Down Esc");
  EXPECT_EQ(names(decode("\x1b[6~Y")), "PgDn 'Y'");
  // Esc then a character arriving together is Alt with it: one key.
  EXPECT_EQ(names(decode("\x1bY")), "Alt+y");
  // Unknown and unfinished sequences never turn into typed text.
  EXPECT_EQ(names(decode("\x1b[99~a")), "'a'");
  // The sequence runs up to its final letter c, however odd its parameters are, so only the b
  // after it was typed.
  EXPECT_EQ(names(decode("\x1b[?1;2cb")), "'b'");
  EXPECT_EQ(names(decode("\x1b[200~")), "");
}

// Only the Esc right before a character joins it: Esc Esc x is the Esc key and then Alt+x, and in
// Esc x y the y stays plain. Letters are folded to lower case, which is why alt_of('Q') gives back
// q.
TEST(KeyDecode, AltWithACharacterIsOneKey) {
  const Case cases[] = {
      {"\x1bx", {alt_of('x')}},
      {"\x1bX", {alt_of('x')}},  // Alt+Shift+x: the same key
      {"\x1b" "1", {alt_of('1')}},
      {"\x1b ", {alt_of(' ')}},
      {"\x1b~", {alt_of('~')}},
      {"\x1bxy", {alt_of('x'), key_of('y')}},
      {"\x1b\x1bx", {Key::Esc, alt_of('x')}},
      {"\x1b\r", {Key::Esc, Key::Enter}},  // not a character: Esc and the key
      {"\x1b\x7f", {Key::Esc, Key::Backspace}},
      {"\x1b[Ax", {Key::Up, key_of('x')}},  // sequences are not Alt keys
      {"\x1bOP", {Key::F1}},
  };
  for (const auto& c : cases) EXPECT_EQ(names(decode(c.bytes)), names(c.keys)) << testing::PrintToString(c.bytes);
  // is_char must refuse an Alt key, or a caller that asks it would take Alt+a for a typed letter.
  EXPECT_FALSE(is_char(alt_of('a')));
  EXPECT_TRUE(is_alt(alt_of('a')));
  EXPECT_EQ(alt_char(alt_of('Q')), 'q');
}

// While the bytes so far may still grow into a longer sequence, next gives nothing and pending is
// true. Both change only when more bytes or finish settle what the key is.
TEST(KeyDecode, WaitsForTheRestOfASplitSequence) {
  KeyDecoder d(cp437_from_unicode);
  d.feed(0x1b);
  EXPECT_TRUE(d.pending());
  EXPECT_FALSE(d.next().has_value());
  d.feed('[');
  d.feed('5');
  // Esc [ 5 may still end as PgUp or, with ;5~ or ^, as CtrlPgUp, so no key may come out yet.
  EXPECT_FALSE(d.next().has_value());
  d.feed('~');
  EXPECT_EQ(d.next(), Key::PgUp);
  EXPECT_FALSE(d.pending());
  // A UTF-8 character cut in two.
  d.feed(0xc3);
  EXPECT_TRUE(d.pending());
  d.feed(0xbc);
  EXPECT_EQ(d.next(), key_of(0x81));
  // A lone Esc is the Esc key once nothing more comes.
  d.feed(0x1b);
  EXPECT_FALSE(d.next().has_value());
  // Nothing in the bytes tells the Esc key from the start of a sequence; finish says that no more
  // is coming. Without it next would go on giving nothing.
  d.finish();
  EXPECT_EQ(d.next(), Key::Esc);
  EXPECT_FALSE(d.pending());
}

// Curses numbers its keys above the byte values, so feed can take both kinds as one number. Such a
// code is a whole key and needs no finish.
TEST(KeyDecode, CursesKeyCodes) {
  const std::pair<int, Key> cases[] = {
      {KEY_UP, Key::Up},       {KEY_DOWN, Key::Down},     {KEY_LEFT, Key::Left},  {KEY_RIGHT, Key::Right},
      {KEY_HOME, Key::Home},   {KEY_END, Key::End},       {KEY_PPAGE, Key::PgUp}, {KEY_NPAGE, Key::PgDn},
      {KEY_IC, Key::Ins},      {KEY_DC, Key::Del},        {KEY_BTAB, Key::ShiftTab},
      {KEY_F(1), Key::F1},     {KEY_F(10), Key::F10},     {KEY_ENTER, Key::Enter},
      {KEY_BACKSPACE, Key::Backspace},                    {KEY_RESIZE, Key::Resize},
  };
  for (auto [code, key] : cases) {
    KeyDecoder d(cp437_from_unicode);
    d.feed(code);
    EXPECT_EQ(d.next(), key) << code;
  }
  // Codes without a key of their own give no value, rather than some neighbouring key.
  EXPECT_FALSE(key_from_curses(KEY_F(11)).has_value());
  EXPECT_FALSE(key_from_curses(KEY_MOUSE).has_value());
}

}  // namespace
}  // namespace lr

namespace lr {
namespace {

// The entries of terminals people run the program in; one the system does
// not have is left out.
const char* const kTerminals[] = {"vt100", "vt220", "xterm", "xterm-256color", "linux", "screen", "tmux",
                                  "rxvt", "rxvt-unicode"};

// Takes what the terminfo entry says each key sends and expects the decoder, given the same entry,
// to turn it back into that key.
TEST(TerminalKeys, EveryKeyOfATerminalsEntryDecodesAsThatKey) {
  int entries = 0;
  for (const char* term : kTerminals) {
    const std::vector<KeySequence> seqs = key_sequences_of(term);
    if (seqs.empty()) continue;
    ++entries;
    for (const KeySequence& s : seqs) {
      Key first = s.key;  // an entry giving two keys the same bytes: the first named wins
      // The search meets s itself at the latest. If an earlier row has the same bytes, its key is
      // the one expected for both rows.
      for (const KeySequence& o : seqs)
        if (o.bytes == s.bytes) {
          first = o.key;
          break;
        }
      EXPECT_EQ(names(decode_keys(s.bytes, cp437_from_unicode, seqs)), key_name(first))
          << term << " " << key_name(s.key);
    }
  }
  // Entries the system lacks are skipped above, so without this count a system with none of them
  // would pass with nothing checked.
  EXPECT_GT(entries, 0) << "no terminfo entry of a known terminal";
}

// This entry gives F5 to F10 the bytes a keypad sends in application mode, so Esc O t is F5 with
// the entry and the digit 4 without it. Esc O y is not in the entry and stays the digit 9.
TEST(TerminalKeys, Vt100FunctionKeysAreNoKeypadDigits) {
  const std::vector<KeySequence> vt100 = key_sequences_of("vt100");
  if (vt100.empty()) GTEST_SKIP() << "no vt100 entry";
  const Case cases[] = {
      {"\x1bOt", {Key::F5}}, {"\x1bOu", {Key::F6}}, {"\x1bOv", {Key::F7}},
      {"\x1bOl", {Key::F8}}, {"\x1bOw", {Key::F9}}, {"\x1bOx", {Key::F10}},
      {"\x1bOP\x1bOx", {Key::F1, Key::F10}},
      {"\x1b[15~", {Key::F5}},  // what the entry leaves out, the built-in sequences still know
      {"\x1bOy", {key_of('9')}},
  };
  for (const Case& c : cases) EXPECT_EQ(names(decode_keys(c.bytes, cp437_from_unicode, vt100)), names(c.keys)) << c.bytes;
  EXPECT_EQ(names(decode("\x1bOt")), "'4'") << "without the entry: the keypad in application mode";

  // The same by single bytes: the entry's sequences must also count as unfinished input, or Esc O
  // would be given out as keys before the x arrives.
  KeyDecoder d(cp437_from_unicode);
  d.set_terminal_sequences(vt100);
  // feed also takes curses codes, so a byte has to arrive as 0 to 255; where char is signed, one
  // from 0x80 up would otherwise be negative.
  for (char b : std::string("\x1bO")) d.feed(static_cast<unsigned char>(b));
  EXPECT_FALSE(d.next()) << "the start of F10 waits for the rest";
  d.feed('x');
  EXPECT_EQ(d.next(), Key::F10);
}

}  // namespace
}  // namespace lr
