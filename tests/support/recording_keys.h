#pragma once
// Scripted keys that are typed only when the program waits for a key, with
// a picture of the screen taken at each such wait. A poll for typed-ahead
// keys (a menu emptying the keyboard buffer) sees none, so the script is not
// thrown away; and a test can look at what the screen showed while an alert
// or a form was waiting, after the procedure has put the screen back.

#include <string>
#include <string_view>
#include <vector>

#include "platform/keys/keyboard.h"
#include "support/session.h"

namespace lr::test {

class RecordingKeys : public KeySource {
 public:
  // Installs a keyboard reading from these keys for its lifetime.
  explicit RecordingKeys(Session& s);
  ~RecordingKeys() override;
  RecordingKeys(const RecordingKeys&) = delete;
  RecordingKeys& operator=(const RecordingKeys&) = delete;

  void push(Key k) { keys_.push(k); }
  void push(std::initializer_list<Key> ks) { keys_.push(ks); }
  void type(std::string_view text) { keys_.type(text); }
  std::size_t left() const { return keys_.left(); }
  // The keyboard installed (for binding hot keys).
  Keyboard& keyboard() { return keyboard_; }

  std::optional<Key> read(double timeout) override;

  // The screen (Session::dump) at every wait, in order.
  const std::vector<std::string>& screens() const { return screens_; }
  // The same waits with every cell's colour.
  const std::vector<SavedScreen>& states() const { return states_; }
  // Index of the first picture from `from` on that shows `text` at row r,
  // column c; -1 when none does.
  int find(int r, int c, std::string_view text, int from = 0) const;

 private:
  Session& s_;
  ScriptedKeys keys_;
  Keyboard keyboard_;
  std::vector<std::string> screens_;
  std::vector<SavedScreen> states_;
};

}  // namespace lr::test
