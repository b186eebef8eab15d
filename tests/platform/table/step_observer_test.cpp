// Who hears of a step: the observer runs once per step that reached the
// disk (the outermost commit that changed a file, a committed file swap),
// outside every transaction, and cannot fail the step.
#include "platform/table/step_observer.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/error.h"
#include "platform/table/file_swap.h"
#include "platform/table/transaction.h"
#include "platform/table/workarea.h"
#include "support/session.h"
#include "table_files.h"

namespace lr {
namespace {

class StepObserverTest : public ::testing::Test {
 protected:
  StepObserverTest() {
    s.tables().set_data_directory(dir.str());
    s.tables().create_table("PEOPLE", std::vector<FieldDef>{{"NAME", FieldType::Character, 12}});
    s.tables().use("PEOPLE");
    set_step_observer([this] {
      ++told;
      inside_a_transaction = inside_a_transaction || Transaction::active();
      names = s.tables().select("PEOPLE").rec_count();
    });
  }
  ~StepObserverTest() override { set_step_observer({}); }

  void add(const std::string& name) {
    WorkArea& a = s.tables().select("PEOPLE");
    a.append_blank();
    a.set_str("NAME", name);
  }

  test::Session s;
  test::TempDir dir;
  int told = 0;
  uint32_t names = 0;
  bool inside_a_transaction = false;
};

TEST_F(StepObserverTest, OnceForEachStepOnDiskAndNeverForOneUndone) {
  {
    Transaction outer;
    add("Ann");
    {
      Transaction inner;  // joins the outer one: one step
      add("Bob");
      inner.commit();
    }
    EXPECT_EQ(told, 0) << "before the step is on the disk";
    outer.commit();
  }
  EXPECT_EQ(told, 1);
  EXPECT_EQ(names, 2u) << "the observer sees the step's records";
  EXPECT_FALSE(inside_a_transaction);
  {
    Transaction t;
    add("Cy");
  }  // left without commit: rolled back
  {
    Transaction t;
    t.commit();  // nothing changed
  }
  EXPECT_EQ(told, 1);

  s.tables().close_all();
  {
    FileSwap swap(dir.str());
    test::write_bytes(swap.stage("NEW.DBF"), "new");
    swap.commit();
  }
  EXPECT_EQ(told, 2) << "a file swap is a step";
}

TEST_F(StepObserverTest, AFailingObserverFailsNoStep) {
  set_step_observer([this] {
    ++told;
    fail(Error{"publish", "somewhere", "it went wrong"});
  });
  {
    Transaction t;
    add("Ann");
    EXPECT_NO_THROW(t.commit());
  }
  EXPECT_EQ(told, 1);
  EXPECT_EQ(s.tables().select("PEOPLE").rec_count(), 1u);
}

}  // namespace
}  // namespace lr
