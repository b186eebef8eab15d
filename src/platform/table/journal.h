#pragma once
// Undo entries: for each file a step touched, the length the file had and
// the bytes its commit overwrites or cuts off. A commit keeps them in
// memory to put the files back when it fails half-way; journals that
// earlier versions wrote in the data directory were made of them, and a
// whole one found at start-up is still rolled back. The formats are at the
// top of journal.cpp; the journal this version writes is the log of
// redo_log.h.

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

// A random number, never 0: the salt of a journal (in its header and its
// trailer, so that bytes of an earlier journal left past or under it never
// pass for part of it), or the generation of a log.
uint64_t new_salt();

// Written over the start of a journal or a log (or over a record of a log):
// whatever follows is over.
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


}  // namespace lr::journal
