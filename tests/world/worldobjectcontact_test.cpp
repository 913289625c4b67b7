// Fire, rain and fluid contact of entities: catching and spreading fire,
// being put out, rusting worn items, submerging, drowning and detaching.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "physics/support/physics_world.h"
#include "support/capture_logger.h"
#include "system/support/hud_state.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/animal.h"
#include "tq/component/breather.h"
#include "tq/component/effectable.h"
#include "tq/component/humanoid.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/mob.h"
#include "tq/component/worldobject.h"
#include "tq/game/items/itemmanager.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/physics/physicscomponent.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/fluids/firemanager.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/world/world.h"
#include "tq/world/worldobjectsystem.h"

namespace tq::test {
namespace {

Status Burning(int statusId, EffectDuration duration) {
  Status status;
  status.statusId = statusId;
  status.effect.type = StatusEffectType::Ignite;
  status.effect.durationType = duration;
  return status;
}

class ContactTest : public PhysicsWorldTest {
 protected:
  // Its Humanoids have no body to build: the humanoid controller stays out.
  std::optional<WithoutSystem> noHumanoidController;

  void SetUp() override {
    PhysicsWorldTest::SetUp();
    noHumanoidController.emplace(gCore->humanoidController);
    blocks.simple("stone");
    blocks.simple("plank", R"("collision": "COLLISION_TYPE_PLATFORM")");
    blocks.simple("brick");
    blocks.fg("stone").fg("plank").wall("brick");
    installWorld();
    stone = blocks.id("stone");
    plank = blocks.id("plank");
    brick = blocks.wallId("brick");
    WorldObjectSystem::sSpreadCounter = 0;
    gCore->graphicsSettings.graphicsLevel = 2;
    SetMobInfoLookupForTests([this](ResourceID id) -> const MobInfo* {
      const auto it = mobInfos.find(id);
      return it == mobInfos.end() ? nullptr : &it->second;
    });
    SetItemInfoLookupForTests([this](ResourceID id) -> const ItemInfo* {
      const auto it = itemInfos.find(id);
      return it == itemInfos.end() ? nullptr : &it->second;
    });
    hud = std::make_unique<gui::InGameGUI>();
    gCore->inGameGui = hud.get();
  }
  void TearDown() override {
    SetMobInfoLookupForTests(nullptr);
    SetItemInfoLookupForTests(nullptr);
    gCore->inGameGui = nullptr;
    hud.reset();
    PhysicsWorldTest::TearDown();
  }

  // An entity standing in cell (300, 300) with a world object of the height.
  Entity& object(float spriteHeight = 1.0f) {
    Entity& e = makeEntity("object", {300.5, 300.25});
    WorldObject wo;
    wo.spriteHeight = spriteHeight;
    e.add(wo);
    e.add(Effectable());
    return e;
  }

  FireChunk& fire() { return gCore->fireManager->getChunk(0, 0); }
  FluidChunk& fluid() { return gCore->fluidManager->getChunk(0, 0); }
  // Lights the cell, its sub-chunk counted as active.
  void burn(unsigned x, unsigned y, EntityID cause = InvalidID) {
    fire().findCell(x % 256, static_cast<int>(y % 256))->set(3, cause);
    fire().getSubChunk(static_cast<int>(x % 256 / 16), static_cast<int>(y % 256 / 16))->burningCells = 1;
  }
  void water(unsigned x, unsigned y, std::uint8_t amount, Fluid kind = Fluid::Water) {
    fluid().findCell(x % 256, static_cast<int>(y % 256))->set(static_cast<std::uint8_t>(kind), amount, false);
  }

  void fireAndRain(Entity& e, float step) {
    system.updateFireAndRain(e.get<WorldObject>(), e, e.get<Effectable>(), step);
  }
  void fluidCheck(Entity& e, float step) { system.updateFluid(e.get<WorldObject>(), e, body, step); }

  template <class Record>
  std::vector<Record> streamed(std::vector<int>* delays = nullptr) {
    return PostedEvents<Record>(system, delays);
  }

  // A worn item of the type in the inventory slot.
  EntityID wornItem(const std::string& type, Inventory& inventory, int slot) {
    Entity& item = makeEntity(type);
    Item record;
    record.itemInfoId = GetResourceID(type);
    item.add(record);
    inventory.slots[slot].item = item.id;
    return item.id;
  }
  void rustingItem(const std::string& type, double res) {
    ItemInfo& info = itemInfos[GetResourceID(type)];
    info.id = GetResourceID(type);
    info.wearable.resistance[static_cast<int>(DamageType::Rust)] = res;
  }

  WorldObjectSystem system;
  Physics body;  // not in the physics world: no body centre
  std::map<ResourceID, MobInfo> mobInfos;
  std::map<ResourceID, ItemInfo> itemInfos;
  std::unique_ptr<gui::InGameGUI> hud;
  std::uint16_t stone = 0, plank = 0, brick = 0;
};

// ---- catching fire ----

TEST_F(ContactTest, IgnitionTestsMoreContactCellsPerCallAtHigherGraphicsLevels) {
  // Contact cells of a four-high object: rows 299 .. 303; only the first burns.
  struct Case {
    int level;
    int callsToCatch;
  };
  for (const Case c : {Case{0, 5}, Case{1, 2}, Case{2, 1}}) {
    SCOPED_TRACE(c.level);
    gCore->graphicsSettings.graphicsLevel = c.level;
    Entity& e = object(4.0f);
    burn(300, 299);
    int calls = 0;
    while (streamed<EvApplyStatusEffect>().empty() && calls < 10) {
      ++calls;
      fireAndRain(e, 0.1f);
    }
    EXPECT_EQ(calls, c.callsToCatch);
    EXPECT_EQ(e.get<Effectable>().igniteCooldown, 3.0);
  }
}

TEST_F(ContactTest, CatchingFireStreamsATemporaryIgnitionThatMobsAreToldOf) {
  burn(300, 300);
  for (const bool isMob : {false, true}) {
    SCOPED_TRACE(isMob);
    Entity& e = object();
    if (isMob) e.add(Mob());
    fireAndRain(e, 0.1f);
    const auto applied = streamed<EvApplyStatusEffect>();
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].target, e.id);
    EXPECT_EQ(applied[0].notify, isMob);
    EXPECT_EQ(applied[0].owner, InvalidID);
    EXPECT_EQ(applied[0].effect.type, StatusEffectType::Ignite);
    EXPECT_EQ(applied[0].effect.durationType, EffectDuration::Temporary);
    EXPECT_EQ(applied[0].effect.duration, 5.0);
    EXPECT_EQ(applied[0].effect.value, 1.0);
  }
}

TEST_F(ContactTest, NoIgnitionFromOwnFireOrWhileCoolingDownOrFireproof) {
  struct Case {
    const char* name;
    bool ownFire;
    double cooldown;
    bool flammable;
    bool activeSubChunk;
  };
  for (const Case c : {Case{"own fire", true, 0.0, true, true}, Case{"cooling down", false, 0.5, true, true},
                       Case{"fireproof", false, 0.0, false, true}, Case{"quiet sub-chunks", false, 0.0, true, false}}) {
    SCOPED_TRACE(c.name);
    Entity& e = object();
    e.get<Effectable>().igniteCooldown = c.cooldown;
    e.get<Effectable>().flammable = c.flammable;
    burn(300, 300, c.ownFire ? e.id : InvalidID);
    if (!c.activeSubChunk) fire().getSubChunk(300 % 256 / 16, 300 % 256 / 16)->burningCells = 0;
    for (int i = 0; i < 4; ++i) fireAndRain(e, 0.1f);
    EXPECT_TRUE(streamed<EvApplyStatusEffect>().empty());
    fire().findCell(300 % 256, 300 % 256)->set(0, InvalidID);
  }
}

// ---- spreading ----

TEST_F(ContactTest, BurningEntitySpreadsEveryThreeSecondsOnEveryFourthAttempt) {
  // With 1 s steps: the first attempt spreads, the timer runs out three
  // calls later, and the fourth attempt from there spreads again.
  struct Case {
    bool kindling;
    std::vector<int> spreadCalls;
  };
  for (const Case& c : {Case{false, {1, 7, 13}}, Case{true, {1, 6, 11}}}) {
    SCOPED_TRACE(c.kindling);
    WorldObjectSystem::sSpreadCounter = 0;
    Entity& e = object();
    Effectable& fx = e.get<Effectable>();
    fx.kindling = c.kindling;
    fx.statuses.push_back(Burning(1, EffectDuration::Temporary));
    for (unsigned y = 299; y <= 300; ++y) fire().findCell(300 % 256, static_cast<int>(y % 256))->hasBlock = true;
    std::vector<int> spreadCalls;
    for (int call = 1; call <= 13; ++call) {
      fireAndRain(e, 1.0f);
      const auto lit = streamed<EvSetFire>();
      if (lit.empty()) continue;
      spreadCalls.push_back(call);
      EXPECT_EQ(lit[0].what, e.id);
      EXPECT_EQ(lit[0].x, 300u);
      EXPECT_TRUE(lit[0].y == 299u || lit[0].y == 300u) << lit[0].y;
    }
    EXPECT_EQ(spreadCalls, c.spreadCalls);
    EXPECT_GE(fx.igniteCooldown, 1.5);
  }
}

TEST_F(ContactTest, SpreadingNeedsACellThatCanHoldFire) {
  Entity& e = object();
  e.get<Effectable>().statuses.push_back(Burning(1, EffectDuration::Temporary));
  fireAndRain(e, 1.0f);  // air cells with nothing around: no fuel
  EXPECT_TRUE(streamed<EvSetFire>().empty());
  fire().findCell(300 % 256, 300 % 256)->blockBelow = true;
  for (int call = 0; call < 4; ++call) fireAndRain(e, 1.0f);
  EXPECT_EQ(streamed<EvSetFire>().size(), 1u);
}

TEST_F(ContactTest, TinyAndSmallMobsBurnButNeverSpread) {
  for (const MobSize size : {MobSize::Tiny, MobSize::Small, MobSize::Medium}) {
    SCOPED_TRACE(static_cast<int>(size));
    WorldObjectSystem::sSpreadCounter = 0;
    const ResourceID type = GetResourceID("mob/size_" + std::to_string(static_cast<int>(size)));
    mobInfos[type].size = size;
    Entity& e = object();
    Mob mob;
    mob.info = type;
    e.add(mob);
    e.get<Effectable>().statuses.push_back(Burning(1, EffectDuration::Temporary));
    fire().findCell(300 % 256, 300 % 256)->hasBlock = true;
    for (int call = 0; call < 8; ++call) fireAndRain(e, 1.0f);
    EXPECT_EQ(streamed<EvSetFire>().empty(), size != MobSize::Medium);
  }
}

// ---- rain ----

TEST_F(ContactTest, RainReachesAnEntityWhenTheSkyOpensBeforeARoof) {
  // Rows above the entity's top cell (300, 300): k = 0 is the cell itself.
  struct Case {
    const char* name;
    int wallRows;  // rows 0 .. wallRows - 1 have a wall
    int roofRow;   // -1: none
    std::uint16_t roofBlock;
    bool exposed;
  };
  const std::vector<Case> cases = {
      {"open sky", 0, -1, 0, true},
      {"walls below an opening", 3, -1, 0, true},
      {"walls all eight rows up", 8, -1, 0, false},
      {"roof under the opening", 4, 2, stone, false},
      {"platform roof lets rain through", 4, 2, plank, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int k = 0; k < 10; ++k) setCell(300, 300 + k, k == c.roofRow ? c.roofBlock : 0, k < c.wallRows ? brick : 0);
    Entity& e = object();
    system.mRaining = true;
    fireAndRain(e, 1.0f);
    EXPECT_EQ(e.get<WorldObject>().rainTimer, c.exposed ? 1.0f : 0.0f);
  }
}

TEST_F(ContactTest, RainAndWaterPutOutTemporaryFireButLavaAndPermanentFireStay) {
  struct Case {
    const char* name;
    bool rain;
    Fluid fluid;
    bool putsOut;
  };
  for (const Case c : {Case{"rain", true, Fluid::Water, true}, Case{"water", false, Fluid::Water, true},
                       Case{"lava", false, Fluid::Lava, false}}) {
    SCOPED_TRACE(c.name);
    Entity& e = object();
    Effectable& fx = e.get<Effectable>();
    fx.statuses.push_back(Burning(1, EffectDuration::Permanent));
    fx.statuses.push_back(Burning(2, EffectDuration::Temporary));
    if (c.rain) {
      system.mRaining = true;
      fireAndRain(e, 0.1f);
    } else {
      water(300, 300, 7, c.fluid);
      fluidCheck(e, 0.1f);
      water(300, 300, 0);
    }
    const auto removed = streamed<EvRemoveStatusEffect>();
    ASSERT_EQ(removed.size(), c.putsOut ? 1u : 0u);
    if (c.putsOut) {
      EXPECT_EQ(removed[0].statusId, 2u) << "the permanent fire stays";
      EXPECT_EQ(removed[0].target, e.id);
    }
    EXPECT_EQ(fx.extinguishCooldown, c.putsOut ? 5.0 : 0.0);
    system.mRaining = false;
  }
}

// ---- rust ----

class RustTest : public ContactTest {
 protected:
  // A humanoid wearing items in slots 0 (first wear index), 1 (second) and
  // 2 (third); the third wear index is empty when told.
  Entity& wearer(bool player) {
    Entity& e = object(2.0f);
    e.add(Breather(10.0f));
    Humanoid humanoid;
    humanoid.wornSlot[0] = 0;
    humanoid.wornSlot[1] = 1;
    humanoid.wornSlot[2] = 2;
    e.add(humanoid);
    if (player) e.add(PlayerControl());
    Inventory& inventory = e.add(Inventory(8, player));
    rustingItem("item/iron_cap", 0.4);
    rustingItem("item/iron_vest", 0.0);
    rustingItem("item/gold_ring", 1.0);
    first = wornItem("item/iron_cap", inventory, 0);
    second = wornItem("item/iron_vest", inventory, 1);
    wornItem("item/gold_ring", inventory, 2);
    return e;
  }
  EntityID first = InvalidID;
  EntityID second = InvalidID;
};

TEST_F(RustTest, RainRustsWornMetalAfterFiveSecondsOfExposure) {
  Entity& e = wearer(true);
  system.mRaining = true;
  for (int call = 0; call < 5; ++call) fireAndRain(e, 1.0f);
  EXPECT_TRUE(streamed<EvDamageEntity>().empty()) << "5 s is not yet more than 5 s";
  fireAndRain(e, 1.0f);
  const auto damage = streamed<EvDamageEntity>();
  ASSERT_EQ(damage.size(), 2u) << "the gold ring is immune";
  EXPECT_EQ(damage[0].entity, second) << "the second wear index goes first";
  EXPECT_FLOAT_EQ(damage[0].amount, 3.0f);
  EXPECT_EQ(damage[1].entity, first);
  EXPECT_FLOAT_EQ(damage[1].amount, 2.0f);
  EXPECT_EQ(static_cast<int>(damage[1].damageCause), 9);
  EXPECT_TRUE(damage[1].makeSound);
  EXPECT_TRUE(GuiMessagesAre(*hud, {"Rusting!"}));
  EXPECT_EQ(e.get<WorldObject>().rainTimer, 0.0f);
}

TEST_F(RustTest, AnUmbrellaKeepsRainOffAndOnlyThePlayerIsTold) {
  ItemInfo umbrella;
  umbrella.id = GetResourceID("item/umbrella");
  Entity& sheltered = wearer(true);
  sheltered.get<Humanoid>().itemInfo = &umbrella;
  Entity& villager = wearer(false);
  system.mRaining = true;
  for (int call = 0; call < 6; ++call) fireAndRain(sheltered, 1.0f);
  EXPECT_TRUE(streamed<EvDamageEntity>().empty());
  EXPECT_EQ(sheltered.get<WorldObject>().rainTimer, 0.0f);
  for (int call = 0; call < 6; ++call) fireAndRain(villager, 1.0f);
  EXPECT_EQ(streamed<EvDamageEntity>().size(), 2u);
  EXPECT_TRUE(hud->mMessages.empty());
}

TEST_F(RustTest, WaterRustsHarderWithTheHeadUnder) {
  Entity& e = wearer(true);
  water(300, 300, 7);
  water(300, 301, 7);
  fluidCheck(e, 1.0f);  // goes under
  for (int call = 0; call < 6; ++call) fluidCheck(e, 1.0f);
  const auto damage = streamed<EvDamageEntity>();
  ASSERT_EQ(damage.size(), 2u);
  EXPECT_FLOAT_EQ(damage[0].amount, 4.0f);
  EXPECT_FLOAT_EQ(damage[1].amount, 4.0f - 3.0f * 0.4f);
  EXPECT_TRUE(GuiMessagesAre(*hud, {"Rusting!"}));
}

// ---- fluid ----

TEST_F(ContactTest, SubmergingStreamsEntryHeadChangesAndLeavingOneFrameLate) {
  // A humanoid breather two cells high in (300, 300): its head point is at
  // 301.5, under once the cell above holds at least half a cell.
  Entity& e = object(2.0f);
  e.add(Humanoid());
  e.add(Breather(10.0f));
  WorldObject& wo = e.get<WorldObject>();
  std::vector<int> delays;

  fluidCheck(e, 0.1f);
  EXPECT_TRUE(streamed<EvSubmergeEntity>().empty()) << "dry";

  water(300, 300, 7, Fluid::Swamp);
  fluidCheck(e, 0.1f);
  auto events = streamed<EvSubmergeEntity>(&delays);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_TRUE(events[0].full && events[0].firstEntry && !events[0].head);
  EXPECT_EQ(events[0].fluidType, Fluid::Swamp);
  EXPECT_EQ(delays, std::vector<int>{1});

  water(300, 301, 3, Fluid::Swamp);
  fluidCheck(e, 0.1f);
  EXPECT_TRUE(streamed<EvSubmergeEntity>().empty()) << "3/8 of a cell stays below the head";

  water(300, 301, 4, Fluid::Swamp);
  fluidCheck(e, 0.1f);
  events = streamed<EvSubmergeEntity>();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_TRUE(events[0].full && !events[0].firstEntry && events[0].head);
  EXPECT_TRUE(wo.headSubmerged);

  fluidCheck(e, 0.1f);
  EXPECT_TRUE(streamed<EvSubmergeEntity>().empty()) << "nothing changed";

  water(300, 300, 0);
  water(300, 301, 0);
  e.get<Breather>().breath = 3.0f;
  delays.clear();
  fluidCheck(e, 0.1f);
  events = streamed<EvSubmergeEntity>(&delays);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_TRUE(!events[0].full && !events[0].head && !events[0].firstEntry);
  EXPECT_EQ(events[0].fluidType, Fluid::Swamp);
  EXPECT_EQ(delays, std::vector<int>{1});
  EXPECT_FALSE(wo.inFluid);
  EXPECT_FALSE(wo.headSubmerged);
  EXPECT_EQ(e.get<Breather>().breath, 10.0f);
}

TEST_F(ContactTest, HeadInASolidBlockOverFluidCountsAsUnder) {
  Entity& e = object(2.0f);
  e.add(Humanoid());
  e.add(Breather(10.0f));
  water(300, 300, 7);
  setCell(300, 301, stone);
  fluidCheck(e, 0.1f);
  const auto events = streamed<EvSubmergeEntity>();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_TRUE(events[0].head);
}

TEST_F(ContactTest, BreathRunsOutAfterMaxBreathThenDrowningHurtsEveryTwoSeconds) {
  struct Case {
    bool waterBreathing;
  };
  for (const Case c : {Case{false}, Case{true}}) {
    SCOPED_TRACE(c.waterBreathing);
    Entity& e = object(2.0f);
    e.add(Humanoid());
    Breather& breather = e.add(Breather(10.0f));
    e.get<Effectable>().waterBreathing = c.waterBreathing;
    water(300, 300, 7);
    water(300, 301, 7);
    const float step = 0.25f;
    fluidCheck(e, step);  // goes under at t = 0
    streamed<EvSubmergeEntity>();
    double breathGoneAt = -1.0;
    std::vector<double> hurtAt;
    for (int k = 1; k <= 64; ++k) {
      fluidCheck(e, step);
      const double t = k * step;
      if (breathGoneAt < 0.0 && breather.breath <= 0.0f) breathGoneAt = t;
      for (const EvDamageEntity& hurt : streamed<EvDamageEntity>()) {
        EXPECT_EQ(hurt.entity, e.id);
        EXPECT_EQ(hurt.amount, 1.0f);
        EXPECT_EQ(static_cast<int>(hurt.damageCause), 8);
        hurtAt.push_back(t);
      }
    }
    if (c.waterBreathing) {
      EXPECT_EQ(breather.breath, 10.0f);
      EXPECT_TRUE(hurtAt.empty());
    } else {
      EXPECT_EQ(breathGoneAt, 10.0);
      EXPECT_EQ(hurtAt, (std::vector<double>{11.75, 13.75, 15.75}));
    }
    water(300, 300, 0);
    water(300, 301, 0);
  }
}

TEST_F(ContactTest, DetachingObjectsDieOnTheirFirstCheckInFluid) {
  Entity& e = object();
  e.get<WorldObject>().detachesWhenSubmerged = true;
  e.get<Effectable>().statuses.push_back(Burning(1, EffectDuration::Temporary));
  fluidCheck(e, 0.1f);
  EXPECT_TRUE(streamed<EvKillEntity>().empty());
  water(300, 300, 1);
  fluidCheck(e, 0.1f);
  const auto killed = streamed<EvKillEntity>();
  ASSERT_EQ(killed.size(), 1u);
  EXPECT_EQ(killed[0].entity, e.id);
}

TEST_F(ContactTest, HeldCreaturesTakeNoFluidChecks) {
  water(300, 300, 7);
  Entity& inert = object();
  inert.add(Humanoid()).inert = true;
  Entity& sleeping = object();
  sleeping.add(Humanoid()).frozen = true;
  Entity& frozenAnimal = object();
  frozenAnimal.add(Animal()).mDormant = true;
  for (Entity* e : {&inert, &sleeping, &frozenAnimal}) fluidCheck(*e, 0.1f);
  EXPECT_TRUE(streamed<EvSubmergeEntity>().empty());
}

TEST_F(ContactTest, CheckPointsBeyondSixteenAreDroppedWithAWarning) {
  LogCapture log;
  Entity& e = object();
  WorldObject& wo = e.get<WorldObject>();
  wo.isDoor = true;
  wo.x = 300;
  wo.y = 280;
  wo.height = 20;  // rows 280 .. 299; only the first sixteen are checked
  water(300, 299, 7);
  fluidCheck(e, 0.1f);
  EXPECT_TRUE(log.contains("exceeded capacity"));
  EXPECT_TRUE(streamed<EvSubmergeEntity>().empty());
  water(300, 295, 7);
  fluidCheck(e, 0.1f);
  EXPECT_EQ(streamed<EvSubmergeEntity>().size(), 1u);
}

}  // namespace
}  // namespace tq::test
