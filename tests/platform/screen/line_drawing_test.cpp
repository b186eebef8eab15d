#include "platform/screen/line_drawing.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/cp437.h"
#include "platform/keys/terminfo.h"

namespace lr {
namespace {

std::string acsc_of(const char* term) { return terminfo_string_of(term, "acsc").value_or(""); }

TEST(LineDrawing, BoxesUseTheTerminalsLineDrawingSetAndAsciiWithoutOne) {
  const std::string vt100 = acsc_of("vt100"), linux_console = acsc_of("linux");
  if (vt100.empty() || linux_console.empty()) GTEST_SKIP() << "no vt100 or linux entry";
  const struct {
    std::uint8_t byte;
    std::optional<char> vt100, linux_console;
  } cases[] = {
      {0xDA, 'l', 'l'}, {0xBF, 'k', 'k'}, {0xC0, 'm', 'm'}, {0xD9, 'j', 'j'},  // a box's corners
      {0xC4, 'q', 'q'}, {0xB3, 'x', 'x'},                                  // its lines
      {0xC9, 'l', 'l'}, {0xCD, 'q', 'q'},                                  // double lines come out single
      {0xC3, 't', 't'}, {0xC2, 'w', 'w'}, {0xC5, 'n', 'n'},                // joints of a browse's rules
      {0xDB, 'a', '0'},  // the shadow: a solid block where there is one, else the checkerboard
      {0x07, '~', '~'},  // the radio button's bullet
      {0x1A, std::nullopt, '+'},  // an arrow: only where the set has one
      {'A', std::nullopt, std::nullopt}, {0x82, std::nullopt, std::nullopt},  // letters stay letters
  };
  for (const auto& c : cases) {
    EXPECT_EQ(acs_letter(c.byte, vt100), c.vt100) << int(c.byte);
    EXPECT_EQ(acs_letter(c.byte, linux_console), c.linux_console) << int(c.byte);
    EXPECT_EQ(acs_letter(c.byte, ""), std::nullopt) << "no set: the ASCII stand-in " << cp437_ascii(c.byte);
  }
  EXPECT_FALSE(terminfo_string_of("dumb", "acsc")) << "a terminal without the set";
}

}  // namespace
}  // namespace lr
