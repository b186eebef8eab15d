#pragma once
// Inside the journal code: little-endian numbers in and out, and the names
// a journal gives its files.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table/file.h"

namespace lr::journal::wire {

inline void put(std::string& out, uint64_t v, int n) {
  for (int i = 0; i < n; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

inline uint64_t get(std::string_view b, size_t at, int n) {
  uint64_t v = 0;
  for (int i = 0; i < n; ++i) v |= uint64_t(static_cast<unsigned char>(b[at + i])) << (8 * i);
  return v;
}

// Takes numbers and strings off the front of the bytes; false once they run out.
class Reader {
 public:
  explicit Reader(std::string_view b) : b_(b) {}
  bool take(uint64_t& v, int n) {
    if (b_.size() - at_ < static_cast<size_t>(n)) return false;
    v = get(b_, at_, n);
    at_ += static_cast<size_t>(n);
    return true;
  }
  bool take(std::string& s, uint64_t n) {
    if (b_.size() - at_ < n) return false;
    s.assign(b_.substr(at_, static_cast<size_t>(n)));
    at_ += static_cast<size_t>(n);
    return true;
  }
  bool done() const { return at_ == b_.size(); }

 private:
  std::string_view b_;
  size_t at_ = 0;
};

// A journal names a file of its own directory by its name alone.
inline std::string host_path(const std::string& path, const std::string& dir) {
  if (!path.empty() && path[0] == '/') return path;
  return (dir.empty() ? std::string(".") : dir) + "/" + path;
}

// With `only_in_dir` (a journal found on disk, which may have come from
// anywhere with the league's files) anything but a plain name in the
// journal's directory is left alone.
inline bool left_alone(const std::string& path, bool only_in_dir) {
  return only_in_dir && (path.empty() || path.find('/') != std::string::npos || path == "." || path == "..");
}

// Syncs each directory once; 0 or the errno of the first failure, whose
// directory goes to *failed.
inline int sync_directories(std::vector<std::string> dirs, std::string* failed) {
  std::sort(dirs.begin(), dirs.end());
  dirs.erase(std::unique(dirs.begin(), dirs.end()), dirs.end());
  for (const std::string& d : dirs) {
    if (failed) *failed = d.empty() ? std::string(".") : d;
    if (int err = disk::sync_directory(d)) return err;
  }
  if (failed) failed->clear();
  return 0;
}

}  // namespace lr::journal::wire
