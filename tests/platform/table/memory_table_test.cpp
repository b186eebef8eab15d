// Tables whose bytes live in memory (the storage seam under DBF and DBT):
// the same records and memos as on disk, and write faults reach them.

#include <gtest/gtest.h>

#include "platform/core/error.h"
#include "platform/table/dbf.h"
#include "platform/table/storage.h"
#include "support/session.h"
#include "table_files.h"

namespace lr {
namespace {

const Date kToday = *Date::from_ymd(2026, 12, 22);
const std::vector<FieldDef> kFields = {
    {"NAME", FieldType::Character, 10}, {"NO", FieldType::Numeric, 4}, {"NOTE", FieldType::Memo, 10}};

// Borrowed pointers to the two storages, for looking at the raw bytes. The table owns them, so
// they must not be used after it is gone.
struct Bytes {
  MemoryStorage* dbf = nullptr;
  MemoryStorage* dbt = nullptr;
};

std::unique_ptr<Table> in_memory(Bytes& b) {
  auto dbf = std::make_unique<MemoryStorage>(std::vector<uint8_t>{}, "T.DBF");
  auto dbt = std::make_unique<MemoryStorage>(std::vector<uint8_t>{}, "T.DBT");
  // Taken before the moves below, which hand over ownership but leave the objects where they are.
  b = {dbf.get(), dbt.get()};
  return Table::create(std::move(dbf), std::move(dbt), kFields, kToday);
}

// The memos are 600, 1200 and 1800 bytes of 'b', 'c' and 'd', so each differs in length and
// content. The deleted mark falls on record 3, the current one after the loop.
void fill(Table& t) {
  for (int i = 1; i <= 3; ++i) {
    t.append_blank();
    t.set_str("NAME", "N" + std::to_string(i));
    t.set_num("NO", i);
    t.set_str("NOTE", std::string(600 * i, char('a' + i)));
  }
  t.set_deleted(true);
  t.commit();
}

// The same calls with the same fixed date go to memory and to disk, so the files can be compared
// byte for byte, headers included.
TEST(MemoryTable, HoldsTheSameBytesAsTheTableOnDisk) {
  Bytes b;
  auto t = in_memory(b);
  fill(*t);
  test::TempDir dir;
  const std::string path = dir.str() + "/T.DBF";
  Table::create(path, "T.DBF", kFields, kToday);
  {
    auto d = Table::open(path, "T.DBF", kToday);
    fill(*d);
  }
  const std::string on_disk = test::file_bytes(path);
  EXPECT_EQ(std::string(b.dbf->bytes().begin(), b.dbf->bytes().end()), on_disk);
  EXPECT_EQ(std::string(b.dbt->bytes().begin(), b.dbt->bytes().end()), test::file_bytes(dir.str() + "/T.DBT"));

  // Opened again from the bytes.
  auto again = Table::open(std::make_unique<MemoryStorage>(b.dbf->bytes(), "T.DBF"),
                           std::make_unique<MemoryStorage>(b.dbt->bytes(), "T.DBT"), kToday);
  ASSERT_EQ(again->rec_count(), 3u);
  again->go_to(2);
  EXPECT_EQ(again->str("NOTE"), std::string(1200, 'c'));
  again->go_to(3);
  EXPECT_TRUE(again->deleted());
}

TEST(MemoryTable, AWriteFaultReachesTheTable) {
  Bytes b;
  auto t = in_memory(b);
  fill(*t);
  // A copy, so that it keeps the committed bytes whatever the flush does.
  const std::vector<uint8_t> before = b.dbf->bytes();
  t->go_to(1);
  t->set_str("NAME", "Changed");
  WriteFaults::reset();
  // Armed after the change is made, so the first write counted is one the flush itself has to do.
  WriteFaults::arm(1, WriteFaults::Action::Fail);
  EXPECT_THROW(t->flush(), Failure);
  // Switched off at once, so that the table's own cleanup and later tests don't run into the
  // fault.
  WriteFaults::reset();
  EXPECT_EQ(b.dbf->bytes(), before);
}

}  // namespace
}  // namespace lr
