#include <gtest/gtest.h>

#include <sstream>

#include "tq/platform/console.h"

namespace {

TEST(Console, AttributesMapToAnsiForegroundColours) {
  const struct {
    std::uint16_t attribute;
    const char* escape;
  } cases[] = {
      {7, "\x1b[0m"},    // the console default
      {12, "\x1b[91m"},  // bright red (warnings)
      {4, "\x1b[31m"},   // red (errors)
      {2, "\x1b[32m"},   // green
      {1, "\x1b[34m"},   // blue
      {15, "\x1b[97m"},  // bright white
      {0, "\x1b[30m"},   // black
      {0x4E, "\x1b[93m"},  // background bits are ignored
  };
  for (const auto& c : cases) EXPECT_EQ(tq::platform::AnsiEscapeForAttribute(c.attribute), c.escape) << c.attribute;
}

TEST(Console, EscapesOnlyOnATerminalAndOnlyOnChange) {
  tq::platform::Console terminal;
  terminal.ansi = true;
  std::ostringstream out;
  tq::platform::SetConsoleTextAttribute(terminal, out, 12);
  tq::platform::SetConsoleTextAttribute(terminal, out, 12);
  tq::platform::RestoreConsoleDefaults(terminal, out);
  EXPECT_EQ(out.str(), "\x1b[91m\x1b[0m");

  tq::platform::Console plain;
  std::ostringstream none;
  tq::platform::SetConsoleTextAttribute(plain, none, 12);
  std::uint16_t attribute = 0;
  EXPECT_TRUE(tq::platform::GetConsoleTextAttribute(plain, attribute));
  EXPECT_EQ(attribute, 12);
  EXPECT_EQ(none.str(), "");
}

}  // namespace
