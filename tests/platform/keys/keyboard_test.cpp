/*
 * Drives a Keyboard from scripted keys and a fake clock, so waits and pauses are checked without
 * real time passing. Keys pass from the script through peek, wait or wait_for, while hot keys run
 * only when dispatch is called. The last tests raise real signals: the first is kept until the
 * keyboard is next asked for a key, and a second ends the process.
 */
#include "platform/keys/keyboard.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include "platform/core/stop_signal.h"

namespace lr {
namespace {

class KeyboardTest : public ::testing::Test {
 protected:
  // Must stay first: members are initialised in the order they are declared, and the two below
  // take the clock.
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

TEST_F(KeyboardTest, AnActionBeforeTheNextWaitRunsOnceAtIt) {
  int ran = 0;
  kb.before_next_wait([&] { ++ran; });
  EXPECT_EQ(ran, 0);
  kb.peek();  // a look is no wait
  EXPECT_EQ(ran, 0);
  keys.push({Key::Enter, Key::Esc});
  EXPECT_EQ(kb.wait(), Key::Enter);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(kb.wait_for(1), Key::Esc);
  EXPECT_EQ(ran, 1);
  // Adds 10 so the sum tells the actions apart: 11 means this one ran once, even though the wait
  // ends without a key, and the first did not run again, which would give 12.
  kb.before_next_wait([&] { ran += 10; });
  EXPECT_FALSE(kb.wait_for(1).has_value());
  EXPECT_EQ(ran, 11);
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
  // The timed wait used up the pause along with its three seconds, so c is now free.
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
  // A wait without a limit would never end here, so the script throws instead of letting a faulty
  // test hang.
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
    // The inner call returns true without running the action again; otherwise it would call itself
    // without end.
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
  // The binding is replaced while its own action is running. The first press only binds, the
  // second runs the new action, so `second` is 1.
  kb.bind(Key::F1, [&] { kb.bind(Key::F1, [&] { ++second; }); });
  EXPECT_TRUE(kb.dispatch(Key::F1));
  EXPECT_TRUE(kb.dispatch(Key::F1));
  EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace lr

namespace lr {
namespace {

TEST_F(KeyboardTest, AStopSignalIsActedOnAtTheNextWaitNotWhereItLands) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    // Has to be in place before the raise, since by default each of these signals would end the
    // test process.
    const StopSignals handlers;
    keys.type("ab");
    EXPECT_EQ(kb.wait(), key_of('a'));
    ASSERT_EQ(std::raise(sig), 0);  // the process goes on
    EXPECT_EQ(stop_signal(), sig);
    for (int i = 0; i < 2; ++i) {   // every later wait, until the run ends
      try {
        kb.wait();
        ADD_FAILURE() << "no stop after signal " << sig;
      } catch (const StopRequested& s) {
        EXPECT_EQ(s.signal, sig);
      }
    }
    EXPECT_THROW(kb.wait_for(1), StopRequested);
    EXPECT_THROW(kb.peek(), StopRequested);
    EXPECT_EQ(keys.left(), 1u) << "no key was taken";
    // The stop lasts until it is cleared; without this the wait for b would throw as well.
    clear_stop_signal();
    EXPECT_EQ(kb.wait(), key_of('b'));
  }
}

void signal_twice() {
  // Static, so that the lambda can set it without a capture.
  static int restored = 0;
  const StopSignals handlers;
  set_emergency_restore([] { restored = 1; });
  std::raise(SIGTERM);
  // The exit codes tell the failures apart: 3 if the first signal was not noted, 4 or 5 if the
  // process outlived the second, with or without the restore having run.
  if (stop_signal() != SIGTERM) std::_Exit(3);
  std::raise(SIGTERM);  // the second one ends the process at once
  std::_Exit(restored ? 4 : 5);
}

TEST(StopSignalDeathTest, ASecondSignalEndsTheProgramAtOnce) {
  // In this style the child starts the test program afresh instead of going on from a fork of it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(signal_twice(), ::testing::KilledBySignal(SIGTERM), "");
}

}  // namespace
}  // namespace lr
