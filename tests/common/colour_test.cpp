#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "tq/common/colour.h"

namespace {

using sf::Color;

std::string Str(const Color& c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
         std::to_string(c.a) + ")";
}

TEST(Colour, Helpers) {
  struct Case {
    const char* label;
    Color result;
    Color expected;
  };
  const Color black0(0, 0, 0, 0);
  const Color white(255, 255, 255, 255);
  const Case cases[] = {
      {"lerp half truncates", tq::LerpColor(black0, 0.5, white), Color(127, 127, 127, 127)},
      {"lerp ends", tq::LerpColor(black0, 1.0, white), white},
      {"lerp down truncates toward zero", tq::LerpColor(Color(10, 200, 3, 255), 0.5, Color(0, 101, 0, 0)),
       Color(5, 150, 1, 127)},
      {"lerp beyond clamps", tq::LerpColor(Color(100, 100, 100, 100), 3.0, Color(200, 0, 150, 100)),
       Color(255, 0, 250, 100)},
      {"lerp before clamps", tq::LerpColor(Color(100, 100, 100, 100), -2.0, Color(200, 0, 150, 100)),
       Color(0, 255, 0, 100)},
      {"lerp NaN", tq::LerpColor(white, std::numeric_limits<double>::quiet_NaN(), black0), black0},
      {"brighten", tq::BrightenColor(Color(200, 100, 0, 50), 0.5f), Color(255, 150, 0, 50)},
      {"brighten negative darkens", tq::BrightenColor(Color(200, 100, 9, 50), -0.5f), Color(100, 50, 4, 50)},
      {"darken", tq::DarkenColor(Color(200, 101, 10, 7), 0.5f), Color(100, 50, 5, 7)},
      {"darken past black", tq::DarkenColor(Color(200, 101, 10, 7), 2.0f), Color(0, 0, 0, 7)},
      {"shift down", tq::ShiftColor(Color(200, 100, 0, 99), -300), Color(0, 0, 0, 99)},
      {"shift up", tq::ShiftColor(Color(200, 10, 0, 7), 100), Color(255, 110, 100, 7)},
      {"shift extreme", tq::ShiftColor(Color(1, 2, 3, 4), std::numeric_limits<int>::max()), Color(255, 255, 255, 4)},
      {"shift extreme down", tq::ShiftColor(Color(1, 2, 3, 4), std::numeric_limits<int>::min()), Color(0, 0, 0, 4)},
  };
  for (const Case& c : cases) EXPECT_EQ(Str(c.result), Str(c.expected)) << c.label;
}

TEST(Colour, ByteSwapTurnsAColourInMemoryIntoRgba) {
  EXPECT_EQ(tq::ByteSwap32(0x11223344u), 0x44332211u);
  EXPECT_EQ(tq::ByteSwap32(tq::ByteSwap32(0xdeadbeefu)), 0xdeadbeefu);
  const Color c(0x12, 0x34, 0x56, 0x78);
  std::uint32_t word = 0;
  static_assert(sizeof(Color) == sizeof(word));
  std::memcpy(&word, &c, sizeof(word));
  EXPECT_EQ(tq::ByteSwap32(word), 0x12345678u);
}

}  // namespace
