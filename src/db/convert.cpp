#include "db/convert.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

#include "db/tables.h"
#include "platform/core/error.h"
#include "platform/core/text.h"
#include "platform/keys/keyboard.h"
#include "platform/screen/screen.h"
#include "platform/table/file.h"
#include "platform/table/held_files.h"
#include "platform/table/workarea.h"

namespace lr {

namespace {

// The work file is written under this name and renamed when complete, so a
// work file in the data directory always holds every record of its table.
std::string copy_file_of(const UpgradableTable& t) {
  std::string n(t.work_file);
  n.replace(0, 3, "TMP");
  return n;
}

std::string table_file(const UpgradableTable& t) { return std::string(t.name) + ".DBF"; }

[[noreturn]] void fail_file(const char* op, std::string_view file, int err) {
  fail(Error{op, std::string(file), std::strerror(err)});
}

// Makes a rename or an erase in the data directory survive a crash.
void sync_directory() {
  if (int err = disk::sync_directory(work_areas().data_directory())) fail_file("write", ".", err);
}

void erase(std::string_view file) {
  if (!work_areas().exists(file)) return;
  if (int err = disk::remove(work_areas().path_of(file))) fail_file("erase", file, err);
  sync_directory();
}

// Puts `from` in the place of `to` in one step: at every instant `to` is
// either the old file or the new one.
void replace(std::string_view from, std::string_view to) {
  const std::string src = work_areas().path_of(from);
  const std::string dst = work_areas().path_of(to);
  // The run holds the league's files by what they are: the new one before
  // it takes the name, then the old one is let go of.
  HeldFiles::hold(src);
  const int err = disk::rename(src, dst);
  HeldFiles::follow();
  if (err) fail_file("rename", from, err);
  sync_directory();
}

struct Shape {
  std::vector<FieldDef> fields;
  uint32_t records = 0;
};

Shape shape_of(std::string_view file) {
  WorkArea& a = work_areas().use(file, "LRSHAPE");
  Shape s{a.table().fields(), a.rec_count()};
  work_areas().close(a);
  return s;
}

// The shape of a file that may not read as a table: its failure comes back
// here instead of going to the program's error handler.
std::optional<Shape> shape_if_readable(std::string_view file, std::optional<Error>& why) {
  struct Quiet {
    ErrorHandler saved = error_handler();
    Quiet() { set_error_handler(nullptr); }
    ~Quiet() { set_error_handler(saved); }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;
  } quiet;
  try {
    return shape_of(file);
  } catch (const Failure& f) {
    why = f.error();
    return std::nullopt;
  }
}

// A work file belongs to the table whose layout begins with its fields.
bool belongs_to(const Shape& work, const UpgradableTable& t) {
  const std::vector<FieldDef>& layout = t.layout();
  if (work.fields.empty() || work.fields.size() > layout.size()) return false;
  for (std::size_t i = 0; i < work.fields.size(); ++i)
    if (work.fields[i].name != layout[i].name || work.fields[i].type != layout[i].type) return false;
  return true;
}

bool same_value(const Value& a, const Value& b) {
  const auto* x = std::get_if<std::string>(&a);
  const auto* y = std::get_if<std::string>(&b);
  if (x && y) return rtrim(*x) == rtrim(*y);
  return a == b;
}

// Whether the records the table and the work file both have hold the same
// values in every field of the work file. An upgrade builds the table from
// its work file record by record, so what it leaves always agrees; a table
// that disagrees holds records no upgrade took from this work file (one an
// earlier run left behind long ago).
bool records_agree(const UpgradableTable& t) {
  WorkAreas& w = work_areas();
  WorkArea& table = w.use(table_file(t), "LRTABLE");
  WorkArea& work = w.use(t.work_file, "LRWORK");
  const uint32_t n = std::min(table.rec_count(), work.rec_count());
  bool same = true;
  for (int f = 1; f <= work.field_count() && same; ++f) same = table.field_pos(work.field(f).name) != 0;
  for (uint32_t r = 1; r <= n && same; ++r) {
    table.go_to(r);
    work.go_to(r);
    for (int f = 1; f <= work.field_count() && same; ++f)
      same = same_value(work.get(f), table.get(work.field(f).name));
  }
  w.close(work);
  w.close(table);
  return same;
}

void announce(const OldLayout& l) {
  screen().console_line(l.message);
  keyboard().wait_for(3);
}

Value value_of(const UpgradeValue& v) {
  if (const double* d = std::get_if<double>(&v)) return *d;
  if (const bool* b = std::get_if<bool>(&v)) return *b;
  return std::string(std::get<std::string_view>(v));
}

// Builds the new table from the work file beside the old one, then puts it
// in the old one's place and only then lets the work file go.
void rebuild_from_work_file(const UpgradableTable& t, const OldLayout& l) {
  WorkAreas& w = work_areas();
  w.close_all();
  erase(t.new_file);
  w.create_table(t.new_file, t.layout());
  WorkArea& a = w.use(t.new_file, t.name);
  a.append_from(t.work_file);
  for (uint32_t r = 1; r <= a.rec_count(); ++r) {
    a.go_to(r);
    for (const NewFieldValue& nv : l.new_values) a.put(nv.field, value_of(nv.value));
  }
  a.commit();
  w.close_all();
  if (!t.index_file.empty()) erase(t.index_file);
  replace(t.new_file, table_file(t));
  erase(t.work_file);
}

}  // namespace

bool settle_interrupted_upgrade(const UpgradableTable& t) {
  WorkAreas& w = work_areas();
  w.close_all();
  // Half-built files never hold the only copy of a record.
  erase(t.new_file);
  erase(copy_file_of(t));
  if (!w.exists(t.work_file)) return false;
  // A table cut off while it was made holds none of the work file's records.
  const bool table_there = w.exists(table_file(t)) && !Table::cannot_hold_records(w.path_of(table_file(t)));
  std::optional<Error> unreadable;
  const std::optional<Shape> read = shape_if_readable(t.work_file, unreadable);
  if (!read) {
    // Cut short while an earlier run wrote it, before that run touched the
    // table: the table still holds every record. Without the table it may
    // hold the only copy of them.
    if (table_there) return false;
    fail(*unreadable);
  }
  const Shape& work = *read;
  if (!belongs_to(work, t)) return false;

  std::optional<Shape> table;
  if (table_there) table = shape_of(table_file(t));
  // Neither file is the only copy of the other's records: both are kept.
  if (table && !records_agree(t)) return false;
  if (!table || table->records < work.records) {
    const OldLayout* l = t.layout_with(static_cast<int>(work.fields.size()));
    if (!l) return false;  // not a layout this program wrote: leave it be
    announce(*l);
    rebuild_from_work_file(t, *l);
    return true;
  }
  // The table holds at least every record of the work file. An old table
  // is upgraded afresh by the start-up check; a current one is the finished
  // upgrade, whose index may predate it.
  if (t.layout_with(static_cast<int>(table->fields.size())) == nullptr && !t.index_file.empty())
    erase(t.index_file);
  erase(t.work_file);
  return false;
}

bool upgrade_if_old(const UpgradableTable& t) {
  WorkAreas& w = work_areas();
  WorkArea& a = w.use(table_file(t), t.name);
  const OldLayout* l = t.layout_with(a.field_count());
  if (!l) {
    w.close_all();
    return false;
  }
  if (w.exists(t.work_file)) {
    // Some other program's file, or one this run could not settle: it may
    // hold the only copy of records, so it is not overwritten.
    w.close_all();
    fail(Error{"upgrade", table_file(t),
               "the work file " + std::string(t.work_file) +
                   " is in the way; move it out of the data directory and start again"});
  }
  announce(*l);
  const std::string copy = copy_file_of(t);
  erase(copy);
  a.copy_to(copy);  // on the disk when it returns
  w.close_all();
  replace(copy, t.work_file);
  rebuild_from_work_file(t, *l);
  return true;
}

}  // namespace lr
