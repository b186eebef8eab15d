/*
 * Checks field layouts, builds the header bytes of a new table and reads field descriptors back
 * out of header bytes. Both directions share the name and width checks, with a flag that loosens
 * the widths for reading. The writing side stops at the first bad field through fail, while the
 * reading side keeps the fields found so far and reports why it stopped. The cut-off test looks
 * only at the end mark, the sizes and whether the bytes are all zero, not at the descriptors.
 */
#include "platform/table/dbf_header.h"

#include <algorithm>
#include <cstring>

#include "platform/core/error.h"
#include "platform/core/text.h"

namespace lr::dbf {
namespace {

bool name_character(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

std::string name_problem(const std::string& n) {
  if (n.empty() || n.size() > 10) return "field name \"" + n + "\" must have 1 to 10 characters";
  if (!std::all_of(n.begin(), n.end(), name_character))
    return "field name \"" + n + "\" may hold only letters, digits and _";
  return "";
}

// Why a type, width and decimals do not make a field, or "". Written
// fields are held to the narrower N widths and to 0 decimals elsewhere.
std::string width_problem(const FieldDef& f, bool writing) {
  const std::string& n = f.name;
  // Read fields pass whatever their decimals byte holds; only the Numeric case tests it then.
  const bool no_decimals = !writing || f.decimals == 0;
  switch (f.type) {
    case FieldType::Character:
      if (f.width < 1 || f.width > 254 || !no_decimals) return "field " + n + ": bad C width";
      return "";
    case FieldType::Numeric: {
      // Written, a width of 5 takes at most 3 decimals, which leaves room for a digit and the
      // point; read, it passes with 4. The separate test for 0 decimals lets a width of 1 through,
      // where width - 2 is negative.
      const bool fits = writing ? f.width >= 1 && f.width <= 19 && f.decimals >= 0 &&
                                      (f.decimals == 0 || f.decimals <= f.width - 2)
                                : f.width >= 1 && f.width <= 20 && f.decimals < f.width;
      return fits ? "" : "field " + n + ": bad N width or decimals";
    }
    case FieldType::Date: return f.width == 8 && no_decimals ? "" : "field " + n + ": a D field is 8 wide";
    case FieldType::Logical: return f.width == 1 && no_decimals ? "" : "field " + n + ": an L field is 1 wide";
    case FieldType::Memo: return f.width == 10 && no_decimals ? "" : "field " + n + ": an M field is 10 wide";
  }
  return "field " + n + ": unknown type";
}

}  // namespace

void put_date(unsigned char* at, Date d) {
  if (d.blank()) d = *Date::from_ymd(1980, 1, 1);
  // One byte counts the years from 1900, so 2024 is stored as 124; years outside 1900 to 2155 are
  // held at the nearer end instead of wrapping.
  at[0] = static_cast<unsigned char>(std::clamp(d.year() - 1900, 0, 255));
  at[1] = static_cast<unsigned char>(d.month());
  at[2] = static_cast<unsigned char>(d.day());
}

std::string layout_problem(const FieldDef& f) {
  if (std::string why = name_problem(f.name); !why.empty()) return why;
  return width_problem(f, true);
}

std::vector<unsigned char> new_header(const std::string& shown_name, std::span<const FieldDef> fields,
                                      Date today, bool* has_memo) {
  if (fields.empty() || fields.size() > kMaxFieldsWritten)
    fail(Error{"create", shown_name, "a table has 1 to 128 fields"});
  // Starts at 1 for the deletion mark that stands before the fields of each record.
  uint32_t rec_len = 1;
  *has_memo = false;
  for (size_t i = 0; i < fields.size(); ++i) {
    const std::string why = layout_problem(fields[i]);
    if (!why.empty()) fail(Error{"create", shown_name, why});
    // Names are compared without case because they are stored in upper case: "Name" and "NAME"
    // would become the same field.
    for (size_t j = 0; j < i; ++j)
      if (ascii_iequal(fields[i].name, fields[j].name))
        fail(Error{"create", shown_name, "field " + fields[i].name + " appears twice"});
    rec_len += static_cast<uint32_t>(fields[i].width);
    *has_memo = *has_memo || fields[i].type == FieldType::Memo;
  }
  if (rec_len > kMaxRecordWritten) fail(Error{"create", shown_name, "the record is longer than 4000 bytes"});

  // One field gives 32 + 32 + 1 = 65. The buffer is one byte longer for the end-of-file mark,
  // which the stored header length does not count.
  const uint32_t hlen = kPrefixBytes + kDescriptorBytes * static_cast<uint32_t>(fields.size()) + 1;
  std::vector<unsigned char> h(hlen + 1, 0);
  h[0] = *has_memo ? 0x83 : 0x03;
  put_date(&h[1], today);
  // Both lengths are stored low byte first, as u16_at reads them: 128 fields give 4129, stored as
  // 0x21 0x10.
  h[8] = hlen & 0xFF;
  h[9] = hlen >> 8;
  h[10] = rec_len & 0xFF;
  h[11] = rec_len >> 8;
  h[kCodePageAt] = kCodePage437;
  for (size_t i = 0; i < fields.size(); ++i) {
    unsigned char* d = &h[kPrefixBytes + kDescriptorBytes * i];
    const std::string n = ascii_upper(fields[i].name);
    // At most 10 characters after layout_problem, so the zeroed buffer leaves a NUL in the 11-byte
    // name.
    std::memcpy(d, n.data(), n.size());
    d[11] = static_cast<unsigned char>(fields[i].type);
    d[16] = static_cast<unsigned char>(fields[i].width);
    d[17] = static_cast<unsigned char>(fields[i].decimals);
  }
  h[hlen - 1] = kFieldListEnd;
  h[hlen] = 0x1A;
  return h;
}

std::optional<FieldDef> read_descriptor(std::string_view d, std::string* why) {
  auto none = [&](std::string w) -> std::optional<FieldDef> {
    if (why) *why = std::move(w);
    return std::nullopt;
  };
  if (d.size() < kDescriptorBytes) return none("the file is cut short inside the header");
  // A name without a NUL in its 11 bytes comes out 11 long, and name_problem then refuses it.
  const size_t len = strnlen(d.data(), 11);
  if (len == 0) return none("a field has no name");
  // Width and decimals go through unsigned char so that a width of 254 does not turn negative. An
  // unknown type letter is kept here and refused by width_problem.
  FieldDef f{ascii_upper(std::string(d.substr(0, len))), static_cast<FieldType>(d[11]),
             static_cast<unsigned char>(d[16]), static_cast<unsigned char>(d[17])};
  if (std::string w = name_problem(f.name); !w.empty()) return none(std::move(w));
  if (f.type != FieldType::Numeric) f.decimals = 0;  // some writers keep other things in that byte
  if (std::string w = width_problem(f, false); !w.empty()) return none(std::move(w));
  return f;
}

FieldList read_field_list(std::string_view header) {
  FieldList list;
  for (size_t at = kPrefixBytes; at < header.size(); at += kDescriptorBytes) {
    if (header[at] == kFieldListEnd) {
      list.end_mark = at;
      return list;
    }
    auto f = read_descriptor(header.substr(at, kDescriptorBytes), &list.problem);
    if (!f) {
      // Tells missing bytes from bad ones: in an 80-byte header the second descriptor would run
      // from 64 to 96, so the list counts as cut short.
      list.cut_short = at + kDescriptorBytes > header.size();
      return list;
    }
    list.fields.push_back(std::move(*f));
    // Tested after the push, so a refused list holds 256 fields.
    if (list.fields.size() > kMaxFieldsRead) {
      list.problem = "too many fields";
      return list;
    }
  }
  list.cut_short = true;
  return list;
}

bool cut_off_in_its_header(std::string_view b) {
  // This also guarantees that bytes 8 and 9, the header length, are there for the last test.
  if (b.size() < kPrefixBytes + kDescriptorBytes + 1) return true;  // not even a header of one field
  // The header ends at the mark after the last field; a file that ends
  // first was cut off inside its header.
  for (size_t at = kPrefixBytes; at < b.size(); at += kDescriptorBytes)
    if (b[at] == kFieldListEnd) return false;
  if (b.size() >= kLongestHeader) return false;  // longer than any header
  // No end mark. The file was cut off while its header was written when it
  // is shorter than the header length the header itself gives, or when it
  // holds nothing but zeros (its blocks never reached the disk).
  return b.size() < u16_at(b.data() + 8) || b.find_first_not_of('\0') == std::string_view::npos;
}

}  // namespace lr::dbf
