#pragma once
// A dBASE III table (.DBF, with its .DBT when it has memo fields): the
// header, the current record, and reading and writing its fields. Moving
// through the records in an order, filters and deleted-record hiding belong
// to the work area (workarea.h); a Table only goes to record numbers.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/date.h"
#include "platform/table/dbf_header.h"
#include "platform/table/dbt.h"
#include "platform/table/dbf_header.h"
#include "platform/table/field.h"
#include "platform/table/field_codec.h"
#include "platform/table/record_pages.h"
#include "platform/table/storage.h"
#include "platform/table/transaction.h"

namespace lr {

class RecordView;

class Table : private TxnParticipant {
 public:
  // The most fields a table written by any program may have to be read.
  static constexpr size_t kMaxFieldsRead = dbf::kMaxFieldsRead;

  // Writes a new empty table (and its empty .DBT when a field is a memo).
  // An existing file of that name is replaced.
  static void create(const std::string& host_path, const std::string& shown_name,
                     std::span<const FieldDef> fields, Date today);
  // A new empty table written into `dbf` (and `memo`, needed when a field
  // is a memo), opened: a table in memory for tests and the fuzzers.
  static std::unique_ptr<Table> create(std::unique_ptr<Storage> dbf, std::unique_ptr<Storage> memo,
                                       std::span<const FieldDef> fields, Date today);
  // A table file of 0 bytes, or one that ends inside its own header, as
  // a crash while it was made could leave: it holds no record, and may be
  // made again. False for a missing file and for every file that could
  // hold a record, however damaged.
  static bool cannot_hold_records(const std::string& host_path);
  // Opens for exclusive use. Refused, with nothing written, when another
  // copy of the program holds the table or when the header disagrees with
  // the file. `today` stamps the header when the table is changed.
  static std::unique_ptr<Table> open(const std::string& host_path, const std::string& shown_name,
                                     Date today);
  // The same over any storage; `memo` may be null when no field is a memo.
  static std::unique_ptr<Table> open(std::unique_ptr<Storage> dbf, std::unique_ptr<Storage> memo, Date today);
  ~Table() override;  // flush() first: errors while closing are not reported here
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  const std::string& name() const { return file_->name(); }
  const std::string& host_path() const { return file_->host_path(); }

  // Layout.
  int field_count() const { return static_cast<int>(fields_.size()); }
  const FieldDef& field(int position) const { return fields_[position - 1]; }
  const std::vector<FieldDef>& fields() const { return fields_; }
  // 1-based position of the field, 0 when the table has none of that name.
  int field_pos(std::string_view name) const;
  bool has_field(std::string_view name) const { return field_pos(name) != 0; }

  // Records. Going to 0 or past the last record gives the blank record
  // after the end (recno() == rec_count() + 1), as eof.
  uint32_t rec_count() const { return count_; }
  uint32_t recno() const { return recno_; }
  bool past_end() const { return recno_ > count_; }
  void go_to(uint32_t recno);
  // The next record in record order; false (past the end) after the last.
  bool step_forward() {
    if (recno_ >= step_last_) [[unlikely]]
      return step_forward_slow();
    ++recno_;
    cur_ += rec_len_;
    return true;
  }
  // A blank record added at the end becomes the current record.
  void append_blank();
  bool deleted() const { return cur_[0] == '*'; }
  void set_deleted(bool on);

  // Calls fn(const RecordView&) on every record in record order (but those
  // marked as deleted when `hide_deleted`), going through the read-ahead
  // windows directly, and ends past the end; returns how many it visited.
  // Each visited record is the current one while fn runs; fn may read the
  // table but not move or change it (an error: the pass holds the window).
  template <class Fn>
  uint32_t scan(bool hide_deleted, Fn&& fn);
  // fn(view of the current record), with the table held as during scan().
  template <class Fn>
  void visit(Fn&& fn);
  // Inside scan() or visit().
  bool held() const { return held_; }

  // Field values of the current record. Reading a field of another type
  // than asked for is an error; garbage in N, D and L fields reads as
  // empty (0, blank date, false).
  std::string str(FieldRef f) const;  // C (blank padded) and M (the memo text)
  double num(FieldRef f) const { return num_in(cur_, f); }
  // How to read an N field as a number, worked out once for a pass (an
  // error for a field of another type); num(slot) then reads it in the
  // current record with the same result as num(f), and cannot fail. The
  // slot is this table's, for as long as it is open.
  NumberSlot number_slot(FieldRef f) const;
  double num(NumberSlot slot) const noexcept { return read_number(cur_, slot); }
  Date date(FieldRef f) const;
  bool logical(FieldRef f) const;
  Value get(FieldRef f) const;
  // The stored bytes of a field.
  std::string_view raw(FieldRef f) const;

  // C text is cut or padded to the width; a number that does not fit its
  // field is an error and the field keeps its value.
  void set_str(FieldRef f, std::string_view text);
  void set_num(FieldRef f, double v);
  void set_date(FieldRef f, Date d);
  void set_logical(FieldRef f, bool b);
  // A value of any type, converted to the field's type (text to number by
  // reading it, a number to text right-aligned, ...).
  void put(FieldRef f, const Value& v);
  // Stores a field's bytes as they are (a copy from a table of the same
  // layout); `bytes` is the field's width long.
  void set_raw(FieldRef f, std::string_view bytes);

  // Drops the changes made to the current record since it was last
  // written: it reads again as the file holds it, and nothing is written.
  // A record appended and not written yet stays as it is.
  void revert();

  // Whether anything was written to the file since it was opened.
  bool written() const { return written_; }

  // Removes every record (and every memo).
  void zap();
  // Writes the current record and the header to the system.
  void flush();
  // flush() and then the bytes are on the disk.
  void commit();

 private:
  friend class RecordView;
  class Hold;

  Table(std::unique_ptr<Storage> f, std::optional<MemoFile> memo, Date today);
  void flush_pending() override { flush(); }
  // A transaction rolled back: the header, the windows and the current
  // record are read again, changes not yet written are dropped.
  void rolled_back() override;
  double num_in(const char* rec, FieldRef f) const {
    // A numbered N field, the scans' case, goes straight to the bytes.
    const size_t i = static_cast<size_t>(f.position() - 1);
    if (i < numeric_.size() && numeric_[i].way != NumberSlot::General) [[likely]]
      return read_number(rec, numeric_[i]);
    return num_checked(rec, f.position(), f.name());  // in registers: nothing to store on the fast path
  }
  double num_checked(const char* rec, int position, std::string_view name) const;
  // A pass's own failures are told from out of line, so that the loop
  // around them keeps its values in registers.
  [[noreturn, gnu::cold]] void refuse_held(const char* op) const;
  void parse_header();
  int resolve(FieldRef f) const;  // 1-based or fails
  const FieldDef& checked(FieldRef f, FieldType want, int* pos) const;
  void load(uint32_t recno);
  // Reads the page holding recno into the cached pages.
  const RecordPages::Page& read_page(uint32_t recno);
  // Record 1 current after the header is read (or the blank one).
  void open_on_first();
  uint32_t window_records() const;
  // The record is in the read-ahead window or a cached page.
  bool cached(uint32_t recno) const;
  // Reads the window from record `first`; the blank record is current.
  void read_window(uint32_t first);
  void refuse_while_held(const char* op) const {
    if (held_) [[unlikely]]
      refuse_held(op);
  }
  [[gnu::cold]] bool step_forward_slow();
  void own();  // the current record moves into rec_ before it is changed
  void settle();  // writes the current record if it changed
  void touch();   // the header will need writing
  void write_header();
  [[noreturn]] void field_error(const char* op, int pos, const std::string& why) const;
  uint64_t rec_offset(uint32_t recno) const {
    return header_len_ + uint64_t(recno - 1) * rec_len_;
  }

  std::unique_ptr<Storage> file_;
  std::optional<MemoFile> memo_;
  Date today_;
  std::vector<FieldDef> fields_;
  std::vector<uint32_t> offsets_;  // of each field inside the record
  // How to read each field as a number; fixed in size, so that num() needs
  // no length to check a position against (the slots past the last field,
  // like those of other types, send it to the checked reading).
  std::array<NumberSlot, kMaxFieldsRead> numeric_{};
  uint32_t count_ = 0;
  uint32_t header_len_ = 0;
  uint32_t rec_len_ = 0;
  uint32_t recno_ = 1;
  std::vector<char> rec_;    // the current record once changed, or blank
  const char* cur_ = nullptr;  // the current record: in rec_ or in window_
  bool rec_dirty_ = false;
  bool header_dirty_ = false;
  bool code_page_marked_ = true;  // the header carries the CP437 mark
  // Records read ahead, so a scan costs one read per window. Both buffers
  // keep kNumberReadBytes readable past their last record for num().
  mutable std::vector<char> window_;
  uint32_t win_first_ = 0;
  uint32_t win_count_ = 0;
  uint32_t read_end_ = 0;  // the record after the last window or page read
  // Records reached out of order, so that going back and forth among them
  // (a pass in index order) reads each page once.
  RecordPages pages_;
  // step_forward() may go on to this record by moving cur_ through the
  // window: it is in the window and the current record is too, unchanged.
  // 0 whenever that does not hold.
  uint32_t step_last_ = 0;
  bool held_ = false;
  bool written_ = false;
};

// The current record as a pass over the table hands it to its callback:
// read only, and valid only while the callback runs. Numbered N fields are
// read straight from the window; everything else as Table reads it.
class RecordView {
 public:
  RecordView(const RecordView&) = delete;
  RecordView& operator=(const RecordView&) = delete;

  uint32_t recno() const { return recno_; }
  bool deleted() const { return rec_[0] == '*'; }
  double num(FieldRef f) const { return t_.num_in(rec_, f); }
  double num(NumberSlot slot) const noexcept { return read_number(rec_, slot); }
  std::string str(FieldRef f) const { return t_.str(f); }
  Date date(FieldRef f) const { return t_.date(f); }
  bool logical(FieldRef f) const { return t_.logical(f); }
  Value get(FieldRef f) const { return t_.get(f); }
  std::string_view raw(FieldRef f) const { return t_.raw(f); }
  // The whole record as stored (its deletion mark first), with
  // kNumberReadBytes readable after it.
  const char* bytes() const { return rec_; }
  const Table& table() const { return t_; }

 private:
  friend class Table;
  RecordView(const Table& t, const char* rec, uint32_t recno) : t_(t), rec_(rec), recno_(recno) {}
  const Table& t_;
  const char* rec_;  // the table's current record
  uint32_t recno_;
};

// While alive, the table refuses to move or change (a pass's callback runs).
class Table::Hold {
 public:
  explicit Hold(Table& t) : t_(t) { t_.held_ = true; }
  ~Hold() { t_.held_ = false; }
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;

 private:
  Table& t_;
};

template <class Fn>
uint32_t Table::scan(bool hide_deleted, Fn&& fn) {
  refuse_while_held("read through");
  settle();
  uint32_t visited = 0;
  for (uint32_t first = 1; first <= count_; first += win_count_) {
    read_window(first);  // step_last_ is 0: a step from inside fn goes the checked way, and is refused
    // Held while fn runs, and only then: GCC keeps a double that lives
    // across a call which may throw into a cleanup of the same function in
    // memory, so a reading in the window that cannot fail (num(slot)) lets
    // the caller's running total stay in a register, the window's read
    // being outside the hold.
    Hold hold(*this);
    const char* p = window_.data();
    const char* const end = p + size_t(win_count_) * rec_len_;
    for (uint32_t n = first; p != end; p += rec_len_, ++n) {
      if (hide_deleted && *p == '*') continue;
      cur_ = p;
      recno_ = n;
      ++visited;
      const RecordView view(*this, p, n);
      fn(view);
    }
  }
  go_to(0);
  return visited;
}

template <class Fn>
void Table::visit(Fn&& fn) {
  refuse_while_held("read through");
  Hold hold(*this);
  step_last_ = 0;
  const RecordView view(*this, cur_, recno_);
  fn(view);
}


}  // namespace lr
