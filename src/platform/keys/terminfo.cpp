/*
 * Looks up key sequences and string capabilities in terminfo by way of cur_term, the current
 * terminal that curses keeps as a global. terminal_key_sequences reads whichever entry cur_term
 * points at. The two functions that take a terminal name make that entry current while a callback
 * runs, then put the former one back, so both ways share the same lookup code.
 */
#include "platform/keys/terminfo.h"

#include <curses.h>
#include <term.h>

#include <iterator>

namespace lr {
namespace {

struct KeyCap {
  const char* name;
  Key key;
};

// Ctrl+arrows and the rest are the extended names xterm-like entries carry.
constexpr KeyCap kKeyCaps[] = {
    {"kf1", Key::F1},       {"kf2", Key::F2},       {"kf3", Key::F3},       {"kf4", Key::F4},
    {"kf5", Key::F5},       {"kf6", Key::F6},       {"kf7", Key::F7},       {"kf8", Key::F8},
    {"kf9", Key::F9},       {"kf10", Key::F10},     {"kcuu1", Key::Up},     {"kcud1", Key::Down},
    {"kcub1", Key::Left},   {"kcuf1", Key::Right},  {"khome", Key::Home},   {"kend", Key::End},
    {"kpp", Key::PgUp},     {"knp", Key::PgDn},     {"kich1", Key::Ins},    {"kdch1", Key::Del},
    {"kcbt", Key::ShiftTab}, {"kent", Key::Enter},  {"kLFT5", Key::CtrlLeft}, {"kRIT5", Key::CtrlRight},
    {"kHOM5", Key::CtrlHome}, {"kEND5", Key::CtrlEnd}, {"kPRV5", Key::CtrlPgUp}, {"kNXT5", Key::CtrlPgDn},
};

std::optional<std::string> capability(const char* name) {
  const char* s = tigetstr(const_cast<char*>(name));
  // tigetstr has two failure values: null when the entry lacks the capability, and -1 cast to a
  // pointer when the name is no string capability.
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return std::nullopt;
  return std::string(s);
}

// Runs fn with the entry of `term` set up, then puts back the terminal
// curses had; false when there is no such entry.
template <class Fn>
bool with_entry(const std::string& term, Fn&& fn) {
  TERMINAL* before = cur_term;
  int err = 0;
  // With a non-null err, setupterm returns an error for an unknown terminal; with null it would
  // print a message and exit the program.
  if (setupterm(term.c_str(), -1, &err) != OK) {
    set_curterm(before);
    return false;
  }
  fn();
  TERMINAL* mine = set_curterm(before);
  // set_curterm returns the entry it replaces. If that is the very one curses had before, freeing
  // it would leave cur_term dangling.
  if (mine != before) del_curterm(mine);
  return true;
}

}  // namespace

std::vector<KeySequence> terminal_key_sequences() {
  std::vector<KeySequence> found;
  if (cur_term == nullptr) return found;
  for (const KeyCap& c : kKeyCaps) {
    const auto s = capability(c.name);
    // An entry may give a key as a single plain byte, such as a carriage return for kent; those
    // are left out.
    if (s && s->size() >= 2 && (*s)[0] == '\x1b') found.push_back({*s, c.key});
  }
  return found;
}

std::vector<KeySequence> key_sequences_of(const std::string& term) {
  std::vector<KeySequence> found;
  with_entry(term, [&] { found = terminal_key_sequences(); });
  return found;
}

std::optional<std::string> terminfo_string_of(const std::string& term, const char* name) {
  std::optional<std::string> found;
  with_entry(term, [&] { found = capability(name); });
  return found;
}

}  // namespace lr
