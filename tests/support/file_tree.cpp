/*
 * Turns a directory into a map from relative path to bytes and writes such a map back, so that a
 * step's changes can be compared and undone. Modification times are not part of it.
 */
#include "support/file_tree.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace lr::test {

Files tree_of(const std::string& dir) {
  Files out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    const std::string rel = fs::relative(e.path(), dir).string();
    if (e.is_directory()) {
      out[rel + "/"] = "";
      continue;
    }
    std::ifstream in(e.path(), std::ios::binary);
    out[rel] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return out;
}

void restore_tree(const std::string& dir, const Files& tree) {
  for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
  for (const auto& [name, bytes] : tree) {
    if (!name.empty() && name.back() == '/') {
      fs::create_directories(fs::path(dir) / name);
      continue;
    }
    // Matters only for a tree that names no directory for the file: in the map's order "A/" comes
    // before "A/B".
    fs::create_directories((fs::path(dir) / name).parent_path());
    std::ofstream out(fs::path(dir) / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
}

}  // namespace lr::test
