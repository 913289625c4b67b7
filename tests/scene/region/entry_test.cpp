// Entering a region: doors unlocked elsewhere, camera bounds, character
// traits, free play, the first entry of a story game, the mini-map, and the
// emitter objects of blocks.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "scene/support/package_world.h"
#include "physics/support/physics_world.h"
#include "renderer/installed_sprites.h"
#include "renderer/sprite_fixtures.h"
#include "support/capture_logger.h"
#include "scene/support/fake_game.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/humanoid.h"
#include "tq/component/interactive.h"
#include "tq/component/mob.h"
#include "tq/component/renderable.h"
#include "tq/component/worldobject.h"
#include "tq/game/gameservices.h"
#include "tq/game/items/itemfactory.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/physics/physicssystem.h"
#include "tq/renderer/sprites/blockspritemanager.h"
#include "tq/renderer/tiles/fowmanager.h"
#include "tq/renderer/renderer.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/gameplay/combatsystem.h"
#include "tq/system/core/core.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/system/gameplay/decorationsystem.h"
#include "tq/system/gameplay/spawnersystem.h"
#include "tq/system/fluids/firemanager.h"
#include "tq/system/gameplay/healthsystem.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/world/region.h"
#include "tq/world/world.h"
#include "tq/world/worldobjectinfo.h"

namespace tq::test {
namespace {

// Three regions; the first is the current one.
class EntryGame : public FakeGame {
 public:
  EntryGame() { regions.resize(3); }
};

// Makes bare world objects and writes down what was asked for.
class RecordingFactory : public ItemFactory {
 public:
  EntityID createWorldObject(const WorldObjectInfo& info) override {
    made.push_back({info.type, info.x, info.y});
    return gCore->entitySystem->createEntity().id;
  }
  EntityID createItem(ResourceID) override { return InvalidID; }
  EntityID createBlockItem(std::uint16_t, bool) override { return InvalidID; }
  std::string generateItemName(std::span<const ItemAspect>, Random&, const std::string& base) override {
    return base;
  }
  EntityID tryCreateAttachedPlant(ResourceID, int, int, float, bool) override { return InvalidID; }
  void tryCreateBridge(int, int, int, int, int) override {}
  EntityID createStuckItem(int, int, sf::Vector2f, sf::Vector2f, bool, float) override { return InvalidID; }
  EntityID createArrow(bool, EntityID, sf::Vector2<double>, sf::Vector2f) override { return InvalidID; }
  EntityID createBasicSpriteEntity(ResourceID, bool, float, float) override { return InvalidID; }

  struct Made {
    ResourceID type;
    int x;
    int y;
  };
  int count(const char* type) const {
    int n = 0;
    for (const Made& m : made) n += m.type == GetResourceID(type) ? 1 : 0;
    return n;
  }
  std::vector<Made> made;
};

class RegionEntryTest : public PhysicsWorldTest {
 protected:
  void SetUp() override {
    PhysicsWorldTest::SetUp();
    blocks.simple("stone");
    blocks.simple("magma");
    blocks.simple("ice");
    blocks.simple("rust_pipe");
    blocks.simple("gold_ore");
    blocks.simple("glowing", R"("internal_wo": "wo/ore_glow")");
    blocks.simple("egg", R"("internal_wo": "wo/ore_glow_egg")");
    blocks.fg("stone").fg("magma").fg("ice").fg("rust_pipe").fg("glowing").fg("egg").fg("gold_ore");
    installWorld();
    world->bounds = sf::IntRect(256, 511, 256, 256);
    world->region = &game.regions[0];
    game.regions[0].type = RegionType::SubRoom;
    gGame = &game;
    gCore->fluidManager->attachToRegion();
    gCore->settings->set("debug_disable_spawn", true);
    gCore->graphicsSettings.graphicsLevel = 0;
    SetSoundHookForTests([this](int sfx, double, double, float) { sounds.push_back(sfx); });
    sprites.use({Map("sprite/gui/i_door_new", {Mode("icon", {Frame(0, 0, 8, 8, 4, 4)})}),
                 Map("sprite/gui/i_door_new_anchored", {Mode("icon", {Frame(8, 0, 8, 8, 4, 4)})})});
    scene = std::make_unique<RegionScene>(&game);
    scene->mInGameGUI = std::make_unique<gui::InGameGUI>();
  }
  void TearDown() override {
    scene.reset();
    SetSoundHookForTests(nullptr);
    SetItemFactoryForTests(nullptr);
    gGame = nullptr;
    if (gCore != nullptr && gCore->fluidManager != nullptr) gCore->fluidManager->reset();
    sprites.uninstall();
    PhysicsWorldTest::TearDown();
  }

  // A locked door of the current region leading to door `toDoor` of region
  // `toRegion`, with its lock sprite.
  Interactive& makeDoor(int doorIndex, int toRegion, int toDoor, bool keyed) {
    Entity& lock = makeEntity("lock");
    Entity& e = makeEntity("door", {300.0, 301.0});
    e.add(WorldObject());
    Interactive door;
    door.kind = 3;
    door.doorIndex = doorIndex;
    door.toRegion = toRegion;
    door.toRegionDoor = toDoor;
    door.locked = true;
    if (keyed) door.keys.push_back(GetResourceID("item/key_iron"));
    door.lockEntity = lock.id;
    return e.add(door);
  }
  Interactive& door(EntityID id) { return gCore->entitySystem->getEntity(id).get<Interactive>(); }

  std::vector<EntityID> killed() {
    std::vector<EntityID> out;
    for (const EvKillEntity& k : PostedEvents<EvKillEntity>(*scene)) out.push_back(k.entity);
    return out;
  }

  EntryGame game;
  InstalledSprites sprites;
  std::unique_ptr<RegionScene> scene;
  std::vector<int> sounds;
};

TEST_F(RegionEntryTest, UnlockingADoorRemembersBothSidesUnlessTheOtherIsInThisRegion) {
  LogCapture log;
  Interactive& away = makeDoor(4, 2, 7, true);
  const EntityID lock = away.lockEntity;
  scene->unlockDoor(away);
  EXPECT_FALSE(away.locked);
  EXPECT_EQ(away.lockEntity, InvalidID);
  // The key still names what the door's one slot holds.
  EXPECT_EQ(away.keys.size(), 1u);
  EXPECT_EQ(killed(), std::vector<EntityID>{lock});
  ASSERT_EQ(scene->mUnlockedDoors.size(), 2u);
  EXPECT_EQ(scene->mUnlockedDoors[1].region, 2);
  EXPECT_EQ(scene->mUnlockedDoors[1].door, 7);
  EXPECT_FALSE(log.contains("Unlocking doors in the same region are unsupported!"));

  scene->mUnlockedDoors.clear();
  Interactive& inside = makeDoor(5, 0, 6, true);
  scene->unlockDoor(inside);
  ASSERT_EQ(scene->mUnlockedDoors.size(), 1u);
  EXPECT_EQ(scene->mUnlockedDoors[0].region, 0);
  EXPECT_EQ(scene->mUnlockedDoors[0].door, 5);
  EXPECT_TRUE(log.contains("Unlocking doors in the same region are unsupported!"));
}

TEST_F(RegionEntryTest, DoorsUnlockedElsewhereOpenOnceWithTheNewDoorMarker) {
  const EntityID far = makeDoor(4, 1, 2, true).getEntity().id;
  const EntityID other = makeDoor(9, 1, 3, true).getEntity().id;
  const EntityID lock = door(far).lockEntity;
  scene->mUnlockedDoors = {{0, 4}, {1, 9}};

  scene->enter();
  EXPECT_FALSE(door(far).locked);
  EXPECT_EQ(door(far).sprite.getTextureRect(), sf::IntRect(0, 0, 8, 8));
  EXPECT_TRUE(door(other).locked);  // its pair names another region
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), SFX_DOOR_WOOD_OPEN), 1);
  EXPECT_EQ(killed(), std::vector<EntityID>{lock});

  sounds.clear();
  scene->enter();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), SFX_DOOR_WOOD_OPEN), 0);
  EXPECT_TRUE(killed().empty());
}

// The far side of a keyed pair is built locked with the invalid id in its
// one slot (as a saved door comes back): it opens as a door with no key does.
TEST_F(RegionEntryTest, ALockedDoorWithoutAKeyIsOpenedWithAWarning) {
  LogCapture log;
  const EntityID keyless = makeDoor(3, 1, 1, false).getEntity().id;
  const EntityID keyed = makeDoor(6, 1, 2, true).getEntity().id;
  Interactive& farSide = makeDoor(8, 2, 5, false);
  farSide.keys.push_back(ResourceID());
  const EntityID far = farSide.getEntity().id;
  scene->enter();
  EXPECT_FALSE(door(keyless).locked);
  EXPECT_TRUE(door(keyed).locked);
  EXPECT_FALSE(door(far).locked);
  EXPECT_EQ(door(far).lockEntity, InvalidID);
  EXPECT_EQ(log.count("Player on wrong side of locked door, so unlocking it..."), 2);
  ASSERT_EQ(scene->mUnlockedDoors.size(), 4u);
  EXPECT_EQ(scene->mUnlockedDoors[0].door, 3);
  EXPECT_EQ(scene->mUnlockedDoors[1].region, 1);
  EXPECT_EQ(scene->mUnlockedDoors[2].door, 8);
  EXPECT_EQ(scene->mUnlockedDoors[3].region, 2);
  EXPECT_EQ(scene->mUnlockedDoors[3].door, 5);
}

TEST_F(RegionEntryTest, CameraBoundsGrowOutsideTheOpenRegionTypes) {
  const std::vector<int> open = {3, 4, 5, 6, 7, 18, 21, 23, 25, 27, 28, 29};
  for (int type = 0; type <= 31; ++type) {
    SCOPED_TRACE(type);
    game.regions[0].type = static_cast<RegionType>(type);
    scene->enter();
    const bool atBounds = std::find(open.begin(), open.end(), type) != open.end();
    const sf::IntRect expected = atBounds ? sf::IntRect(256, 511, 256, 256) : sf::IntRect(254, 513, 260, 260);
    EXPECT_EQ(scene->mCameraBounds, expected);
  }
}

TEST_F(RegionEntryTest, CharacterClockAndStoryStart) {
  game.props.seed.character = 132;
  game.props.worldTime = 86400.0 * 2 + 21600.0;
  scene->enter();
  EXPECT_DOUBLE_EQ(scene->mTimeScale, 1.1);
  EXPECT_DOUBLE_EQ(scene->mWorldClock, 86400.0 * 2 + 21600.0);
  EXPECT_DOUBLE_EQ(gCore->renderer->mTimeOfDay, 0.25);
  EXPECT_EQ(game.props.lastVisitedSafeRegion, 0);

  scene->mTimeScale = 1.0;
  game.props.seed.character = 0;
  game.regions[0].respawnOutside = true;
  game.props.lastVisitedSafeRegion = 5;
  scene->enter();
  EXPECT_DOUBLE_EQ(scene->mTimeScale, 1.0);
  EXPECT_EQ(game.props.lastVisitedSafeRegion, 5);
}

TEST_F(RegionEntryTest, OneCharacterSeesAroundOresFromTheStart) {
  FowManager::createChunks();
  gCore->renderer->mOwnsFowChunks = true;
  gCore->renderer->createFowManager();
  FowManager& fog = *gCore->renderer->mFowManager;
  setCell(300, 300, blocks.id("gold_ore"));
  setCell(400, 400, blocks.id("stone"));
  game.props.seed.character = 8;
  scene->enter();
  EXPECT_EQ(fog.getCell(301, 299)->state, 2);
  EXPECT_EQ(fog.getCell(302, 300)->state, 1);
  EXPECT_EQ(fog.getCell(298, 302)->state, 1);
  EXPECT_EQ(fog.getCell(303, 300)->state, 0);
  EXPECT_EQ(fog.getCell(401, 400)->state, 0);
}

TEST_F(RegionEntryTest, NoDeathInFreePlayOrWithBothDebugSwitches) {
  struct Case {
    GameMode mode;
    bool debug;
    bool disableDeath;
    bool noDeath;
  };
  for (const Case c : {Case{GameMode::Freeplay, false, false, true}, Case{GameMode::Beta, true, true, true},
                       Case{GameMode::Beta, true, false, false}, Case{GameMode::Beta, false, true, false}}) {
    SCOPED_TRACE(static_cast<int>(c.mode) * 100 + c.debug * 10 + c.disableDeath);
    game.props.seed.mode = c.mode;
    scene->mDebugMode = c.debug;
    gCore->settings->set("debug_disable_death", c.disableDeath);
    scene->enter();
    EXPECT_EQ(gCore->healthSystem->mPlayerInvulnerable, c.noDeath);
  }
}

TEST_F(RegionEntryTest, TheFirstEntryOfAStoryGameLightsEveryCheckpoint) {
  Entity& lamp = makeEntity("lamp");
  lamp.add(Renderable());
  lamp.disable<Renderable>();
  Entity& e = makeEntity("checkpoint", {320.0, 300.0});
  e.add(Renderable());
  Interactive checkpoint;
  checkpoint.kind = 9;
  checkpoint.locked = true;
  checkpoint.linked = lamp.id;
  e.add(checkpoint);
  const EntityID id = e.id;

  game.props.seed.mode = GameMode::Beta;
  game.props.hasStarted = true;
  scene->enter();
  EXPECT_FALSE(door(id).activated);  // a later entry only opens the iris

  game.props.hasStarted = false;
  scene->enter();
  EXPECT_TRUE(game.props.hasStarted);
  Entity& lit = gCore->entitySystem->getEntity(id);
  EXPECT_TRUE(lit.get<Interactive>().activated);
  EXPECT_FALSE(lit.get<Interactive>().locked);
  EXPECT_TRUE(lit.get<Renderable>().glowC);
  EXPECT_TRUE(lit.get<Renderable>().pointLight);
  EXPECT_TRUE(gCore->entitySystem->getEntity(lamp.id).get<Renderable>().enabled);
}

TEST_F(RegionEntryTest, MiniMapMarkersAndSmoothing) {
  Entity& chest = makeEntity("chest", {301.7, 40.2});
  chest.add(WorldObject());
  Interactive interactive;
  interactive.kind = 4;
  chest.add(interactive);
  scene->buildMiniMap();
  gui::InGameGUI& gui = *scene->mInGameGUI;
  EXPECT_EQ(gui.mMiniMapCells.width(), 384);
  EXPECT_EQ(gui.mMiniMapCells.at(10, 10).fogged, true);
  ASSERT_EQ(gui.mMiniMapMarks.size(), 1u);
  EXPECT_EQ(gui.mMiniMapMarks[0].x, 150);
  EXPECT_EQ(gui.mMiniMapMarks[0].y, 20);
  EXPECT_TRUE(gui.mMiniMapMarks[0].chest);

  // Six solid cells of a 3 x 3 fill its centre; five do not; the border stays.
  gui.mMiniMapCells.resize(6, 6, gui::InGameGUI::MiniMapCell());
  for (const auto& [x, y] : {std::pair{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}}) gui.mMiniMapCells.at(x, y).solid = true;
  for (const auto& [x, y] : {std::pair{3, 3}, {4, 3}, {5, 3}, {3, 4}, {5, 5}}) gui.mMiniMapCells.at(x, y).solid = true;
  SmoothMiniMap(gui);
  EXPECT_EQ(gui.mMiniMapCells.at(1, 1).solid, true);
  EXPECT_EQ(gui.mMiniMapCells.at(4, 4).solid, false);
  EXPECT_EQ(gui.mMiniMapCells.at(5, 4).solid, false);
}

// The player is made from the characters of the built default package.
class PlayerSetUpTest : public PhysicsWorldTest {
 protected:
  void SetUp() override {
    if (!startOverPackage(VELMORA_DEFAULT_PACKAGE)) {
      GTEST_SKIP() << "no default package at " << VELMORA_DEFAULT_PACKAGE << " (build velmora_package)";
    }
    packageWorld.install();
    mWorld->region = &game.regions[0];
    gGame = &game;
    scene = std::make_unique<RegionScene>(&game);
    scene->mInGameGUI = std::make_unique<gui::InGameGUI>();
  }
  void TearDown() override {
    scene.reset();
    gGame = nullptr;
    packageWorld.restore();
    PhysicsWorldTest::TearDown();
    packageWorld.freeChunks();
  }

  EntryGame game;
  std::unique_ptr<RegionScene> scene;
  PackageWorld packageWorld;
  std::unique_ptr<World>& mWorld = packageWorld.world;
};

TEST_F(PlayerSetUpTest, TheFreePlayPlayerWalksFaster) {
  mWorld->spawnX = 384;
  mWorld->spawnY = 300;
  double speed[2] = {};
  StatusEffect wound;
  wound.type = StatusEffectType::Bleed;
  scene->mKeptInjuries = {wound};
  for (const GameMode mode : {GameMode::Beta, GameMode::Freeplay}) {
    game.props.seed.mode = mode;
    scene->setUpPlayer();
    const EntityID player = scene->mEventState.mPlayerEntity;
    ASSERT_NE(player, InvalidID);
    Entity& e = gCore->entitySystem->getEntity(player);
    EXPECT_TRUE(e.has<PlayerControl>());
    EXPECT_EQ(e.get<Mob>().type, 1);
    EXPECT_EQ(e.get<Renderable>().depth, 99);
    speed[mode == GameMode::Freeplay] = e.get<Humanoid>().moveSpeed;
    EXPECT_EQ(scene->mInGameGUI->mFreeplayShown, mode == GameMode::Freeplay);
    EXPECT_EQ(gCore->combatSystem->mPlayerId, player);
    if (mode == GameMode::Beta) {
      // The kept wound comes back, then the spawning shield, once.
      const std::vector<EvApplyStatusEffect> effects = PostedEvents<EvApplyStatusEffect>(*scene);
      ASSERT_EQ(effects.size(), 2u);
      EXPECT_EQ(effects[0].effect.type, StatusEffectType::Bleed);
      EXPECT_EQ(effects[1].effect.type, StatusEffectType::Spawning);
      EXPECT_DOUBLE_EQ(effects[1].effect.duration, 2.5);
      EXPECT_EQ(effects[1].target, player);
      EXPECT_TRUE(scene->mKeptInjuries.empty());
      // One player at a time: the first goes before the next is made.
      gCore->entitySystem->removeEntity(player, 0);
      gCore->entitySystem->update();
    }
  }
  EXPECT_DOUBLE_EQ(speed[1], speed[0] * 1.3);
  EXPECT_TRUE(game.regionEntered);
}

TEST_F(PlayerSetUpTest, InitialiseMakesTheWorldGuiAndPlayerAndPrepareListsTheSystems) {
  const bool hadStreamer = gItemFactoryStreamer != nullptr;
  scene->initialise();
  std::unique_ptr<World> made(gCore->world);
  gCore->world = mWorld.get();
  EXPECT_NE(made.get(), mWorld.get());
  EXPECT_EQ(made->chunksWide(), 3);
  EXPECT_EQ(made->region, &game.regions[0]);
  EXPECT_FLOAT_EQ(scene->mLoadProgress, 5.0f / 6.0f);
  EXPECT_EQ(gCore->inGameGui, scene->mInGameGUI.get());
  EXPECT_NE(scene->mEventState.mPlayerEntity, InvalidID);
  EXPECT_NE(gItemFactoryStreamer, nullptr);
  if (!hadStreamer) {
    delete gItemFactoryStreamer;
    gItemFactoryStreamer = nullptr;
  }
  gCore->inGameGui = nullptr;
  gCore->fluidManager->reset();
  gCore->fireManager->reset();

  FowManager::createChunks();
  gCore->renderer->mOwnsFowChunks = true;
  scene->prepare();
  ASSERT_EQ(scene->mSystems.size(), 16u);
  EXPECT_EQ(scene->mSystems.front(), static_cast<ComponentSystem*>(gCore->spawnerSystem));
  EXPECT_EQ(scene->mSystems[1], static_cast<ComponentSystem*>(gCore->physicsSystem));
  EXPECT_EQ(scene->mSystems[9], static_cast<ComponentSystem*>(gCore->humanoidController));
  EXPECT_EQ(scene->mSystems.back(), static_cast<ComponentSystem*>(gCore->decorationSystem));
}

class BlockEmitterTest : public RegionEntryTest {
 protected:
  void SetUp() override {
    RegionEntryTest::SetUp();
    SetItemFactoryForTests(&factory);
  }
  std::uint16_t id(const char* key) { return blocks.id(key); }

  RecordingFactory factory;
};

TEST_F(BlockEmitterTest, ByGraphicsLevelAndCellParity) {
  setCell(300, 300, id("glowing"));  // even
  setCell(301, 300, id("glowing"));  // odd
  setCell(304, 304, id("egg"));      // a multiple of 8
  setCell(302, 300, id("egg"));      // even, not a multiple of 8
  setCell(310, 310, id("magma"));
  setCell(311, 310, id("magma"));
  setCell(312, 310, id("ice"));
  Block smoking;
  smoking.type = id("rust_pipe");
  smoking.variant = 9;
  world->setBlock(321, 320, smoking);
  setCell(323, 320, id("rust_pipe"));
  const int cells[][2] = {{300, 300}, {301, 300}, {304, 304}, {302, 300}, {310, 310},
                          {311, 310}, {312, 310}, {321, 320}, {323, 320}, {330, 330}};

  struct Case {
    int level;
    int glows;
    int eggs;
    int internal;  // the magma and ice on even cells and the smoking pipe
  };
  for (const Case c : {Case{0, 0, 0, 0}, Case{1, 1, 1, 0}, Case{2, 1, 1, 3}}) {
    SCOPED_TRACE(c.level);
    factory.made.clear();
    gCore->graphicsSettings.graphicsLevel = c.level;
    for (const auto& cell : cells) CreateBlockEmitters(cell[0], cell[1]);
    EXPECT_EQ(factory.count("wo/ore_glow"), c.glows);
    EXPECT_EQ(factory.count("wo/ore_glow_egg"), c.eggs);
    EXPECT_EQ(factory.count("wo/internal_emitter"), c.internal);
  }
  // Outside the chunk table every cell is empty.
  factory.made.clear();
  CreateBlockEmitters(-4, 10);
  CreateBlockEmitters(900, 10);
  EXPECT_TRUE(factory.made.empty());
}

}  // namespace
}  // namespace tq::test
