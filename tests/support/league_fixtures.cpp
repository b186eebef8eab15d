/*
 * Runs the Python table script through the shell and turns its outcome into a string, empty for
 * success. Writing and checking differ only in the verb passed to fixture, which builds the
 * command line and leaves running it to run.
 */
#include "support/league_fixtures.h"

#include <array>
#include <cstdio>
#include <sys/wait.h>

namespace lr::test {

namespace {

constexpr const char* kPython = "/usr/bin/python3";

// Makes one shell word of any text: a single quote closes the quoted part, is added escaped, and
// opens it again, so it's becomes 'it'\''s'.
std::string quote(std::string_view s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'') q += "'\\''";
    else q += c;
  }
  return q + "'";
}

// Runs a command; returns its exit status and puts stdout and stderr in out.
int run(const std::string& cmd, std::string& out) {
  FILE* p = ::popen((cmd + " 2>&1").c_str(), "r");
  if (!p) {
    out = "cannot run " + cmd;
    return -1;
  }
  std::array<char, 4096> buf;
  std::size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  int st = ::pclose(p);
  // A command ended by a signal has no exit status; -1 keeps it from looking like success.
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

std::string fixture(std::string_view verb, const std::string& dir,
                    std::initializer_list<std::string_view> wanted) {
  std::string cmd = std::string(kPython) + " -W ignore " +
                    quote(std::string(LR_SOURCE_DIR) + "/tests/fixtures/league_tables.py") + " " +
                    std::string(verb) + " " + quote(dir);
  for (std::string_view s : wanted) cmd += " " + quote(s);
  std::string out;
  int rc = run(cmd, out);
  if (rc == 0) return "";
  // A failure that printed nothing still needs a text, since "" would tell the caller that all
  // went well.
  return out.empty() ? "league_tables.py " + std::string(verb) + " failed" : out;
}

}  // namespace

bool have_dbf_readers() {
  std::string out;
  return run(std::string(kPython) + " -W ignore -c 'import dbf, dbfread'", out) == 0;
}

std::string write_league_tables(const std::string& dir, std::initializer_list<std::string_view> wanted) {
  return fixture("write", dir, wanted);
}

std::string check_league_tables(const std::string& dir, std::initializer_list<std::string_view> wanted) {
  return fixture("check", dir, wanted);
}

}  // namespace lr::test
