#pragma once
// Runs the independent readers of our files (Debian's python3-dbf,
// python3-dbfread and Perl's XBase) on scripts written for a test.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "table_files.h"

namespace lr::test {

// The system interpreter: the Debian packages live under it, whatever
// python3 comes first on PATH.
inline constexpr const char* kPython = "/usr/bin/python3";

inline bool have_python_module(const char* module) {
  const std::string cmd = std::string(kPython) + " -c 'import " + module + "' >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

inline bool have_perl_module(const char* module) {
  const std::string cmd = std::string("perl -M") + module + " -e 1 >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

struct Run {
  int status = -1;
  std::string out;
};

// Writes `script` to `script_path` and runs `interpreter script_path args`,
// with the script's standard error joined to its output.
inline Run run_script(const std::string& interpreter, const std::string& script_path,
                      const std::string& script, const std::string& args) {
  write_bytes(script_path, script);
  const std::string cmd = interpreter + " " + script_path + " " + args + " 2>&1";
  Run r;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  r.status = ::pclose(p);
  return r;
}

}  // namespace lr::test
