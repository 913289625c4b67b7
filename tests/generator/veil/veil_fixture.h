#pragma once
// The veil dungeon tests' core: the game's block table, the world objects
// the dungeon places (region and wooden doors, the four traps, torches) with small
// sprites, and veil dungeons made by a front with hand-made dungeons to
// furnish.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>

#include "generator/support/dungeon_fixture.h"
#include "generator/support/generator_fixture.h"
#include "generator/support/toolkit_fixture.h"
#include "renderer/sprite_fixtures.h"
#include "tq/generator/veil/veildungeongenerator.h"
#include "tq/renderer/sprites/spritedb.h"
#include "tq/world/region.h"

namespace tq::test {

class VeilTest : public DungeonPassTest {
 protected:
  void addContent(TestPackage& p) override {
    p.add("wo", "wo/door_internal", R"({"name": "Door", "type": "idoor", "sprite": "sprite/t/door"})");
    p.add("wo", "wo/door_wooden", R"({"name": "Door", "type": "door", "sprite": "sprite/t/door"})");
    p.add("wo", "wo/sandstone_switch", R"({"name": "Switch", "att": "normal", "sprite": "sprite/t/small"})");
    p.add("wo", "wo/sandstone_spikes", R"({"name": "Spikes", "att": "normal", "sprite": "sprite/t/wide"})");
    p.add("wo", "wo/brass_floor_widget", R"({"name": "Widget", "att": "normal", "sprite": "sprite/t/small"})");
    p.add("wo", "wo/brass_spikes_small", R"({"name": "Small spikes", "att": "normal", "sprite": "sprite/t/small"})");
    p.add("wo", "wo/torch", R"({"name": "Torch", "att": "side", "sprite": "sprite/t/small"})");
    SpriteDbFile sprites;
    sprites.maps.push_back(StandingSprite("sprite/t/small", 8, 8));
    sprites.maps.push_back(StandingSprite("sprite/t/wide", 16, 8));
    sprites.maps.push_back(StandingSprite("sprite/t/door", 8, 32));
    p.file("all_sprites.bin", SpriteDbBytes(sprites));
  }

  static Region VeilRegion(std::uint32_t seed = 2024) {
    return MakeRegion(RegionType::SubVeilDungeon, seed, "The Veiled Halls");
  }

  // The front's veil dungeon for the region, reset as the front resets it,
  // its grids sized as generate sizes them and its origin where the layout
  // puts it.
  VeilDungeonGenerator& veil(Region r = VeilRegion()) {
    mFront.reset();
    mRegion = std::move(r);
    VeilDungeonGenerator& g = MakeFrontGenerator<VeilDungeonGenerator>(mFront, mRegion);
    g.resetForAttempt();
    g.mPlanGrid.resize(64, 64, VeilDungeonGenerator::PlanCell());
    g.mUserBlocks.resize(256, 256, VeilDungeonGenerator::UserBlock());
    g.mDungeonOrigin = {40, 72};
    return g;
  }

  // Hands the dungeon to the generator with room infos as classifyRooms
  // gives them.
  static void UseDungeon(VeilDungeonGenerator& g, Dungeon d) {
    g.mDungeon = std::move(d);
    g.classifyRooms();
  }

  // The dungeon of the rooms (rects in dungeon cells) handed to the
  // generator and rasterised: rock round them, each room intact unless its
  // kind says otherwise.
  static void Lay(VeilDungeonGenerator& g, std::initializer_list<sf::IntRect> rooms,
                  std::initializer_list<int> kinds = {}) {
    Dungeon d = Cells(VeilDungeonGenerator::kDungeonWidth, VeilDungeonGenerator::kDungeonHeight,
                      DungeonCellType::Empty);
    auto kind = kinds.begin();
    for (const sf::IntRect& r : rooms) AddRoom(d, r, kind != kinds.end() ? *kind++ : kRoomIntact);
    UseDungeon(g, d);
    g.rasteriseDungeon();
  }

  // Every cell of the block rectangle (y-up) gets the foreground, on the wall.
  static void Fill(VeilDungeonGenerator& g, sf::IntRect rect, std::uint16_t fg, std::uint16_t wall) {
    for (int x = rect.left; x < rect.left + rect.width; ++x) {
      for (int y = rect.top - rect.height + 1; y <= rect.top; ++y) {
        if (!g.mBlocks.inBounds(x, y)) continue;
        g.mBlocks.at(x, y).writeForeground(Block(fg));
        g.mBlocks.at(x, y).writeBackground(Block(wall));
      }
    }
  }
};

}  // namespace tq::test
