#pragma once
// Drives a real terminal for end-to-end tests: a tmux server of its own (its
// own socket, no user configuration) with one pane running a shell command.
//
//   lr::test::Tmux t("exec " + lr::test::shell_quote(lr::test::laneroll_binary()));
//   ASSERT_TRUE(t.wait_for_text("Version 1.50a"));
//   t.send_keys({"Escape"});
//
// Waits poll the pane with short pauses up to a generous limit, so a slow
// machine makes a test slower, never red.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lr::test {

// The laneroll binary of this build (LR_BINARY_DIR from the environment, or
// the build's own directory).
std::string laneroll_binary();
// Quotes a word for sh.
std::string shell_quote(std::string_view s);

class Tmux {
 public:
  using Env = std::vector<std::pair<std::string, std::string>>;
  // Whether tmux can be run at all (tests skip when it cannot).
  static bool available();

  // Starts the command (run by sh) in a cols x rows pane with TERM set to
  // xterm-256color and LANG to C.UTF-8 unless env says otherwise. The pane
  // stays after the command ends, so its last screen can still be read.
  explicit Tmux(const std::string& command, int cols = 80, int rows = 25, const Env& env = {});
  ~Tmux();
  Tmux(const Tmux&) = delete;
  Tmux& operator=(const Tmux&) = delete;

  // tmux key names: "Escape", "Enter", "F1", "PgDn", "C-Left", "x"...
  void send_keys(const std::vector<std::string>& keys);
  // Literal text, each character as typed.
  void send_text(std::string_view text);

  // The pane's rows, trailing blanks removed.
  std::vector<std::string> rows();
  std::string text();  // the rows joined with '\n'
  // The pane with its colours and attributes as escape sequences.
  std::string styled_text();
  // A tmux format of the pane: "#{alternate_on}", "#{cursor_flag}", ...
  std::string display(std::string_view format);
  void resize(int cols, int rows);

  bool wait_for_text(std::string_view text, double seconds = 30);
  bool wait_until(const std::function<bool()>& done, double seconds = 30);
  // True once the pane's command has ended.
  bool wait_for_exit(double seconds = 30);

  void kill();

 private:
  std::string run(const std::string& args, int* status = nullptr);
  std::string socket_;
  bool alive_ = false;
};

}  // namespace lr::test
