#pragma once

// A region scene's game over the built default package, for the tests that
// play a region headless: the core started over the package (the test is
// skipped when it is not built), the block pictures taken out while the game
// runs (a headless core makes no sheet texture to cut them from), and after
// the test the game gone, the key reader let go and the pictures back.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "physics/support/physics_world.h"
#include "scene/support/test_game.h"
#include "tq/common/random/crandom.h"
#include "tq/game/gameseed.h"
#include "tq/renderer/renderhost.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/input/inputmanager.h"

namespace tq::test {

class PackageGameTest : public PhysicsWorldTest {
 protected:
  // Derived set-ups call this first and return when it skipped or failed.
  void SetUp() override {
    if (!startOverPackage(VELMORA_DEFAULT_PACKAGE)) {
      GTEST_SKIP() << "no default package at " << VELMORA_DEFAULT_PACKAGE << " (build velmora_package)";
    }
    ASSERT_TRUE(gCore->resourcesLoaded.load());
    mBlockSprites = std::exchange(gCore->blockSprites, nullptr);
  }
  bool setUpStopped() const { return IsSkipped() || HasFatalFailure(); }
  // The window a pointer is aimed through, 1280 x 720, until the test ends.
  void useWindow() {
    if (!mWindowSet) mWindowSize = std::exchange(gRenderHost.windowSize, sf::Vector2u(1280, 720));
    mWindowSet = true;
  }

  // A new game in a flat test region at noon, `build` run on its blocks as
  // it is generated, entered and past the arrival's iris.
  void enterTheFlat(unsigned randomSeed, std::uint32_t regionSeed, std::function<void()> build) {
    CSrand(randomSeed);
    game = std::make_unique<TestGame>();
    game->addRegion(RegionType::Test, regionSeed, "The Flat");
    game->props.worldTime = 30000.0;
    game->afterGeneration = std::move(build);
    ASSERT_TRUE(game->enterRegion(0));
    game->runFrames(80);
    ASSERT_FALSE(game->scene().mInCutscene);
  }

  // A new game planned from the seed text as a new game plans it, the
  // region entered by its door (the cosmetic randomness seeded first) and
  // past the arrival's landing.
  void enterPlannedRegion(const char* seedText, unsigned randomSeed, int region, int door) {
    game.reset();
    CSrand(randomSeed);
    game = std::make_unique<TestGame>();
    GameSeed seed;
    ASSERT_TRUE(seed.fromString(false, seedText));
    game->takePlannedGame(seed);
    std::string whyNot;
    Arrival arrival;
    arrival.door = door;
    ASSERT_TRUE(game->enterRegion(region, arrival, &whyNot)) << whyNot;
    game->runFrames(80);
  }

  void TearDown() override {
    if (gCore != nullptr && gCore->inputManager != nullptr) gCore->inputManager->setKeyReader([](int) { return false; });
    game.reset();
    if (gCore != nullptr) gCore->blockSprites = mBlockSprites;
    if (mWindowSet) gRenderHost.windowSize = mWindowSize;
    PhysicsWorldTest::TearDown();
  }

  std::unique_ptr<TestGame> game;
  BlockSpriteManager* mBlockSprites = nullptr;
  bool mWindowSet = false;
  sf::Vector2u mWindowSize;
};

}  // namespace tq::test
