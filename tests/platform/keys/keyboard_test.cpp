#include "platform/keys/keyboard.h"

#include <gtest/gtest.h>

namespace lr {
namespace {

class KeyboardTest : public ::testing::Test {
 protected:
  FakeClock clock{*Date::from_ymd(2026, 12, 22)};
  ScriptedKeys keys{clock};
  Keyboard kb{keys, clock};
};

TEST_F(KeyboardTest, PeekShowsTheNextKeyWithoutTakingIt) {
  keys.push({Key::F1, key_of('a')});
  EXPECT_EQ(kb.peek(), Key::F1);
  EXPECT_EQ(kb.peek(), Key::F1);
  EXPECT_EQ(kb.wait(), Key::F1);
  EXPECT_EQ(kb.last(), Key::F1);
  EXPECT_EQ(kb.wait_for(1), key_of('a'));
  EXPECT_FALSE(kb.peek().has_value());
}

TEST_F(KeyboardTest, FlushDiscardsKeysTypedAheadIncludingAPeekedOne) {
  keys.type("abc");
  EXPECT_EQ(kb.peek(), key_of('a'));
  kb.flush();
  EXPECT_EQ(keys.left(), 0u);
  EXPECT_FALSE(kb.peek().has_value());
  keys.push(Key::Enter);
  EXPECT_EQ(kb.wait(), Key::Enter);
}

TEST_F(KeyboardTest, APauseInTheScriptHoldsBackTheKeysAfterIt) {
  keys.push(key_of('a'));
  keys.pause();
  keys.push(key_of('b'));
  kb.flush();  // takes 'a', stops at the pause
  EXPECT_FALSE(kb.peek().has_value());
  EXPECT_EQ(kb.wait(), key_of('b'));  // a wait for ever goes past it

  keys.pause();
  keys.push(key_of('c'));
  const double start = clock.now();
  EXPECT_FALSE(kb.wait_for(3).has_value());  // a timed wait runs out there
  EXPECT_DOUBLE_EQ(clock.now() - start, 3.0);
  EXPECT_EQ(kb.wait_for(3), key_of('c'));
}

TEST_F(KeyboardTest, TimedWaitRunsOutOnTheClock) {
  const double start = clock.now();
  EXPECT_FALSE(kb.wait_for(3).has_value());
  EXPECT_DOUBLE_EQ(clock.now() - start, 3.0);
  keys.push(Key::Esc);
  EXPECT_EQ(kb.wait_for(3), Key::Esc);
  EXPECT_EQ(kb.last(), Key::Esc);
}

TEST_F(KeyboardTest, WaitingWithNoScriptLeftFailsAtOnce) {
  keys.push(Key::Enter);
  EXPECT_EQ(kb.wait(), Key::Enter);
  EXPECT_THROW(kb.wait(), ScriptExhausted);
}

TEST_F(KeyboardTest, TypedTextBecomesKeys) {
  keys.type("a\r\x1b\t\b");
  for (Key k : {key_of('a'), Key::Enter, Key::Esc, Key::Tab, Key::Backspace}) EXPECT_EQ(kb.wait(), k);
}

TEST_F(KeyboardTest, HotKeyRunsItsActionAndDoesNotNestInItself) {
  int runs = 0;
  kb.bind(Key::F1, [&] {
    ++runs;
    EXPECT_TRUE(kb.dispatch(Key::F1));  // pressed again inside help: swallowed
  });
  EXPECT_TRUE(kb.dispatch(Key::F1));
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(kb.dispatch(Key::F2));
  kb.unbind(Key::F1);
  EXPECT_FALSE(kb.dispatch(Key::F1));
  EXPECT_EQ(runs, 1);
}

TEST_F(KeyboardTest, HotKeyActionMayRebindKeys) {
  int second = 0;
  kb.bind(Key::F1, [&] { kb.bind(Key::F1, [&] { ++second; }); });
  EXPECT_TRUE(kb.dispatch(Key::F1));
  EXPECT_TRUE(kb.dispatch(Key::F1));
  EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace lr
