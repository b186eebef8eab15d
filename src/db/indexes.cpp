/*
 * Makes index files from key definitions and attaches them to work areas. Whole builds pass over
 * the record bytes and feed a sorter, while single keys are read from the table's current record;
 * both routes run the same builder from the KeyDef. Every build here ends by flushing the table
 * and marking the new file in step with it.
 */
#include "db/indexes.h"

#include "db/record_bytes.h"
#include "platform/table/file_times.h"
#include "platform/table/ntx_order.h"

namespace lr {
namespace {

// Lets a key builder read the table's current record by field name. It holds only a reference, so
// it must not outlive the table; key_fn makes a new one for each call.
class RecordFields : public KeyFields {
 public:
  explicit RecordFields(const Table& t) : t_(t) {}
  double number(std::string_view field) const override { return t_.num(field); }
  std::string text(std::string_view field) const override { return t_.str(field); }
  Date date(std::string_view field) const override { return t_.date(field); }

 private:
  const Table& t_;
};

}  // namespace

void add_record_keys(WorkArea& area, const KeyDef& key, ntx::KeySorter& sorter) {
  RecordBytes fields(area.table().fields());
  area.read_every_record([&](const RecordView& r) {
    fields.set(r.bytes());
    sorter.add(key.build(fields), r.recno());
  });
}

namespace {

std::string shown_name(std::string_view file) {
  std::string s(file);
  // Only the letters a to z are changed, whatever the locale: scoresd becomes SCORESD.
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// A build of the index at `host_path` from the area's records, marked in
// step with its table.
std::unique_ptr<ntx::Index> build_file(WorkArea& area, const std::string& host_path, const std::string& shown,
                                       const KeyDef& key) {
  ntx::KeySorter sorter(key.size, ntx::spill_path_for(host_path), shown);
  add_record_keys(area, key, sorter);
  auto index = ntx::Index::build_file(host_path, shown, key.key_spec(), sorter);
  // The flush must come before the marking: a table write after it would change the table's time
  // and leave the pair looking out of step.
  area.flush();
  mark_in_step(host_path, area.table().host_path());
  return index;
}

}  // namespace

KeyFn key_fn(const KeyDef& key) {
  // The builder's function pointer is copied into the lambda, so the result does not depend on the
  // KeyDef object staying alive.
  return [build = key.build](const Table& t) { return build(RecordFields(t)); };
}

int attach_index(WorkArea& area, std::string_view file, const KeyDef& key) {
  // The callback that fetches one record's key moves the area, so its position is noted here and
  // restored before the order is added.
  const uint32_t here = area.recno();
  const KeyFn of_record = key_fn(key);
  OpenedIndex opened = open_or_build_index(work_areas().path_of(file, ".NTX"), shown_name(file),
                                           area.table().host_path(), key.key_spec(), area.rec_count(),
                                           [&](ntx::KeySorter& s) { add_record_keys(area, key, s); },
                                           [&](uint32_t r) {
                                             area.go_to(r);
                                             return of_record(area.table());
                                           });
  area.go_to(here);
  return area.add_order(std::move(opened.order), key_fn(key));
}

int build_index(WorkArea& area, std::string_view file, const KeyDef& key) {
  auto index = build_file(area, work_areas().path_of(file, ".NTX"), shown_name(file), key);
  return area.add_order(std::make_unique<NtxOrder>(std::move(index)), key_fn(key));
}

void write_index_file(WorkArea& area, const std::string& host_path, std::string_view shown, const KeyDef& key) {
  // The returned index object is destroyed at once, leaving only the file, which already carries
  // the table's time although it is not yet in its final place.
  build_file(area, host_path, shown_name(shown), key);
}

}  // namespace lr
