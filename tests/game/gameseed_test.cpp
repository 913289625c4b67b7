#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "support/capture_logger.h"
#include "tq/game/gameseed.h"

namespace tq::test {
namespace {

std::vector<int> Modifiers(const GameSeed& seed) { return {std::begin(seed.modifiers), std::end(seed.modifiers)}; }

TEST(GameSeedModifiers, FillFromTheFrontOnceEach) {
  GameSeed seed;
  EXPECT_FALSE(seed.hasModifier(3));
  seed.addModifier(2);
  seed.addModifier(3);
  seed.addModifier(2);
  EXPECT_EQ(Modifiers(seed), (std::vector<int>{2, 3, 0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(seed.hasModifier(2));
  EXPECT_TRUE(seed.hasModifier(3));
  EXPECT_FALSE(seed.hasModifier(4));
  EXPECT_FALSE(seed.hasModifier(0));  // the end mark is no code
}

TEST(GameSeedModifiers, AFullListWarnsAndKeepsItsCodes) {
  GameSeed seed;
  for (std::uint8_t code = 1; code <= 8; ++code) seed.addModifier(code);
  LogCapture log;
  seed.addModifier(8);  // already there: quiet
  seed.addModifier(200);
  EXPECT_EQ(log.count("Couldn't add game modifier! (200)"), 1);
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(Modifiers(seed), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_TRUE(seed.hasModifier(8));
  EXPECT_FALSE(seed.hasModifier(200));
}

TEST(GameSeedModifiers, TheSearchEndsAtTheFirstEmptySlot) {
  // A record read from elsewhere may hold codes after a gap: they are not met,
  // but adding one of them again does not duplicate it.
  GameSeed seed;
  seed.modifiers[1] = 5;
  EXPECT_FALSE(seed.hasModifier(5));
  seed.addModifier(5);
  EXPECT_EQ(Modifiers(seed), (std::vector<int>{0, 5, 0, 0, 0, 0, 0, 0}));
  seed.addModifier(6);
  EXPECT_EQ(Modifiers(seed), (std::vector<int>{6, 5, 0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(seed.hasModifier(5));
}

}  // namespace
}  // namespace tq::test
