#pragma once
// The layouts earlier versions of the program wrote, as data: which tables
// are upgraded from which field counts, the message the user sees, and what
// the fields new to the layout are given.

#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/table/field.h"

namespace lr {

// The value an upgrade gives a field: a number, a text or a logical.
using UpgradeValue = std::variant<double, std::string_view, bool>;

struct NewFieldValue {
  std::string_view field;
  UpgradeValue value;
};

struct OldLayout {
  int fields;                 // the old field count (the first fields of the current layout)
  std::string_view message;   // shown before the upgrade
  std::span<const NewFieldValue> new_values;
};

// One upgradable table: its file, work files and the layouts it is upgraded from.
struct UpgradableTable {
  std::string_view name;       // alias and file name without extension
  std::string_view work_file;  // copy of the old records while the upgrade runs
  std::string_view new_file;   // the new table while it is built
  std::string_view index_file; // permanent index rebuilt after an upgrade ("" for none)
  std::span<const OldLayout> old_layouts;
  const std::vector<FieldDef>& (*current)();  // the current layout

  const std::vector<FieldDef>& layout() const { return current(); }

  // The old layout of a table with this many fields, or nullptr when the
  // count is not one the program upgrades (the table is then current).
  const OldLayout* layout_with(int field_count) const;
};

const UpgradableTable& bowler_upgrades();
const UpgradableTable& team_upgrades();
const UpgradableTable& scores_upgrades();
const UpgradableTable& tscores_upgrades();
const UpgradableTable& rules_upgrades();

}  // namespace lr
