/*
 * Checks the yes/no question by queueing keys before the call: Enter takes the proposed yes, Esc
 * means no, and other characters are passed over until an answer comes.
 */
#include "kit/yes_no.h"

#include <gtest/gtest.h>

#include "platform/keys/keyboard.h"
#include "support/session.h"

namespace lr {
namespace {

TEST(GetYorN, Answers) {
  struct Case {
    const char* typed;
    bool answer;
  };
  const Case cases[] = {
      {"\r", true},  {"N", false}, {"n", false}, {"\x1b", false},
      {"y", true},   {"x\r", true},  // not a Y/N answer: ignored
      {"x\x1b", false},
  };
  for (const auto& c : cases) {
    test::Session s;
    s.keys().type(c.typed);
    EXPECT_EQ(GETYORN(), c.answer) << "typed \"" << c.typed << "\"";
    EXPECT_EQ(s.keys().left(), 0u);
  }
}

TEST(GetYorN, ProposesYesAtTheEndOfTheErrorLine) {
  test::Session s;
  std::string shown;
  // The key handler runs while the question is waiting, so it captures the proposed letter before
  // Esc ends the call.
  s.keyboard().bind(Key::F1, [&] { shown = s.text(23, 79, 1); });
  s.keys().push({Key::F1, Key::Esc});
  GETYORN();
  EXPECT_EQ(shown, "Y");
}

}  // namespace
}  // namespace lr
