// Feeds arbitrary bytes to the table reader as a .DBF (and, after a split
// point given by the first two bytes, its .DBT), in memory: opening either
// refuses the file with an error or gives a table whose every field can be
// read (record by record and in one pass), written, and read back the same
// from the bytes it wrote; memos written, the table zapped and cut.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/error.h"
#include "platform/table/dbf.h"
#include "platform/table/ntx_order.h"
#include "platform/table/storage.h"
#include "platform/table/workarea.h"

namespace {

// A broken promise: which one, then the crash the fuzzer keeps.
[[noreturn]] void broken(int line) {
  std::fprintf(stderr, "fuzz_dbf: check at line %d failed\n", line);
  std::abort();
}
#define CHECK(cond) \
  if (!(cond)) broken(__LINE__)

const lr::Date kToday = *lr::Date::from_ymd(2026, 12, 22);

void same_numbers(double a, double b) {
  CHECK(std::memcmp(&a, &b, sizeof a) == 0);
}

// Every field of the current record.
std::vector<lr::Value> values(lr::Table& t) {
  std::vector<lr::Value> v;
  for (int f = 1; f <= t.field_count(); ++f) v.push_back(t.get(f));
  return v;
}

void read_everything(lr::Table& t) {
  for (uint32_t r = 1; r <= t.rec_count() && r <= 64; ++r) {
    t.go_to(r);
    (void)t.deleted();
    for (int f = 1; f <= t.field_count(); ++f) {
      (void)t.get(f);
      // The scans' reading of a number and the general one never differ.
      if (t.field(f).type == lr::FieldType::Numeric) same_numbers(t.num(f), lr::decode_number(t.raw(f)));
    }
  }
  // The pass over the whole table gives every record, each as go_to reads it.
  uint32_t next = 1;
  t.scan(false, [&](const lr::RecordView& r) {
    CHECK(r.recno() == next++);
    if (r.recno() > 64) return;
    for (int f = 1; f <= t.field_count(); ++f)
      if (t.field(f).type == lr::FieldType::Numeric) same_numbers(r.num(f), lr::decode_number(r.raw(f)));
  });
  CHECK(next == t.rec_count() + 1 && t.past_end());
}

// A value refused by its field (a number too wide) leaves the field as it was.
void try_put(lr::Table& t, int f, const lr::Value& v) {
  try {
    t.put(f, v);
  } catch (const lr::Failure&) {
  }
}

void try_put_area(lr::WorkArea& a, int f, const lr::Value& v) {
  try {
    a.put(f, v);
  } catch (const lr::Failure&) {
  }
}

// dbt: the memo bytes the table writes to; nullptr when it has no memo
// field (the table does not keep a memo storage then).
std::unique_ptr<lr::Table> reopen(const lr::MemoryStorage& dbf, const lr::MemoryStorage* dbt) {
  return lr::Table::open(std::make_unique<lr::MemoryStorage>(dbf.bytes(), "F.DBF"),
                         std::make_unique<lr::MemoryStorage>(dbt ? dbt->bytes() : std::vector<uint8_t>{}, "F.DBT"),
                         kToday);
}

// The work-area layer over the same damaged table: hidden deleted records,
// a filter and an index (chosen by flags), every move, a pass, an append
// whose key goes into the index, which then still passes its own check.
void work_area_pass(const std::vector<uint8_t>& dbf, const std::vector<uint8_t>& dbt, uint8_t flags) {
  lr::WorkAreas areas([] { return kToday; });
  areas.set_hide_deleted(flags & 1);
  lr::WorkArea a(areas, 1, "F",
                 lr::Table::open(std::make_unique<lr::MemoryStorage>(dbf, "F.DBF"),
                                 std::make_unique<lr::MemoryStorage>(dbt, "F.DBT"), kToday));
  const lr::KeyFn key = [](const lr::Table& t) {
    std::string k(t.raw(1));
    k.resize(10, ' ');
    return k;
  };
  lr::ntx::Index* index = nullptr;
  if (flags & 2) {
    lr::ntx::ItemList items(10);
    for (const auto& [k, r] : a.collect_keys(key)) items.add(k, r);
    auto built = lr::ntx::Index::build(std::make_unique<lr::MemoryStorage>(), {"KEY", 10, 0}, items);
    index = built.get();
    a.set_order(a.add_order(std::make_unique<lr::NtxOrder>(std::move(built)), key));
  }
  if (flags & 4) a.set_filter([](const lr::Table& t) { return t.recno() % 3 != 0; });
  uint32_t visible = 0;
  for (a.go_top(); !a.eof(); a.skip()) CHECK(++visible <= a.rec_count());
  uint32_t passed = 0;
  a.scan([&](const lr::RecordView&) { ++passed; });
  CHECK(passed == visible);
  a.go_bottom();
  a.skip(-1);
  a.skip(-7);
  a.skip(3);
  if (index) a.seek(std::string(reinterpret_cast<const char*>(dbf.data()), std::min<size_t>(dbf.size(), 4)), true);
  a.append_blank();
  try_put_area(a, 1, lr::Value(std::string("7")));
  a.go_top();  // the new record's key goes in
  if (index) CHECK(index->check().empty() && index->key_count() == a.rec_count());
  a.flush();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t split = std::min<size_t>(size - 2, size_t(data[0]) | size_t(data[1]) << 8);
  const std::vector<uint8_t> dbf_in(data + 2, data + 2 + split), dbt_in(data + 2 + split, data + size);
  auto dbf = std::make_unique<lr::MemoryStorage>(dbf_in, "F.DBF");
  auto dbt = std::make_unique<lr::MemoryStorage>(dbt_in, "F.DBT");
  const lr::MemoryStorage& dbf_bytes = *dbf;
  const lr::MemoryStorage& dbt_bytes = *dbt;
  try {
    auto t = lr::Table::open(std::move(dbf), std::move(dbt), kToday);
    bool has_memo = false;
    for (int f = 1; f <= t->field_count(); ++f) has_memo = has_memo || t->field(f).type == lr::FieldType::Memo;
    const lr::MemoryStorage* memo_bytes = has_memo ? &dbt_bytes : nullptr;
    read_everything(*t);
    // A table that opened takes writes: the first record rewritten with its
    // own values and marked deleted, a record appended with a text in each
    // field (a memo text for a memo field).
    std::vector<lr::Value> first, added;
    if (t->rec_count() > 0) {
      t->go_to(1);
      for (int f = 1; f <= t->field_count(); ++f) try_put(*t, f, t->get(f));
      t->set_deleted(true);
      first = values(*t);
    }
    t->append_blank();
    for (int f = 1; f <= t->field_count(); ++f) {
      const lr::FieldType type = t->field(f).type;
      if (type == lr::FieldType::Memo)
        try_put(*t, f, lr::Value(std::string("memo of field ") + std::to_string(f)));
      else if (type == lr::FieldType::Character || type == lr::FieldType::Numeric)
        try_put(*t, f, lr::Value(std::string("7")));
    }
    added = values(*t);
    const uint32_t count = t->rec_count();
    t->flush();
    // What was written reads back the same from the bytes alone.
    {
      auto u = reopen(dbf_bytes, memo_bytes);
      CHECK(u->rec_count() == count);
      if (!first.empty()) {
        u->go_to(1);
        CHECK(u->deleted());
        CHECK(values(*u) == first);
      }
      u->go_to(count);
      CHECK(values(*u) == added);
      read_everything(*u);
    }
    // Zapped, the table holds nothing, and says so when opened again.
    t->zap();
    CHECK(t->rec_count() == 0 && t->past_end());
    t->flush();
    CHECK(reopen(dbf_bytes, memo_bytes)->rec_count() == 0);
  } catch (const lr::Failure&) {
    // Refused or unreadable: the error names the file; that is the point.
    return 0;
  }
  try {
    work_area_pass(dbf_in, dbt_in, data[0] ^ data[1]);
  } catch (const lr::Failure&) {
  }
  return 0;
}
