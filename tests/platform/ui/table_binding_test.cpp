/*
 * Ties a form to a table record: typed keys pass through the pictures into the bound fields, and
 * the test reads them back from the work area.
 */
#include "platform/ui/table_binding.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/form.h"
#include "support/session.h"

namespace lr {
namespace {

TEST(TableBinding, FormEditsTheCurrentRecordField) {
  test::Session s;
  test::TempDir dir;
  WorkAreas& areas = s.tables();
  areas.set_data_directory(dir.str());
  const std::vector<FieldDef> layout = {{"NAME", FieldType::Character, 8},
                                        {"AVG", FieldType::Numeric, 5, 1},
                                        {"REGULAR", FieldType::Logical, 1}};
  areas.create_table("PEOPLE", layout);
  WorkArea& w = areas.use("PEOPLE");
  // The record must exist before a field can be set or bound, as a new table has none.
  w.append_blank();
  w.set_str("NAME", "ann");

  Form form;
  form.add({.row = 5, .col = 10, .bind = bind(w, "NAME"), .picture = "!XXXXXXX"});
  form.add({.row = 6, .col = 10, .bind = bind(w, "AVG"), .picture = number_mask(5, 1)});
  form.add({.row = 7, .col = 10, .bind = bind(w, "REGULAR"), .picture = "Y"});
  // \r leaves NAME early, with "bob" typed over "ann" and its first letter raised by the picture.
  // 187.5 fills all five positions and moves on unaided, and y fills the last field, which ends
  // the form and becomes its result.
  s.keys().type("bob\r187.5y");  // the last decimal fills the number field: on to the next
  EXPECT_EQ(form.read(), key_of('y'));
  EXPECT_EQ(w.str("NAME"), "Bob     ");
  EXPECT_EQ(w.num("AVG"), 187.5);
  EXPECT_TRUE(w.logical("REGULAR"));
  EXPECT_EQ(s.text(6, 10, 5), "187.5");
}

}  // namespace
}  // namespace lr
