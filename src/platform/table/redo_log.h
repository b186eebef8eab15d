#pragma once
// The journal the table store writes, LANEROLL.JNL in the data directory:
// a log of the commits made since the last checkpoint, one record each,
// holding everything the commit writes. A commit is on disk once its
// record is; the tables themselves are synced only at a checkpoint, and a
// start after a crash writes every record of the log into them again. The
// format and its invariants are at the top of redo_log.cpp.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lr::journal {

// Bytes a commit writes at an offset of a file.
struct Piece {
  uint64_t offset = 0;
  std::string bytes;
};

// The file a commit wrote, as the commit found it: which file it was (its
// device and inode) and its length then. A start writes the record again
// only over that file.
struct Seen {
  uint64_t dev = 0, ino = 0;
  uint64_t length = 0;  // 0 for a file the commit made
  bool operator==(const Seen&) const = default;
};

// What one commit does to one file: first cut it to `cut` (the lowest
// length a truncation in the step left, when below the file's length),
// then write the pieces, then make its length `length`.
struct Change {
  // A name in the journal's directory, or a whole host path for a file
  // elsewhere.
  std::string path;
  bool made = false;  // the commit made the file: written again, it is made again
  std::optional<uint64_t> cut{};
  uint64_t length = 0;
  std::vector<Piece> pieces{};
  // Records of earlier versions do not say.
  std::optional<Seen> seen{};
};

// One commit's record. `generation` is the log's (a new random number at
// each checkpoint), `number` the record's place in it, from 0.
std::string encode_record(const std::vector<Change>& changes, uint64_t generation, uint64_t number);

// The length of a record's trailer, its last bytes.
inline constexpr size_t kTrailerLength = 28;

// The log grows in steps of this many zeros, written ahead of the records.
inline constexpr uint64_t kLogGrowth = uint64_t{1} << 20;
// A log grown this far is checkpointed before the next commit, so that a
// start after a crash has at most this much to write again.
inline constexpr uint64_t kCheckpointBytes = uint64_t{4} << 20;

// Whether the bytes begin as a log does, whole or not.
bool is_log(std::string_view bytes);

// The commits of the log at the start of `bytes`, in order: whole records
// of one generation numbered 0, 1, 2 ... up to the first that is not (torn,
// voided, of another generation, or not there).
std::vector<std::vector<Change>> read_log(std::string_view bytes);

// The log as read_log() reads it, and the record where its chain of whole
// records ends when one begins there and does not read whole: its header
// is the chain's next (or, for an empty chain, a first record's at the
// start), but its sum does not agree. A power cut while it was written
// tears a record so; so does damage to one that was whole.
struct LogContents {
  std::vector<std::vector<Change>> commits;
  struct Unread {
    uint64_t at = 0;      // its offset
    uint64_t number = 0;  // its place in the chain
    // Its changes as far as its bytes still decode (they may be damaged).
    std::optional<std::vector<Change>> changes;
    // A whole record of its generation, numbered after it, lies past it:
    // the program went on after this record, so it was whole once.
    bool followed = false;
  };
  std::optional<Unread> unread;
};
LogContents read_log_contents(std::string_view bytes);

// Writes the commits into their files again, in order, then syncs every
// file and the directories of made files. Writing them twice is the same
// as once. Relative paths are taken in `dir`; with `only_in_dir` (a log
// found on disk, which may have come from anywhere with the league's files)
// only plain names in `dir` are written. A file that is gone (and was not
// made by its commit) is left gone. 0 or the errno of the first failure,
// whose file goes to *failed.
int redo(const std::vector<std::vector<Change>>& commits, const std::string& dir, std::string* failed,
         bool only_in_dir);

// Whether redo() would change any file: false when every file already holds
// what the commits left (a run that ended without its last checkpoint, the
// disk keeping all it wrote). Reads only the bytes the commits write or
// zero (not a file's bytes they leave), a piece at a time: a league's SCORES
// is hundreds of megabytes. A file that cannot be read counts as changed.
bool redo_changes_files(const std::vector<std::vector<Change>>& commits, const std::string& dir,
                        bool only_in_dir);

}  // namespace lr::journal
