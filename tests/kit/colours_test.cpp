/*
 * Checks the stored colours against the screen of a headless session. Each accessor has two forms,
 * one that stores and one that reads, and for all but the hot key colour both also make the value
 * the screen's current colour.
 */
#include "kit/colours.h"

#include <gtest/gtest.h>

#include <string>

#include "support/session.h"

namespace lr {
namespace {

// The stored colours outlive a session, so they are cleared on both sides of a test to keep one
// test's values out of the next.
class Colours : public ::testing::Test {
 protected:
  void SetUp() override { reset_colours(); }
  void TearDown() override { reset_colours(); }
};

TEST_F(Colours, ColourAccessorsMakeTheEmptyColourCurrentBeforeStartUp) {
  test::Session s;
  struct Colour {
    const char* name;
    // The pointer's type picks the overload without an argument.
    std::string (*get)();
  } colours[] = {{"NCOLOR", NCOLOR}, {"TCOLOR", TCOLOR}, {"HCOLOR", HCOLOR},
                 {"SCOLOR", SCOLOR}, {"MCOLOR", MCOLOR}};
  for (const auto& c : colours) {
    // Without a fresh colour each round, the empty one left by the previous accessor would satisfy
    // the check.
    s.screen().set_colour("W+/B");
    EXPECT_EQ(c.get(), "") << c.name;
    EXPECT_EQ(s.screen().colour(), "") << c.name;
  }
}

TEST_F(Colours, ColourAccessorsMakeTheirColourCurrent) {
  test::Session s;
  NCOLOR("W+/B,N/BG");
  MCOLOR("N/W,W+/N");
  EXPECT_EQ(s.screen().colour(), "N/W,W+/N");
  EXPECT_EQ(NCOLOR(), "W+/B,N/BG");
  EXPECT_EQ(s.screen().colour(), "W+/B,N/BG");
  // The first pair decides: foreground 15 on background 1 gives 1 * 16 + 15 = 0x1F, where N/BG
  // would give 0x30.
  EXPECT_EQ(s.screen().attr(), 0x1F);  // bright white on blue
  EXPECT_EQ(MCOLOR(), "N/W,W+/N");
  EXPECT_EQ(s.screen().colour(), "N/W,W+/N");
  TCOLOR("BG+/N");
  HCOLOR("N/BG");
  EXPECT_EQ(s.screen().colour(), "N/BG");
  EXPECT_EQ(TCOLOR(), "BG+/N");
  EXPECT_EQ(s.screen().colour(), "BG+/N");
  EXPECT_EQ(SCOLOR(), "");  // never set: the empty colour is made current too
  EXPECT_EQ(s.screen().colour(), "");
  EXPECT_EQ(HCOLOR(), "N/BG");
  EXPECT_EQ(s.screen().colour(), "N/BG");
}

TEST_F(Colours, EachColourMadeCurrentWhenStored) {
  test::Session s;
  struct Colour {
    const char* name;
    std::string (*set)(std::string);
  } colours[] = {{"NCOLOR", NCOLOR}, {"TCOLOR", TCOLOR}, {"HCOLOR", HCOLOR},
                 {"SCOLOR", SCOLOR}, {"MCOLOR", MCOLOR}};
  for (const auto& c : colours) {
    // All rounds store the same value, so the screen must start from another one.
    s.screen().set_colour("W/N");
    EXPECT_EQ(c.set("GR+/B"), "GR+/B") << c.name;
    EXPECT_EQ(s.screen().colour(), "GR+/B") << c.name;
  }
}

TEST_F(Colours, HotKeyColourLeavesTheScreenAlone) {
  test::Session s;
  NCOLOR("W+/B,N/BG");
  EXPECT_EQ(TRCOLOR("B/W,RG+/N"), "B/W,RG+/N");
  EXPECT_EQ(TRCOLOR(), "B/W,RG+/N");
  // Still the colour NCOLOR made current, after both a store and a read.
  EXPECT_EQ(s.screen().colour(), "W+/B,N/BG");
}

TEST_F(Colours, EachColourKeepsAValueOfItsOwnUntilReset) {
  // All stored first, then all read: two colours sharing a slot read a
  // value not theirs.
  test::Session s;
  struct Colour {
    std::string (*get)();
    std::string (*set)(std::string);
    const char* given;
  } colours[] = {{NCOLOR, NCOLOR, "W/B"}, {TCOLOR, TCOLOR, "W/G"}, {HCOLOR, HCOLOR, "W/R"},
                 {SCOLOR, SCOLOR, "N/N"}, {MCOLOR, MCOLOR, "N/W"}, {TRCOLOR, TRCOLOR, "R/W"}};
  for (const auto& c : colours) c.set(c.given);
  for (const auto& c : colours) EXPECT_EQ(c.get(), c.given);
  reset_colours();
  for (const auto& c : colours) EXPECT_EQ(c.get(), "") << c.given;
}

}  // namespace
}  // namespace lr
