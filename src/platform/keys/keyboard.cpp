/*
 * Supplies the program's time and keys. Keyboard takes keys from its source, by way of ahead_
 * where peek() leaves a key it has read but not handed out; ScriptedKeys plays a prepared list in
 * place of typing. Both waiting calls first check for a requested stop and run the before_wait_
 * action. install_keyboard() has to come before keyboard().
 */
#include "platform/keys/keyboard.h"

#include <cassert>
#include <chrono>
#include <ctime>
#include <thread>
#include <utility>

#include "platform/core/run_state.h"
#include "platform/core/stop_signal.h"

namespace lr {

Date SystemClock::today() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return Date::from_ymd(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday).value_or(Date());
}

double SystemClock::now() {
  using namespace std::chrono;
  // The steady clock is not moved when the system time is set, so intervals measured with it hold.
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void SystemClock::sleep(double seconds) {
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

void ScriptedKeys::type(std::string_view text) {
  for (unsigned char c : text) {
    if (c == '\r' || c == '\n')
      keys_.push_back(Key::Enter);
    else if (c == 0x1b)
      keys_.push_back(Key::Esc);
    else if (c == '\b')
      keys_.push_back(Key::Backspace);
    else if (c == '\t')
      keys_.push_back(Key::Tab);
    else
      keys_.push_back(key_of(c));
  }
}

// At a pause a timeout of 0 finds nothing and leaves the pause there, a positive one sleeps its
// full time and uses it up, and a negative one skips to what follows.
std::optional<Key> ScriptedKeys::read(double timeout) {
  // Key::None marks a pause in the typing.
  if (!keys_.empty() && keys_.front() == Key::None) {
    if (timeout == 0) return std::nullopt;
    keys_.pop_front();
    if (timeout > 0) {
      clock_.sleep(timeout);
      return std::nullopt;
    }
    return read(timeout);
  }
  if (!keys_.empty()) {
    const Key k = keys_.front();
    keys_.pop_front();
    return k;
  }
  // A wait without limit on an empty script could never end, so it throws.
  if (timeout < 0) throw ScriptExhausted();
  clock_.sleep(timeout);
  return std::nullopt;
}

void Keyboard::run_before_wait() {
  if (!before_wait_) return;
  // Emptied before the call, so an action that itself waits is not run again, and may set another
  // for later.
  const std::function<void()> action = std::exchange(before_wait_, nullptr);
  action();
}

Key Keyboard::wait() {
  throw_if_stop_requested();
  run_before_wait();
  if (!ahead_.empty()) {
    last_ = ahead_.front();
    ahead_.pop_front();
    return last_;
  }
  for (;;) {
    if (auto k = source_.read(-1)) return last_ = *k;
  }
}

std::optional<Key> Keyboard::wait_for(double seconds) {
  throw_if_stop_requested();
  run_before_wait();
  if (!ahead_.empty()) return wait();
  const double end = clock_.now() + seconds;
  for (;;) {
    const double left = end - clock_.now();
    // Never negative, since that would ask the source to wait without limit.
    auto k = source_.read(left > 0 ? left : 0);
    if (k) return last_ = *k;
    if (clock_.now() >= end) return std::nullopt;
  }
}

std::optional<Key> Keyboard::peek() {
  throw_if_stop_requested();
  if (ahead_.empty()) {
    if (auto k = source_.read(0)) ahead_.push_back(*k);
  }
  if (ahead_.empty()) return std::nullopt;
  return ahead_.front();
}

void Keyboard::flush() {
  ahead_.clear();
  while (source_.read(0)) {
  }
}

void Keyboard::bind(Key k, HotKeyAction action) { hot_[k] = std::move(action); }
void Keyboard::unbind(Key k) { hot_.erase(k); }

bool Keyboard::dispatch(Key k) {
  auto it = hot_.find(k);
  if (it == hot_.end()) return false;
  // Still reported as handled, so the caller does not take the key as ordinary input.
  if (in_hot_) return true;  // a hot key inside its own action does nothing
  in_hot_ = true;
  // Clears in_hot_ even when the action throws; otherwise hot keys would stay dead.
  struct Reset {
    bool& b;
    ~Reset() { b = false; }
  } reset{in_hot_};
  HotKeyAction action = it->second;  // the action may rebind keys
  action();
  return true;
}

namespace {
// Not owned: the installed keyboard must outlive its use through keyboard().
Keyboard* g_keyboard = nullptr;
}

Keyboard& keyboard() {
  assert(g_keyboard && "no keyboard installed");
  return *g_keyboard;
}

void install_keyboard(Keyboard* k) { g_keyboard = k; }

namespace {
const RunStateEntry kRunState{"keyboard and clock (install_keyboard)", nullptr};
}  // namespace

}  // namespace lr
