#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "physics/support/physics_world.h"
#include "scene/support/event_host.h"
#include "system/support/null_item_factory.h"
#include "tq/common/random/crandom.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/effectable.h"
#include "tq/component/humanoid.h"
#include "tq/component/inventory.h"
#include "tq/component/mob.h"
#include "tq/component/renderable.h"
#include "tq/component/worldobject.h"
#include "tq/game/items/itemfactory.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/tiles/fowmanager.h"
#include "tq/renderer/renderer.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/core/graphicssettings.h"
#include "tq/world/blockinfo.h"
#include "tq/world/world.h"

namespace tq::test {
namespace {

// Makes the break particles as bare entities (the sprite kept in the name),
// as the game's factory would, without needing their sprite maps.
class ParticleFactory final : public NullItemFactory {
 public:
  EntityID createBasicSpriteEntity(ResourceID sprite, bool physics, float, float) override {
    Entity& e = gCore->entitySystem->createEntity();
    e.name = spriteName(sprite);
    if (physics) {
      e.add(Physics());
      e.disable<Physics>();
    }
    e.add(Renderable());
    e.disable<Renderable>();
    e.add(WorldObject());
    e.disable<WorldObject>();
    made.push_back(e.id);
    return e.id;
  }
  std::string spriteName(ResourceID id) {
    for (const char* stem : {"stone_big", "stone", "moss", "leaves", "goo", "wood_big", "wood", "tree"})
      for (int i = 1; i <= 4; ++i) {
        const std::string name = std::string("sprite/particle/") + stem + "_" + std::to_string(i);
        if (GetResourceID(name) == id) return name;
      }
    return "other";
  }
  std::vector<EntityID> made;
};

class RegionReactionsTest : public EventHandlerTest {
 protected:
  void SetUp() override {
    EventHandlerTest::SetUp();
    // Empty cells read as the first type of each list: keep it open.
    blocks.simple("air", R"("collision": "COLLISION_TYPE_NONE")");
    blocks.simple("stone");
    blocks.simple("wair", R"("collision": "COLLISION_TYPE_NONE")");
    blocks.simple("wstone");
    blocks.fg("air").fg("stone").wall("wair").wall("wstone");
    // Enough foreground types to reach the marked ids 33 and 37.
    for (int i = 0; i < 40; ++i) {
      blocks.simple("k" + std::to_string(i));
      blocks.fg("k" + std::to_string(i));
    }
    installWorld();
    world->bounds = sf::IntRect(256, 511, 256, 256);
    gCore->renderer->mViewRect = {256, 511, 256, 256};
    gCore->graphicsSettings.enableParticles = true;
    gCore->graphicsSettings.graphicsLevel = kGraphicsLevelHigh;
    region = std::make_unique<RegionScene>(nullptr);
    region->mInGameGUI = std::make_unique<gui::InGameGUI>();
    region->mInGameGUI->mMiniMapCells.resize(384, 384, gui::InGameGUI::MiniMapCell{});
    SetItemFactoryForTests(&factory);
  }
  void TearDown() override {
    SetItemFactoryForTests(nullptr);
    region.reset();
    EventHandlerTest::TearDown();
  }

  Entity& makePlayer() {
    Entity& e = makeEntity("player");
    region->mEventState.mPlayerEntity = e.id;
    region->mEventState.mAlive = true;
    return e;
  }
  // The foreground type with that id (the k blocks reach past 37).
  std::uint16_t keyWithId(int id) {
    for (int i = 0; i < 40; ++i)
      if (blocks.id("k" + std::to_string(i)) == id) return static_cast<std::uint16_t>(id);
    ADD_FAILURE() << "no block with id " << id;
    return 0;
  }
  template <class Record>
  std::vector<Record> regionPosted() {
    return PostedEvents<Record>(*region);
  }
  // How many of the factory's particles show sprites of the set.
  int madeOf(const std::string& stem) {
    int n = 0;
    for (EntityID id : factory.made) {
      const std::string name = gCore->entitySystem->getEntity(id).name.str();
      if (name.rfind("sprite/particle/" + stem + "_", 0) == 0 && name.size() == stem.size() + 18) ++n;
    }
    return n;
  }
  // The next normal deviate RandNormal(mean, sigma) draws after seeding.
  static double DeviateAfterSeed(std::uint32_t seed, double mean, double sigma) {
    CSrand(seed);
    ResetRandNormal();
    const double d = RandNormal(mean, sigma);
    CSrand(seed);
    ResetRandNormal();
    return d;
  }

  ParticleFactory factory;
  std::unique_ptr<RegionScene> region;
  std::vector<sf::Color> colours = {sf::Color(100, 90, 80), sf::Color(120, 110, 100)};
};

// --- Fluid statuses ---------------------------------------------------------

Status FluidStatusOf(StatusEffectType type, int tag, EffectDuration duration, int id, EntityID owner = InvalidID) {
  Status s;
  s.effect.type = type;
  s.effect.durationType = duration;
  s.tag = tag;
  s.owner = owner;
  s.statusId = id;
  return s;
}

TEST_F(RegionReactionsTest, LavaKeepsOnePermanentBurnAndLeavesATwoSecondOneOnlyWhenNothingElseBurns) {
  Entity& e = makeEntity("walker");
  e.add(Effectable());
  Effectable& fx = e.get<Effectable>();
  fx.submerged[static_cast<int>(Fluid::Lava)].full = true;

  region->updateFluidStatuses(e.id);
  auto applied = regionPosted<EvApplyStatusEffect>();
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_EQ(applied[0].target, e.id);
  EXPECT_EQ(applied[0].tag, EntityID(64u));
  EXPECT_EQ(applied[0].owner, InvalidID);
  EXPECT_FALSE(applied[0].notify);
  EXPECT_EQ(applied[0].effect.type, StatusEffectType::Ignite);
  EXPECT_EQ(std::string(applied[0].effect.altName.c_str()), "burning");
  EXPECT_EQ(applied[0].effect.durationType, EffectDuration::Permanent);
  EXPECT_DOUBLE_EQ(applied[0].effect.value, 1.0);

  // Still in lava with the burn in place: nothing more.
  fx.statuses.push_back(FluidStatusOf(StatusEffectType::Ignite, 64, EffectDuration::Permanent, 7));
  region->updateFluidStatuses(e.id);
  EXPECT_TRUE(regionPosted<EvApplyStatusEffect>().empty());

  // Out of the lava: the burn goes and a short one follows.
  fx.submerged[static_cast<int>(Fluid::Lava)].full = false;
  region->updateFluidStatuses(e.id);
  VisitPostedEvents(*region, [&](int kind, int, const void* record) {
    if (kind == EV_REMOVE_STATUS_EFFECT) {
      EXPECT_EQ(static_cast<const EvRemoveStatusEffect*>(record)->statusId, 7u);
    } else if (kind == EV_APPLY_STATUS_EFFECT) {
      const auto& after = *static_cast<const EvApplyStatusEffect*>(record);
      EXPECT_EQ(after.tag, InvalidID);
      EXPECT_EQ(after.effect.durationType, EffectDuration::Temporary);
      EXPECT_DOUBLE_EQ(after.effect.duration, 2.0);
    } else {
      ADD_FAILURE() << "kind " << kind;
    }
  });

  // Another ignite (a burning arrow's) already keeps it alight: no short burn.
  fx.statuses.push_back(FluidStatusOf(StatusEffectType::Ignite, 0, EffectDuration::Temporary, 8, EntityID(90u)));
  region->updateFluidStatuses(e.id);
  std::vector<int> kinds;
  VisitPostedEvents(*region, [&](int kind, int, const void*) { kinds.push_back(kind); });
  EXPECT_EQ(kinds, std::vector<int>{EV_REMOVE_STATUS_EFFECT});
}

TEST_F(RegionReactionsTest, SwampContaminatesOnlyMobs) {
  Entity& rock = makeEntity("rock");
  rock.add(Effectable()).submerged[static_cast<int>(Fluid::Swamp)].full = true;
  region->updateFluidStatuses(rock.id);
  EXPECT_TRUE(regionPosted<EvApplyStatusEffect>().empty());

  Entity& frog = makeEntity("frog");
  frog.add(Mob());
  frog.add(Effectable()).submerged[static_cast<int>(Fluid::Swamp)].full = true;
  region->updateFluidStatuses(frog.id);
  auto applied = regionPosted<EvApplyStatusEffect>();
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_TRUE(applied[0].notify);
  EXPECT_EQ(applied[0].tag, EntityID(65u));
  EXPECT_EQ(applied[0].effect.type, StatusEffectType::Poison);
  EXPECT_EQ(std::string(applied[0].effect.altName.c_str()), "contaminated");
  EXPECT_DOUBLE_EQ(applied[0].effect.value, 2.0);

  Effectable& fx = frog.get<Effectable>();
  fx.statuses.push_back(FluidStatusOf(StatusEffectType::Poison, 65, EffectDuration::Permanent, 3));
  fx.submerged[static_cast<int>(Fluid::Swamp)].full = false;
  region->updateFluidStatuses(frog.id);
  auto removed = regionPosted<EvRemoveStatusEffect>();
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_EQ(removed[0].statusId, 3u);

  // Without an Effectable nothing happens.
  region->updateFluidStatuses(makeEntity("plain").id);
  EXPECT_TRUE(regionPosted<EvApplyStatusEffect>().empty());
}

// --- Pushes, freeze, shakes -------------------------------------------------

TEST_F(RegionReactionsTest, RecoilOnTheGroundUsesOnlyTheSideAndInTheAirTheWholeOffset) {
  struct Case {
    bool grounded;
    sf::Vector2<double> offset;
    sf::Vector2<double> moved;
    sf::Vector2<double> impulse;
  };
  const Case cases[] = {{true, {3.0, 4.0}, {0.25, 0.0}, {2.0, 0.0}},
                        {true, {0.0, 4.0}, {-0.25, 0.0}, {-2.0, 0.0}},
                        {false, {-2.0, 1.0}, {-0.5, 0.25}, {-2.0, 2.0}},
                        {false, {0.0, -1.0}, {0.0, -0.25}, {2.0, 2.0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "grounded " << c.grounded << " dx " << c.offset.x);
    Entity& e = makeEntity("striker", {300.0, 300.0});
    e.add(Physics()).onGround = c.grounded;
    region->recoilEntity(e.id, c.offset);
    const Physics& p = e.get<Physics>();
    EXPECT_DOUBLE_EQ(e.position.x, 300.0 + c.moved.x);
    EXPECT_DOUBLE_EQ(e.position.y, 300.0 + c.moved.y);
    EXPECT_DOUBLE_EQ(p.position.x, e.position.x);
    EXPECT_DOUBLE_EQ(p.position.y, e.position.y);
    ASSERT_TRUE(p.hasPendingImpulse);
    EXPECT_DOUBLE_EQ(p.pendingImpulse.x, c.impulse.x);
    EXPECT_DOUBLE_EQ(p.pendingImpulse.y, c.impulse.y);
  }
}

TEST_F(RegionReactionsTest, TheLightShakeIsHalfAnOrdinaryOne) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    CSrand(seed);
    region->shakeCameraLight();
    const CameraController& camera = region->mCameraController;
    EXPECT_TRUE(camera.isShaking());
    EXPECT_GE(camera.getShakeAmplitude(), 0.5f * 0.05f);
    EXPECT_LE(camera.getShakeAmplitude(), 0.5f * 0.13f + 1e-6f);
  }
}

TEST_F(RegionReactionsTest, ActivationImpulseAndHitFreeze) {
  Entity& e = makeEntity("lever");
  e.add(Physics());
  region->applyActivationImpulse(e.id, {-0.5f, 1.0f}, 2.0);
  EXPECT_DOUBLE_EQ(e.get<Physics>().pendingImpulse.x, -6.0);
  EXPECT_DOUBLE_EQ(e.get<Physics>().pendingImpulse.y, 6.0);
  // A door's push on what stands in its swing (to the right).
  Entity& bystander = makeEntity("bystander");
  bystander.add(Physics());
  region->applyActivationImpulse(bystander.id, {1.0f, 0.4f}, 2.0);
  EXPECT_DOUBLE_EQ(bystander.get<Physics>().pendingImpulse.x, 6.0);
  EXPECT_NEAR(bystander.get<Physics>().pendingImpulse.y, 2.4, 1e-6);

  region->mHitFreezeStarted = true;
  region->startHitFreeze(2.0f);
  EXPECT_TRUE(region->mHitFreeze);
  EXPECT_FALSE(region->mHitFreezeStarted);
  EXPECT_NEAR(region->mHitFreezeTime, 0.12, 1e-9);
}

// --- Player queries ---------------------------------------------------------

TEST_F(RegionReactionsTest, PlayerQueriesReadTheBodyAndAnswerFalseWithoutAPlayer) {
  WithoutSystem bareHumanoids(gCore->humanoidController);
  EXPECT_FALSE(region->isPlayerBusy());
  EXPECT_FALSE(region->isPlayerActionBlocked());
  EXPECT_FALSE(region->isPlayerAirborne());

  Entity& player = makePlayer();
  Humanoid& h = player.add(Humanoid());
  Physics& body = player.add(Physics());
  h.acting = true;
  EXPECT_TRUE(region->isPlayerBusy());
  EXPECT_FALSE(region->isPlayerActionBlocked());
  h.actionsBlocked = true;
  EXPECT_TRUE(region->isPlayerActionBlocked());

  struct Case {
    bool onGround;
    double airTime;
    bool airborne;
  };
  for (const Case& c : {Case{false, 0.31, true}, Case{false, 0.3, false}, Case{true, 2.0, false}}) {
    body.onGround = c.onGround;
    body.airTime = c.airTime;
    EXPECT_EQ(region->isPlayerAirborne(), c.airborne) << c.onGround << " " << c.airTime;
  }

  region->mEventState.mAlive = false;
  EXPECT_FALSE(region->isPlayerBusy());
}

// --- Mini-map ---------------------------------------------------------------

TEST_F(RegionReactionsTest, ChangedBlocksMarkTheirCellTruncatingTowardsZero) {
  region->markMapCellChanged(5, -3);
  region->markMapCellChanged(-1, 1);
  region->markMapCellChanged(5, -3);
  EXPECT_EQ(region->mChangedMapCells, (std::vector<sf::Vector2i>{{2, -1}, {0, 0}, {2, -1}}));
}

TEST_F(RegionReactionsTest, CellsNeedTwoFullBlocksPerLayerAndKeepTheLastMarkedBlock) {
  const std::uint16_t stone = blocks.id("stone");
  const std::uint16_t air = blocks.id("air");
  const std::uint16_t wall = blocks.wallId("wstone");
  const std::uint16_t m33 = keyWithId(33);
  const std::uint16_t m37 = keyWithId(37);
  auto& map = region->mInGameGUI->mMiniMapCells;

  setCell(300, 300, stone, wall);
  setCell(300, 301, air, 0);
  region->fillMiniMapCell(150, 150);
  EXPECT_EQ(map.at(150, 150).solid, false);
  EXPECT_EQ(map.at(150, 150).wall, false);
  EXPECT_EQ(map.at(150, 150).fogged, true);  // left alone

  setCell(301, 300, m33, wall);
  setCell(301, 301, air, 0);
  setCell(300, 301, m37, 0);
  region->fillMiniMapCell(150, 150);
  EXPECT_EQ(map.at(150, 150).solid, true);
  EXPECT_EQ(map.at(150, 150).wall, true);
  // Visited x outer, y inner: (301, 300) comes after (300, 301).
  EXPECT_EQ(map.at(150, 150).blockType, m33);

  // Outside the world bounds nothing counts; outside the grid the spare cell takes it.
  world->bounds = sf::IntRect(256, 511, 44, 256);  // columns 256..299
  region->fillMiniMapCell(150, 150);
  EXPECT_EQ(map.at(150, 150).solid, false);
  EXPECT_EQ(map.at(150, 150).blockType, 0);
  region->fillMiniMapCell(-5, 400);
  EXPECT_FALSE(map.inBounds(-5, 400));
}

TEST_F(RegionReactionsTest, RevealMarksCellsInViewSeenAndHiddenByBoundsAndFog) {
  FowManager::createChunks();
  gCore->renderer->mOwnsFowChunks = true;
  gCore->renderer->createFowManager();
  gCore->renderer->mFogOfWarEnabled = true;
  auto& map = region->mInGameGUI->mMiniMapCells;
  // The view covers cell columns 127..129 and rows 150..149.
  gCore->renderer->mViewRect = {254, 300, 4, 2};
  // Only block (256, 300) lies inside the world.
  world->bounds = sf::IntRect(256, 300, 1, 1);

  // No player: only the queued cells are filled.
  setCell(256, 300, blocks.id("stone"), 0);
  setCell(257, 300, blocks.id("stone"), 0);
  world->bounds = sf::IntRect(256, 511, 256, 256);
  region->markMapCellChanged(256, 300);
  region->updateMiniMap();
  EXPECT_TRUE(region->mChangedMapCells.empty());
  EXPECT_EQ(map.at(128, 150).solid, true);
  EXPECT_EQ(map.at(128, 150).discovered, false);

  makePlayer();
  world->bounds = sf::IntRect(256, 300, 1, 1);
  region->updateMiniMap();
  EXPECT_EQ(map.at(127, 150).discovered, false);
  EXPECT_EQ(map.at(127, 150).fogged, true);
  EXPECT_EQ(map.at(128, 150).discovered, true);
  EXPECT_EQ(map.at(128, 150).fogged, true);  // fogged, the rest outside
  EXPECT_EQ(map.at(128, 149).discovered, false);    // its first block (256, 298) is outside

  gCore->renderer->mFowManager->revealCell(256, 300, true);
  region->updateMiniMap();
  EXPECT_EQ(map.at(128, 150).discovered, true);
  EXPECT_EQ(map.at(128, 150).fogged, false);

  // Fog switched off: nothing inside the world is hidden.
  gCore->renderer->mFowManager->reset();
  gCore->renderer->mFogOfWarEnabled = false;
  region->updateMiniMap();
  EXPECT_EQ(map.at(128, 150).fogged, false);
}

// --- Hotbar widgets ---------------------------------------------------------

TEST_F(RegionReactionsTest, WidgetsFollowTheHotbarWithTheLeadingWidgetFirst) {
  Entity& player = makePlayer();
  player.add(Inventory(16, true));
  const EntityID map = putItemInSlot(player.id, 3, "item/map");
  const EntityID clock = putItemInSlot(player.id, 5, "item/clock");
  putItemInSlot(player.id, 8, "item/compass");  // past the hotbar
  putItemInSlot(player.id, 1, "item/sword");
  region->mWorldClock = 13 * 3600.0 + 15 * 60.0;
  region->mInGameGUI->addGadget(gui::GadgetType::Compass, InvalidID);  // stale

  region->refreshItemWidgets();
  const auto& widgets = region->mInGameGUI->mGadgets;
  ASSERT_EQ(widgets.size(), 3u);
  EXPECT_EQ(widgets[0].type, gui::GadgetType::RegionTitle);
  EXPECT_EQ(widgets[0].entityId, InvalidID);
  EXPECT_EQ(widgets[1].type, gui::GadgetType::Map);
  EXPECT_EQ(widgets[1].entityId, map);
  EXPECT_EQ(widgets[1].mapFlags, 0x40);
  EXPECT_EQ(widgets[2].type, gui::GadgetType::Clock);
  EXPECT_EQ(widgets[2].entityId, clock);
  EXPECT_NEAR(widgets[2].hourAngle, (13.25 / 24.0 - 0.5) * 360.0, 1e-3);
  EXPECT_NEAR(widgets[2].minuteAngle, 90.0, 1e-3);

  // A room map and a compass; the map being removed drops out.
  putItemInSlot(player.id, 0, "item/map_space");
  putItemInSlot(player.id, 7, "item/compass");
  gCore->entitySystem->removeEntity(map, 3);
  region->refreshItemWidgets();
  ASSERT_EQ(widgets.size(), 4u);
  EXPECT_EQ(widgets[1].type, gui::GadgetType::SpaceMap);
  EXPECT_EQ(widgets[1].mapFlags, 0x54);
  EXPECT_EQ(widgets[2].type, gui::GadgetType::Clock);
  EXPECT_EQ(widgets[3].type, gui::GadgetType::Compass);
  EXPECT_EQ(widgets[3].needles, (std::vector<std::pair<float, float>>{{0.0f, 0.0f}}));

  // Only a map in slot 8: no widgets at all; none without a player.
  region->mEventState.mAlive = false;
  region->refreshItemWidgets();
  EXPECT_TRUE(widgets.empty());
}

TEST_F(RegionReactionsTest, WidgetItemsAreTheFourNavigationItems) {
  for (const char* name : {"item/map", "item/map_space", "item/compass", "item/clock"})
    EXPECT_TRUE(IsWidgetItem(GetResourceID(name))) << name;
  for (const char* name : {"item/sword", "item/map_old", "wo/clock"})
    EXPECT_FALSE(IsWidgetItem(GetResourceID(name))) << name;
  EXPECT_FALSE(IsWidgetItem(ResourceID()));
}

// --- Block-break particles --------------------------------------------------

BlockParticleRequest Request(BlockParticleType type, const std::vector<sf::Color>& colours, int amount, bool small) {
  BlockParticleRequest r;
  r.type = static_cast<int>(type);
  r.colours = colours.data();
  r.colourCount = static_cast<int>(colours.size());
  r.amount = amount;
  r.small = small;
  r.x = 300.5;
  r.y = 310.5;
  return r;
}

TEST_F(RegionReactionsTest, ParticleCountsFollowTheDeviateAndTheSetFactors) {
  const std::uint32_t seed = 1234;
  const double d = DeviateAfterSeed(seed, 8.0, 2.0);
  region->spawnBreakParticles(Request(BlockParticleType::TREE, colours, 8, false));
  EXPECT_EQ(madeOf("tree"), FloorToInt(d));

  factory.made.clear();
  DeviateAfterSeed(seed, 8.0, 2.0);
  region->spawnBreakParticles(Request(BlockParticleType::GOO, colours, 8, false));
  EXPECT_EQ(madeOf("goo"), FloorToInt(d * 0.5));

  // Two sets share the amount; the second draws its own deviate.
  factory.made.clear();
  DeviateAfterSeed(seed, 8.0, 2.0);
  region->spawnBreakParticles(Request(BlockParticleType::STONE, colours, 8, false));
  EXPECT_EQ(madeOf("stone"), FloorToInt(d * 0.5));
  EXPECT_GT(madeOf("stone_big"), 0);
  EXPECT_LE(madeOf("stone_big"), 8);

  // The puff of an attempted request is amount / 8, in the last colour darkened.
  (void)regionPosted<EvSpawnBlockParticles>();
  region->spawnBreakParticles(Request(BlockParticleType::TREE, colours, 20, false));
  const auto puffs = regionPosted<EvSpawnBlockParticles>();
  ASSERT_EQ(puffs.size(), 1u);
  EXPECT_EQ(puffs[0].count, 2);
  EXPECT_EQ(puffs[0].x, 300u);
  EXPECT_EQ(puffs[0].y, 310u);
  EXPECT_EQ(sf::Color(puffs[0].r, puffs[0].g, puffs[0].b, puffs[0].a), sf::Color(104, 94, 84));
}

TEST_F(RegionReactionsTest, WithoutSpritesThePuffCountIsTheRoundedUpDeviate) {
  struct Case {
    const char* what;
    BlockParticleType type;
    bool small;
    int level;
  };
  const Case cases[] = {{"small wood", BlockParticleType::WOOD, true, kGraphicsLevelHigh},
                        {"small tree", BlockParticleType::TREE, true, kGraphicsLevelHigh},
                        {"stone at level 0", BlockParticleType::STONE, false, kGraphicsLevelLow},
                        {"simple", BlockParticleType::SIMPLE, false, kGraphicsLevelHigh}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gCore->graphicsSettings.graphicsLevel = c.level;
    factory.made.clear();
    const double d = DeviateAfterSeed(99, 12.0, 3.0);
    region->spawnBreakParticles(Request(c.type, colours, 12, c.small));
    EXPECT_TRUE(factory.made.empty());
    const auto puffs = regionPosted<EvSpawnBlockParticles>();
    ASSERT_EQ(puffs.size(), 1u);
    EXPECT_EQ(puffs[0].count, CeilToInt(d));
  }
}

TEST_F(RegionReactionsTest, ParticleEntitiesTakeTheBlockColoursAndLiveForAWhile) {
  CSrand(5);
  ResetRandNormal();
  region->spawnBreakParticles(Request(BlockParticleType::LEAVES, colours, 16, false));
  ASSERT_FALSE(factory.made.empty());
  for (EntityID id : factory.made) {
    Entity& e = gCore->entitySystem->getEntity(id);
    const Renderable& r = e.get<Renderable>();
    EXPECT_EQ(r.depth, 10);
    EXPECT_EQ(r.scale, sf::Vector2f(0.5f, 0.5f));
    EXPECT_EQ(r.palette[0], sf::Color(84, 74, 64));
    for (int c = 1; c < 4; ++c) EXPECT_EQ(r.palette[c], sf::Color(104, 94, 84)) << c;
    for (int c = 0; c < 4; ++c) EXPECT_TRUE(r.paletteOverride[c]);
    const WorldObject& object = e.get<WorldObject>();
    EXPECT_TRUE(object.hasLifetime);
    EXPECT_GE(object.lifetime, 4.0f);
    EXPECT_LE(object.lifetime, 6.0f);
    EXPECT_EQ(object.decayKind, 1);
    const Physics& p = e.get<Physics>();
    EXPECT_GT(p.velocity.y, 0.0f);  // always thrown upwards
    EXPECT_LE(p.velocity.y, 6.0f);  // leaves at half speed
    EXPECT_FLOAT_EQ(p.size.x, 0.8f);
    EXPECT_NEAR(e.position.x, 300.5, 3.0);
    EXPECT_NEAR(e.position.y, 310.5, 3.0);
    EXPECT_TRUE(e.get<Renderable>().enabled);
  }
}

TEST_F(RegionReactionsTest, TheAllowanceMayGoNegativeButThenRefusesUntilItRecovers) {
  const double d = DeviateAfterSeed(1234, 8.0, 2.0);
  const int n = FloorToInt(d);
  ASSERT_GE(n, 2) << "pick a seed whose first deviate gives at least two";
  region->mParticleAllowance = 0.5;
  region->spawnBreakParticles(Request(BlockParticleType::TREE, colours, 8, false));
  EXPECT_EQ(static_cast<int>(factory.made.size()), n);
  EXPECT_DOUBLE_EQ(region->mParticleAllowance, 0.5 - n);

  factory.made.clear();
  (void)regionPosted<EvSpawnBlockParticles>();
  region->spawnBreakParticles(Request(BlockParticleType::TREE, colours, 8, false));
  EXPECT_TRUE(factory.made.empty());
  EXPECT_TRUE(regionPosted<EvSpawnBlockParticles>().empty());  // no puff either

  region->mParticleAllowance = 0.0;
  region->spawnBreakParticles(Request(BlockParticleType::TREE, colours, 8, false));
  EXPECT_FALSE(factory.made.empty());
}

TEST_F(RegionReactionsTest, NothingIsSpawnedOffScreenWithParticlesOffOrForTypeNone) {
  struct Case {
    const char* what;
    BlockParticleType type;
    bool particles;
    double x;
  };
  const Case cases[] = {{"none", BlockParticleType::NONE, true, 300.5},
                        {"particles off", BlockParticleType::TREE, false, 300.5},
                        {"out of view", BlockParticleType::TREE, true, 100.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gCore->graphicsSettings.enableParticles = c.particles;
    BlockParticleRequest r = Request(c.type, colours, 16, false);
    r.x = c.x;
    region->spawnBreakParticles(r);
    EXPECT_TRUE(factory.made.empty());
    EXPECT_TRUE(regionPosted<EvSpawnBlockParticles>().empty());
  }
  // No colours: sprites without a puff.
  gCore->graphicsSettings.enableParticles = true;
  region->spawnBreakParticles(Request(BlockParticleType::TREE, {}, 16, false));
  EXPECT_FALSE(factory.made.empty());
  EXPECT_TRUE(regionPosted<EvSpawnBlockParticles>().empty());
}

TEST_F(RegionReactionsTest, HostDebrisCallsBecomeParticleRequests) {
  // spawnDebris passes its arguments through: a small TREE request spawns no
  // sprites and puffs the rounded-up deviate at the point.
  const double d = DeviateAfterSeed(7, 4.0, 1.0);
  region->spawnDebris(static_cast<int>(BlockParticleType::TREE), colours.data(), 2, 4, true, 301.7, 305.2, 0.0f,
                      0.0f);
  EXPECT_TRUE(factory.made.empty());
  auto puffs = regionPosted<EvSpawnBlockParticles>();
  ASSERT_EQ(puffs.size(), 1u);
  EXPECT_EQ(puffs[0].count, CeilToInt(d));
  EXPECT_EQ(puffs[0].x, 301u);
  EXPECT_EQ(puffs[0].y, 305u);

  // spawnBlockDebris: the foreground block's kind and colours, one small
  // piece from the cell's centre; an empty cell gives nothing.
  BlockInfo& tree = const_cast<BlockInfo&>(blocks.info("k5"));  // the package samples these from the tiles
  tree.particleType = BlockParticleType::TREE;
  tree.particleColours.clear();
  for (const sf::Color& c : colours) tree.particleColours.push_back(c);
  setCell(320, 330, blocks.id("k5"), 0);
  const double e = DeviateAfterSeed(7, 1.0, 0.25);
  region->spawnBlockDebris(320, 330);
  puffs = regionPosted<EvSpawnBlockParticles>();
  ASSERT_EQ(puffs.size(), 1u);
  EXPECT_EQ(puffs[0].count, CeilToInt(e));
  EXPECT_EQ(puffs[0].x, 320u);
  EXPECT_EQ(puffs[0].y, 330u);
  region->spawnBlockDebris(321, 330);
  EXPECT_TRUE(regionPosted<EvSpawnBlockParticles>().empty());
}

TEST_F(RegionReactionsTest, ANegativePuffCountIsNoPuff) {
  // The deviate of a negative amount lies below zero; its low byte would be a
  // puff of some 250 pieces.
  region->spawnDebris(static_cast<int>(BlockParticleType::TREE), colours.data(), 2, -8, true, 301.0, 305.0, 0.0f,
                      0.0f);
  EXPECT_TRUE(regionPosted<EvSpawnBlockParticles>().empty());
}

// --- Rectangles and view ----------------------------------------------------

TEST_F(RegionReactionsTest, InsideRectIncludesTheLeftAndTopEdgesOnly) {
  const sf::Rect<double> rect(10.0, 20.0, 5.0, 4.0);  // x 10..15, y 16..20
  struct Case {
    sf::Vector2<double> p;
    double margin;
    bool inside;
  };
  const Case cases[] = {{{10.0, 18.0}, 0.0, true},  {{12.0, 20.0}, 0.0, true},  {{15.0, 18.0}, 0.0, false},
                        {{12.0, 16.0}, 0.0, false}, {{11.0, 19.0}, 1.0, true},  {{10.5, 18.0}, 1.0, false},
                        {{12.0, 19.5}, 1.0, false}, {{12.0, 17.0}, 1.0, false}, {{12.0, 17.01}, 1.0, true}};
  for (const Case& c : cases)
    EXPECT_EQ(IsInsideRect(rect, c.p, c.margin), c.inside) << c.p.x << ", " << c.p.y << " margin " << c.margin;
}

// --- Services ---------------------------------------------------------------

TEST_F(RegionReactionsTest, ViewTestUsesTheRendererMarginAndRejectsNegativePositions) {
  gCore->renderer->mViewRect = {300, 400, 20, 10};
  EXPECT_TRUE(IsInView({310.0, 395.0}));
  EXPECT_TRUE(IsInView({294.0, 406.0}));  // within the 6-block margin
  EXPECT_FALSE(IsInView({293.0, 395.0}));
  EXPECT_FALSE(IsInView({-1.0, 395.0}));
  EXPECT_FALSE(IsInView({std::nan(""), 395.0}));
}

TEST_F(RegionReactionsTest, PostingOperationsWriteOneRecordWithTheDelay) {
  region->postSpawnItemOther(GetResourceID("item/arrow"), 3, 1.5, 2.5, 0.5f, -1.0f, 4);
  region->postSpawnBlockParticles(9, 10, 11, sf::Color(1, 2, 3, 4), 0);
  region->postClearBlock(12, 13, true, 2);
  region->postSetWater(14, 15, 7, static_cast<int>(Fluid::Lava), 1);
  region->postSpawnGib(16.0, 17.0, 1.0f, 2.0f, 0xff0000ffu, 2, false, 5);
  std::vector<std::pair<int, int>> kinds;
  VisitPostedEvents(*region, [&](int kind, int delay, const void* record) {
    kinds.emplace_back(kind, delay);
    if (kind == EV_SPAWN_ITEM_OTHER) {
      const auto& r = *static_cast<const EvSpawnItemOther*>(record);
      EXPECT_EQ(r.itemInfoID, GetResourceID("item/arrow"));
      EXPECT_EQ(r.count, 3u);
      EXPECT_DOUBLE_EQ(r.y, 2.5);
      EXPECT_FLOAT_EQ(r.vy, -1.0f);
    } else if (kind == EV_SPAWN_BLOCK_PARTICLES) {
      const auto& r = *static_cast<const EvSpawnBlockParticles*>(record);
      EXPECT_EQ(r.count, 9);
      EXPECT_EQ(r.a, 4);
    } else if (kind == EV_CLEAR_BLOCK) {
      EXPECT_TRUE(static_cast<const EvClearBlock*>(record)->wall);
    } else if (kind == EV_SET_WATER) {
      const auto& r = *static_cast<const EvSetWater*>(record);
      EXPECT_EQ(r.amount, 7);
      EXPECT_EQ(r.type, Fluid::Lava);
    } else if (kind == EV_SPAWN_GIB) {
      const auto& r = *static_cast<const EvSpawnGib*>(record);
      EXPECT_EQ(r.type, 2);
      EXPECT_FALSE(r.bones);
    }
  });
  EXPECT_EQ(kinds, (std::vector<std::pair<int, int>>{{EV_SPAWN_ITEM_OTHER, 4},
                                                     {EV_SPAWN_BLOCK_PARTICLES, 0},
                                                     {EV_CLEAR_BLOCK, 2},
                                                     {EV_SET_WATER, 1},
                                                     {EV_SPAWN_GIB, 5}}));
}

TEST_F(RegionReactionsTest, LiveMobWalkSkipsDisabledAndRemovedMobs) {
  Entity& a = makeEntity("a");
  a.add(Mob());
  Entity& b = makeEntity("b");
  b.add(Mob());
  b.disable<Mob>();
  Entity& c = makeEntity("c");
  c.add(Mob());
  const EntityID aId = a.id;
  const EntityID cId = c.id;
  Entity& d = makeEntity("d");
  d.add(Mob());
  gCore->entitySystem->removeEntity(d.id, 3);
  std::vector<EntityID> seen;
  region->forEachLiveMob([&](EntityID id) { seen.push_back(id); });
  EXPECT_EQ(seen, (std::vector<EntityID>{aId, cId}));
}

}  // namespace
}  // namespace tq::test
