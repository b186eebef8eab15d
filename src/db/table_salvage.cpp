#include "db/table_salvage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/core/date.h"
#include "platform/core/text.h"
#include "platform/table/dbf_header.h"
#include "platform/table/field_codec.h"
#include "platform/table/record_marks.h"

namespace lr {
namespace {

constexpr size_t kDescriptor = dbf::kDescriptorBytes;

uint32_t u16_at(std::string_view b, size_t at) { return dbf::u16_at(b.data() + at); }
uint32_t u32_at(std::string_view b, size_t at) { return dbf::u32_at(b.data() + at); }

std::string hex(unsigned char c) {
  char t[8];
  std::snprintf(t, sizeof t, "0x%02X", c);
  return t;
}

// The stored bytes, shown so that the user can recognise them.
std::string shown(std::string_view raw) {
  std::string s;
  for (char c : rtrim(raw)) {
    const auto u = static_cast<unsigned char>(c);
    s += (u >= 0x20 && u < 0x7F) ? c : '?';
  }
  return "\"" + s + "\"";
}

// Blanks, and the NUL bytes some writers leave, which read as blanks too.
constexpr std::string_view kPad(" \0", 2);
// An empty view counts as blank too, so code that runs after this test may rely on at least one
// significant byte.
bool blank(std::string_view raw) { return raw.find_first_not_of(kPad) == std::string_view::npos; }

// Gives "BAVG N 8.4" for a numeric field and "BNAME C 30" for a text field.
std::string field_text(const FieldDef& f) {
  std::string t = f.name + " " + static_cast<char>(f.type) + " " + std::to_string(f.width);
  if (f.type == FieldType::Numeric) t += "." + std::to_string(f.decimals);
  return t;
}

uint32_t record_length(std::span<const FieldDef> fields) {
  // Starts at 1 for the deletion mark in front of the fields. The SCORES fields add up to 34, so
  // its records are 35 bytes; the result is never 0 and can be divided by.
  uint32_t n = 1;
  for (const FieldDef& f : fields) n += static_cast<uint32_t>(f.width);
  return n;
}

bool mark_ok(char c) { return c == ' ' || c == '*'; }

}  // namespace

std::string layout_difference(std::span<const FieldDef> file, std::span<const FieldDef> layout) {
  for (size_t i = 0; i < layout.size() && i < file.size(); ++i)
    if (!same_layout(file.subspan(i, 1), layout.subspan(i, 1)))
      return "field " + std::to_string(i + 1) + " is " + field_text(file[i]) + ", the table's layout has " +
             field_text(layout[i]);
  return "it has " + std::to_string(file.size()) + " fields, the table's layout " +
         std::to_string(layout.size());
}

bool same_layout(std::span<const FieldDef> a, std::span<const FieldDef> b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!ascii_iequal(a[i].name, b[i].name) || a[i].type != b[i].type || a[i].width != b[i].width)
      return false;
    // Decimals count for numeric fields only, because descriptor() keeps byte 17 of date, logical
    // and memo fields as found.
    if (a[i].type == FieldType::Numeric && a[i].decimals != b[i].decimals) return false;
  }
  return true;
}

namespace {

// Blanks and then digits (or only blanks) in a field of up to eight bytes:
// the usual shape of a number, told at a glance with the number reader's
// word tests; anything else goes the long way.
bool plain_number(std::string_view raw) {
  if constexpr (std::endian::native != std::endian::little) return false;
  const size_t n = raw.size();
  if (n == 0 || n > 8) return false;
  uint64_t x = 0x2020202020202020;
  std::memcpy(reinterpret_cast<char*>(&x) + (8 - n), raw.data(), n);  // the field at the word's top
  return detail::blanks_then_digits(x, detail::not_digits(x));
}

// The fields of a table's records as examine_table looks at them, worked
// out once: where each one lies and which quick look it takes. A quick look
// only ever accepts (a value in a shape value_fault accepts); anything it
// does not accept goes to value_fault, which judges. C fields hold anything.
struct FieldLook {
  enum Kind : uint8_t { Number, Date, Logical, Judged };
  uint32_t offset = 0;  // inside the record
  uint32_t width = 0;
  Kind kind = Judged;
  bool point = false;   // a Number with decimals, its point at bit `point_at` of the word
  uint8_t point_at = 0;
  uint64_t below = 0;   // a Number's bits of the word before the field, read as blanks
  size_t field = 0;     // its place among the fields
};

std::vector<FieldLook> field_looks(std::span<const FieldDef> fields) {
  std::vector<FieldLook> looks;
  uint32_t at = 1;
  for (size_t i = 0; i < fields.size(); ++i) {
    const FieldDef& f = fields[i];
    FieldLook l;
    l.offset = at;
    l.width = static_cast<uint32_t>(f.width);
    l.field = i;
    at += l.width;
    switch (f.type) {
      case FieldType::Character: continue;
      case FieldType::Numeric:
        // The word of 8 bytes that ends where the field does, inside the record.
        if (std::endian::native == std::endian::little && l.width >= 1 && l.width <= 8 && l.offset + l.width >= 8 &&
            f.decimals >= 0 && static_cast<uint32_t>(f.decimals) < l.width) {
          l.kind = FieldLook::Number;
          if (l.width < 8) l.below = (uint64_t{1} << (8 * (8 - l.width))) - 1;
          l.point = f.decimals > 0;
          l.point_at = static_cast<uint8_t>(8 * (7 - f.decimals));
        }
        break;
      case FieldType::Date: l.kind = l.width == 8 ? FieldLook::Date : FieldLook::Judged; break;
      case FieldType::Logical: l.kind = FieldLook::Logical; break;
      case FieldType::Memo: break;
    }
    looks.push_back(l);
  }
  return looks;
}

// Blanks then digits, or digits with the point where the field's decimals
// put it (the point read as a digit): the usual shapes of a number.
inline bool usual_number(const char* rec, const FieldLook& l) {
  uint64_t x;
  std::memcpy(&x, rec + l.offset + l.width - 8, sizeof x);
  x = (x & ~l.below) | (0x2020202020202020 & l.below);
  if (l.point && ((x >> l.point_at) & 0xFF) == '.') x ^= uint64_t{'.' ^ '0'} << l.point_at;
  return detail::blanks_then_digits(x, detail::not_digits(x));
}

}  // namespace

ValueFault value_fault(const FieldDef& f, std::string_view raw, std::optional<uint64_t> memo_blocks) {
  const auto pad = [](char c) { return c == ' ' || c == '\0'; };
  size_t i = 0, n = raw.size();
  switch (f.type) {
    case FieldType::Character: return ValueFault::None;
    case FieldType::Numeric: {
      if (plain_number(raw)) return ValueFault::None;
      while (i < n && pad(raw[i])) ++i;
      if (i == n) return ValueFault::None;
      while (pad(raw[n - 1])) --n;
      if (raw[i] == '-') ++i;
      int digits = 0, points = 0;
      for (size_t k = i; k < n; ++k) {
        const char c = raw[k];
        if (c >= '0' && c <= '9')
          ++digits;
        else if (c == '.')
          ++points;
        else
          return ValueFault::NotNumber;
      }
      return digits == 0 || points > 1 ? ValueFault::NotNumber : ValueFault::None;
    }
    case FieldType::Date:
      if (blank(raw)) return ValueFault::None;
      return Date::from_dtos(raw).blank() ? ValueFault::NotDate : ValueFault::None;
    case FieldType::Logical:
      switch (raw[0]) {
        case 'T': case 'F': case 'Y': case 'N': case 't': case 'f': case 'y': case 'n': case '?': case ' ': case '\0':
          return ValueFault::None;
        default: return ValueFault::NotLogical;
      }
    case FieldType::Memo: {
      while (i < n && pad(raw[i])) ++i;
      if (i == n) return ValueFault::None;
      while (pad(raw[n - 1])) --n;
      uint64_t block = 0;
      for (size_t k = i; k < n; ++k) {
        if (raw[k] < '0' || raw[k] > '9') return ValueFault::NotMemoBlock;
        block = block * 10 + static_cast<uint64_t>(raw[k] - '0');
      }
      if (memo_blocks && (block == 0 || block >= *memo_blocks)) return ValueFault::PastMemoEnd;
      return ValueFault::None;
    }
  }
  return ValueFault::None;
}

std::string value_problem(const FieldDef& f, std::string_view raw, std::optional<uint64_t> memo_blocks) {
  switch (value_fault(f, raw, memo_blocks)) {
    case ValueFault::None: return "";
    case ValueFault::NotNumber: return "holds " + shown(raw) + ", not a number";
    case ValueFault::NotDate: return "holds " + shown(raw) + ", not a date";
    case ValueFault::NotLogical: return "holds " + shown(raw) + ", not a logical value";
    case ValueFault::NotMemoBlock: return "holds " + shown(raw) + ", not a memo block number";
    case ValueFault::PastMemoEnd: {
      uint64_t block = 0;
      for (char c : raw)
        if (c >= '0' && c <= '9') block = block * 10 + static_cast<uint64_t>(c - '0');
      return "points to memo block " + std::to_string(block) + ", past the end of the memo file";
    }
  }
  return "";
}

size_t StringBytes::read(uint64_t off, char* buf, size_t n) {
  if (off >= bytes_.size()) return 0;
  const size_t take = static_cast<size_t>(std::min<uint64_t>(n, bytes_.size() - off));
  std::memcpy(buf, bytes_.data() + off, take);
  return take;
}

namespace {

class HostBytes : public TableBytes {
 public:
  HostBytes(int fd, uint64_t size) : fd_(fd), size_(size) {}
  ~HostBytes() override { ::close(fd_); }
  HostBytes(const HostBytes&) = delete;
  HostBytes& operator=(const HostBytes&) = delete;
  uint64_t size() const override { return size_; }
  size_t read(uint64_t off, char* buf, size_t n) override {
    size_t got = 0;
    while (got < n) {
      const ssize_t r = ::pread(fd_, buf + got, n - got, static_cast<off_t>(off + got));
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) break;
      got += static_cast<size_t>(r);
    }
    return got;
  }

 private:
  int fd_;
  uint64_t size_;
};

// The records are read in windows of about this many bytes.
constexpr size_t kWindowBytes = 1 << 20;

// Single bytes at any offset (the deletion marks a damaged header leaves to
// be counted), read through a small window.
class ByteAt {
 public:
  explicit ByteAt(TableBytes& file) : file_(file), window_(64 * 1024) {}
  char operator()(uint64_t off) {
    if (off < first_ || off >= first_ + have_) {
      first_ = off;
      have_ = file_.read(off, window_.data(), window_.size());
      if (have_ == 0) return 0;
    }
    return window_[static_cast<size_t>(off - first_)];
  }

 private:
  TableBytes& file_;
  std::vector<char> window_;
  uint64_t first_ = 0;
  size_t have_ = 0;
};

}  // namespace

std::unique_ptr<TableBytes> host_table_bytes(const std::string& host_path) {
  const int fd = ::open(host_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<HostBytes>(fd, static_cast<uint64_t>(st.st_size));
}

RecordReader::RecordReader(TableBytes& file, const TableExamination& ex)
    : file_(file), header_len_(ex.header_len), rec_len_(ex.rec_len) {}

const char* RecordReader::record(uint32_t recno) {
  if (recno < first_ || recno >= first_ + count_) {
    const uint32_t want = static_cast<uint32_t>(std::max<size_t>(1, kWindowBytes / rec_len_));
    window_.resize(size_t{want} * rec_len_ + kNumberReadBytes);
    const size_t got = file_.read(header_len_ + uint64_t(recno - 1) * rec_len_, window_.data(), size_t{want} * rec_len_);
    std::fill(window_.begin() + static_cast<std::ptrdiff_t>(got), window_.end(), '\0');
    first_ = recno;
    count_ = static_cast<uint32_t>(got / rec_len_);
    if (count_ == 0) return nullptr;
  }
  return window_.data() + size_t(recno - first_) * rec_len_;
}

TableExamination examine_table(std::string_view bytes, const std::string& name,
                               std::span<const std::vector<FieldDef>> known,
                               std::optional<uint64_t> memo_blocks) {
  StringBytes file(bytes);
  return examine_table(file, name, known, memo_blocks);
}

TableExamination examine_table(TableBytes& file, const std::string& name,
                               std::span<const std::vector<FieldDef>> known,
                               std::optional<uint64_t> memo_blocks, const RecordVisitor& visit) {
  TableExamination ex;
  ex.name = name;
  auto problem = [&](std::string why) { ex.header_problems.push_back(std::move(why)); };
  const std::vector<FieldDef>& current = known.front();
  uint64_t size = file.size();
  // The header, as far as the longest field list and the byte after its
  // end mark reach; the records are read from the file as they are needed.
  std::string head(static_cast<size_t>(std::min<uint64_t>(size, kDescriptor * (dbf::kMaxFieldsRead + 3))), '\0');
  if (const size_t got = file.read(0, head.data(), head.size()); got < head.size()) {
    head.resize(got);
    size = got;  // what cannot be read is not there
  }
  const std::string_view bytes = head;
  ByteAt byte_at(file);

  // The field list: the file's own when every descriptor up to the end
  // mark is one, else none. Every descriptor read may have been sound when
  // the file ended: it was cut off inside its header, not damaged there.
  const dbf::FieldList list = dbf::read_field_list(bytes);
  const std::vector<FieldDef>& file_fields = list.fields;
  const bool list_ok = list.end_mark && !file_fields.empty();
  const bool cut_in_list = size >= kDescriptor && list.cut_short;

  if (size == 0) {
    problem("the file is empty");
  } else if (size < kDescriptor) {
    problem("the file is too short to hold a header");
  } else if (!dbf::is_table_version(static_cast<unsigned char>(bytes[0]))) {
    problem("the version byte " + hex(static_cast<unsigned char>(bytes[0])) + " is not a dBASE III table's");
  }

  const std::vector<FieldDef>* match = nullptr;
  for (const auto& layout : known)
    if (list_ok && same_layout(file_fields, layout)) match = &layout;
  if (match) {
    ex.fields = file_fields;
  } else if (list_ok) {
    const std::vector<FieldDef>* same_count = nullptr;
    for (const auto& layout : known)
      if (layout.size() == file_fields.size()) same_count = &layout;
    if (same_count) {
      // Damage to a descriptor: the records still follow the layout the
      // program wrote them with.
      problem("the field list is damaged: " + layout_difference(file_fields, *same_count));
      ex.fields = *same_count;
      ex.header_rebuilt = true;
    } else {
      problem("its fields are not a layout of this table: " + layout_difference(file_fields, current));
      ex.fields = file_fields;
      ex.foreign = true;
    }
  } else {
    const size_t current_header = kDescriptor * (current.size() + 1) + 1;
    if (size >= kDescriptor && !(cut_in_list && size < current_header)) problem("the field list is damaged");
    ex.fields = current;
    ex.header_rebuilt = true;
  }

  const uint32_t n = static_cast<uint32_t>(ex.fields.size());
  const uint32_t base = kDescriptor + kDescriptor * n;
  ex.rec_len = record_length(ex.fields);
  const uint32_t said_len = size >= 12 ? u16_at(bytes, 8) : 0;
  const uint32_t said_rec = size >= 12 ? u16_at(bytes, 10) : 0;
  const uint32_t said_count = size >= 8 ? u32_at(bytes, 4) : 0;
  // The end mark is followed by the first record, the end of the records
  // (0x1A) or a pad byte 0x00 that some writers add: the field list, not
  // the header length, fixes where the records start.
  ex.header_len = records_start(base, base + 1 < size ? std::optional<unsigned char>(bytes[base + 1]) : std::nullopt);
  if (size >= 12)
    if (const auto why = header_length_problem(said_len, n, ex.header_len)) problem(*why);
  if (size >= 12 && said_rec != ex.rec_len)
    problem("the record length " + std::to_string(said_rec) + " does not match the fields, which make " +
            std::to_string(ex.rec_len));

  const uint64_t data = size > ex.header_len ? size - ex.header_len : 0;
  const uint32_t whole = static_cast<uint32_t>(data / ex.rec_len);
  const uint64_t rest = data % ex.rec_len;
  const bool header_count_usable = size >= 8 && !ex.header_rebuilt;
  if (size > 0 && size < ex.header_len) problem("the file is cut short inside the header");
  // Without a count to go by, the records end at the end mark: the bytes
  // after it are leftovers of no record.
  auto before_end_mark = [&] {
    uint32_t kept = 0;
    while (kept < whole && byte_at(ex.header_len + uint64_t(kept) * ex.rec_len) != 0x1A) ++kept;
    return kept;
  };
  if (!header_count_usable) {
    ex.records = before_end_mark();
  } else if (said_count > whole) {
    ex.records = before_end_mark();
    problem("the file is cut short: the header counts " + std::to_string(said_count) + " records, the file holds " +
            std::to_string(ex.records));
  } else {
    // Records written after the last one the header counts, as a run cut
    // off before it updated the header leaves them.
    uint32_t extra = 0;
    while (said_count + extra < whole &&
           mark_ok(byte_at(ex.header_len + uint64_t(said_count + extra) * ex.rec_len)))
      ++extra;
    if (extra > 0)
      problem("the file holds " + std::to_string(extra) + " record" + (extra == 1 ? "" : "s") +
              " after the " + std::to_string(said_count) + " its header counts");
    ex.records = said_count + extra;
  }
  // A cut-off record: bytes after the last whole one that are not the end mark.
  // (Bytes after the end mark are leftovers of no record.)
  ex.partial_record = ex.records == whole && rest > 1 && size >= ex.header_len &&
                      mark_ok(byte_at(ex.header_len + uint64_t(whole) * ex.rec_len));
  if (ex.partial_record && header_count_usable && said_count <= whole)
    problem("the file ends inside a record");

  RecordReader records(file, ex);
  const std::vector<FieldLook> looks = field_looks(ex.fields);
  std::vector<std::optional<uint64_t>> last_dates(ex.fields.size());  // of each D field, the last that read
  for (uint32_t r = 1; r <= ex.records; ++r) {
    const char* at_rec = records.record(r);
    if (!at_rec) {  // the file changed while it was read
      problem("the file could not be read at record " + std::to_string(r));
      ex.records = r - 1;
      break;
    }
    const std::string_view rec(at_rec, ex.rec_len);
    auto bad = [&](const std::string& what) {
      if (ex.value_problems.size() < kListedValueProblems)
        ex.value_problems.push_back("record " + std::to_string(r) + ": " + what);
      ++ex.bad_values;
    };
    if (!mark_ok(rec[0])) bad("the deletion mark is " + hex(static_cast<unsigned char>(rec[0])));
    for (const FieldLook& l : looks) {
      const char* p = at_rec + l.offset;
      uint64_t date = 0;
      switch (l.kind) {
        case FieldLook::Number:
          if (usual_number(at_rec, l)) continue;
          break;
        case FieldLook::Date:
          // A date as the record before had it (a night's records share
          // one) reads as it read there.
          std::memcpy(&date, p, sizeof date);
          if (date == last_dates[l.field]) continue;
          break;
        case FieldLook::Logical:
          if (value_fault(ex.fields[l.field], std::string_view(p, 1)) == ValueFault::None) continue;
          break;
        case FieldLook::Judged: break;
      }
      const FieldDef& f = ex.fields[l.field];
      const std::string_view raw(p, l.width);
      if (value_fault(f, raw, memo_blocks) != ValueFault::None) {
        bad(f.name + " " + value_problem(f, raw, memo_blocks));
        continue;
      }
      if (l.kind == FieldLook::Date) last_dates[l.field] = date;
    }
    if (visit) visit(r, at_rec);
  }
  return ex;
}

std::string salvaged_record(const TableExamination& ex, std::string_view record) {
  std::string rec(record.substr(0, ex.rec_len));
  bool unreadable = false;
  size_t at = 1;
  for (const FieldDef& f : ex.fields) {
    const auto w = static_cast<size_t>(f.width);
    if (value_fault(f, std::string_view(rec).substr(at, w)) != ValueFault::None) {
      rec.replace(at, w, w, ' ');
      unreadable = true;
    }
    at += w;
  }
  if (!mark_ok(rec[0])) rec[0] = unreadable ? '*' : ' ';
  return rec;
}

}  // namespace lr
