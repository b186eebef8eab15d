// A table's fields: found by name or number, and the values of the current
// record read and set, each checked against its field's type.
#include "platform/table/dbf.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/core/error.h"
#include "platform/core/text.h"
#include "platform/table/field_codec.h"

namespace lr {
namespace {

// The block number in an M field; 0 (no memo) for blanks, garbage or a
// number no memo file could reach.
uint32_t memo_block(std::string_view raw) {
  // Zero, negative numbers and NaN fail the range test, and testing the range first keeps the cast
  // to uint64_t defined. The cast then catches fractions: 12.5 becomes 12, differs from b, and
  // gives 0.
  const double b = decode_number(raw);
  if (!(b >= 1 && b < 4294967295.0) || b != static_cast<double>(static_cast<uint64_t>(b))) return 0;
  return static_cast<uint32_t>(b);
}

}  // namespace

// A linear search that ignores ASCII case. If two fields share a name, the first one wins.
int Table::field_pos(std::string_view n) const {
  for (size_t i = 0; i < fields_.size(); ++i)
    if (ascii_iequal(fields_[i].name, n)) return static_cast<int>(i + 1);
  return 0;
}

// Turns a name or a number into a position that is within fields_, so callers may index fields_
// and offsets_ with the result minus 1 without a further check.
int Table::resolve(FieldRef f) const {
  if (f.by_name()) {
    const int p = field_pos(f.name());
    if (p == 0) fail(Error{"use", name(), "there is no field " + ascii_upper(f.name())});
    return p;
  }
  if (f.position() < 1 || f.position() > field_count())
    fail(Error{"use", name(), "there is no field number " + std::to_string(f.position())});
  return f.position();
}

void Table::field_error(const char* op, int pos, const std::string& why) const {
  fail(Error{op, name(), "field " + fields_[pos - 1].name + " " + why});
}

// Resolves f and insists on its type, except that Character and Memo stand in for each other.
// str() and set_str() therefore ask for Character and then look at the returned field's type to
// tell the two apart. *pos is set before the type test because the error message needs it.
const FieldDef& Table::checked(FieldRef f, FieldType want, int* pos) const {
  *pos = resolve(f);
  const FieldDef& fd = fields_[*pos - 1];
  if (fd.type != want) {
    const bool text = want == FieldType::Character || want == FieldType::Memo;
    if (!(text && (fd.type == FieldType::Character || fd.type == FieldType::Memo)))
      field_error("use", *pos, std::string("is of type ") + static_cast<char>(fd.type) +
                                   ", not " + static_cast<char>(want));
  }
  return fd;
}

// The view points into the buffer that holds the current record, not at a copy, so take what is
// needed from it before the table moves or changes.
std::string_view Table::raw(FieldRef f) const {
  const int p = resolve(f);
  return std::string_view(cur_ + offsets_[p - 1], static_cast<size_t>(fields_[p - 1].width));
}

std::string Table::str(FieldRef f) const {
  int p = 0;
  const FieldDef& fd = checked(f, FieldType::Character, &p);
  const std::string_view r(cur_ + offsets_[p - 1], static_cast<size_t>(fd.width));
  // The record holds only a block number for a memo; the text itself comes from the memo file.
  if (fd.type == FieldType::Memo)
    return memo_ ? memo_->read(memo_block(r)) : std::string();
  return std::string(r);
}

// Takes the record pointer from num_in() instead of using cur_, so a RecordView reads its own
// record. Position 0 means the field was given by name.
double Table::num_checked(const char* rec, int position, std::string_view field_name) const {
  int p = 0;
  const FieldDef& fd =
      checked(position ? FieldRef(position) : FieldRef(field_name), FieldType::Numeric, &p);
  return decode_number(std::string_view(rec + offsets_[p - 1], static_cast<size_t>(fd.width)));
}

NumberSlot Table::number_slot(FieldRef f) const {
  int p = 0;
  checked(f, FieldType::Numeric, &p);
  // parse_header() filled this slot from the field's offset and width, under the same zero-based
  // index.
  return numeric_[static_cast<size_t>(p - 1)];
}

Date Table::date(FieldRef f) const {
  int p = 0;
  checked(f, FieldType::Date, &p);
  return Date::from_dtos(std::string_view(cur_ + offsets_[p - 1], 8));
}

bool Table::logical(FieldRef f) const {
  int p = 0;
  checked(f, FieldType::Logical, &p);
  return decode_logical(cur_[offsets_[p - 1]]);
}

Value Table::get(FieldRef f) const {
  // The name is looked up once here; the typed readers below get the position and need no second
  // search.
  const int p = resolve(f);
  switch (fields_[p - 1].type) {
    case FieldType::Numeric: return num(p);
    case FieldType::Date: return date(p);
    case FieldType::Logical: return logical(p);
    default: return str(p);
  }
}

void Table::set_str(FieldRef f, std::string_view text) {
  int p = 0;
  const FieldDef& fd = checked(f, FieldType::Character, &p);
  // settle() drops changes made past the last record, so a write there would vanish without an
  // error. Each setter refuses it before touching the buffer.
  if (past_end()) field_error("write", p, "cannot be written: there is no current record");
  // own() has to come before the bytes are stored: while the record still lies in the window or a
  // page, it copies the whole record over rec_ and would wipe out anything written there earlier.
  own();
  char* at = rec_.data() + offsets_[p - 1];
  if (fd.type == FieldType::Memo) {
    // Readers end a memo at its first 0x1A: the text after it would be lost.
    if (text.find('\x1A') != std::string_view::npos)
      field_error("write", p, "cannot hold the character 0x1A, which ends a memo");
    // The memo file is written now, while the record that names the block waits for settle(). The
    // old block number is passed along, and the number that comes back replaces it in the field;
    // block 0 is stored as ten blanks.
    const uint32_t old = memo_block(std::string_view(at, 10));
    const uint32_t block = memo_->write(old, text);
    if (block == 0)
      std::memset(at, ' ', 10);
    else
      encode_number(block, 10, 0, at);
  } else {
    // With a width of 5, "AB" copies 2 bytes and adds 3 blanks, while "ABCDEFG" copies 5 and adds
    // none.
    const size_t n = std::min(text.size(), static_cast<size_t>(fd.width));
    std::memcpy(at, text.data(), n);
    std::memset(at + n, ' ', static_cast<size_t>(fd.width) - n);
  }
  rec_dirty_ = true;
}

void Table::set_num(FieldRef f, double v) {
  int p = 0;
  const FieldDef& fd = checked(f, FieldType::Numeric, &p);
  if (past_end()) field_error("write", p, "cannot be written: there is no current record");
  own();
  // A refused number leaves through field_error() before rec_dirty_ is set, so it does not by
  // itself cause the record to be written.
  if (!encode_number(v, fd.width, fd.decimals, rec_.data() + offsets_[p - 1])) {
    char txt[64];
    // snprintf cuts the text to the buffer, so a huge value shortens the message rather than
    // overrunning it.
    std::snprintf(txt, sizeof txt, "%.*f", fd.decimals, v);
    field_error("write", p, std::string("(N ") + std::to_string(fd.width) + "," +
                                std::to_string(fd.decimals) + ") cannot hold " + txt);
  }
  rec_dirty_ = true;
}

void Table::set_date(FieldRef f, Date d) {
  int p = 0;
  checked(f, FieldType::Date, &p);
  if (past_end()) field_error("write", p, "cannot be written: there is no current record");
  own();
  const std::string s = d.dtos();
  std::memcpy(rec_.data() + offsets_[p - 1], s.data(), 8);
  rec_dirty_ = true;
}

void Table::set_logical(FieldRef f, bool b) {
  int p = 0;
  checked(f, FieldType::Logical, &p);
  if (past_end()) field_error("write", p, "cannot be written: there is no current record");
  own();
  rec_[offsets_[p - 1]] = b ? 'T' : 'F';
  rec_dirty_ = true;
}

void Table::put(FieldRef f, const Value& v) {
  const int p = resolve(f);
  const FieldDef& fd = fields_[p - 1];
  // field_error() does not return, so the break after each mismatch() is there only for form.
  auto mismatch = [&] { field_error("write", p, "cannot take a value of another type"); };
  switch (fd.type) {
    case FieldType::Character:
    case FieldType::Memo:
      if (const auto* s = std::get_if<std::string>(&v)) return set_str(p, *s);
      if (const auto* b = std::get_if<bool>(&v)) return set_str(p, *b ? "T" : "F");
      if (const auto* d = std::get_if<Date>(&v)) return set_str(p, d->dtos());
      mismatch();
      break;
    case FieldType::Numeric:
      if (const auto* x = std::get_if<double>(&v)) return set_num(p, *x);
      if (const auto* s = std::get_if<std::string>(&v)) return set_num(p, decode_number(*s));
      mismatch();
      break;
    case FieldType::Date:
      if (const auto* d = std::get_if<Date>(&v)) return set_date(p, *d);
      if (const auto* s = std::get_if<std::string>(&v)) return set_date(p, Date::from_dtos(*s));
      mismatch();
      break;
    case FieldType::Logical:
      if (const auto* b = std::get_if<bool>(&v)) return set_logical(p, *b);
      // Only the first character of the text counts, and empty text stores false.
      if (const auto* s = std::get_if<std::string>(&v))
        return set_logical(p, !s->empty() && decode_logical((*s)[0]));
      mismatch();
      break;
  }
}

// Unlike the typed setters this checks the width but not the type. For a memo field the bytes are
// a block number, which has meaning only together with the memo file it refers to.
void Table::set_raw(FieldRef f, std::string_view bytes) {
  const int p = resolve(f);
  if (past_end()) field_error("write", p, "cannot be written: there is no current record");
  own();
  const size_t w = static_cast<size_t>(fields_[p - 1].width);
  if (bytes.size() != w) field_error("write", p, "got bytes of another width");
  std::memcpy(rec_.data() + offsets_[p - 1], bytes.data(), w);
  rec_dirty_ = true;
}

}  // namespace lr
