#pragma once
// Work areas: the open tables of the run, each under an alias, one of them
// selected. A work area moves through its table in natural order or by a
// controlling order (an attached index), hides deleted records when the
// run-wide switch says so and records a filter rejects, and drags related
// areas along to the record number a key of its current record names.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/date.h"
#include "platform/table/dbf.h"
#include "platform/table/field.h"
#include "platform/table/order.h"
#include "platform/table/transaction.h"

namespace lr {

class WorkAreas;

using RecordTest = std::function<bool(const Table&)>;
using RecnoFn = std::function<uint32_t(const Table&)>;

class WorkArea : private TxnParticipant {
 public:
  WorkArea(WorkAreas& owner, int number, std::string alias, std::unique_ptr<Table> table);
  ~WorkArea() override;
  WorkArea(const WorkArea&) = delete;
  WorkArea& operator=(const WorkArea&) = delete;

  int number() const { return number_; }
  const std::string& alias() const { return alias_; }
  const Table& table() const { return *table_; }

  // Layout.
  int field_count() const { return table_->field_count(); }
  const FieldDef& field(int position) const { return table_->field(position); }
  int field_pos(std::string_view name) const { return table_->field_pos(name); }
  bool has_field(std::string_view name) const { return table_->has_field(name); }

  // Position. eof: on the blank record after the end. bof: a skip backwards
  // ran into the first record (or the table shows no record at all).
  uint32_t recno() const { return table_->recno(); }
  uint32_t rec_count() const { return table_->rec_count(); }
  bool eof() const { return table_->past_end(); }
  bool bof() const { return bof_; }
  // Whether the last seek hit a key that begins with the sought text.
  bool found() const { return found_; }
  bool deleted() const { return table_->deleted(); }

  // Moves. go_to reaches any record, deleted or filtered out; the others
  // move over visible records only, in the controlling order.
  void go_to(uint32_t recno);
  void go_top();
  void go_bottom();
  inline void skip(long n = 1);
  // Through the controlling order: the first visible record whose key
  // begins with `key`. Not found: eof, or with `soft` the first record
  // with a higher key (eof when there is none).
  bool seek(std::string_view key, bool soft = false);

  // Fields of the current record.
  std::string str(FieldRef f) const { return table_->str(f); }
  double num(FieldRef f) const { return table_->num(f); }
  // An N field read through its slot (Table::number_slot), the way a pass
  // reads one field in every record.
  NumberSlot number_slot(FieldRef f) const { return table_->number_slot(f); }
  double num(NumberSlot slot) const noexcept { return table_->num(slot); }
  Date date(FieldRef f) const { return table_->date(f); }
  bool logical(FieldRef f) const { return table_->logical(f); }
  Value get(FieldRef f) const { return table_->get(f); }

  void set_str(FieldRef f, std::string_view text);
  void set_num(FieldRef f, double v);
  void set_date(FieldRef f, Date d);
  void set_logical(FieldRef f, bool b);
  void put(FieldRef f, const Value& v);
  void set_deleted(bool on);
  // A blank record at the end, current; its keys enter the orders when the
  // area next moves, commits or closes (so the fields can be filled first).
  void append_blank();

  // Orders. Numbered from 1 in the order attached; 0 is natural order.
  // Attaching does not change the controlling order.
  int add_order(std::unique_ptr<Order> order, KeyFn key);
  void set_order(int n);
  int order() const { return controlling_; }
  int order_count() const { return static_cast<int>(orders_.size()); }
  Order& order_at(int n) { return *orders_.at(static_cast<size_t>(n - 1)).index; }
  void close_orders();
  // Closes order n alone; the orders after it move down by one, and natural
  // order takes over when n was in control.
  void close_order(int n);
  // Every record's (key, record number), deleted ones included, in
  // record order: what an index is built from.
  std::vector<std::pair<std::string, uint32_t>> collect_keys(const KeyFn& key);
  // fn(const RecordView&) on every record in record order, deleted ones
  // included, straight from the read-ahead windows; the area is back on its
  // record afterwards. The table reads as the view's record while fn runs.
  template <class Fn>
  void read_every_record(Fn&& fn);

  void set_filter(RecordTest keep);
  void clear_filter();

  // From now on, each time this area moves, `child` goes to the record
  // number `target` gives for this area's current record.
  void set_relation(WorkArea& child, RecnoFn target);
  void clear_relations();

  // Runs `fn` on every visible record from the top, in the controlling
  // order, and ends at eof. `fn` may change the record or move the area.
  void for_each(const std::function<void(WorkArea&)>& fn);
  // The reading pass: fn(const RecordView&) on every visible record from
  // the top, in the controlling order, ending at eof. The record is current
  // while fn runs (related areas follow it); fn may not move or change this
  // table, which is refused with an error: a pass that writes is for_each.
  // In natural order without filter or relations it goes straight through
  // the table's read-ahead windows.
  template <class Fn>
  void scan(Fn&& fn);

  // Removes every record, and every entry of every attached order.
  void zap();
  // Writes everything to the system / to the disk.
  void flush();
  void commit();
  // Drops the unwritten changes of the current record (Table::revert); its
  // index keys stay as they were.
  void revert();

  // A new table `file` with this table's fields, holding a copy of every
  // visible record (deleted marks kept) in the controlling order.
  void copy_to(std::string_view file);
  // Appends every record of table `file` (deleted ones too unless they are
  // hidden, with their marks), fields matched by name. `file` may be open
  // in an area, this one included.
  void append_from(std::string_view file);

 private:
  friend class WorkAreas;
  struct Attached {
    std::unique_ptr<Order> index;
    KeyFn key;
    std::string old_key;
  };
  struct Relation {
    WorkArea* child;
    RecnoFn target;
  };

  void flush_pending() override { flush(); }
  // The table was written: every attached order is marked as left in step
  // with it (file_times.h). When the area closes or lets go of orders.
  void orders_after_table();
  // A transaction rolled back: keys waiting for the record to be left are
  // dropped with the record's changes.
  void rolled_back() override;
  bool visible() const;
  void skip_any(long n);
  void before_change();
  void settle_keys() {
    if (new_record_ || keys_taken_) write_keys();
  }
  void write_keys();
  void moved() {  // relations follow
    if (!relations_.empty()) move_children();
  }
  void move_children();
  void land_on_order(bool forward, uint32_t r = 0);
  void sync_order();
  Order* ctl() { return controlling_ ? orders_[controlling_ - 1].index.get() : nullptr; }
  void copy_record(const Table& src, bool keep_mark);
  void forget_child(WorkArea* child);

  WorkAreas& owner_;
  int number_;
  std::string alias_;
  std::unique_ptr<Table> table_;
  std::vector<Attached> orders_;
  int controlling_ = 0;
  RecordTest filter_;
  std::vector<Relation> relations_;
  bool bof_ = false;
  bool found_ = false;
  bool synced_ = false;  // the controlling order's cursor is on the current record
  bool keys_taken_ = false;
  bool new_record_ = false;
};

class WorkAreas {
 public:
  using TodayFn = std::function<Date()>;
  // `today` stamps the tables that are changed; the host's date by default.
  explicit WorkAreas(TodayFn today = {});
  ~WorkAreas();
  WorkAreas(const WorkAreas&) = delete;
  WorkAreas& operator=(const WorkAreas&) = delete;

  // The directory that bare file names refer to (the working directory
  // until set).
  void set_data_directory(std::string host_dir);
  const std::string& data_directory() const { return dir_; }
  // The host path of `file` in the data directory: an existing file whose
  // name matches without regard to case (an exact match first), otherwise
  // the name as written. A name without extension gets `ext`.
  std::string path_of(std::string_view file, std::string_view ext = ".DBF") const;
  bool exists(std::string_view file, std::string_view ext = ".DBF") const;

  void create_table(std::string_view file, std::span<const FieldDef> fields);
  // Opens `file` in a new work area (the lowest free number) and selects it.
  // The alias is the file name without extension, in capitals.
  WorkArea& use(std::string_view file, std::string_view alias = {});

  WorkArea& select(std::string_view alias);
  WorkArea& select(int number);
  // Makes `number` the selected area whether or not it holds a table: how a
  // routine puts back its caller's selection.
  void reselect(int number);
  WorkArea* find(std::string_view alias);
  WorkArea* find(int number);
  // The area under `alias`, left unselected; an error when no table is
  // open under it.
  WorkArea& area(std::string_view alias);
  // The area holding the table at this host path, or nullptr.
  WorkArea* find_path(const std::string& host_path);
  // The selected area; an error when it holds no table.
  WorkArea& current();
  int selected() const { return selected_; }

  void close(WorkArea& area);
  void close_all();
  void commit_all();

  // The run-wide switch: while on, moving through a table skips records
  // marked as deleted. On unless turned off.
  bool hide_deleted() const { return hide_deleted_; }
  void set_hide_deleted(bool on) { hide_deleted_ = on; }

  Date today() const;

 private:
  TodayFn today_;
  std::string dir_;
  std::vector<std::unique_ptr<WorkArea>> areas_;  // index = number - 1
  int selected_ = 1;
  bool hide_deleted_ = true;
};

// A scan's step stays inline: the next record in record order that is not
// hidden as deleted, when nothing else (order, filter, relations, keys
// waiting to be written) has a say.
inline void WorkArea::skip(long n) {
  if (n != 1 || controlling_ != 0 || new_record_ || keys_taken_ || !relations_.empty() || filter_) [[unlikely]]
    return skip_any(n);
  bof_ = false;
  Table& t = *table_;
  const bool hide = owner_.hide_deleted();
  while (t.step_forward() && hide && t.deleted()) {
  }
}

template <class Fn>
void WorkArea::scan(Fn&& fn) {
  settle_keys();
  if (controlling_ == 0 && !filter_ && relations_.empty()) {
    synced_ = false;
    bof_ = table_->scan(owner_.hide_deleted(), fn) == 0;
    return;
  }
  for (go_top(); !eof(); skip(1)) table_->visit(fn);
}

template <class Fn>
void WorkArea::read_every_record(Fn&& fn) {
  settle_keys();
  const uint32_t at = table_->recno();
  table_->scan(false, fn);
  table_->go_to(at);
}

// The run-wide work areas, installed by main() or by a test session.
WorkAreas& work_areas();
void install_work_areas(WorkAreas* w);

// "BOWLER.DBF" and "bowler" both give "BOWLER".
std::string alias_of(std::string_view file);
// The file's name as messages show it: "bowler" gives "BOWLER.DBF".
std::string table_file_name(std::string_view file);

}  // namespace lr
