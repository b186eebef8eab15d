/*
 * Runs a program in a tmux pane of its own, types into it and reads back what it shows. Each
 * operation is a separate tmux command started through the shell, and the socket name ties them to
 * one server. Since the program runs on its own time, tests poll with the wait functions before
 * they look at the screen.
 */
#include "support/tmux.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace lr::test {

// A non-empty LR_BINARY_DIR in the environment wins over the directory compiled in.
std::string laneroll_binary() {
  const char* dir = std::getenv("LR_BINARY_DIR");
  return std::string(dir && *dir ? dir : LR_BINARY_DIR) + "/laneroll";
}

std::string shell_quote(std::string_view s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'')
      q += "'\\''";
    else
      q += c;
  }
  return q + "'";
}

bool Tmux::available() { return std::system("tmux -V >/dev/null 2>&1") == 0; }

std::string Tmux::run(const std::string& args, int* status) {
  // Clearing TMUX lets the tests run from inside a tmux session. args goes to the shell as it is,
  // so callers must quote anything that comes from outside.
  const std::string cmd = "env -u TMUX tmux -L " + shell_quote(socket_) + " " + args + " 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) throw std::runtime_error("cannot run tmux");
  std::string out;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int st = ::pclose(p);
  if (status) *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return out;
}

Tmux::Tmux(const std::string& command, int cols, int rows, const Env& env) {
  static std::atomic<int> counter{0};
  socket_ = "laneroll-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  Env all = {{"LANG", "C.UTF-8"}, {"LC_ALL", ""}};
  for (const auto& e : env) {
    auto same = [&](const auto& a) { return a.first == e.first; };
    // Drops the default of the same name first, so a caller's LANG replaces C.UTF-8 and each name
    // is passed once.
    std::erase_if(all, same);
    all.push_back(e);
  }
  std::string vars;
  std::string term = "xterm-256color";
  for (const auto& [k, v] : all) {
    // tmux sets TERM in its panes from default-terminal, so the value goes there and not among the
    // variables.
    if (k == "TERM")
      term = v;
    else
      vars += " -e " + shell_quote(k + "=" + v);
  }
  int status = 0;
  // One command does it all, as a server without sessions may exit before a second one arrives.
  // remain-on-exit comes before new-session so that even a program that ends at once leaves its
  // last screen to read. Without the status line, the program gets all the rows asked for.
  const std::string out =
      run("-f /dev/null start-server \\; set-option -g remain-on-exit on \\; set-option -g status off"
          " \\; set-option -g default-terminal " + shell_quote(term) +
              " \\; new-session -d -x " + std::to_string(cols) + " -y " + std::to_string(rows) + vars + " " +
              shell_quote(command),
          &status);
  if (status != 0) {
    // The destructor does not run when the constructor throws, so a server that did start is ended
    // here.
    run("kill-server");
    throw std::runtime_error("tmux did not start: " + out);
  }
  alive_ = true;
}

Tmux::~Tmux() { kill(); }

void Tmux::kill() {
  if (!alive_) return;
  alive_ = false;
  run("kill-server");
}

// Key names count here: "Enter" presses the key, while send_text types its five letters.
void Tmux::send_keys(const std::vector<std::string>& keys) {
  std::string args = "send-keys -t 0";
  for (const auto& k : keys) args += " " + shell_quote(k);
  run(args);
}

void Tmux::send_text(std::string_view text) { run("send-keys -t 0 -l " + shell_quote(text)); }

std::vector<std::string> Tmux::rows() {
  const std::string out = run("capture-pane -p -t 0");
  std::vector<std::string> lines;
  std::string line;
  for (char c : out) {
    if (c == '\n') {
      while (!line.empty() && line.back() == ' ') line.pop_back();
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string Tmux::text() {
  std::string t;
  for (const auto& r : rows()) t += r + "\n";
  return t;
}

std::string Tmux::styled_text() { return run("capture-pane -p -e -t 0"); }

std::string Tmux::display(std::string_view format) {
  // The output ends in a line break, which would spoil comparisons such as the one with "1" in
  // wait_for_exit.
  std::string out = run("display-message -p -t 0 " + shell_quote(format));
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

void Tmux::resize(int cols, int rows) {
  run("resize-window -t 0 -x " + std::to_string(cols) + " -y " + std::to_string(rows));
}

bool Tmux::wait_until(const std::function<bool()>& done, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    // Asked before the time is checked, so the condition is tried at least once even with 0
    // seconds.
    if (done()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

bool Tmux::wait_for_text(std::string_view text, double seconds) {
  return wait_until([&] { return this->text().find(text) != std::string::npos; }, seconds);
}

// Relies on remain-on-exit: the pane of an ended program stays and can report that it is dead.
bool Tmux::wait_for_exit(double seconds) {
  return wait_until([&] { return display("#{pane_dead}") == "1"; }, seconds);
}

}  // namespace lr::test
