#pragma once
// dBASE III memo files (.DBT): 512-byte blocks, block 0 the header with the
// next free block, each memo a run of blocks ended by 0x1A 0x1A.

#include <cstdint>
#include <string>
#include <string_view>

#include <memory>

#include "platform/table/storage.h"

namespace lr {

class MemoFile {
 public:
  static constexpr uint32_t kBlock = 512;

  // A new, empty memo file (next free block 1).
  static MemoFile create(const std::string& host_path, const std::string& shown_name);
  static MemoFile open(const std::string& host_path, const std::string& shown_name);
  // The same over any storage (bytes in memory): create writes the empty
  // memo file's header into it.
  static MemoFile create(std::unique_ptr<Storage> bytes);
  static MemoFile open(std::unique_ptr<Storage> bytes);

  // The text of the memo starting at `block`; "" for block 0. A memo that
  // runs past the end of the file ends there.
  std::string read(uint32_t block) const;
  // Stores `text` and returns its first block: in place when it fits the
  // blocks of the memo at `old_block`, at the end of the file otherwise.
  // Empty text gives 0 (no memo).
  uint32_t write(uint32_t old_block, std::string_view text);
  // Back to an empty memo file.
  void clear();

  // After a rollback: the next free block from the file again.
  void reload();

  // Written whole under a temporary name: into its place (File::replace).
  void replace(const std::string& host_path) { file_->replace(host_path); }
  // Hands its storage over (the memo is no longer usable).
  std::unique_ptr<Storage> release() { return std::move(file_); }
  void discard() noexcept { file_->discard(); }

  void flush() { file_->flush(); }
  void sync() { file_->sync(); }
  const std::string& name() const { return file_->name(); }

 private:
  explicit MemoFile(std::unique_ptr<Storage> f) : file_(std::move(f)) {}
  void write_header();
  std::unique_ptr<Storage> file_;
  uint32_t next_free_ = 1;
};

// The .DBT that goes with a .DBF path: same name, extension in the same
// case (the other case when only that one is there).
std::string memo_path_for(const std::string& dbf_path);

}  // namespace lr
