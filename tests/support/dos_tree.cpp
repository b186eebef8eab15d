/*
 * Puts a Dos in place whose drives and variables come from a map, not from the environment of the
 * test process. The constructor makes the directories, fills in the tree's path and installs the
 * Dos; the file helpers then work below the same tree.
 */
#include "support/dos_tree.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace lr::test {

DosTree::DosTree(const Env& env, const std::string& cwd) {
  std::filesystem::create_directories(host("c"));
  std::filesystem::create_directories(host("d"));
  Env vars{{"LANEROLL_DRIVE_C", "{tree}/c"}, {"LANEROLL_DRIVE_D", "{tree}/d"}};
  for (const auto& [k, v] : env) vars[k] = v;
  for (auto& [k, v] : vars) {
    const auto at = v.find("{tree}");
    // 6 is the length of "{tree}"; only the first one in a value is replaced.
    if (at != std::string::npos) v.replace(at, 6, tmp_.str());
  }
  const EnvLookup lookup = [vars](const std::string& name) -> std::optional<std::string> {
    const auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
  std::filesystem::create_directories(host(cwd));
  dos_ = std::make_unique<Dos>(DriveTable::from_environment(lookup), host(cwd), lookup);
  before_ = install_dos(dos_.get());
}

// Runs before dos_ is destroyed, so the run-wide pointer never outlives its Dos.
DosTree::~DosTree() { install_dos(before_); }

void DosTree::make_dir(const std::string& below) const { std::filesystem::create_directories(host(below)); }

void DosTree::write_file(const std::string& below, const std::string& bytes) const {
  std::filesystem::create_directories(host(below).parent_path());
  std::ofstream out(host(below), std::ios::binary);
  out << bytes;
}

// A file that cannot be opened reads as "".
std::string DosTree::read_file(const std::string& below) const {
  std::ifstream in(host(below), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace lr::test
