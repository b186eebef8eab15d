#pragma once
// A run-wide DOS on a temporary tree: drive C: is <tree>/c and D: is <tree>/d
// unless the environment given maps other drives, and the working directory
// is wherever the test says. Put back the DOS installed before on destruction.

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/dos/dos.h"
#include "support/session.h"

namespace lr::test {

class DosTree {
 public:
  using Env = std::map<std::string, std::string>;
  // env: extra variables (LANEROLL_DRIVE_x values may use "{tree}" for the
  // tree's directory); cwd: the host working directory below the tree.
  explicit DosTree(const Env& env = {}, const std::string& cwd = "c");
  ~DosTree();
  DosTree(const DosTree&) = delete;
  DosTree& operator=(const DosTree&) = delete;

  // The host path of a path below the tree ("c/fall89/bowler.dbf").
  std::filesystem::path host(const std::string& below) const { return tmp_.path() / below; }
  void make_dir(const std::string& below) const;
  void write_file(const std::string& below, const std::string& bytes) const;
  std::string read_file(const std::string& below) const;
  Dos& dos() { return *dos_; }

 private:
  TempDir tmp_;
  std::unique_ptr<Dos> dos_;
  Dos* before_ = nullptr;
};

}  // namespace lr::test
