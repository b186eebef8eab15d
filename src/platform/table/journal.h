#pragma once
// The rollback journal of a transaction: for each file it touched, the
// length the file had and the bytes the commit overwrites or cuts off.
// The format and its invariants are at the top of journal.cpp.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lr::journal {

inline constexpr const char* kFileName = "LANEROLL.JNL";

struct Region {
  uint64_t offset = 0;
  std::string bytes;  // as they were before the transaction
};

struct Entry {
  // A name in the journal's directory, or a whole host path for a file
  // elsewhere.
  std::string path;
  bool existed = true;  // false: the transaction made the file; rollback erases it
  uint64_t length = 0;  // before the transaction
  std::vector<Region> regions;
};

std::string encode(const std::vector<Entry>& entries);
// nullopt when the bytes are not a whole journal (cut short, torn, or not a
// journal at all).
std::optional<std::vector<Entry>> decode(std::string_view bytes);

// Puts every file of the journal back as it was: its bytes, its length,
// synced; files the transaction made are erased. Relative paths are taken
// in `dir`. Returns 0 or the errno of the first failure, whose file goes
// to *failed. Running it again after a failure (or a crash) is harmless.
// With `only_in_dir` (a journal found on disk, which may have come from
// anywhere with the league's files) only entries naming a file of `dir`
// itself are restored: a journal cannot make start-up write elsewhere.
int restore(const std::vector<Entry>& entries, const std::string& dir, std::string* failed,
            bool only_in_dir = false);

}  // namespace lr::journal
