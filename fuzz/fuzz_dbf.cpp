// Feeds arbitrary bytes to the table reader as a .DBF (and, after a split
// point given by the first two bytes, its .DBT): opening either refuses the
// file with an error or gives a table whose every field can be read (record
// by record and in one pass) and written back.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <string>

#include "platform/core/error.h"
#include "platform/table/dbf.h"

namespace {

void write_file(const std::string& path, const uint8_t* p, size_t n) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  if (n) std::fwrite(p, 1, n, f);
  std::fclose(f);
}

const std::string& dir() {
  static const std::string d = [] {
    char tmpl[] = "/tmp/laneroll-fuzz-XXXXXX";
    const char* made = mkdtemp(tmpl);
    return std::string(made ? made : "/tmp");
  }();
  return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t split = std::min<size_t>(size - 2, size_t(data[0]) | size_t(data[1]) << 8);
  const std::string dbf = dir() + "/F.DBF";
  write_file(dbf, data + 2, split);
  write_file(dir() + "/F.DBT", data + 2 + split, size - 2 - split);
  try {
    auto t = lr::Table::open(dbf, "F.DBF", *lr::Date::from_ymd(2026, 12, 22));
    for (uint32_t r = 1; r <= t->rec_count() && r <= 64; ++r) {
      t->go_to(r);
      (void)t->deleted();
      for (int f = 1; f <= t->field_count(); ++f) {
        (void)t->get(f);
        // The scans' reading of a number and the general one never differ.
        if (t->field(f).type == lr::FieldType::Numeric) {
          const double fast = t->num(f), general = lr::decode_number(t->raw(f));
          if (std::memcmp(&fast, &general, sizeof fast) != 0) std::abort();
        }
      }
    }
    // The pass over the whole table gives every record, each as go_to reads it.
    uint32_t next = 1;
    t->scan(false, [&](const lr::RecordView& r) {
      if (r.recno() != next++) std::abort();
      if (r.recno() > 64) return;
      for (int f = 1; f <= t->field_count(); ++f) {
        if (t->field(f).type != lr::FieldType::Numeric) continue;
        const double fast = r.num(f), general = lr::decode_number(r.raw(f));
        if (std::memcmp(&fast, &general, sizeof fast) != 0) std::abort();
      }
    });
    if (next != t->rec_count() + 1 || !t->past_end()) std::abort();
    // A table that opened takes writes: change the first record, add one.
    for (int pass = 0; pass < 2; ++pass) {
      if (pass == 0) t->go_to(1);
      else t->append_blank();
      if (t->past_end()) continue;
      for (int f = 1; f <= t->field_count(); ++f) {
        const lr::Value v = t->get(f);
        t->put(f, pass == 0 ? v : lr::Value(std::string("7")));
      }
      t->set_deleted(pass == 0);
    }
    t->flush();
  } catch (const lr::Failure&) {
    // Refused or unreadable: the error names the file; that is the point.
  }
  return 0;
}
