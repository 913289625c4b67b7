#include <gtest/gtest.h>

#include <string>

#include "tq/common/byteorder.h"
#include "tq/common/hexcolour.h"

namespace {

TEST(HexColour, SixAndEightDigits) {
  const struct {
    const char* text;
    sf::Color colour;
  } cases[] = {
      {"#ff000080", sf::Color(255, 0, 0, 128)},
      {"#00ff00", sf::Color(0, 255, 0, 255)},
      {"#00ff00ff", sf::Color(0, 255, 0, 255)},
      {"#77212e", sf::Color(0x77, 0x21, 0x2e, 255)},
      {"#AaBbCcDd", sf::Color(0xaa, 0xbb, 0xcc, 0xdd)},
      {"#00000000", sf::Color(0, 0, 0, 0)},
      {"#zzzzzz", sf::Color(0, 0, 0, 255)},  // not hexadecimal: 0, still seven characters
      {"#zz", sf::Color(0, 0, 0, 0)},
      {"#", sf::Color(0, 0, 0, 0)},
      {"", sf::Color(0, 0, 0, 0)},
      {"#123456789", sf::Color(0, 0, 0, 0)},  // too large for 32 bits
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tq::ColorFromHex(std::string(c.text)), c.colour) << c.text;
    EXPECT_EQ(tq::ColorFromHex(c.text), c.colour) << c.text;
  }
}

TEST(ByteOrder, LittleEndianTarget) { EXPECT_FALSE(tq::IsBigEndian()); }

}  // namespace
