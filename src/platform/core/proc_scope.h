#pragma once
// The chain of named procedures now running. Each of the program's named
// procedures opens a ProcScope; the error handler prints the chain and
// context help reads the innermost name.

#include <string>
#include <vector>

namespace lr {

class ProcScope {
 public:
  explicit ProcScope(const char* name);
  ~ProcScope();
  ProcScope(const ProcScope&) = delete;
  ProcScope& operator=(const ProcScope&) = delete;
};

// Innermost first; empty when no named procedure runs.
std::vector<std::string> proc_chain();
// The innermost name, or "" outside every procedure.
std::string current_proc();

}  // namespace lr
