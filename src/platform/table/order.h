#pragma once
// An index kept beside a table and read as an order of its records: keys
// (byte strings compared byte-wise, equal keys in record-number order) with
// a cursor. The work area moves through a table by its controlling order
// and keeps every attached order current as records are added and changed.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace lr {

class Table;

// The key of the current record, built from its fields (one builder per
// key expression; see src/db/keys.h).
using KeyFn = std::function<std::string(const Table&)>;

class Order {
 public:
  virtual ~Order() = default;

  // The key expression text, as stored in the index file.
  virtual std::string expression() const = 0;

  // Cursor. After each move, at_end() tells whether it stands on an entry.
  virtual void top() = 0;
  virtual void bottom() = 0;
  // First entry whose key is not below `key` (a shorter `key` compares as a
  // prefix); true when that entry's key begins with `key`.
  virtual bool seek(std::string_view key) = 0;
  // The entry (key, recno) itself; false (and at_end) when it is missing.
  virtual bool find(std::string_view key, uint32_t recno) = 0;
  virtual void next() = 0;
  // next(), then recno(): the step of a pass, in one call.
  virtual uint32_t advance() {
    next();
    return recno();
  }
  virtual void prev() = 0;  // before the first entry: at_end()
  virtual bool at_end() const = 0;
  virtual uint32_t recno() const = 0;  // 0 at the end
  virtual std::string key() const = 0;

  // Upkeep.
  virtual void insert(std::string_view key, uint32_t recno) = 0;
  virtual void remove(std::string_view key, uint32_t recno) = 0;
  virtual void clear() = 0;  // no entries left
  virtual void flush() = 0;
  virtual void commit() = 0;  // flush, and the bytes are on the disk
  // Its table (at `table_path`) was written and the order kept in step with
  // it: a file of the order is marked so (file_times.h).
  virtual void table_written(const std::string& table_path) { (void)table_path; }
};

}  // namespace lr
