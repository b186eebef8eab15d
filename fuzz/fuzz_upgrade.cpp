// Feeds arbitrary bytes to the upgrade of a table written by an earlier
// version. The first byte picks the table and old layout, and how the rest
// is laid down in a scratch data directory: as the records under a sound
// header of that layout, or as the whole file (a damaged header), either as
// the table itself or as the work file an interrupted upgrade leaves. Then
// the start-up check (or the conversion alone) runs: it refuses the table
// with an error or leaves a table of the current layout whose every record
// reads back; a conversion of a sound old table keeps every record.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "db/bowlinit.h"
#include "db/convert.h"
#include "db/layout_versions.h"
#include "platform/core/error.h"
#include "platform/core/run_state.h"
#include "platform/keys/keyboard.h"
#include "platform/screen/screen.h"
#include "platform/table/workarea.h"

namespace {

namespace fs = std::filesystem;

[[noreturn]] void broken(int line) {
  std::fprintf(stderr, "fuzz_upgrade: check at line %d failed\n", line);
  std::abort();
}
#define CHECK(cond) \
  if (!(cond)) broken(__LINE__)

struct Choice {
  const lr::UpgradableTable& table;
  const lr::OldLayout& layout;
};

std::vector<Choice> choices() {
  std::vector<Choice> out;
  for (const lr::UpgradableTable* t : {&lr::bowler_upgrades(), &lr::team_upgrades(), &lr::scores_upgrades(),
                                       &lr::tscores_upgrades(), &lr::rules_upgrades()})
    for (const lr::OldLayout& l : t->old_layouts) out.push_back({*t, l});
  return out;
}

// The headless platform of one fuzzing process and its scratch data
// directory, in memory when the host has a memory file system.
struct Platform {
  lr::FakeClock clock{*lr::Date::from_ymd(2026, 12, 22)};
  lr::ScriptedKeys keys{clock};
  lr::Keyboard keyboard{keys, clock};
  lr::HeadlessBackend backend;
  lr::Screen screen{backend};
  fs::path dir;

  Platform() {
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    dir = base / ("laneroll-fuzz-upgrade-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  ~Platform() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  void clear() {
    for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
  }
};

Platform& platform() {
  static Platform p;
  return p;
}

void put16(std::vector<uint8_t>& b, size_t at, unsigned v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}

// A sound dBASE III header of the old layout (the first fields of the
// current one) over the given bytes, cut into whole records, each with a
// deleted mark where the reader looks for one.
std::vector<uint8_t> old_table(const Choice& c, const uint8_t* data, size_t size, uint32_t& records) {
  const std::vector<lr::FieldDef>& layout = c.table.layout();
  const size_t n = size_t(c.layout.fields);
  size_t record_length = 1;
  for (size_t i = 0; i < n; ++i) record_length += size_t(layout[i].width);
  records = uint32_t(size / record_length);
  const size_t header_length = 32 + 32 * n + 1;
  std::vector<uint8_t> b(header_length, 0);
  b[0] = 0x03;
  b[1] = 126;
  b[2] = 12;
  b[3] = 22;
  for (int i = 0; i < 4; ++i) b[4 + i] = uint8_t(records >> (8 * i));
  put16(b, 8, unsigned(header_length));
  put16(b, 10, unsigned(record_length));
  for (size_t i = 0; i < n; ++i) {
    uint8_t* d = b.data() + 32 + 32 * i;
    const lr::FieldDef& f = layout[i];
    for (size_t k = 0; k < f.name.size() && k < 10; ++k) d[k] = uint8_t(f.name[k]);
    d[11] = uint8_t(static_cast<char>(f.type));
    d[16] = uint8_t(f.width);
    d[17] = uint8_t(f.decimals);
  }
  b[header_length - 1] = 0x0D;
  const size_t start = b.size();
  b.insert(b.end(), data, data + size_t(records) * record_length);
  for (uint32_t r = 0; r < records; ++r) {
    uint8_t& mark = b[start + r * record_length];
    mark = (mark & 1) ? '*' : ' ';
  }
  b.push_back(0x1A);
  return b;
}

void write_file(const fs::path& p, const std::vector<uint8_t>& bytes) {
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  CHECK(bool(f));
}

// Reads every field of every record of the converted table.
uint32_t read_back(const lr::UpgradableTable& t, bool current) {
  lr::WorkArea& a = lr::work_areas().use(std::string(t.name) + ".DBF", t.name);
  if (current) CHECK(a.field_count() == int(t.layout().size()));
  const uint32_t count = a.rec_count();
  for (uint32_t r = 1; r <= count; ++r) {
    a.go_to(r);
    (void)a.deleted();
    for (int f = 1; f <= a.field_count(); ++f) (void)a.get(f);
  }
  lr::work_areas().close_all();
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const std::vector<Choice> all = choices();
  Platform& p = platform();
  p.clear();
  const uint8_t how = data[0];
  const Choice& c = all[how % all.size()];
  const bool raw = (how >> 4) & 1;          // the input is the whole file
  const bool as_work_file = (how >> 5) & 1; // left by an interrupted upgrade
  // The whole start-up check, not the conversion alone (always for a work file).
  const bool startup = ((how >> 6) & 1) || as_work_file;

  uint32_t records = 0;
  const std::vector<uint8_t> file =
      raw ? std::vector<uint8_t>(data + 1, data + size) : old_table(c, data + 1, size - 1, records);
  write_file(p.dir / std::string(as_work_file ? c.table.work_file : std::string(c.table.name) + ".DBF"),
             file);

  lr::reset_run_state();
  lr::WorkAreas areas([&p] { return p.clock.today(); });
  lr::install_keyboard(&p.keyboard);
  lr::install_screen(&p.screen);
  lr::install_work_areas(&areas);
  areas.set_data_directory(p.dir.string());
  lr::set_error_handler([](const lr::Error& e) -> lr::ErrorAction { throw lr::Failure(e); });
  bool converted = false;
  try {
    if (startup) {
      lr::BOWLINIT();
      converted = true;
    } else {
      areas.set_hide_deleted(false);
      converted = lr::upgrade_if_old(c.table);
    }
  } catch (const lr::Failure&) {
    // A refused table: the error names it; that is the point.
  }
  areas.close_all();
  if (converted) {
    // A table the check let pass, or one it made, reads back whole; a
    // damaged table left as it was (not an old layout) is read as it is.
    uint32_t count = 0;
    try {
      count = read_back(c.table, !raw);
    } catch (const lr::Failure& f) {
      std::fprintf(stderr, "fuzz_upgrade: %s\n", f.what());
      broken(__LINE__);
    }
    // A sound old table keeps every record, deleted ones too; the check
    // gives a rules table with no live record the starting rules.
    if (!raw) CHECK(count == records || (&c.table == &lr::rules_upgrades() && startup && count == records + 1));
  }
  areas.close_all();
  lr::install_work_areas(nullptr);
  lr::install_keyboard(nullptr);
  lr::install_screen(nullptr);
  return 0;
}
