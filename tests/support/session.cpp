/*
 * Installs a headless keyboard, screen and set of work areas as the run-wide ones for the life of
 * a Session, and makes the temporary directories tests write to. The destructor installs null and
 * not what was there before, so two sessions must not overlap.
 */
#include "support/session.h"

#include "platform/core/run_state.h"

#include <atomic>
#include <fstream>
#include <sstream>
#include <random>
#include <system_error>
#include <unistd.h>

namespace lr::test {

std::string file_bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  for (;;) {
    path_ = std::filesystem::temp_directory_path() /
            ("laneroll-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
             std::to_string(rd() % 100000));
    std::error_code ec;
    // False for a name already taken; the loop then tries another, so no two tests share a
    // directory.
    if (std::filesystem::create_directory(path_, ec)) break;
  }
}

TempDir::~TempDir() {
  // With an error code remove_all reports a failed removal there instead of throwing, which in a
  // destructor would end the test program.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

Session::Session(Date today, bool colour)
    : clock_(today),
      keys_(clock_),
      keyboard_(keys_, clock_),
      backend_(colour),
      screen_(backend_),
      areas_([this] { return clock_.today(); }) {
  // The run-wide singletons live for the whole test program; each test
  // starts from the values before start-up, with this session's platform.
  reset_run_state();
  install_keyboard(&keyboard_);
  install_screen(&screen_);
  install_work_areas(&areas_);
}

Session::~Session() {
  install_work_areas(nullptr);
  install_keyboard(nullptr);
  install_screen(nullptr);
}

std::string Session::row(int r) const {
  std::string t = screen_.row_text(r);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

std::string Session::dump() const {
  std::string d;
  for (int r = 0; r < Screen::kRows; ++r) d += row(r) + "\n";
  return d;
}

}  // namespace lr::test
