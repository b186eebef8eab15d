// Records copied between tables by field name: copy_to and append_from,
// which refuse a record its target cannot hold whole before anything is
// written.
#include "platform/table/workarea.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/error.h"
#include "platform/table/field_codec.h"

namespace lr {
namespace {

// Copies one record's fields between tables by field name.
class FieldMap {
 public:
  FieldMap(const Table& src, const Table& dst) {
    for (int d = 1; d <= dst.field_count(); ++d) {
      const int s = src.field_pos(dst.field(d).name);
      if (s == 0) continue;
      pairs_.push_back({s, d});
      const FieldDef& sf = src.field(s);
      const FieldDef& df = dst.field(d);
      const bool same = sf.type == df.type && sf.width == df.width && sf.decimals == df.decimals;
      narrows_ = narrows_ || (!same && df.type != FieldType::Memo);
    }
  }
  // Whether some source field can hold a value its target cannot.
  bool narrows() const { return narrows_; }
  // Why the current source record cannot be copied whole, or "" when it can:
  // a text longer than its target field or a number its target cannot hold.
  std::string loss(const Table& src, const Table& dst) const {
    for (const auto& [s, d] : pairs_) {
      const FieldDef& sf = src.field(s);
      const FieldDef& df = dst.field(d);
      if (sf.type == df.type && sf.width == df.width && sf.decimals == df.decimals) continue;
      const bool text_source = sf.type == FieldType::Character || sf.type == FieldType::Memo;
      std::string text = text_source ? src.str(s) : std::string(src.raw(s));
      while (!text.empty() && text.back() == ' ') text.pop_back();
      const std::string value = text.substr(std::min(text.find_first_not_of(' '), text.size()));
      const std::string where = "record " + std::to_string(src.recno()) + ": " + sf.name + " ";
      const std::string target = df.name + " in " + dst.name();
      if (df.type == FieldType::Character && text.size() > static_cast<size_t>(df.width))
        return where + "holds " + std::to_string(text.size()) + " characters, more than the " +
               std::to_string(df.width) + " of " + target;
      if (df.type == FieldType::Numeric) {
        const double v = sf.type == FieldType::Numeric ? src.num(s) : decode_number(value);
        char out[32];
        if (!encode_number(v, df.width, df.decimals, out))
          return where + "holds " + value + ", which " + df.name + " (N " + std::to_string(df.width) +
                 "," + std::to_string(df.decimals) + ") in " + dst.name() + " cannot hold";
      }
      // Another type into a date or logical: only a text that reads as one.
      if (df.type == FieldType::Date && sf.type != FieldType::Date && !value.empty() &&
          Date::from_dtos(value).blank())
        return where + "holds " + value + ", which is not a date for " + target;
      if (df.type == FieldType::Logical && sf.type != FieldType::Logical && !value.empty() &&
          (value.size() != 1 || std::string_view("TtYyFfNn?").find(value[0]) == std::string_view::npos))
        return where + "holds " + value + ", which is not a logical value for " + target;
    }
    return "";
  }
  void copy(const Table& src, Table& dst) const {
    for (const auto& [s, d] : pairs_) {
      const FieldDef& sf = src.field(s);
      const FieldDef& df = dst.field(d);
      if (sf.type == df.type) {
        if (sf.type == FieldType::Memo) {
          dst.set_str(d, src.str(s));
        } else if (sf.width == df.width && sf.decimals == df.decimals) {
          dst.set_raw(d, src.raw(s));
        } else if (sf.type == FieldType::Numeric) {
          dst.set_num(d, src.num(s));
        } else {
          dst.set_str(d, src.str(s));
        }
      } else if (sf.type == FieldType::Memo) {
        dst.put(d, Value(src.str(s)));
      } else {
        std::string text(src.raw(s));
        while (!text.empty() && text.back() == ' ') text.pop_back();
        size_t lead = 0;
        while (lead < text.size() && text[lead] == ' ' && df.type != FieldType::Character) ++lead;
        dst.put(d, Value(text.substr(lead)));
      }
    }
  }

 private:
  std::vector<std::pair<int, int>> pairs_;
  bool narrows_ = false;
};

}  // namespace

void WorkArea::copy_to(std::string_view file) {
  settle_keys();
  const std::string shown = table_file_name(file);
  const std::string path = owner_.path_of(file);
  if (const WorkArea* open = owner_.find_path(path))
    fail(Error{"create", shown, "the table is open as " + open->alias()});
  Table::create(path, shown, table_->fields(), owner_.today());
  std::unique_ptr<Table> dst = Table::open(path, shown, owner_.today());
  const FieldMap map(*table_, *dst);
  const uint32_t at = table_->recno();
  for (go_top(); !eof(); skip(1)) {
    dst->append_blank();
    map.copy(*table_, *dst);
    dst->set_deleted(table_->deleted());
  }
  dst->commit();
  go_to(at);
}

void WorkArea::append_from(std::string_view file) {
  settle_keys();
  const std::string shown = table_file_name(file);
  const std::string path = owner_.path_of(file);
  // A table open in an area (this one included) is read there, as it stands.
  std::unique_ptr<Table> opened;
  Table* src = nullptr;
  WorkArea* holder = owner_.find_path(path);
  uint32_t holder_at = 0;
  if (holder) {
    holder->flush();
    src = holder->table_.get();
    holder_at = src->recno();
  } else {
    opened = Table::open(path, shown, owner_.today());
    src = opened.get();
  }
  const FieldMap map(*src, *table_);
  const uint32_t count = src->rec_count();
  // A record that would not fit is found before anything is appended, so a
  // refused append leaves this table as it was.
  if (map.narrows()) {
    for (uint32_t r = 1; r <= count; ++r) {
      src->go_to(r);
      if (owner_.hide_deleted() && src->deleted()) continue;
      const std::string why = map.loss(*src, *table_);
      if (why.empty()) continue;
      if (holder && holder != this) holder->go_to(holder_at);
      fail(Error{"append", shown, why + "; nothing was appended"});
    }
  }
  for (uint32_t r = 1; r <= count; ++r) {
    settle_keys();
    src->go_to(r);
    if (owner_.hide_deleted() && src->deleted()) continue;
    if (src == table_.get()) {
      // Appending a table to itself: the record is copied through a buffer.
      std::vector<Value> values;
      for (int f = 1; f <= src->field_count(); ++f) values.push_back(src->get(f));
      const bool mark = src->deleted();
      append_blank();
      for (int f = 1; f <= table_->field_count(); ++f) table_->put(f, values[static_cast<size_t>(f - 1)]);
      table_->set_deleted(mark);
      continue;
    }
    append_blank();
    map.copy(*src, *table_);
    table_->set_deleted(src->deleted());
  }
  settle_keys();
  flush();
  if (holder && holder != this) holder->go_to(holder_at);
}

}  // namespace lr
