#pragma once
// The keyboard and the clock as the program sees them: one run-wide Keyboard
// reading from a KeySource (the terminal, or a script in tests), and one Clock
// for today's date and timed waits.

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/core/date.h"
#include "platform/keys/key.h"

namespace lr {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual Date today() = 0;
  // Seconds since an arbitrary start; only differences mean anything.
  virtual double now() = 0;
  // A pause during which no key is read.
  virtual void sleep(double seconds) = 0;
};

class KeySource {
 public:
  virtual ~KeySource() = default;
  // The next key; waits up to timeout seconds (negative: for ever).
  // nullopt when the time ran out.
  virtual std::optional<Key> read(double timeout) = 0;
};

// The wall clock of the host.
class SystemClock : public Clock {
 public:
  Date today() override;
  double now() override;
  void sleep(double seconds) override;
};

// A fixed day on which every timed wait ends at once (time moves on by the
// time waited, so callers can see that they waited).
class FakeClock : public Clock {
 public:
  explicit FakeClock(Date today) : today_(today) {}
  Date today() override { return today_; }
  double now() override { return now_; }
  void sleep(double seconds) override { now_ += seconds; }
  void set_today(Date d) { today_ = d; }

 private:
  Date today_;
  double now_ = 0;
};

// Thrown when a test's script of keys runs out while the program waits for
// a key with no time-out: the test fails at once instead of hanging.
class ScriptExhausted : public std::logic_error {
 public:
  ScriptExhausted() : std::logic_error("the program waited for a key after the script ended") {}
};

// Keys handed over by a test. A timed wait with no key left lets the time run
// out on the clock at once; a wait for ever with no key left throws.
// pause() marks where the user stops typing: a look at waiting keys (peek,
// flush) sees none there, a timed wait runs out on the clock and takes the
// mark, and a wait for ever goes on with the keys after it. So a menu that
// discards keys typed ahead keeps the keys meant for it, and a script can
// let a timed pause run out.
class ScriptedKeys : public KeySource {
 public:
  explicit ScriptedKeys(FakeClock& clock) : clock_(clock) {}
  void push(Key k) { keys_.push_back(k); }
  void push(std::initializer_list<Key> ks) { keys_.insert(keys_.end(), ks); }
  // Each character of the text as its key ('\r' is Enter, '\x1b' is Esc).
  void type(std::string_view text);
  void pause() { keys_.push_back(Key::None); }
  std::size_t left() const { return keys_.size(); }
  std::optional<Key> read(double timeout) override;

 private:
  FakeClock& clock_;
  std::deque<Key> keys_;
};

// Every wait (wait, wait_for, peek) first throws StopRequested when a stop
// signal is pending (platform/core/stop_signal.h).
class Keyboard {
 public:
  Keyboard(KeySource& source, Clock& clock) : source_(source), clock_(clock) {}

  // Waits for a key (for ever).
  Key wait();
  // Waits up to seconds for a key; nullopt when none came.
  std::optional<Key> wait_for(double seconds);
  // The next waiting key without taking it (nullopt when none is waiting).
  std::optional<Key> peek();
  // Throws away every key typed ahead.
  void flush();
  // The key last returned by wait or wait_for.
  Key last() const { return last_; }

  // Run-wide hot keys (F1 to help). Waiting facilities (forms, menus, the
  // browser) call dispatch for each key they read; dispatch runs the bound
  // action and returns true when there was one.
  using HotKeyAction = std::function<void()>;
  void bind(Key k, HotKeyAction action);
  void unbind(Key k);
  bool dispatch(Key k);
  // Whether a hot key has an action (a form writes the value being typed to
  // its variable before the action runs).
  bool bound(Key k) const { return hot_.count(k) != 0; }

  Clock& clock() { return clock_; }

  // An action run once, at the start of the next wait for a key (wait or
  // wait_for): a line to show on the screen the user will be looking at,
  // after whatever is drawn meanwhile. A second call replaces the first.
  void before_next_wait(std::function<void()> action) { before_wait_ = std::move(action); }

 private:
  void run_before_wait();

  KeySource& source_;
  Clock& clock_;
  std::deque<Key> ahead_;
  Key last_ = Key::None;
  std::map<Key, HotKeyAction> hot_;
  bool in_hot_ = false;
  std::function<void()> before_wait_;
};

// The run-wide keyboard and clock, installed by main() or by a test session.
Keyboard& keyboard();
void install_keyboard(Keyboard* k);
inline Clock& clock() { return keyboard().clock(); }
inline Date today() { return clock().today(); }

}  // namespace lr
