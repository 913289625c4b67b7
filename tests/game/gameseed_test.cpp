#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "renderer/support/fatal.h"
#include "support/capture_logger.h"
#include "tq/common/data/archive.h"
#include "tq/game/gameseed.h"

namespace tq::test {
namespace {

std::vector<int> Modifiers(const GameSeed& seed) { return {std::begin(seed.modifiers), std::end(seed.modifiers)}; }

// A seed with something other than its default in every field.
GameSeed BusySeed() {
  GameSeed seed;
  seed.number = 0xDEADBEEFu;
  seed.mode = GameMode::Test;
  seed.character = 0x0104;  // 260
  for (int i = 0; i < 8; ++i) seed.characterModifiers[i] = static_cast<std::uint8_t>(10 + i);
  seed.addModifier(2);
  seed.addModifier(3);
  for (int i = 0; i < 128; ++i) seed.unlockFlags[i] = static_cast<std::uint8_t>(i % 3);
  seed.planLevel = 255;
  seed.planBoost = 7;
  seed.freeplayRegionType = 27;
  return seed;
}

std::uint32_t SeedWordAt(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

void SetSeedWordAt(std::string& bytes, std::size_t at, std::uint32_t value) {
  std::memcpy(bytes.data() + at, &value, 4);
}

std::uint8_t CheckByte(const GameSeed& seed, std::uint32_t version) {
  return static_cast<std::uint8_t>(seed.hash(version));
}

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

TEST(GameSeedRecord, DefaultsAndEqualityCoverEveryField) {
  const GameSeed seed;
  EXPECT_EQ(std::string(seed.gameVersion, 8), std::string("611400\0\0", 8));
  EXPECT_EQ(seed.number, 0u);
  EXPECT_EQ(static_cast<int>(seed.mode), 0);
  EXPECT_EQ(seed.freeplayRegionType, 4);
  EXPECT_EQ(seed, GameSeed());

  const std::vector<std::function<void(GameSeed&)>> changes = {
      [](GameSeed& s) { s.gameVersion[7] = 'x'; },   [](GameSeed& s) { s.number = 1; },
      [](GameSeed& s) { s.mode = GameMode::Beta; },  [](GameSeed& s) { s.reserved = 1; },
      [](GameSeed& s) { s.character = 1; },          [](GameSeed& s) { s.characterModifiers[7] = 1; },
      [](GameSeed& s) { s.modifiers[7] = 1; },       [](GameSeed& s) { s.unlockFlags[127] = 1; },
      [](GameSeed& s) { s.planLevel = 1; },          [](GameSeed& s) { s.planBoost = 1; },
      [](GameSeed& s) { s.freeplayRegionType = 3; }};
  for (std::size_t i = 0; i < changes.size(); ++i) {
    GameSeed other;
    changes[i](other);
    EXPECT_FALSE(other == seed) << "change " << i;
  }
}

TEST(GameSeedText, ReadsBackAsTheSeedItWasMadeFrom) {
  std::vector<GameSeed> seeds(5);
  seeds[1] = BusySeed();
  seeds[2].number = 0xFFFFFFFFu;
  seeds[2].mode = GameMode::Edit;
  seeds[2].freeplayRegionType = -1;
  seeds[3].number = 1;
  seeds[3].mode = GameMode::Freeplay;
  seeds[3].reserved = 9;  // never set by the game, still carried
  std::memcpy(seeds[4].gameVersion, "ABCDEFGH", 8);  // no NUL at all
  std::memset(seeds[4].unlockFlags, 0xFF, sizeof seeds[4].unlockFlags);
  for (const GameSeed& seed : seeds) {
    SCOPED_TRACE(seed.number);
    const std::string text = seed.toString();
    EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    EXPECT_EQ(text.size() % 4, 0u);
    // The text form carries any record (the look at the fields is
    // fromString's).
    GameSeed read;
    read.number = 42;
    ASSERT_TRUE(read.readText(false, text));
    EXPECT_EQ(read, seed);
  }
  // Texts differ with the seed.
  EXPECT_NE(seeds[0].toString(), seeds[3].toString());
}

TEST(GameSeedText, TheBinaryFormLaysOutEveryFieldAtItsOffset) {
  const GameSeed seed = BusySeed();
  const std::string bytes = seed.toBinary();
  ASSERT_EQ(bytes.size(), 175u);
  EXPECT_EQ(SeedWordAt(bytes, 0), 2u);    // seed version
  EXPECT_EQ(SeedWordAt(bytes, 4), 166u);  // record size
  EXPECT_EQ(bytes.substr(8, 8), std::string("611400\0\0", 8));
  EXPECT_EQ(SeedWordAt(bytes, 16), 0xDEADBEEFu);
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[20]), 100);  // Test
  EXPECT_EQ(bytes[21], 0);
  EXPECT_EQ(bytes.substr(22, 2), std::string("\x04\x01", 2));
  for (int i = 0; i < 8; ++i) EXPECT_EQ(bytes[24 + i], 10 + i) << i;
  EXPECT_EQ(bytes.substr(32, 8), std::string("\x02\x03\0\0\0\0\0\0", 8));
  for (int i = 0; i < 128; ++i) EXPECT_EQ(bytes[40 + i], i % 3) << i;
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[168]), 255);
  EXPECT_EQ(bytes[169], 7);
  EXPECT_EQ(SeedWordAt(bytes, 170), 27u);
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[174]), CheckByte(seed, 2));
  // The text is that form, encoded.
  EXPECT_EQ(GameSeedBinaryFromText(seed.toString()), bytes);
}

TEST(GameSeedText, AVersionOneTextIsReadWithoutTheFreePlayRegion) {
  const GameSeed made = BusySeed();  // freeplayRegionType 27
  std::string bytes = made.toBinary();
  SetSeedWordAt(bytes, 0, 1);
  SetSeedWordAt(bytes, 4, 162);
  bytes.erase(170, 4);
  bytes[170] = static_cast<char>(CheckByte(made, 1));  // 27 is not part of it
  ASSERT_EQ(bytes.size(), 171u);

  GameSeed read;
  read.freeplayRegionType = 5;
  ASSERT_TRUE(read.fromString(true, GameSeedTextFromBinary(bytes)));
  GameSeed expected = made;
  expected.freeplayRegionType = 4;
  EXPECT_EQ(read, expected);
}

TEST(GameSeedText, OnlyVersionsOneAndTwoAreSupported) {
  for (const auto& [version, supported] : std::vector<std::pair<std::uint32_t, bool>>{
           {0, false}, {1, true}, {2, true}, {3, false}, {0xFFFFFFFFu, false}}) {
    EXPECT_EQ(GameSeed::isSupportedVersion(version), supported) << version;
  }
  TQ_EXPECT_FATAL(GameSeed().hash(0), "Unsupported GameSeed::Version 0");

  const GameSeed made = BusySeed();
  for (const std::uint32_t version : {0u, 3u}) {
    std::string bytes = made.toBinary();
    SetSeedWordAt(bytes, 0, version);
    const std::string text = GameSeedTextFromBinary(bytes);
    for (const bool logErrors : {false, true}) {
      SCOPED_TRACE(testing::Message() << "version " << version << (logErrors ? " logged" : " quiet"));
      LogCapture log;
      GameSeed read;
      EXPECT_FALSE(read.fromString(logErrors, text));
      EXPECT_EQ(read, GameSeed());
      EXPECT_EQ(log.count("Game seed incompatible with this version of game!"), logErrors ? 1 : 0);
    }
  }
}

TEST(GameSeedText, DamagedTextsAreRejectedAndLeaveTheSeedAlone) {
  const GameSeed made = BusySeed();
  const std::string text = made.toString();
  std::string altered = text;
  altered[text.size() / 2] = altered[text.size() / 2] == 'A' ? 'B' : 'A';
  const std::vector<std::pair<const char*, std::string>> texts = {
      {"empty", ""},
      {"not base64", "#### not a seed ####"},
      {"not zlib", Base64Encode("just some plain bytes, no stream")},
      {"cut in half", text.substr(0, text.size() / 2)},
      {"last group cut", text.substr(0, text.size() - 4)},
      {"one character changed", altered},
      {"binary form cut", GameSeedTextFromBinary(made.toBinary().substr(0, 100))},
      {"check byte missing", GameSeedTextFromBinary(made.toBinary().substr(0, 174))},
  };
  GameSeed before;
  before.number = 77;
  before.addModifier(9);
  for (const auto& [name, damaged] : texts) {
    for (const bool logErrors : {false, true}) {
      SCOPED_TRACE(testing::Message() << name << (logErrors ? " logged" : " quiet"));
      LogCapture log;
      GameSeed seed = before;
      bool accepted = true;
      EXPECT_NO_THROW(accepted = seed.fromString(logErrors, damaged));
      EXPECT_FALSE(accepted);
      EXPECT_EQ(seed, before);
      EXPECT_EQ(log.count("Error creating seed from base64 encoding"), logErrors ? 1 : 0);
      EXPECT_FALSE(log.contains("Bad hash"));
    }
  }
}

TEST(GameSeedText, AChangedFieldFailsTheCheckByteWhateverLogErrorsSays) {
  const GameSeed made = BusySeed();
  // number, mode, reserved, character, a character modifier, a modifier, an
  // unlock flag, planLevel, planBoost, freeplayRegionType, the check byte
  for (const std::size_t at : {16u, 20u, 21u, 23u, 24u, 33u, 100u, 168u, 169u, 172u, 174u}) {
    std::string bytes = made.toBinary();
    bytes[at] = static_cast<char>(bytes[at] ^ 0x10);
    const std::string text = GameSeedTextFromBinary(bytes);
    for (const bool logErrors : {false, true}) {
      SCOPED_TRACE(testing::Message() << "byte " << at << (logErrors ? " logged" : " quiet"));
      LogCapture log;
      GameSeed seed;
      EXPECT_FALSE(seed.fromString(logErrors, text));
      EXPECT_EQ(seed, GameSeed());
      EXPECT_EQ(log.count("Game seed invalid! (Bad hash.)"), 1);
    }
  }
}

TEST(GameSeedText, ASeedOfAnotherGameVersionIsReadAndTheDifferenceLogged) {
  for (const auto& [stored, shown] : std::vector<std::pair<std::string, std::string>>{
           {std::string("600100\0\0", 8), "600100"}, {"ABCDEFGH", "ABCDEFGH"}}) {
    GameSeed made = BusySeed();
    std::memcpy(made.gameVersion, stored.data(), 8);
    const std::string text = made.toString();
    for (const bool logErrors : {false, true}) {
      SCOPED_TRACE(testing::Message() << shown << (logErrors ? " logged" : " quiet"));
      LogCapture log;
      GameSeed read;
      ASSERT_TRUE(read.fromString(logErrors, text));
      EXPECT_EQ(read, made);
      EXPECT_EQ(log.count("Game seed version " + shown + " differs from game version 611400"), logErrors ? 1 : 0);
      EXPECT_EQ(log.lines().size(), logErrors ? 1u : 0u);
    }
  }
}

TEST(GameSeedText, ASeedWhoseFieldsMeanNothingHereIsNotParsed) {
  // Damage that the 8-bit check byte let through: each field is looked at
  // before the seed is used.
  const std::vector<std::pair<std::function<void(GameSeed&)>, std::string>> damages = {
      {[](GameSeed& s) { s.mode = GameMode{}; }, "Unknown game mode 0."},
      {[](GameSeed& s) { s.mode = static_cast<GameMode>(7); }, "Unknown game mode 7."},
      {[](GameSeed& s) { s.mode = static_cast<GameMode>(255); }, "Unknown game mode 255."},
      {[](GameSeed& s) { s.reserved = 1; }, "Reserved byte set."},
      {[](GameSeed& s) { s.character = 65535; }, "Unknown character 65535."},
      {[](GameSeed& s) { s.character = 3; }, "Unknown character 3."},
      {[](GameSeed& s) { s.freeplayRegionType = 2; }, "Unknown free-play region type 2."},
      {[](GameSeed& s) { s.freeplayRegionType = -2147483647 - 1; }, "Unknown free-play region type -2147483648."},
      {[](GameSeed& s) { s.unlockFlags[127] = 3; }, "Unknown unlock flag 3."},
  };
  for (const auto& [damage, reason] : damages) {
    SCOPED_TRACE(reason);
    GameSeed made = BusySeed();
    damage(made);
    EXPECT_EQ(made.unknownField(), reason);
    const std::string text = made.toString();
    for (const bool logErrors : {false, true}) {
      LogCapture log;
      GameSeed seed;
      seed.number = 5;
      const GameSeed before = seed;
      EXPECT_FALSE(seed.fromString(logErrors, text));
      EXPECT_EQ(seed, before);
      EXPECT_EQ(log.count("Game seed invalid! (" + reason + ")"), 1);
    }
  }

  // What every field may hold.
  for (const GameMode mode : {GameMode::Beta, GameMode::Freeplay, GameMode::Test, GameMode::Edit}) {
    for (const int type : {3, 4, 5, 27}) {
      for (const int character : {0, 32, 42, 131, 256, 269}) {
        GameSeed made = BusySeed();
        made.mode = mode;
        made.freeplayRegionType = type;
        made.character = static_cast<std::uint16_t>(character);
        EXPECT_EQ(made.unknownField(), "");
        GameSeed read;
        EXPECT_TRUE(read.fromString(false, made.toString()));
        EXPECT_EQ(read, made);
      }
    }
  }
}

TEST(GameSeedText, ReadingRestoresTheArchiveErrorSwitch) {
  const std::string good = GameSeed().toString();
  for (const bool fatal : {true, false}) {
    const ScopedArchiveErrorsAreFatal setting(fatal);
    for (const std::string& text : {good, good.substr(0, 12), std::string()}) {
      LogCapture log;
      GameSeed seed;
      seed.fromString(false, text);
      EXPECT_EQ(gArchiveErrorsAreFatal, fatal);
    }
  }
  EXPECT_TRUE(gArchiveErrorsAreFatal);
}

}  // namespace
}  // namespace tq::test
