#include "platform/table/dbf.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/core/error.h"
#include "platform/table/dbf_header.h"
#include "platform/table/record_marks.h"

namespace lr {
namespace {

constexpr uint32_t kWindowBytes = 64 * 1024;

}  // namespace

std::unique_ptr<Table> Table::create(std::unique_ptr<Storage> dbf, std::unique_ptr<Storage> memo,
                                     std::span<const FieldDef> fields, Date today) {
  bool has_memo = false;
  const std::vector<unsigned char> h = dbf::new_header(dbf->name(), fields, today, &has_memo);
  if (has_memo && !memo) fail(Error{"create", dbf->name(), "a table with a memo field needs its memo file"});
  dbf->truncate(0);
  dbf->write_at(0, h.data(), h.size());
  if (has_memo) {
    MemoFile m = MemoFile::create(std::move(memo));
    m.flush();
    return open(std::move(dbf), m.release(), today);
  }
  return open(std::move(dbf), nullptr, today);
}

void Table::create(const std::string& host_path, const std::string& shown_name,
                   std::span<const FieldDef> fields, Date today) {
  bool has_memo = false;
  const std::vector<unsigned char> h = dbf::new_header(shown_name, fields, today, &has_memo);

  // Outside a transaction the files are written whole under temporary
  // names and renamed into place, so a crash leaves the old file or the
  // complete new one. Inside one, the transaction undoes them.
  const bool whole = !Transaction::active();
  const std::string memo_path = has_memo ? memo_path_for(host_path) : std::string();
  const std::string dbf_at = whole ? temporary_name(host_path) : host_path;
  std::optional<MemoFile> memo;
  std::optional<File> f;
  try {
    if (has_memo) {
      memo.emplace(MemoFile::create(whole ? temporary_name(memo_path) : memo_path, [&] {
        std::string m = shown_name;
        const size_t dot = m.find_last_of('.');
        return (dot == std::string::npos ? m : m.substr(0, dot)) + ".DBT";
      }()));
      memo->flush();
    }
    f.emplace(dbf_at, shown_name, File::Mode::Create);
    f->write_at(0, h.data(), h.size());
    f->flush();
    if (!whole) return;
    // A table cannot be opened without its memo file, while a memo file
    // without its table is made again with it: a new table's memo goes
    // first. A table replaced goes before its memo, whose old blocks it no
    // longer names.
    const bool replacing = host_file_exists(host_path);
    if (memo && !replacing) memo->replace(memo_path);
    f->replace(host_path);
    if (memo && replacing) memo->replace(memo_path);
  } catch (...) {
    if (whole) {
      if (f) f->discard();
      if (memo) memo->discard();
      disk::remove(dbf_at);
      if (has_memo) disk::remove(temporary_name(memo_path));
    }
    throw;
  }
}

bool Table::cannot_hold_records(const std::string& host_path) {
  std::FILE* in = std::fopen(host_path.c_str(), "rb");
  if (!in) return false;
  std::string b(dbf::kLongestHeader, '\0');
  b.resize(std::fread(b.data(), 1, b.size(), in));
  std::fclose(in);
  return dbf::cut_off_in_its_header(b);
}

std::unique_ptr<Table> Table::open(const std::string& host_path, const std::string& shown_name,
                                   Date today) {
  File f(host_path, shown_name, File::Mode::Open);
  f.lock();
  std::unique_ptr<Table> t(new Table(file_storage(std::move(f)), std::nullopt, today));
  t->parse_header();
  bool has_memo = false;
  for (const FieldDef& fd : t->fields_) has_memo = has_memo || fd.type == FieldType::Memo;
  if (has_memo) {
    const std::string mp = memo_path_for(host_path);
    std::string shown = shown_name;
    const size_t dot = shown.find_last_of('.');
    shown = (dot == std::string::npos ? shown : shown.substr(0, dot)) + ".DBT";
    if (!host_file_exists(mp)) fail(Error{"open", shown_name, "its memo file " + shown + " is missing"});
    t->memo_.emplace(MemoFile::open(mp, shown));
  }
  t->open_on_first();
  return t;
}

std::unique_ptr<Table> Table::open(std::unique_ptr<Storage> dbf, std::unique_ptr<Storage> memo, Date today) {
  std::unique_ptr<Table> t(new Table(std::move(dbf), std::nullopt, today));
  t->parse_header();
  bool has_memo = false;
  for (const FieldDef& fd : t->fields_) has_memo = has_memo || fd.type == FieldType::Memo;
  if (has_memo) {
    if (!memo) fail(Error{"open", t->name(), "its memo file is missing"});
    t->memo_.emplace(MemoFile::open(std::move(memo)));
  }
  t->open_on_first();
  return t;
}

// cur_ stays null until parse_header() has sized the record buffer, so open() parses before any
// field is read. Both dirty flags start false, so a table dropped over a bad header writes no
// record or header on destruction.
Table::Table(std::unique_ptr<Storage> f, std::optional<MemoFile> memo, Date today)
    : TxnParticipant(0), file_(std::move(f)), memo_(std::move(memo)), today_(today) {}

void Table::rolled_back() {
  const uint32_t at = recno_;
  // parse_header() appends to fields_ and offsets_, so they must be empty when it runs.
  auto fields = std::move(fields_);
  auto offsets = std::move(offsets_);
  const auto numeric = numeric_;
  fields_.clear();
  offsets_.clear();
  numeric_ = {};
  // Cleared before anything else can flush: the pending bytes belong to the transaction that was
  // undone.
  rec_dirty_ = header_dirty_ = false;
  win_first_ = win_count_ = 0;
  step_last_ = 0;
  pages_.clear();
  try {
    parse_header();
  } catch (...) {
    // The file cannot be read as a table any more: an empty one of the
    // old layout, so that nothing reads past its end.
    fields_ = std::move(fields);
    offsets_ = std::move(offsets);
    numeric_ = numeric;
    count_ = 0;
    recno_ = 1;
    std::fill_n(rec_.begin(), rec_len_, ' ');
    cur_ = rec_.data();
    throw;
  }
  if (memo_) memo_->reload();
  // The blank record is current unless the old number still exists. Standing on appended record 12
  // when the count falls back to 10 leaves recno_ at 11.
  recno_ = count_ + 1;
  if (at >= 1 && at <= count_) load(at);
}

// An exception that left the destructor would end the program, so a failed flush is dropped here;
// call flush() or commit() first to learn of it.
Table::~Table() {
  try {
    flush();
  } catch (...) {
  }
}

void Table::parse_header() {
  auto bad = [&](const std::string& why) {
    Error e{"open", name(), why};
    e.damaged_table = true;
    fail(std::move(e));
  };
  const uint64_t size = file_->size();
  if (size == 0) bad("the file is empty");
  unsigned char h[32];
  if (!file_->read_at(0, h, 32)) bad("the file is too short to be a table");
  if (!dbf::is_table_version(h[0])) {
    char v[8];
    std::snprintf(v, sizeof v, "0x%02X", h[0]);
    bad(std::string("not a dBASE III table (version byte ") + v + ")");
  }
  count_ = dbf::u32_at(h + 4);
  // Text is read as CP437 whatever the mark says (a spreadsheet writing a
  // table back may drop it); the next header written puts it back.
  code_page_marked_ = h[dbf::kCodePageAt] == dbf::kCodePage437;
  // The record after the last must have a number too.
  if (count_ == UINT32_MAX) bad("the header counts more records than a table can hold");
  header_len_ = dbf::u16_at(h + 8);
  rec_len_ = dbf::u16_at(h + 10);
  if (header_len_ > size) bad("the file is cut short inside the header");
  // The field list is read up to its end mark, wherever the header length
  // puts it: the list, not the length, says where the records start.
  std::vector<unsigned char> hd(
      static_cast<size_t>(std::min<uint64_t>(size, dbf::kLongestHeader + dbf::kDescriptorBytes)));
  if (!file_->read_at(0, hd.data(), hd.size())) bad("the file is cut short");
  dbf::FieldList list = dbf::read_field_list({reinterpret_cast<const char*>(hd.data()), hd.size()});
  if (!list.problem.empty()) bad(list.problem);
  fields_ = std::move(list.fields);
  if (fields_.empty()) bad("the table has no fields");
  if (!list.end_mark) bad("the file is cut short inside the header");
  const auto at = static_cast<uint32_t>(*list.end_mark);
  // A header length that disagrees with the list is damage, however
  // plausible.
  const std::optional<unsigned char> after_mark =
      at + 1 < hd.size() ? std::optional<unsigned char>(hd[at + 1]) : std::nullopt;
  if (const auto why = header_length_problem(header_len_, static_cast<uint32_t>(fields_.size()),
                                             records_start(at, after_mark)))
    bad(*why);
  uint32_t sum = 1;
  for (const FieldDef& fd : fields_) {
    offsets_.push_back(sum);
    if (fd.type == FieldType::Numeric) numeric_[offsets_.size() - 1] = lr::number_slot(sum, fd.width);
    sum += static_cast<uint32_t>(fd.width);
  }
  if (sum != rec_len_) bad("the record length does not match the fields");
  const uint64_t need = header_len_ + uint64_t(count_) * rec_len_;
  if (size < need)
    bad("the file is cut short: the header counts " + std::to_string(count_) +
        " records, the file holds " + std::to_string((size - header_len_) / rec_len_));
  if (const auto why = misplaced_records(*file_, header_len_, rec_len_, count_)) bad(*why);
  rec_.assign(rec_len_ + 1 + kNumberReadBytes, ' ');
  pages_.configure(rec_len_, kNumberReadBytes);
  rec_[rec_len_] = 0x1A;
  cur_ = rec_.data();
}

void Table::refuse_held(const char* op) const {
  fail(Error{op, name(), "the table cannot be moved or changed while a pass over its records runs"});
}

void Table::go_to(uint32_t recno) {
  refuse_while_held("move");
  // The changed record lives in rec_, which the lines below may blank, so it is written first.
  settle();
  if (recno == 0 || recno > count_) {
    recno_ = count_ + 1;
    std::fill_n(rec_.begin(), rec_len_, ' ');
    cur_ = rec_.data();
    // Zero sends the next step_forward() the checked way, since cur_ no longer points into a run
    // of records.
    step_last_ = 0;
    return;
  }
  load(recno);
}

// With records of 100 bytes a window holds 655. The length is at least 2 in an accepted table, so
// the division is defined.
uint32_t Table::window_records() const { return std::max<uint32_t>(1, kWindowBytes / rec_len_); }

void Table::read_window(uint32_t first) {
  const uint32_t cnt = std::min(window_records(), count_ - first + 1);
  const size_t bytes = size_t(cnt) * rec_len_;
  // The current record may be in the window: it becomes the blank one
  // until the caller says which record is current.
  cur_ = rec_.data();
  std::fill_n(rec_.begin(), rec_len_, ' ');
  recno_ = count_ + 1;
  step_last_ = 0;
  win_count_ = 0;
  window_.resize(bytes + kNumberReadBytes);
  if (!file_->read_at(rec_offset(first), window_.data(), bytes))
    fail(Error{"read", name(), "the file is cut short"});
  win_first_ = first;
  win_count_ = cnt;
  read_end_ = first + cnt;
}

void Table::load(uint32_t n) {
  if (n >= win_first_ && n < win_first_ + win_count_) {
    cur_ = window_.data() + size_t(n - win_first_) * rec_len_;
    recno_ = n;
    step_last_ = win_first_ + win_count_ - 1;
    return;
  }
  const RecordPages::Page* page = pages_.find(n);
  if (!page) {
    // The record after the current one: a pass in record order, which
    // reads ahead a whole window. A record a little past what was read
    // last: a pass in an order that goes on through the file (an index
    // whose keys follow the order the records were added in, as a
    // league's nights do), which reads the window from its page on.
    const bool onward = n >= read_end_ && n - read_end_ < window_records();
    if (n == recno_ + 1 || n == 1 || onward) {
      read_window(onward ? pages_.page_start(n) : n);
      load(n);
      return;
    }
    page = &read_page(n);
  }
  cur_ = page->bytes.data() + size_t(n - page->first) * rec_len_;
  recno_ = n;
  step_last_ = page->first + page->count - 1;
}

const RecordPages::Page& Table::read_page(uint32_t n) {
  const uint32_t first = pages_.page_start(n);
  const uint32_t cnt = std::min(pages_.page_records(), count_ - first + 1);
  RecordPages::Page& p = pages_.take(first, cnt);
  const size_t bytes = size_t(cnt) * rec_len_;
  if (!file_->read_at(rec_offset(first), p.bytes.data(), bytes)) {
    p.first = 0;
    fail(Error{"read", name(), "the file is cut short"});
  }
  read_end_ = first + cnt;
  return p;
}

void Table::open_on_first() {
  // The first record's page, not a window: an open for a few records reads
  // little; a pass from the top reads its window once it leaves the page.
  if (count_ == 0) return go_to(1);
  const RecordPages::Page& p = read_page(1);
  cur_ = p.bytes.data();
  recno_ = 1;
  step_last_ = p.count;
}

bool Table::cached(uint32_t n) const {
  if (n >= win_first_ && n < win_first_ + win_count_) return true;
  return const_cast<RecordPages&>(pages_).find(n) != nullptr;
}

// Reached at the end of a window or page, and after own() has set step_last_ to 0, so a changed
// record passes through go_to() and is written before the step.
bool Table::step_forward_slow() {
  if (recno_ >= count_) {
    go_to(0);
    return false;
  }
  go_to(recno_ + 1);
  return true;
}

// Must run before any byte of the record is changed. The window or page keeps the bytes as read,
// which revert() relies on, and fast steps stop because the next record does not follow in rec_.
void Table::own() {
  refuse_while_held("write");
  if (cur_ != rec_.data()) {
    std::memcpy(rec_.data(), cur_, rec_len_);
    cur_ = rec_.data();
  }
  step_last_ = 0;
}

void Table::append_blank() {
  refuse_while_held("write");
  settle();
  if (!file_->writable()) fail(Error{"write", name(), "the file is read only"});
  // The blank record past the end needs the number count_ + 1, so the highest number is never
  // given to a real record.
  if (count_ == UINT32_MAX - 1) fail(Error{"write", name(), "the table is full"});
  ++count_;
  recno_ = count_;
  std::fill_n(rec_.begin(), rec_len_, ' ');
  cur_ = rec_.data();
  step_last_ = 0;
  // The new record is written even if no field is set before the next move.
  rec_dirty_ = true;
  touch();
}

void Table::set_deleted(bool on) {
  // Marking the blank record past the end does nothing, unlike the field setters, which fail
  // there.
  if (past_end()) return;
  own();
  rec_[0] = on ? '*' : ' ';
  rec_dirty_ = true;
}

void Table::revert() {
  refuse_while_held("write");
  if (!rec_dirty_ || past_end()) return;
  // A record that was read is in the window or a page as the file holds
  // it; an appended one never was.
  if (!cached(recno_)) return;
  // With the flag cleared nothing is written, and load() finds the unchanged copy in memory
  // without reading the file.
  rec_dirty_ = false;
  load(recno_);
}

void Table::touch() { header_dirty_ = true; }

void Table::settle() {
  if (!rec_dirty_) return;
  rec_dirty_ = false;
  if (past_end()) return;
  header_dirty_ = true;
  written_ = true;
  // The last record goes out with the end-of-file mark behind it.
  file_->write_at(rec_offset(recno_), rec_.data(), recno_ == count_ ? rec_len_ + 1 : rec_len_);
  if (recno_ >= win_first_ && recno_ < win_first_ + win_count_)
    std::memcpy(window_.data() + size_t(recno_ - win_first_) * rec_len_, rec_.data(), rec_len_);
  pages_.update(recno_, rec_.data());
}

void Table::write_header() {
  // The count never runs ahead of the records: it names only those that
  // reached the file, so a record whose write failed (a full disk) is not
  // counted by a header written afterwards, as on the way out.
  file_->flush();
  const uint64_t written = file_->written_size();
  const uint64_t held = written > header_len_ ? (written - header_len_) / rec_len_ : 0;
  const uint32_t count = static_cast<uint32_t>(std::min<uint64_t>(count_, held));
  unsigned char h[7];
  dbf::put_date(h, today_);
  for (int i = 0; i < 4; ++i) h[3 + i] = static_cast<unsigned char>((count >> (8 * i)) & 0xFF);
  file_->write_at(1, h, sizeof h);
  if (!code_page_marked_) {
    file_->write_at(dbf::kCodePageAt, &dbf::kCodePage437, 1);
    code_page_marked_ = true;
  }
  header_dirty_ = false;
  written_ = true;
}

void Table::zap() {
  refuse_while_held("write");
  // A pending change is dropped, since its record is about to go.
  rec_dirty_ = false;
  count_ = 0;
  win_count_ = 0;
  step_last_ = 0;
  pages_.clear();
  // The header and its field list stay; the records and the old end mark go, and a new mark is put
  // right behind the header.
  file_->truncate(header_len_);
  const char eof = 0x1A;
  file_->write_at(header_len_, &eof, 1);
  if (memo_) memo_->clear();
  write_header();
  // Until this call cur_ may still point at a removed record; now it points at the blank one, with
  // recno_ at 1.
  go_to(1);
}

void Table::flush() {
  // The record goes first: settle() marks the header as changed, and write_header() counts the
  // records that reached the file.
  settle();
  if (header_dirty_) write_header();
  file_->flush();
  if (memo_) memo_->flush();
}

void Table::commit() {
  // Syncing makes durable what was already handed over, so the buffered record, header and memos
  // must be flushed before it.
  flush();
  file_->sync();
  if (memo_) memo_->sync();
}

}  // namespace lr
