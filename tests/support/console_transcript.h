#pragma once
// What the program wrote to the console, line by line, even when it clears
// the screen afterwards: a screen whose backend notes each row that changes
// to a new text whenever the screen is shown.

#include <array>
#include <string>
#include <vector>

#include "platform/screen/screen.h"

namespace lr::test {

class ConsoleTranscript : public ScreenBackend {
 public:
  // Installs its own screen as the run-wide one (over the session's) until
  // it is destroyed.
  ConsoleTranscript() : screen_(*this) { install_screen(&screen_); }
  ~ConsoleTranscript() override { install_screen(nullptr); }
  ConsoleTranscript(const ConsoleTranscript&) = delete;
  ConsoleTranscript& operator=(const ConsoleTranscript&) = delete;

  void present(const Screen& s) override {
    for (int r = 0; r < Screen::kRows; ++r) {
      std::string t = s.row_text(r);
      while (!t.empty() && t.back() == ' ') t.pop_back();
      if (t == shown_[r]) continue;
      shown_[r] = t;
      if (!t.empty()) lines_.push_back(t);
    }
  }
  bool colour_capable() const override { return true; }

  Screen& screen() { return screen_; }
  // Every line written since the last clear_lines(), in order.
  const std::vector<std::string>& lines() const { return lines_; }
  void clear_lines() { lines_.clear(); }
  // Whether the screen now shows nothing.
  bool blank() const {
    for (int r = 0; r < Screen::kRows; ++r)
      if (screen_.row_text(r) != std::string(Screen::kCols, ' ')) return false;
    return true;
  }

 private:
  Screen screen_;
  std::array<std::string, Screen::kRows> shown_{};
  std::vector<std::string> lines_;
};

}  // namespace lr::test
