// The region scene run end to end by the test game over the built default
// package, headless: a generated test region entered (player, camera bounds,
// fluids, block emitters by graphics level, clock, mini-map), frames run with
// a mined block and a placed block going through the event pump and its host,
// the region left, and a second region entered with the same scene, the
// player's state carried over. A game error inside a frame restarts the
// region, five times at most. A held move key walks the player.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "physics/support/physics_world.h"
#include "scene/support/package_game.h"
#include "scene/support/test_game.h"
#include "support/capture_logger.h"
#include "tq/common/random/crandom.h"
#include "tq/common/gameerror.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/component/particleemitter.h"
#include "tq/component/renderable.h"
#include "tq/component/humanoid.h"
#include "tq/component/mob.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/renderer/sprites/blockspritemanager.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/system/input/inputaction.h"
#include "tq/system/input/inputmanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"

namespace tq::test {
namespace {

constexpr std::uint16_t kMagma = 139;
constexpr int kMagmaCells = 8;

class RegionRun : public PackageGameTest {
 protected:
  void SetUp() override {
    PackageGameTest::SetUp();
    if (setUpStopped()) return;
    CSrand(5);
    game = std::make_unique<TestGame>();
    game->addRegion(RegionType::Test, 1201u, "The Flat");
    game->addRegion(RegionType::Test2, 1202u, "The Pools");
    game->props.worldTime = 30000.0;
    // A row of magma cells in the open sky, on cells whose coordinates add
    // up to an even number.
    game->afterGeneration = [] {
      for (int k = 0; k < kMagmaCells; ++k) {
        gCore->world->setBlock(static_cast<std::uint32_t>(300 + 4 * k), 480u, Block(kMagma));
      }
    };
  }

  RegionScene& scene() { return game->scene(); }

  // Emitters within a block and a half of the cell.
  static int emittersNear(int x, int y) {
    int found = 0;
    for (ParticleEmitter& emitter : gCore->entitySystem->getComponentArray<ParticleEmitter>()) {
      if (emitter.id == InvalidComponentID || emitter.marked) continue;
      // An attached emitter stands where its parent does.
      Entity& e = emitter.getEntity();
      const bool attached = e.has<Renderable>() && e.get<Renderable>().hasParent;
      const sf::Vector2<double> p =
          attached ? gCore->entitySystem->getEntity(e.get<Renderable>().parent).position : e.position;
      if (std::abs(p.x - (x + 0.5)) <= 1.5 && std::abs(p.y - (y + 0.5)) <= 1.5) ++found;
    }
    return found;
  }
  static int magmaCellsWithEmitters() {
    int cells = 0;
    for (int k = 0; k < kMagmaCells; ++k) cells += emittersNear(300 + 4 * k, 480) > 0;
    return cells;
  }
  // The top row of full foreground blocks in the column.
  static int surfaceRow(int x) {
    const World& world = *gCore->world;
    for (int y = world.bounds.top; y > world.bounds.top - world.bounds.height; --y) {
      const Block block = world.getBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
      if (block.type != 0 && GetBlockInfo(block.type, true).collision == COLLISION_TYPE_FULL) return y;
    }
    return -1;
  }
  static int fluidCells() {
    int cells = 0;
    for (int x = 256; x < 512; ++x) {
      for (int y = 256; y < 512; ++y) cells += gCore->fluidManager->hasFluidAt(x, y);
    }
    return cells;
  }

};

TEST_F(RegionRun, AGeneratedRegionIsEnteredRunAndLeftAndTheNextOneEnteredWithTheSameScene) {
  gCore->graphicsSettings.graphicsLevel = 2;
  std::string whyNot;
  ASSERT_TRUE(game->enterRegion(0, {}, &whyNot)) << whyNot;
  RegionScene& s = scene();
  World* firstWorld = gCore->world;
  ASSERT_NE(firstWorld, nullptr);

  // Entered: a live player with its control, the whole world as the camera
  // bounds (a test region), the clock of the saved world time, emitters on
  // the magma cells at graphics level 2 and a mini-map of the world.
  const EntityID player = s.mEventState.mPlayerEntity;
  ASSERT_TRUE(gCore->entitySystem->has(player));
  EXPECT_TRUE(s.mEventState.mAlive);
  EXPECT_TRUE(gCore->entitySystem->getEntity(player).has<PlayerControl>());
  EXPECT_EQ(s.mCameraBounds, firstWorld->bounds);
  EXPECT_EQ(s.mEventState.mRegionType, static_cast<int>(RegionType::Test));  // what the handlers branch on
  EXPECT_DOUBLE_EQ(s.mWorldClock, 30000.0);
  EXPECT_TRUE(game->regionEntered);
  EXPECT_EQ(game->props.lastVisitedSafeRegion, 0);
  EXPECT_EQ(magmaCellsWithEmitters(), kMagmaCells);
  ASSERT_NE(s.inGameGui(), nullptr);
  EXPECT_EQ(s.inGameGui(), gCore->inGameGui);
  const auto& map = s.inGameGui()->mMiniMapCells;
  EXPECT_EQ(map.width(), 3 * 128);
  EXPECT_EQ(map.height(), 3 * 128);

  // A 2 x 2 map cell deep in the ground, mined down to one block.
  const int surface = surfaceRow(384);
  ASSERT_GT(surface, 266);
  const int cx = 384 / 2;
  const int cy = (surface - 6) / 2;
  EXPECT_EQ(map.at(cx, cy).solid, true);
  const std::uint16_t ground = gCore->world->getBlock(2u * cx, 2u * cy).type;
  const BlockInfo& groundInfo = GetBlockInfo(ground, true);
  for (const auto& [dx, dy] : std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 1}}) {
    EvMineBlock mine;
    mine.entity = player;
    mine.x = static_cast<std::uint32_t>(2 * cx + dx);
    mine.y = static_cast<std::uint32_t>(2 * cy + dy);
    mine.miningType = groundInfo.damageType;
    mine.miningLevel = groundInfo.miningLevel;
    mine.damage = 1000.0;
    s.stream(mine);
  }
  // A magma block placed on an even cell of the sky gets its emitter.
  EvSetBlock place;
  place.type = kMagma;
  place.x = 360;
  place.y = 470;
  s.stream(place);
  game->runFrames(60);
  ASSERT_TRUE(game->inRegion());
  EXPECT_EQ(gCore->world->getBlock(2u * cx, 2u * cy).type, 0);
  EXPECT_EQ(map.at(cx, cy).solid, false) << "the mined cells reach the mini-map";
  EXPECT_GT(emittersNear(360, 470), 0) << "the placed block's emitter comes through the host";
  EXPECT_NEAR(s.mWorldClock, 30000.0 + 120.0, 1.0);
  EXPECT_GT(s.mFrameCount, 0);

  // Leaving keeps the player's sections; the scene is back to its reset.
  s.mUnlockedDoors.push_back({1, 4});
  game->leaveRegion();
  EXPECT_FALSE(game->carriedState().empty());
  EXPECT_FALSE(game->carriedInventory().empty());
  EXPECT_EQ(gCore->world, nullptr);
  EXPECT_EQ(gCore->inGameGui, nullptr);
  EXPECT_TRUE(s.mSystems.empty());
  EXPECT_EQ(s.mEventState.mPlayerEntity, InvalidID);

  // The second region, at the lowest graphics level: pools of water, no
  // emitters, the door unlocked in the first region carried over.
  gCore->graphicsSettings.graphicsLevel = 0;
  ASSERT_TRUE(game->enterRegion(1, {}, &whyNot)) << whyNot;
  ASSERT_NE(gCore->world, nullptr);
  EXPECT_TRUE(gCore->entitySystem->has(s.mEventState.mPlayerEntity));
  EXPECT_EQ(s.mRegionIndex, 1);
  EXPECT_EQ(s.mCameraBounds, gCore->world->bounds);
  EXPECT_GT(fluidCells(), 0);
  EXPECT_EQ(magmaCellsWithEmitters(), 0);
  ASSERT_EQ(s.mUnlockedDoors.size(), 1u);
  EXPECT_EQ(s.mUnlockedDoors[0].region, 1);
  EXPECT_EQ(s.mUnlockedDoors[0].door, 4);
  EXPECT_EQ(game->props.lastVisitedSafeRegion, 1);
  game->runFrames(30);
  EXPECT_TRUE(game->inRegion());
  EXPECT_EQ(game->gameErrors(), 0);
}

TEST_F(RegionRun, AGameErrorInAFrameRestartsTheRegionFiveTimesAndTheSixthIsFatal) {
  ASSERT_TRUE(game->enterRegion(0));
  LogCapture log;
  for (int error = 1; error <= TestGame::kMaxRestarts; ++error) {
    scene().addTimer([] { throw GameError("broken frame"); }, 0.0);
    game->runFrames(2);
    ASSERT_TRUE(game->inRegion()) << "restart " << error;
    EXPECT_EQ(game->gameErrors(), error);
    EXPECT_TRUE(gCore->entitySystem->has(scene().mEventState.mPlayerEntity));
  }
  int notices = 0;
  for (const Notification& n : gCore->getNotifications()) notices += n.text == "Game Error. Restarting...";
  EXPECT_EQ(notices, TestGame::kMaxRestarts);

  scene().addTimer([] { throw GameError("broken frame"); }, 0.0);
  bool fatal = false;
  try {
    game->runFrames(2);
  } catch (const GameError&) {
    ADD_FAILURE() << "the sixth error escaped as a game error";
  } catch (const std::runtime_error&) {
    fatal = true;
  }
  gFatalRaised = false;
  EXPECT_TRUE(fatal);
  EXPECT_TRUE(log.contains("Game Error!"));
  EXPECT_FALSE(game->inRegion());
}

TEST_F(RegionRun, TheHeldMoveKeyWalksThePlayerThroughTheRegion) {
  ASSERT_TRUE(game->enterRegion(0));
  game->runFrames(80);  // landed, and the arrival's iris has opened (no walking before)
  ASSERT_FALSE(scene().mInCutscene);
  const EntityID player = scene().mEventState.mPlayerEntity;
  ASSERT_TRUE(gCore->entitySystem->has(player));
  InputManager& input = *gCore->inputManager;
  const int right = input.keyForAction(IA_MOVE_RIGHT);
  ASSERT_GE(right, 0);
  const double startX = gCore->entitySystem->getEntity(player).position.x;

  input.setKeyReader([right](int key) { return key == right; });
  game->runFrames(60);
  const double walkedX = gCore->entitySystem->getEntity(player).position.x;
  EXPECT_GT(walkedX, startX + 1.0) << "a second of the key held moves the body right";

  input.setKeyReader([](int) { return false; });
  game->runFrames(60);
  EXPECT_LT(std::abs(gCore->entitySystem->getEntity(player).position.x - walkedX), 1.5) << "let go, it stops";
  EXPECT_EQ(game->gameErrors(), 0);
}


// The townsfolk of a generated town stand on the floors of their houses:
// under a roof, before the house's back wall, not on a roof or in the open.
TEST_F(RegionRun, TownsfolkStandOnTheFloorsOfTheirHouses) {
  int townsfolk = 0;
  for (const std::uint32_t seed : {31u, 977u, 4000000000u}) {
    SCOPED_TRACE(seed);
    game.reset();
    game = std::make_unique<TestGame>();
    game->addRegion(RegionType::Town, seed, "Testford");
    ASSERT_TRUE(game->enterRegion(0));
    game->runFrames(2);  // spawned where they were put, before they walk
    const World& world = *gCore->world;
    auto solid = [&world](int x, int y) {
      const Block b = world.getBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
      return b.type != 0 && GetBlockInfo(b.type, true).collision == COLLISION_TYPE_FULL;
    };
    for (Mob& mob : gCore->entitySystem->getComponentArray<Mob>()) {
      if (mob.id == InvalidComponentID || mob.marked || mob.type != 16) continue;
      const sf::Vector2<double> at = mob.getEntity().position;
      SCOPED_TRACE(::testing::Message() << "townsperson at " << at.x << ", " << at.y);
      ++townsfolk;
      // The body's position stands a little above its feet: the floor is
      // the first solid cell within three below it.
      const int x = FloorToInt(at.x);
      int floor = FloorToInt(at.y);
      while (floor > FloorToInt(at.y) - 3 && !solid(x, floor)) --floor;
      ASSERT_TRUE(solid(x, floor)) << "nothing under the feet";
      const int feet = floor + 1;
      EXPECT_NE(world.getBackgroundBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(feet)).type, 0)
          << "no house wall behind";
      bool roofed = false;
      for (int up = 3; up <= 12 && !roofed; ++up) roofed = solid(x, feet + up);
      EXPECT_TRUE(roofed) << "no roof overhead";
    }
    game->leaveRegion();
  }
  EXPECT_GE(townsfolk, 6);
}

}  // namespace
}  // namespace tq::test
