// Dungeon lights and bone dust in one hand-made room over solid stone: what
// each kind and furnishing style lights the room with, the candle counts,
// lanterns without a ceiling, unlit regions, and the dust of a tomb's
// ordinary rooms.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "generator/support/dungeon_fixture.h"
#include "generator/support/generator_fixture.h"
#include "generator/support/template_builder.h"
#include "generator/support/toolkit_fixture.h"
#include "renderer/sprite_fixtures.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/dungeon/dungeongenerator.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/world/region.h"

namespace tq {
namespace {

using Kind = test::DungeonKind;

const char* const kObjects[] = {"wo/candle_wall", "wo/hanging_lantern_brass", "wo/bones_dust",
                                "wo/candle_archive", "wo/candle_archive_wall", "wo/torch",
                                "wo/torch_wall", "wo/candle_stand"};

class DungeonLights : public test::ToolkitTest {
 protected:
  void addContent(test::TestPackage& p) override {
    for (const char* name : kObjects) p.add("wo", name, R"({"name": "Light", "sprite": "sprite/t/light"})");
    SpriteDbFile sprites;
    sprites.maps.push_back(test::StandingSprite("sprite/t/light", 8, 8));
    p.file("all_sprites.bin", test::SpriteDbBytes(sprites));
  }

  void SetUp() override {
    test::ToolkitTest::SetUp();
    if (HasFatalFailure()) return;
    // The candle groups: one standing candle each.
    for (int i = 1; i <= 7; ++i) {
      test::TemplatePicture picture;
      picture.name = "template/tomb/candles_" + std::to_string(i);
      picture.foreground = {"."};
      Template t = test::BuildTemplate(picture);
      t.objects.push_back(test::TemplateObject("wo/candle_stand", 0, 0));
      test::InstallTemplate(std::move(t));
    }
  }

  // A generator of the kind seeded with seed, over solid stone with one
  // intact room of the type and style at rect (air before a clay wall).
  // False while the generator cannot tell the kinds apart yet.
  bool make(Kind kind, std::uint32_t seed, int style, RoomType type = RoomType::Room,
            sf::IntRect rect = sf::IntRect(100, 120, 10, 6), bool unlit = false) {
    mGenerator.reset();
    mFront.reset();
    mRegion = test::DungeonKindRegion(kind, seed);
    mRegion.attributes.rareFlag = unlit;
    mFront = std::make_unique<WorldGenerator>(mRegion);
    mGenerator = std::make_unique<DungeonGenerator>(mFront.get(), &mFront->random());
    DungeonGenerator& g = *mGenerator;
    g.resetForAttempt();
    const std::uint16_t stone = Fg("STONE");
    for (int x = 0; x < g.mBlocks.width(); ++x) {
      for (int y = 0; y < g.mBlocks.height(); ++y) g.mBlocks.at(x, y).writeForeground(Block(stone));
    }
    for (int x = rect.left; x < rect.left + rect.width; ++x) {
      for (int y = rect.top - rect.height + 1; y <= rect.top; ++y) {
        g.mBlocks.at(x, y).writeForeground(Block());
        g.mBlocks.at(x, y).writeBackground(Block(Wall("CLAY_WALL")));
      }
    }
    DungeonRoom room;
    room.kind = kRoomIntact;
    g.mDungeon.rooms = {room};
    DungeonGenerator::RoomInfo info;
    info.type = type;
    info.room = 0;
    info.rect = rect;
    info.furnishStyle = style;
    g.mRoomInfos = {info};
    return test::IsDungeonKind(g, kind);
  }
  DungeonGenerator& g() { return *mGenerator; }
  Random& random() { return mFront->random(); }

  // Objects by type name over all layers.
  std::map<std::string, int> objects() const {
    std::map<std::string, int> counts;
    for (const auto& layer : mGenerator->mObjects) {
      for (const WorldObjectInfo& woi : layer) ++counts[GetResourceName(woi.type)];
    }
    return counts;
  }

  Region mRegion;
  std::unique_ptr<WorldGenerator> mFront;
  std::unique_ptr<DungeonGenerator> mGenerator;
};

#define MAKE_LIT_ROOM_OR_SKIP(...) \
  if (!make(__VA_ARGS__)) GTEST_SKIP() << "the dungeon kinds are not told apart in this build"

TEST_F(DungeonLights, LightsByKindAndStyle) {
  struct Case {
    Kind kind;
    int style;
    std::set<std::string> lights;  // empty: nothing, and no draw for it
  };
  const Case cases[] = {
      {Kind::Tomb, 17, {"wo/candle_wall"}},
      {Kind::Tomb, 14, {"wo/candle_wall", "wo/candle_stand"}},
      {Kind::Tomb, 16, {"wo/candle_wall", "wo/candle_stand"}},
      {Kind::Tomb, 10, {}},
      {Kind::Ruins, 10, {"wo/hanging_lantern_brass"}},
      {Kind::Ruins, 3, {"wo/torch", "wo/torch_wall"}},
      {Kind::Castle, 10, {"wo/hanging_lantern_brass"}},
      {Kind::Castle, 0, {"wo/torch", "wo/torch_wall"}},
      {Kind::Cathedral, 20, {"wo/candle_archive", "wo/candle_archive_wall"}},
      {Kind::Cathedral, 22, {"wo/candle_archive", "wo/candle_archive_wall"}},
      {Kind::Cathedral, 21, {}},
      {Kind::Cathedral, 10, {}},
  };
  for (const Case& c : cases) {
    std::set<std::string> seen;
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
      MAKE_LIT_ROOM_OR_SKIP(c.kind, seed, c.style);
      const Random before = random();
      g().placeLights();
      for (const auto& [name, count] : objects()) seen.insert(name);
      if (c.lights.empty()) {
        EXPECT_EQ(test::DrawsBetween(before, random()), 0) << c.style;
      }
    }
    EXPECT_EQ(seen, c.lights) << static_cast<int>(c.kind) << " style " << c.style;
  }
}

TEST_F(DungeonLights, UnlitRegionsPlaceNoLightAndDrawNothing) {
  struct Case {
    Kind kind;
    int style;
  };
  for (const Case c : {Case{Kind::Tomb, 17}, Case{Kind::Ruins, 10}, Case{Kind::Castle, 3}, Case{Kind::Cathedral, 20}}) {
    for (const bool unlit : {false, true}) {
      int lit = 0;
      for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        MAKE_LIT_ROOM_OR_SKIP(c.kind, seed, c.style, RoomType::Room, sf::IntRect(100, 120, 10, 6), unlit);
        const Random before = random();
        g().placeLights();
        const int draws = test::DrawsBetween(before, random());
        lit += !objects().empty();
        if (unlit) {
          EXPECT_EQ(draws, 0);
        } else {
          EXPECT_GT(draws, 0);
        }
      }
      if (unlit) {
        EXPECT_EQ(lit, 0) << c.style;
      } else {
        EXPECT_GT(lit, 0) << c.style;
      }
    }
  }
}

TEST_F(DungeonLights, TombCandleChoiceOfStyle14) {
  // Wall candles one time in four, groups in 0.375, nothing in 0.375.
  int walls = 0;
  int groups = 0;
  int none = 0;
  for (std::uint32_t seed = 1; seed <= 400; ++seed) {
    MAKE_LIT_ROOM_OR_SKIP(Kind::Tomb, seed, 14);
    g().placeLights();
    const auto found = objects();
    walls += found.count("wo/candle_wall") != 0;
    groups += found.count("wo/candle_stand") != 0;
    none += found.empty();
  }
  EXPECT_EQ(walls + groups + none, 400);
  EXPECT_NEAR(walls, 100, 30);
  EXPECT_NEAR(groups, 150, 35);
  EXPECT_NEAR(none, 150, 35);
}

TEST_F(DungeonLights, WallCandleCounts) {
  // 10 x 6: k in [3, 7], so one or two candles, on layer 1 in the inner area.
  std::set<int> counts;
  for (std::uint32_t seed = 1; seed <= 80; ++seed) {
    MAKE_LIT_ROOM_OR_SKIP(Kind::Tomb, seed, 17);
    g().placeLights();
    const auto& layer = g().mObjects[1];
    if (layer.empty()) continue;
    counts.insert(static_cast<int>(layer.size()));
    for (const WorldObjectInfo& woi : layer) {
      EXPECT_EQ(GetResourceName(woi.type), "wo/candle_wall");
      EXPECT_EQ(sf::Vector2i(woi.attachX, woi.attachY), sf::Vector2i(woi.x, woi.y));
      EXPECT_TRUE(woi.x >= 102 && woi.x <= 107 && woi.y >= 117 && woi.y <= 118) << woi.x << "," << woi.y;
    }
  }
  EXPECT_EQ(counts, (std::set<int>{1, 2}));

  // Cells without a background are skipped, not replaced by others.
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    MAKE_LIT_ROOM_OR_SKIP(Kind::Tomb, seed, 17);
    for (int x = 100; x < 110; ++x) {
      for (int y = 115; y <= 120; ++y) g().mBlocks.at(x, y).writeBackground(Block());
    }
    g().placeLights();
    EXPECT_TRUE(objects().empty());
  }
}

TEST_F(DungeonLights, NarrowRoomGetsOneCandleGroupAtMost) {
  int rooms = 0;
  for (std::uint32_t seed = 1; seed <= 200; ++seed) {
    MAKE_LIT_ROOM_OR_SKIP(Kind::Tomb, seed, 16, RoomType::Room, sf::IntRect(100, 120, 7, 6));
    g().placeLights();
    const auto found = objects();
    const auto it = found.find("wo/candle_stand");
    if (it == found.end()) continue;
    ++rooms;
    EXPECT_EQ(it->second, 1);
  }
  EXPECT_GT(rooms, 0);
  // Wider rooms may take more: 24 wide asks for 2 or 4 groups.
  int most = 0;
  for (std::uint32_t seed = 1; seed <= 100; ++seed) {
    MAKE_LIT_ROOM_OR_SKIP(Kind::Tomb, seed, 16, RoomType::Room, sf::IntRect(100, 120, 24, 6));
    g().placeLights();
    const auto found = objects();
    if (found.count("wo/candle_stand") != 0) most = std::max(most, found.at("wo/candle_stand"));
  }
  EXPECT_EQ(most, 4);
}

TEST_F(DungeonLights, LanternsWithoutCeilingDrawOnlyTheirCount) {
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    MAKE_LIT_ROOM_OR_SKIP(Kind::Ruins, seed, 10);
    for (int x = 100; x < 110; ++x) {
      for (int y = 121; y <= 126; ++y) g().mBlocks.at(x, y).writeForeground(Block());
    }
    const Random before = random();
    g().placeLights();
    EXPECT_TRUE(objects().empty());
    EXPECT_EQ(test::DrawsBetween(before, random()), 1);
  }
  // Under a ceiling, two or three lanterns hang from it.
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    MAKE_LIT_ROOM_OR_SKIP(Kind::Ruins, seed, 10);
    g().placeLights();
    const auto& layer = g().mObjects[0];
    EXPECT_GE(layer.size(), 2u);
    EXPECT_LE(layer.size(), 3u);
    for (const WorldObjectInfo& woi : layer) {
      EXPECT_EQ(woi.y, 120);
      EXPECT_EQ(sf::Vector2i(woi.attachX, woi.attachY), sf::Vector2i(woi.x, 121));
    }
  }
}

TEST_F(DungeonLights, BoneDustOnTheFloorsOfATombsOrdinaryRooms) {
  int dusty = 0;
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    MAKE_LIT_ROOM_OR_SKIP(Kind::Tomb, seed, 0, RoomType::Hall, sf::IntRect(100, 120, 24, 6));
    g().scatterBoneDust();
    const auto& layer = g().mObjects[0];
    dusty += !layer.empty();
    for (const WorldObjectInfo& woi : layer) {
      EXPECT_EQ(GetResourceName(woi.type), "wo/bones_dust");
      EXPECT_EQ(woi.y, 115);  // on the floor row, nowhere else in the room
    }
  }
  EXPECT_GT(dusty, 5);
  EXPECT_LT(dusty, 35);

  // Special rooms and other kinds get none, and draw nothing.
  struct Case {
    Kind kind;
    RoomType type;
  };
  for (const Case c : {Case{Kind::Tomb, RoomType::Entrance}, Case{Kind::Tomb, RoomType::TombsAntechamber},
                       Case{Kind::Tomb, RoomType::TombsChamber}, Case{Kind::Tomb, RoomType::Graves},
                       Case{Kind::Tomb, RoomType::Library}, Case{Kind::Ruins, RoomType::Room},
                       Case{Kind::Cathedral, RoomType::Room}}) {
    MAKE_LIT_ROOM_OR_SKIP(c.kind, 3, 0, c.type);
    const Random before = random();
    g().scatterBoneDust();
    EXPECT_TRUE(objects().empty());
    EXPECT_EQ(test::DrawsBetween(before, random()), 0) << static_cast<int>(c.type);
  }
}

}  // namespace
}  // namespace tq
