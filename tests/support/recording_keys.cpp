/*
 * Feeds scripted keys to the program and keeps the screen as it was at each wait. Text and colours
 * are stored together, so one index fits both lists.
 */
#include "support/recording_keys.h"

#include <sstream>

namespace lr::test {

RecordingKeys::RecordingKeys(Session& s) : s_(s), keys_(s.clock()), keyboard_(*this, s.clock()) {
  install_keyboard(&keyboard_);
}

// Hands back to the session's keyboard, so the Session must outlive this object.
RecordingKeys::~RecordingKeys() { install_keyboard(&s_.keyboard()); }

std::optional<Key> RecordingKeys::read(double timeout) {
  if (timeout >= 0) {
    s_.clock().sleep(timeout);
    return std::nullopt;
  }
  screens_.push_back(s_.dump());
  states_.push_back(s_.screen().save_all());
  return keys_.read(timeout);
}

int RecordingKeys::find(int r, int c, std::string_view text, int from) const {
  for (int i = from < 0 ? 0 : from; i < static_cast<int>(screens_.size()); ++i) {
    std::istringstream in(screens_[static_cast<std::size_t>(i)]);
    std::string line;
    for (int row = 0; row <= r && std::getline(in, line); ++row) {
    }
    // The dump has lost its trailing blanks; padding lets a text that ends in blanks match.
    line.resize(80, ' ');
    if (c >= 0 && static_cast<std::size_t>(c) + text.size() <= line.size() &&
        line.compare(static_cast<std::size_t>(c), text.size(), text) == 0)
      return i;
  }
  return -1;
}

}  // namespace lr::test
