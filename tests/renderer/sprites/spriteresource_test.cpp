#include "tq/renderer/sprites/spriteresource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/capture_logger.h"
#include "tq/common/data/resourceid.h"
#include "tq/renderer/sprites/spriteloader.h"

namespace {

using tq::FixedMap;
using tq::test::LogCapture;
using ModeMap = FixedMap<FourCC, int, 48>;

FourCC Code(const char* text) { return FourCC(std::string(text)); }

// Keys whose probe sequences start at the given slot.
std::vector<FourCC> KeysStartingAt(int slot, int count) {
  std::vector<FourCC> keys;
  for (std::uint32_t v = 1; static_cast<int>(keys.size()) < count; ++v) {
    if (ModeMap::startSlot(FourCC(v)) == slot) keys.push_back(FourCC(v));
  }
  return keys;
}

TEST(FixedMapTest, StartSlotIsTheIntegerHashModuloTheSlotCount) {
  for (const char* name : {"icon", "held", "walk", "jump"}) {
    ModeMap map;
    const FourCC key = Code(name);
    EXPECT_EQ(map.insert(key, 7), static_cast<int>(tq::IntHash::Hash(key.value) % 48u)) << name;
  }
  // "icon" is the bytes i, c, o, n with i in the low byte.
  EXPECT_EQ(Code("icon").value, 0x6E6F6369u);
}

TEST(FixedMapTest, CollidingKeysProbeForwardAndWrapAround) {
  const auto keys = KeysStartingAt(47, 3);
  ModeMap map;
  EXPECT_EQ(map.insert(keys[0], 10), 47);
  EXPECT_EQ(map.insert(keys[1], 11), 0);
  EXPECT_EQ(map.insert(keys[2], 12), 1);
  EXPECT_EQ(map.find(keys[0]), 10);
  EXPECT_EQ(map.find(keys[1]), 11);
  EXPECT_EQ(map.find(keys[2]), 12);
  EXPECT_EQ(map.size(), 3u);
}

TEST(FixedMapTest, MissingKeysGiveMinusOneAndEqualKeysTheFirstInserted) {
  ModeMap map;
  EXPECT_EQ(map.find(Code("walk")), -1);
  EXPECT_FALSE(map.contains(Code("walk")));
  map.insert(Code("walk"), 3);
  map.insert(Code("walk"), 4);
  EXPECT_EQ(map.size(), 2u);
  EXPECT_EQ(map.find(Code("walk")), 3);
  EXPECT_TRUE(map.contains(Code("walk")));
  EXPECT_FALSE(map.contains(Code("jump")));
  EXPECT_EQ(map.find(FourCC()), -1);
}

TEST(FixedMapTest, AFullMapWarnsAndKeepsItsEntries) {
  ModeMap map;
  for (std::uint32_t v = 1; v <= 48; ++v) EXPECT_GE(map.insert(FourCC(v), static_cast<int>(v * 2)), 0);
  LogCapture log;
  EXPECT_EQ(map.insert(FourCC(1000), 1), -1);
  EXPECT_EQ(log.count("FixedMap: tried to insert too many elements (, )"), 1);
  EXPECT_EQ(map.size(), 48u);
  for (std::uint32_t v = 1; v <= 48; ++v) EXPECT_EQ(map.find(FourCC(v)), static_cast<int>(v * 2));
  EXPECT_FALSE(map.contains(FourCC(1000)));
  EXPECT_EQ(map.find(FourCC(1000)), -1);  // after visiting every slot
}

using NameMap = FixedMap<vek::fixed_string<32>, int, 24>;
using Name = vek::fixed_string<32>;

// Names whose probe sequences start at the given slot, found by trying
// "part0", "part1", ...
std::vector<Name> NamesStartingAt(int slot, std::size_t count) {
  std::vector<Name> names;
  for (int i = 0; names.size() < count; ++i) {
    const Name name("part" + std::to_string(i));
    if (NameMap::startSlot(name) == slot) names.push_back(name);
  }
  return names;
}

TEST(FixedMapTest, NamesStartAtTheirMurmurHashAndProbeForwardAndWrap) {
  for (const std::string text : {"torso", "head", "arm_front"}) {
    const std::uint32_t hash = tq::MurmurHash2(text.data(), static_cast<int>(text.size()));
    EXPECT_EQ(NameMap().insert(Name(text), 1), static_cast<int>(hash % 24u)) << text;
  }

  const std::vector<Name> last = NamesStartingAt(23, 3);
  NameMap map;
  EXPECT_EQ(map.insert(last[0], 10), 23);
  EXPECT_EQ(map.insert(last[1], 11), 0);
  EXPECT_EQ(map.insert(last[2], 12), 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(map.find(last[static_cast<std::size_t>(i)]), i + 10);
  EXPECT_TRUE(map.contains(last[2]));
  EXPECT_FALSE(map.contains(Name("absent")));
}

TEST(FixedMapTest, NamesMatchByLengthAndCharacters) {
  NameMap map;
  map.insert(Name("arm"), 1);
  map.insert(Name("arms"), 2);
  EXPECT_EQ(map.find(Name("arm")), 1);
  EXPECT_EQ(map.find(Name("arms")), 2);
  EXPECT_EQ(map.find(Name("ar")), -1);
  EXPECT_EQ(map.find(Name("Arm")), -1);
  EXPECT_EQ(map.find(Name("")), -1);
  // A truncating string and a plain one of the same text are the same name.
  Name cut(true);
  cut = std::string(40, 'x');
  map.insert(cut, 3);
  EXPECT_EQ(map.find(Name(std::string(32, 'x'))), 3);
}

TEST(FixedMapTest, AFullNameMapWarnsAndStillFindsEveryName) {
  NameMap map;
  for (int i = 0; i < 24; ++i) EXPECT_GE(map.insert(Name("p" + std::to_string(i)), i), 0);
  LogCapture log;
  EXPECT_EQ(map.insert(Name("one more"), 24), -1);
  EXPECT_EQ(log.count("FixedMap: tried to insert too many elements"), 1);
  EXPECT_EQ(map.size(), 24u);
  for (int i = 0; i < 24; ++i) EXPECT_EQ(map.find(Name("p" + std::to_string(i))), i);
  EXPECT_EQ(map.find(Name("one more")), -1);  // after visiting every slot
}

TEST(SpriteMapTest, ModesAreListedInOrderAndTheFirstIsRemembered) {
  tq::SpriteMap map;
  EXPECT_EQ(map.firstMode, FourCC());
  EXPECT_EQ(map.defaultAnimation, FourCC());
  map.addMode(Code("walk"), 5);
  map.addMode(Code("icon"), 6);
  map.addMode(Code("walk"), 7);  // both take a slot; the first is found
  EXPECT_EQ(map.firstMode, Code("walk"));
  ASSERT_EQ(map.modeList.size(), 3u);
  EXPECT_EQ(map.modeList[1], Code("icon"));
  EXPECT_EQ(map.modeList[2], Code("walk"));
  EXPECT_EQ(map.modes.find(Code("walk")), 5);
  EXPECT_EQ(map.modes.find(Code("icon")), 6);

  // Components keep their own copies.
  const tq::SpriteMap copy = map;
  EXPECT_EQ(copy.modeList.size(), 3u);
  EXPECT_EQ(copy.modes.find(Code("icon")), 6);
  EXPECT_EQ(copy.firstMode, Code("walk"));
}

TEST(SpriteMapTest, ModesPastFortyEightAreLoggedAndNotNamed) {
  tq::SpriteMap map;
  for (std::uint32_t v = 1; v <= 48; ++v) map.addMode(FourCC(v), static_cast<int>(v));
  LogCapture log;
  map.addMode(FourCC(49), 49);
  EXPECT_EQ(log.count("Maximum modes exceeded for sprite!"), 1);
  EXPECT_EQ(log.count("FixedMap"), 0);
  EXPECT_EQ(map.modeList.size(), 48u);
  EXPECT_FALSE(map.modes.contains(FourCC(49)));
  EXPECT_EQ(map.firstMode, FourCC(1));
}

TEST(SpriteMapTest, AMissingModeGivesTheEmptyResourceQuietly) {
  tq::SpriteMap map;
  map.addMode(Code("walk"), 0);
  LogCapture log;
  for (const FourCC mode : {Code("jump"), FourCC()}) {
    const tq::SpriteResource& sprite = map.getSprite(mode);
    EXPECT_EQ(&sprite, &tq::EmptySpriteResource());
    EXPECT_FALSE(sprite.valid());
    EXPECT_EQ(sprite.frameCount, 0);
    EXPECT_EQ(sprite.texture, tq::ResourceID{});
  }
  // Without a loaded store there is nothing behind a named mode either.
  ASSERT_EQ(tq::GetActiveSpriteLoader(), nullptr);
  EXPECT_FALSE(map.getSprite(Code("walk")).valid());
  EXPECT_TRUE(log.lines().empty());
}

TEST(SpriteResourceTest, StartsEmptyAndIsValidWithATextureAndFrames) {
  const tq::SpriteResource fresh;
  EXPECT_EQ(fresh.texture, tq::ResourceID{});
  EXPECT_TRUE(fresh.frames.empty());
  EXPECT_EQ(fresh.frameCount, 0);
  EXPECT_EQ(fresh.pivotCount, 0);
  EXPECT_EQ(fresh.frameTime, 0.0f);
  EXPECT_EQ(fresh.duration, 0.0f);
  EXPECT_FALSE(fresh.hasBounds);
  EXPECT_EQ(fresh.bounds, sf::IntRect());
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(fresh.keyColourEnabled[i], 0);
    EXPECT_EQ(fresh.keyColours[i], sf::Color::Black);
    EXPECT_EQ(fresh.emitKeyColours[i], sf::Color::Black);
    EXPECT_EQ(fresh.keyColourVectors[i].w, 0.0f);
    EXPECT_EQ(fresh.emitKeyColourVectors[i].x, 0.0f);
  }

  const struct {
    unsigned texture;
    int frameCount;
    bool valid;
  } cases[] = {{0, 0, false}, {5, 0, false}, {0, 3, false}, {5, 1, true}, {5, -1, false}};
  for (const auto& c : cases) {
    tq::SpriteResource sprite;
    sprite.texture = tq::ResourceID(c.texture);
    sprite.frameCount = c.frameCount;
    EXPECT_EQ(sprite.valid(), c.valid) << c.texture << ", " << c.frameCount;
  }
}

TEST(CompositeSpriteTest, StartsWithNoRootAndNoRectangles) {
  const tq::CompositeSprite composite;
  EXPECT_EQ(composite.rootIndex, -1);
  EXPECT_TRUE(composite.parts.empty());
  EXPECT_FALSE(composite.hasHitRect || composite.hasHit2Rect || composite.hasColRect);
  EXPECT_EQ(composite.colRect.w, 0);

  tq::CompositeSprite::ChildSprite part;
  EXPECT_TRUE(part.name.empty());
  EXPECT_TRUE(part.children.empty());
  EXPECT_EQ(part.spriteMapId, tq::ResourceID{});
  EXPECT_TRUE(part.hasPart);
  EXPECT_EQ(part.parentPivot, 255);
  EXPECT_EQ(part.index, 0);
  EXPECT_EQ(part.z, 0);
  EXPECT_EQ(part.spriteMap, nullptr);
  // Part names are cut to the field, never refused.
  part.name = std::string(40, 'x');
  EXPECT_EQ(part.name.size(), 32u);
}

}  // namespace
