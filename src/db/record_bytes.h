#pragma once
// A record's stored bytes read by field name, as a key builder asks for
// them (db/keys.h KeyFields): each name looked up once, then read from
// wherever the record lies (a table's read-ahead window, a file being
// checked). Values read exactly as the table store reads them.

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "db/keys.h"
#include "platform/table/field.h"

namespace lr {

class RecordBytes : public KeyFields {
 public:
  explicit RecordBytes(std::span<const FieldDef> fields);
  // The record the next reads come from: its deletion mark first, as the
  // file holds it, with kNumberReadBytes readable after its last field.
  void set(const char* record) { rec_ = record; }

  double number(std::string_view field) const override;
  std::string text(std::string_view field) const override;
  Date date(std::string_view field) const override;

 private:
  struct Known {
    char name[11] = {};
    uint8_t size = 0;
    uint32_t offset = 0;
    uint32_t width = 0;
    FieldType type = FieldType::Character;
  };
  // The field, or nullptr when the layout has none of that name (its value
  // reads as blank).
  const Known* find(std::string_view field) const;

  std::span<const FieldDef> fields_;
  mutable std::array<Known, 8> known_{};
  mutable size_t used_ = 0;
  const char* rec_ = nullptr;
};

// The key of the record under `key`, blank padded to the key size as an
// index holds it.
std::string record_key(const KeyDef& key, const RecordBytes& record);

}  // namespace lr
