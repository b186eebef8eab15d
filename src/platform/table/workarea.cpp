/*
 * Moves through open tables in record order or by an attached index, and keeps the indexes in step
 * with changes to the records. A field setter first notes the record's old keys; the index entries
 * change later, when a move, flush, commit or change of orders calls settle_keys(), which must
 * happen while the table still stands on that record. Moves finish in moved(), which sends related
 * areas after the new record. WorkAreas owns the areas by number, remembers the selected one and
 * turns file names into host paths.
 */
#include "platform/table/workarea.h"


#include <algorithm>
#include <cassert>
#include <chrono>
#include <ctime>

#include "platform/core/error.h"
#include "platform/core/run_state.h"
#include "platform/core/text.h"
#include "platform/dos/dos.h"

namespace lr {
namespace {

// Not owned: whoever installs the object keeps it alive for as long as work_areas() is used.
WorkAreas* g_work_areas = nullptr;

constexpr int kMaxAreas = 250;

std::string base_name(std::string_view file) {
  const size_t slash = file.find_last_of('/');
  return std::string(slash == std::string_view::npos ? file : file.substr(slash + 1));
}

// The dot is looked for in the last path component only: "data.v1/bowler" with ".DBF" gives
// "data.v1/bowler.DBF", while "bowler.old" stays as it is.
std::string with_ext(std::string_view file, std::string_view ext) {
  const std::string b = base_name(file);
  std::string f(file);
  if (b.find('.') == std::string::npos) f += ext;
  return f;
}

}  // namespace

std::string table_file_name(std::string_view file) { return ascii_upper(with_ext(base_name(file), ".DBF")); }

std::string alias_of(std::string_view file) {
  std::string b = base_name(file);
  const size_t dot = b.find('.');
  // Cut at the first dot, so "bowler.old.dbf" gives "BOWLER".
  if (dot != std::string::npos) b.resize(dot);
  return ascii_upper(b);
}

WorkAreas& work_areas() {
  assert(g_work_areas && "no work areas installed");
  return *g_work_areas;
}

void install_work_areas(WorkAreas* w) { g_work_areas = w; }

// ---------------------------------------------------------------- WorkArea

WorkArea::WorkArea(WorkAreas& owner, int number, std::string alias, std::unique_ptr<Table> table)
    : TxnParticipant(1), owner_(owner), number_(number), alias_(std::move(alias)), table_(std::move(table)) {}

WorkArea::~WorkArea() = default;

// Both flags must go with the changes: one left set would make the next settle_keys() write index
// entries for data that was rolled back.
void WorkArea::rolled_back() {
  new_record_ = keys_taken_ = false;
  for (Attached& a : orders_) a.old_key.clear();
  synced_ = false;
  bof_ = false;
  found_ = false;
}

bool WorkArea::visible() const {
  if (table_->past_end()) return false;
  if (owner_.hide_deleted() && table_->deleted()) return false;
  return !filter_ || filter_(*table_);
}

// Only the first change to a record takes its keys; a later one would take keys the indexes never
// held. A new record has no entries yet, so there is nothing to take.
void WorkArea::before_change() {
  if (keys_taken_ || new_record_ || orders_.empty() || table_->past_end()) return;
  for (Attached& a : orders_) a.old_key = a.key(*table_);
  keys_taken_ = true;
}

// Needs the table still on the changed record, as the new keys and the record number are read from
// it.
void WorkArea::write_keys() {
  if (new_record_) {
    new_record_ = false;
    for (Attached& a : orders_) a.index->insert(a.key(*table_), table_->recno());
    synced_ = false;
  } else if (keys_taken_) {
    keys_taken_ = false;
    for (Attached& a : orders_) {
      std::string k = a.key(*table_);
      // An index whose key did not change is left alone. When a name goes from "ADAMS" to "BAKER",
      // the index on names swaps its entry and one on cities is not touched.
      if (k != a.old_key) {
        a.index->remove(a.old_key, table_->recno());
        a.index->insert(k, table_->recno());
        synced_ = false;
      }
    }
  }
}

// A child's go_to() settles its own keys and moves its own children in turn, so relations must not
// form a ring.
void WorkArea::move_children() {
  for (Relation& r : relations_) r.child->go_to(r.target(*table_));
}

void WorkArea::set_str(FieldRef f, std::string_view text) {
  before_change();
  table_->set_str(f, text);
}
void WorkArea::set_num(FieldRef f, double v) {
  before_change();
  table_->set_num(f, v);
}
void WorkArea::set_date(FieldRef f, Date d) {
  before_change();
  table_->set_date(f, d);
}
void WorkArea::set_logical(FieldRef f, bool b) {
  before_change();
  table_->set_logical(f, b);
}
void WorkArea::put(FieldRef f, const Value& v) {
  before_change();
  table_->put(f, v);
}
// No keys are taken here: a deleted record keeps its index entries, and visible() hides it while
// the switch is on.
void WorkArea::set_deleted(bool on) { table_->set_deleted(on); }

void WorkArea::append_blank() {
  settle_keys();
  table_->append_blank();
  // Set only when there are orders to fill; otherwise the flag would push the next skip() off its
  // inline path for nothing.
  new_record_ = !orders_.empty();
  bof_ = false;
  synced_ = false;
  moved();
}

void WorkArea::go_to(uint32_t recno) {
  // Must come before the table moves, here and in the other moves: afterwards the changed record's
  // keys could no longer be computed.
  settle_keys();
  table_->go_to(recno);
  bof_ = false;
  synced_ = false;
  moved();
}

// Walks the controlling order from where its cursor stands (on record r,
// or 0 when not known yet) to the first visible record; false, at eof, when
// there is none.
void WorkArea::land_on_order(bool forward, uint32_t r) {
  Order* o = ctl();
  for (;; r = 0) {
    if (r == 0) r = o->recno();  // 0 at the end
    // The walk ran out of entries, in either direction. Record 0 is the blank one past the end,
    // where the cursor matches no record.
    if (r == 0 && o->at_end()) {
      table_->go_to(0);
      synced_ = false;
      return;
    }
    table_->go_to(r);
    if (visible()) {
      synced_ = true;
      return;
    }
    if (forward)
      o->next();
    else
      o->prev();
  }
}

void WorkArea::sync_order() {
  if (synced_ || table_->past_end()) return;
  Order* o = ctl();
  const std::string k = orders_[controlling_ - 1].key(*table_);
  // The exact pair of key and record number is tried first, since several records may share a key.
  // If the index has no such entry, the cursor goes to where the key would be and the walk
  // continues from there.
  if (!o->find(k, table_->recno())) o->seek(k);
  synced_ = true;
}

void WorkArea::go_top() {
  settle_keys();
  bof_ = false;
  if (Order* o = ctl()) {
    o->top();
    land_on_order(true);
  } else {
    uint32_t r = 1;
    for (; r <= table_->rec_count(); ++r) {
      table_->go_to(r);
      if (visible()) break;
    }
    if (r > table_->rec_count()) table_->go_to(0);
  }
  // No visible record at all: both eof and bof hold.
  if (eof()) bof_ = true;
  moved();
}

void WorkArea::go_bottom() {
  settle_keys();
  bof_ = false;
  if (Order* o = ctl()) {
    o->bottom();
    land_on_order(false);
  } else {
    uint32_t r = table_->rec_count();
    // r is unsigned, so the loop has to stop at 0, which then means that no record was visible.
    for (; r >= 1; --r) {
      table_->go_to(r);
      if (visible()) break;
    }
    if (r == 0) table_->go_to(0);
  }
  if (eof()) bof_ = true;
  moved();
}

void WorkArea::skip_any(long n) {
  settle_keys();
  bof_ = false;
  Order* o = ctl();
  if (n == 0) {
    // A skip of 0 stays on the record but still reaches moved(), so related areas are placed
    // again.
    table_->go_to(table_->recno());
  } else if (n > 0) {
    for (long i = 0; i < n && !eof(); ++i) {
      if (o) {
        sync_order();
        // advance() hands over the record number it reached, which saves asking the cursor for it;
        // 0 makes land_on_order() ask.
        land_on_order(true, o->advance());
      } else {
        uint32_t r = table_->recno() + 1;
        for (; r <= table_->rec_count(); ++r) {
          table_->go_to(r);
          if (visible()) break;
        }
        if (r > table_->rec_count()) table_->go_to(0);
      }
    }
  } else {
    for (long i = 0; i < -n; ++i) {
      const uint32_t from = table_->recno();
      bool landed = false;
      if (o) {
        if (eof()) {
          o->bottom();
        } else {
          sync_order();
          o->prev();
        }
        land_on_order(false);
        landed = !eof();
      } else {
        // In a table of 5 records, eof starts the search at 5. From record 1 it starts at 0, the
        // loop does not run and the skip has hit the top.
        uint32_t r = eof() ? table_->rec_count() : from - 1;
        for (; r >= 1; --r) {
          table_->go_to(r);
          if (visible()) break;
        }
        landed = r >= 1;
      }
      if (!landed) {
        // Ran into the top: stay on the first visible record.
        go_top();
        // Set after go_top(), which clears it when a record is visible. go_top() has also moved
        // the related areas, so moved() is not needed again.
        bof_ = true;
        return;
      }
    }
  }
  moved();
}

bool WorkArea::seek(std::string_view key, bool soft) {
  settle_keys();
  Order* o = ctl();
  if (!o) fail(Error{"seek", table_->name(), "the table has no index in control"});
  bof_ = false;
  o->seek(key);
  land_on_order(true);
  // Compared only after landing, because hidden records may have carried the cursor beyond the
  // matching keys. Sought "SMI" is found at "SMITH" but not at "SNOW".
  found_ = !eof() && o->key().compare(0, key.size(), key) == 0;
  if (!found_ && !soft) {
    table_->go_to(0);
    synced_ = false;
  }
  moved();
  return found_;
}

int WorkArea::add_order(std::unique_ptr<Order> order, KeyFn key) {
  // Keys waiting from before would have no old key for the new order, so they are written while
  // only the earlier orders are attached.
  settle_keys();
  orders_.push_back(Attached{std::move(order), std::move(key), {}});
  return static_cast<int>(orders_.size());
}

void WorkArea::set_order(int n) {
  settle_keys();
  if (n < 0 || n > order_count())
    fail(Error{"set order", table_->name(), "there is no index number " + std::to_string(n)});
  controlling_ = n;
  synced_ = false;
}

void WorkArea::orders_after_table() {
  if (!table_->written()) return;
  // The table goes out first, so that the orders are marked against its final state.
  table_->flush();
  for (Attached& a : orders_) a.index->table_written(table_->host_path());
}

void WorkArea::close_orders() {
  settle_keys();
  for (Attached& a : orders_) a.index->flush();
  orders_after_table();
  orders_.clear();
  controlling_ = 0;
  synced_ = false;
}

void WorkArea::close_order(int n) {
  settle_keys();
  if (n < 1 || n > order_count())
    fail(Error{"close order", table_->name(), "there is no index number " + std::to_string(n)});
  orders_[static_cast<size_t>(n - 1)].index->flush();
  if (table_->written()) {
    table_->flush();
    orders_[static_cast<size_t>(n - 1)].index->table_written(table_->host_path());
  }
  orders_.erase(orders_.begin() + (n - 1));
  // With order 3 in control, closing order 1 makes it number 2, and closing order 3 itself gives
  // natural order.
  if (controlling_ == n)
    controlling_ = 0;
  else if (controlling_ > n)
    --controlling_;
  synced_ = false;
}

std::vector<std::pair<std::string, uint32_t>> WorkArea::collect_keys(const KeyFn& key) {
  std::vector<std::pair<std::string, uint32_t>> items;
  items.reserve(table_->rec_count());
  read_every_record([&](const RecordView& r) { items.emplace_back(key(r.table()), r.recno()); });
  return items;
}

void WorkArea::set_filter(RecordTest keep) { filter_ = std::move(keep); }
void WorkArea::clear_filter() { filter_ = nullptr; }

void WorkArea::set_relation(WorkArea& child, RecnoFn target) {
  relations_.push_back(Relation{&child, std::move(target)});
  child.go_to(relations_.back().target(*table_));
}

void WorkArea::clear_relations() { relations_.clear(); }

void WorkArea::forget_child(WorkArea* child) {
  // Relations hold plain pointers, so close() calls this on the other areas before the child is
  // destroyed.
  std::erase_if(relations_, [&](const Relation& r) { return r.child == child; });
}

void WorkArea::for_each(const std::function<void(WorkArea&)>& fn) {
  // If fn changes the controlling key, skip() first moves the index entry, and the pass goes on
  // from the record's new place in the order.
  for (go_top(); !eof(); skip(1)) fn(*this);
}

void WorkArea::zap() {
  // Pending keys are dropped, not written: their record is about to vanish and the orders are
  // emptied below.
  new_record_ = keys_taken_ = false;
  table_->zap();
  for (Attached& a : orders_) a.index->clear();
  synced_ = false;
  bof_ = true;
  moved();
}

void WorkArea::flush() {
  settle_keys();
  table_->flush();
  for (Attached& a : orders_) a.index->flush();
}

void WorkArea::revert() {
  table_->revert();
  // A new record keeps its flag, because its keys are still in no index and have to go in at the
  // next settle.
  if (!new_record_) keys_taken_ = false;  // the keys are those taken before the change
}

void WorkArea::commit() {
  settle_keys();
  table_->commit();
  for (Attached& a : orders_) a.index->commit();
}

// --------------------------------------------------------------- WorkAreas

WorkAreas::WorkAreas(TodayFn today) : today_(std::move(today)) {}

WorkAreas::~WorkAreas() {
  for (auto& a : areas_) {
    if (!a) continue;
    // An exception must not leave a destructor; catching it per area also lets the remaining areas
    // be flushed.
    try {
      a->flush();
    } catch (...) {
    }
  }
}

Date WorkAreas::today() const {
  if (today_) return today_();
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  // tm counts years from 1900 and months from 0, so 124 and 6 stand for July 2024.
  return Date::from_ymd(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday).value_or(Date{});
}

void WorkAreas::set_data_directory(std::string host_dir) {
  while (host_dir.size() > 1 && host_dir.back() == '/') host_dir.pop_back();
  dir_ = std::move(host_dir);
  set_journal_directory(dir_);
}

std::string WorkAreas::path_of(std::string_view file, std::string_view ext) const {
  const std::string name = with_ext(file, ext);
  if (!name.empty() && name[0] == '/') return name;
  const std::string dir = dir_.empty() ? "." : dir_;
  // Only a bare name is matched without regard to case; one with a directory part is joined to the
  // data directory as written.
  if (name.find('/') != std::string::npos) return dir + "/" + name;
  return match_entry(dir, name).string();
}

bool WorkAreas::exists(std::string_view file, std::string_view ext) const {
  return host_file_exists(path_of(file, ext));
}

void WorkAreas::create_table(std::string_view file, std::span<const FieldDef> fields) {
  const std::string shown = table_file_name(file);
  const std::string path = path_of(file);
  if (const WorkArea* open = find_path(path))
    fail(Error{"create", shown, "the table is open as " + open->alias()});
  Table::create(path, shown, fields, today());
}

WorkArea& WorkAreas::use(std::string_view file, std::string_view alias) {
  const std::string shown = table_file_name(file);
  const std::string a = alias.empty() ? alias_of(file) : ascii_upper(alias);
  if (find(a)) fail(Error{"open", shown, "the alias " + a + " is already in use"});
  // The first empty slot is taken: with areas 1 and 3 open, the new table gets area 2.
  size_t slot = 0;
  while (slot < areas_.size() && areas_[slot]) ++slot;
  if (slot >= kMaxAreas) fail(Error{"open", shown, "every work area is in use"});
  const std::string path = path_of(file);
  if (const WorkArea* open = find_path(path))
    fail(Error{"open", shown, "the table is already open as " + open->alias()});
  std::unique_ptr<Table> t = Table::open(path, shown, today());
  // The list and the selection change only once the table is open, so a failed open leaves both as
  // they were.
  if (slot == areas_.size()) areas_.emplace_back();
  areas_[slot] = std::make_unique<WorkArea>(*this, static_cast<int>(slot + 1), a, std::move(t));
  selected_ = static_cast<int>(slot + 1);
  return *areas_[slot];
}

WorkArea* WorkAreas::find(std::string_view alias) {
  for (auto& a : areas_)
    if (a && ascii_iequal(a->alias(), alias)) return a.get();
  return nullptr;
}

WorkArea* WorkAreas::find_path(const std::string& host_path) {
  for (auto& a : areas_)
    if (a && a->table().host_path() == host_path) return a.get();
  return nullptr;
}

WorkArea* WorkAreas::find(int number) {
  if (number < 1 || number > static_cast<int>(areas_.size())) return nullptr;
  return areas_[static_cast<size_t>(number - 1)].get();
}

WorkArea& WorkAreas::area(std::string_view alias) {
  WorkArea* a = find(alias);
  if (!a) fail(Error{"select", ascii_upper(alias), "no table is open under this alias"});
  return *a;
}

WorkArea& WorkAreas::select(std::string_view alias) {
  WorkArea& a = area(alias);
  selected_ = a.number();
  return a;
}

WorkArea& WorkAreas::select(int number) {
  if (number < 1 || number > kMaxAreas)
    fail(Error{"select", "", "there is no work area " + std::to_string(number)});
  selected_ = number;
  WorkArea* a = find(number);
  if (!a) fail(Error{"select", "", "no table is open in work area " + std::to_string(number)});
  return *a;
}

void WorkAreas::reselect(int number) {
  if (number < 1 || number > kMaxAreas)
    fail(Error{"select", "", "there is no work area " + std::to_string(number)});
  selected_ = number;
}

WorkArea& WorkAreas::current() {
  WorkArea* a = find(selected_);
  if (!a) fail(Error{"use", "", "no table is open in the selected work area"});
  return *a;
}

void WorkAreas::close(WorkArea& area) {
  // A running pass still uses the table, which would be destroyed under it.
  if (area.table().held())
    fail(Error{"close", area.table().name(), "the table cannot be closed while a pass over its records runs"});
  area.flush();
  area.orders_after_table();
  for (auto& a : areas_)
    if (a) a->forget_child(&area);
  areas_[static_cast<size_t>(area.number() - 1)].reset();
  while (!areas_.empty() && !areas_.back()) areas_.pop_back();
}

void WorkAreas::close_all() {
  // Goes by index and reads the size afresh, because close() also drops empty slots at the end.
  // With areas 1 and 3 open, closing 1 leaves three slots and closing 3 leaves none.
  for (size_t i = 0; i < areas_.size(); ++i)
    if (areas_[i]) close(*areas_[i]);
  areas_.clear();
  selected_ = 1;
}

void WorkAreas::commit_all() {
  for (auto& a : areas_)
    if (a) a->commit();
}

namespace {
const RunStateEntry kRunState{"work areas (install_work_areas)", nullptr};
}  // namespace

}  // namespace lr
