#pragma once
// The rollback journal of a transaction: for each file it touched, the
// length the file had and the bytes the commit overwrites or cuts off, and
// a check of what the commit leaves there. One journal file lives in the
// data directory for good; each commit writes over it from the start and
// voids it when done. The format and its invariants are at the top of
// journal.cpp.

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

// A piece of the file the commit writes: where, how long, and the CRC-64
// of the bytes it writes there.
struct Written {
  uint64_t offset = 0;
  uint64_t length = 0;
  uint64_t crc = 0;
};

struct Entry {
  // A name in the journal's directory, or a whole host path for a file
  // elsewhere.
  std::string path;
  bool existed = true;  // false: the transaction made the file; rollback erases it
  uint64_t length = 0;  // before the transaction
  std::vector<Region> regions;
  // What the commit leaves: the file's length and every piece it writes.
  // Journals of earlier formats do not say (after_known false).
  bool after_known = false;
  uint64_t after_length = 0;
  std::vector<Written> written{};
};

// A number for one commit, in its header and its trailer, so that bytes of
// an earlier journal left past (or under) this one never pass for part of it.
uint64_t new_salt();
std::string encode(const std::vector<Entry>& entries, uint64_t salt);
std::string encode(const std::vector<Entry>& entries);  // with a new salt

// What a commit writes over the header once its files are on disk: a
// journal whose start is this is over, whatever follows it.
std::string void_header();

// nullopt when the bytes do not begin with a whole journal (voided, cut
// short, torn, mixed with an earlier one, or not a journal at all). Bytes
// after the journal's end are left from an earlier, longer one and are not
// looked at.
std::optional<std::vector<Entry>> decode(std::string_view bytes);

// Puts every file of the journal back as it was: its bytes, its length,
// synced; files the transaction made are erased (and their directories
// synced). Relative paths are taken in `dir`. Returns 0 or the errno of the
// first failure, whose file goes to *failed. Running it again after a
// failure (or a crash) is harmless. With `only_in_dir` (a journal found on
// disk, which may have come from anywhere with the league's files) only
// entries naming a file of `dir` itself are restored: a journal cannot make
// start-up write elsewhere.
int restore(const std::vector<Entry>& entries, const std::string& dir, std::string* failed,
            bool only_in_dir = false);

// True when every file of the journal (of `dir`, with `only_in_dir`) holds
// what the commit left: its length and the bytes of every written piece.
// The step then went to the disk whole and is kept; only the journal's void
// was lost. False for a journal that does not say what its commit left, or
// when a file cannot be read.
bool holds_after(const std::vector<Entry>& entries, const std::string& dir, bool only_in_dir);

// Syncs every file of the journal (as holds_after chooses them) and the
// directories of the files it made, before a journal whose step is kept is
// voided. 0 or the errno of the first failure, whose file goes to *failed.
int sync_files(const std::vector<Entry>& entries, const std::string& dir, std::string* failed,
               bool only_in_dir);

}  // namespace lr::journal
