#pragma once
// Tests of a real game's region files over the built default package,
// headless: the game has one flat test region (regions of its own added
// before the first entry), its save file in the test's folder, and enters
// the region generated. Defines of the including file: VELMORA_DEFAULT_PACKAGE.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/support/game_region.h"
#include "physics/support/physics_world.h"
#include "tq/common/random/crandom.h"
#include "tq/renderer/sprites/blockspritemanager.h"
#include "tq/system/core/core.h"
#include "tq/system/resources/plantmanager.h"

namespace tq::test {

class GameRegionTest : public PhysicsWorldTest {
 protected:
  // World cells of the flat test region: its ground's top row, the row the
  // player and the objects stand in, and the columns spawned into.
  static constexpr int kGroundRow = 271;
  static constexpr int kStandRow = 272;

  void SetUp() override {
    if (!startOverPackage(VELMORA_DEFAULT_PACKAGE)) {
      GTEST_SKIP() << "no default package at " << VELMORA_DEFAULT_PACKAGE << " (build velmora_package)";
    }
    // Block pictures are cut from the sheet's texture, which a headless core
    // does not make: block items come without one.
    mBlockSprites = std::exchange(gCore->blockSprites, nullptr);
    CSrand(5);
    regions = std::make_unique<GameRegions>(gameTimings);
    game().mSavePath = folder.file("42.sav");
  }
  void TearDown() override {
    regions.reset();
    if (gCore != nullptr) gCore->blockSprites = mBlockSprites;
    PhysicsWorldTest::TearDown();
  }

  Game& game() { return *regions->game; }
  RegionScene& scene() { return regions->scene(); }

  // Adds the flat test region when the game has none, and enters region
  // index; a failure is the test's.
  void enter(int index = 0) {
    if (game().mRegions.empty()) regions->addRegion(RegionType::Test, 1201u, "The Flat");
    std::string whyNot;
    ASSERT_TRUE(regions->enter(index, &whyNot)) << whyNot;
  }

  // Plants of the package that stand on the ground, by plant table id.
  static std::vector<unsigned> StandingPlants() {
    std::vector<unsigned> ids;
    for (int id = 0; id < 64; ++id) {
      const PlantInfo* plant = GetPlantInfo(id);
      if (plant != nullptr && plant->type != PlantType::HangingPlant) ids.push_back(static_cast<unsigned>(id));
    }
    return ids;
  }

  // What one of the game's section writers writes.
  template <class Write>
  static std::string Written(Write&& write) {
    std::ostringstream out(std::ios::binary);
    write(static_cast<std::ostream&>(out));
    return out.str();
  }

  // The game's clock and waits, for a test that sets them before SetUp.
  GameTimings gameTimings;
  std::unique_ptr<GameRegions> regions;
  BlockSpriteManager* mBlockSprites = nullptr;
};

}  // namespace tq::test
