#pragma once
// NTX index files: a B-tree of fixed-size text keys with record numbers in
// 1024-byte pages, readable by other xBase tools and by earlier versions of
// the program.
//
// An index is opened against the key it is expected to hold. One that does
// not match (other expression, other key size, damaged pages, keys out of
// order, a key count that disagrees with the table) comes back as
// NeedsRebuild: the caller builds it afresh from the table instead of
// trusting it.
//
// The index is also a cursor over its keys, so a work area can use it as its
// controlling order. Equal keys follow one another in record-number order.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table/ntx_page.h"
#include "platform/table/ntx_storage.h"
#include "platform/table/transaction.h"

namespace lr::ntx {

struct KeySpec {
  std::string expression;  // stored in the header, compared on open
  uint16_t key_size = 0;
  uint16_t decimals = 0;
};

// Keys gathered for a build: one flat buffer, sorted once.
class ItemList {
 public:
  explicit ItemList(uint16_t key_size) : key_size_(key_size) {}
  void reserve(size_t n);
  // A shorter key is padded with blanks, a longer one cut to the key size.
  void add(std::string_view key, uint32_t recno);
  void clear() {
    keys_.clear();
    recnos_.clear();
  }
  size_t size() const { return recnos_.size(); }
  uint16_t key_size() const { return key_size_; }
  std::string_view key(size_t i) const { return {keys_.data() + i * key_size_, key_size_}; }
  uint32_t recno(size_t i) const { return recnos_[i]; }

 private:
  uint16_t key_size_;
  std::string keys_;
  std::vector<uint32_t> recnos_;
};

class Index;
class KeySorter;
class SortedItems;

enum class OpenStatus { Ok, NeedsRebuild };

struct OpenResult {
  OpenStatus status = OpenStatus::NeedsRebuild;
  std::string reason;            // why it needs rebuilding, for a log or message
  std::unique_ptr<Index> index;  // set when Ok
};

struct OpenOptions {
  // When given, the index must hold exactly this many keys (one per record
  // of its table); a stale index fails this.
  std::optional<uint64_t> expected_keys;
  // When given, the table's record count: every key must name a different
  // record from 1 to this (a stale or foreign index fails this).
  std::optional<uint64_t> table_records;
  // How much of the file an open reads before it trusts it.
  //  Whole: every page, with the checks above (what --check does).
  //  Header: the header, the root page, and whether the file has room for
  //  table_records keys; expected_keys is not looked at. A page that turns
  //  out damaged later is an error when it is read (Index::damaged).
  enum class Depth { Whole, Header };
  Depth depth = Depth::Whole;
};

class Index : private TxnParticipant {
 public:
  // Writes a new index holding `items` into `file` (replacing what it held).
  static std::unique_ptr<Index> build(std::unique_ptr<Storage> file, const KeySpec& key_spec,
                                      const ItemList& items);
  static std::unique_ptr<Index> build(std::unique_ptr<Storage> file, const KeySpec& key_spec,
                                      KeySorter& items);
  // `path` on the host; errors and reasons name it as `shown`.
  static std::unique_ptr<Index> build_file(const std::string& path, const std::string& shown,
                                           const KeySpec& key_spec, const ItemList& items);
  static std::unique_ptr<Index> build_file(const std::string& path, const std::string& shown,
                                           const KeySpec& key_spec, KeySorter& items);
  static OpenResult open(std::unique_ptr<Storage> file, const KeySpec& expected,
                         const OpenOptions& options = {});
  // A missing file is NeedsRebuild too.
  static OpenResult open_file(const std::string& path, const std::string& shown,
                              const KeySpec& expected, const OpenOptions& options = {});

  ~Index() override;
  Index(const Index&) = delete;
  Index& operator=(const Index&) = delete;

  const Header& header() const { return header_; }
  uint16_t key_size() const { return header_.key_size; }
  // Counted by a walk the first time it is asked after an open that did not
  // walk, or after a rollback.
  uint64_t key_count() const;
  const std::string& file_name() const { return file_->name(); }
  const std::string& host_path() const { return file_->host_path(); }

  // --- cursor ---------------------------------------------------------
  void top();
  void bottom();
  // Goes to the first key not below `text`; a text shorter than the key size
  // compares with the start of each key. Returns whether that key starts
  // with `text`. Not found and not soft: the cursor is at the end.
  bool seek(std::string_view text, bool soft = false);
  // Goes to the item (key, recno); false (and at the end) when absent.
  bool find(std::string_view key, uint32_t recno);
  // find() that reports a damaged page on the way as `*damage` (and false)
  // instead of as an error: for the checks of an index being opened.
  bool probe(std::string_view key, uint32_t recno, std::string* damage);
  // Moves n keys forward (negative: back). Returns how many it moved. Going
  // past the last key leaves the cursor at the end; going before the first
  // stays on the first and sets bof().
  long skip(long n);
  bool eof() const { return !positioned_; }
  bool bof() const { return bof_; }
  // The current item; valid unless eof().
  std::string_view key() const { return cur_key_; }
  uint32_t recno() const { return cur_recno_; }

  // --- changes (written to the file at once) ----------------------------
  void insert(std::string_view key, uint32_t recno);
  // False when the item is not in the index.
  bool remove(std::string_view key, uint32_t recno);
  // A record's key changed: moves its item. Missing old item: just inserts.
  // A cursor on the item moves with it; one on a removed item goes on to
  // the item that followed it.
  void update(std::string_view old_key, std::string_view new_key, uint32_t recno);
  // Empties the index (its table was emptied).
  void zap();
  // Everything written goes to the system / is on disk.
  void flush() { file_->flush(); }
  void commit();
  // The file is marked as left in step with its table (file_times.h).
  void mark_in_step_with(const std::string& table_path) noexcept { file_->mark_in_step_with(table_path); }

  // Walks the whole tree: structure, order and free list. Returns the reason
  // it is damaged, or an empty text.
  std::string check() const;

 private:
  struct Level {
    uint32_t page;
    uint16_t slot;
  };
  class Cache;

  Index(std::unique_ptr<Storage> file, Header h);
  static std::unique_ptr<Index> build_sorted(std::unique_ptr<Storage> file, const KeySpec& key_spec,
                                             SortedItems& items);
  static std::unique_ptr<Index> build_file_sorted(const std::string& path, const std::string& shown,
                                                  const KeySpec& key_spec,
                                                  const std::function<std::unique_ptr<SortedItems>()>& items);
  // A transaction rolled back: header, pages and key count read again.
  void rolled_back() override;
  std::string normalise(std::string_view key) const;
  // The page at off from the cache or the file; nullptr and the reason when
  // it is damaged. page() reports damage as an error instead.
  const Page* fetch(uint32_t off, const char** why) const;
  // The page's bytes from the pages read ahead, or read now (with those
  // after it when it follows the last read); nullptr past the file's end.
  const uint8_t* read_ahead(uint32_t off) const;
  const Page& page(uint32_t off) const;
  [[noreturn]] void damaged(const std::string& why) const;
  void write_page(uint32_t off, const Page& p);
  void write_header();
  uint32_t allocate_page();
  // The next page on the free list after the free page at off. A free page's
  // other bytes are leftovers and are never decoded.
  std::optional<uint32_t> free_link(uint32_t off) const;
  void free_page(uint32_t off);

  void set_current();
  void revalidate();
  // The first key (first) or the last, or unpositioned when the index is empty.
  void go_to_end(bool first);
  void descend_leftmost(uint32_t off);
  void descend_rightmost(uint32_t off);
  bool step_forward();
  bool step_back();
  // Lower bound: the first item not below the target. With recno set, the
  // target is (key, recno); else only the first bytes of each key compare.
  void locate(std::string_view text, std::optional<uint32_t> recno);

  void fix_underflow(std::vector<Level>& path);

  class CachedPages;
  // With `records`, every key must name a different record of 1 to records.
  std::string walk(uint64_t& keys, std::optional<uint64_t> records = std::nullopt) const;

  std::unique_ptr<Storage> file_;
  Header header_;
  std::unique_ptr<Cache> cache_;
  mutable std::optional<uint64_t> key_count_;  // unknown until walked
  bool probing_ = false;  // damaged() throws Damaged instead of failing
  uint64_t end_ = 0;  // where a new page goes when the free list is empty

  std::vector<Level> path_;
  bool positioned_ = false;
  bool bof_ = false;
  bool stale_ = false;  // the tree changed since path_ was found
  std::string cur_key_;
  uint32_t cur_recno_ = 0;
};

}  // namespace lr::ntx
