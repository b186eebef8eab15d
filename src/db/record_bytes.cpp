/*
 * Finds a field by walking the layout once, keeps its offset, width and type, and decodes values
 * straight from the bytes last given to set(), which has to come before the first read. A key
 * definition pulls its parts through these reads in record_key.
 */
#include "db/record_bytes.h"

#include "platform/core/text.h"
#include "platform/table/field_codec.h"

namespace lr {

RecordBytes::RecordBytes(std::span<const FieldDef> fields) : fields_(fields) {}

const RecordBytes::Known* RecordBytes::find(std::string_view field) const {
  // Kept names match in exact letter case, so the same field asked for in another case takes a
  // slot of its own.
  for (size_t i = 0; i < used_; ++i)
    if (std::string_view(known_[i].name, known_[i].size) == field) return &known_[i];
  // Offset 0 is the deletion mark: after fields of 8 and 5 bytes, the third starts at 14.
  uint32_t offset = 1;
  for (const FieldDef& f : fields_) {
    if (field.size() < sizeof(Known::name) && ascii_iequal(f.name, field)) {
      if (used_ == known_.size()) used_ = 0;  // more names than a key reads: start over
      Known& k = known_[used_++];
      field.copy(k.name, field.size());
      k.size = static_cast<uint8_t>(field.size());
      k.offset = offset;
      k.width = static_cast<uint32_t>(f.width);
      k.type = f.type;
      return &k;
    }
    offset += static_cast<uint32_t>(f.width);
  }
  return nullptr;
}

double RecordBytes::number(std::string_view field) const {
  const Known* k = find(field);
  if (!k || k->type != FieldType::Numeric) return 0;
  return decode_number_fast(rec_ + k->offset, k->width);
}

std::string RecordBytes::text(std::string_view field) const {
  const Known* k = find(field);
  if (!k || k->type != FieldType::Character) return std::string();
  return std::string(rec_ + k->offset, k->width);
}

Date RecordBytes::date(std::string_view field) const {
  const Known* k = find(field);
  if (!k || k->type != FieldType::Date) return Date{};
  return Date::from_dtos(std::string_view(rec_ + k->offset, 8));
}

std::string record_key(const KeyDef& key, const RecordBytes& record) {
  std::string k = key.build(record);
  // Cuts a longer key too, so the length is exactly key.size.
  k.resize(key.size, ' ');
  return k;
}

}  // namespace lr
