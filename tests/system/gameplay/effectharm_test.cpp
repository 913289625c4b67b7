// The statuses that heal, hurt, burn, freeze, curse and bring companions,
// driven as a frame drives them: ApplyStatusEffect events into the effect
// system, its phase-2 update, then a pump that hands its removals back and
// keeps everything else it posted for the test to read.

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <utility>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "physics/support/physics_world.h"
#include "system/support/status_effects.h"
#include "tq/common/random/crandom.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/animal.h"
#include "tq/component/effectable.h"
#include "tq/component/health.h"
#include "tq/component/humanoid.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/mob.h"
#include "tq/component/renderable.h"
#include "tq/component/status.h"
#include "tq/component/worldobject.h"
#include "tq/game/gamestate.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/renderer/renderer.h"
#include "tq/system/core/core.h"
#include "tq/system/gameplay/effectsystem.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/fluids/firemanager.h"
#include "tq/system/mobs/mobspawner.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/world/mobspawnrequest.h"
#include "tq/world/world.h"

namespace tq::test {
namespace {

using T = StatusEffectType;
using D = EffectDuration;

constexpr double kHarmX = 384.5;
constexpr double kHarmY = 384.0;

int gCursesTaken = 0;
void CountCurse() { ++gCursesTaken; }

class EffectHarmTest : public PhysicsWorldTest {
 protected:
  // Its Humanoids have no body to build: the humanoid controller stays out.
  std::optional<WithoutSystem> noHumanoidController;

  void SetUp() override {
    PhysicsWorldTest::SetUp();
    noHumanoidController.emplace(gCore->humanoidController);
    blocks.simple("stone");
    blocks.simple("ice", R"("is_meltable": true)");
    blocks.fg("stone").fg("ice");
    installWorld();
    CSrand(11);
    gCursesTaken = 0;
    SetAddCurseTakenForTests(&CountCurse);
    SetSoundHookForTests([this](int sfx, double x, double y, float) { sounds.push_back({sfx, {x, y}}); });
    SetItemInfoLookupForTests([this](ResourceID id) -> const ItemInfo* {
      const auto it = itemInfos.find(id);
      return it == itemInfos.end() ? nullptr : &it->second;
    });
    coreSpawner = std::exchange(gCore->mobSpawner, &spawner);
    // The spawner makes a bare creature that can follow and be drawn.
    SetProcessSpawnRequestForTests([this](const MobSpawnRequest& request, bool) {
      requests.push_back(request);
      Entity& e = makeEntity("spawned", {request.x, request.y});
      e.add(Mob(8)).info = request.mob;
      e.add(Animal());
      e.add(Renderable());
      return e.id;
    });
  }
  void TearDown() override {
    SetProcessSpawnRequestForTests({});
    gCore->mobSpawner = coreSpawner;
    SetItemInfoLookupForTests(nullptr);
    SetSoundHookForTests({});
    SetAddCurseTakenForTests(nullptr);
    PhysicsWorldTest::TearDown();
  }

  EffectSystem& effects() { return *gCore->effectSystem; }
  Entity& entity(EntityID id) { return entities().getEntity(id); }
  Effectable& effectable(EntityID id) { return entity(id).get<Effectable>(); }

  // An effectable with no quiet period, so that its notices and numbers show.
  Entity& effectableEntity(const std::string& name, sf::Vector2<double> at) {
    Entity& e = makeEntity(name, at);
    Effectable eff;
    eff.notifyDelay = 0;
    e.add(eff);
    e.add(Renderable());
    return e;
  }
  Entity& creature(const std::string& name = "rat", sf::Vector2<double> at = {kHarmX, kHarmY}, float hp = 10.0f) {
    Entity& e = effectableEntity(name, at);
    e.add(Health(hp, 0xAA0000FFu, true));
    e.add(Mob(8));
    return e;
  }
  Entity& player(float hp = 10.0f) {
    Entity& e = creature("player", {kHarmX, kHarmY}, hp);
    e.get<Mob>().type = 1;
    e.add(Humanoid());
    e.add(Inventory(16, true));
    e.add(PlayerControl());
    return e;
  }
  // An item of a new type in the slot; its fire resistance is given.
  EntityID give(Entity& owner, int slot, double fireResistance = 0.0) {
    const std::string name = "item/test_" + std::to_string(slot);
    itemInfos[GetResourceID(name)].wearable.resistance[static_cast<int>(DamageType::Fire)] = fireResistance;
    Entity& e = makeEntity(name);
    Item item;
    item.itemBaseType = 1;
    item.itemInfoId = GetResourceID(name);
    e.add(item);
    owner.get<Inventory>().slots[slot].item = e.id;
    return e.id;
  }

  // Posts the effect on the target; the new status's id, 0 when refused.
  int apply(EntityID target, const StatusEffect& effect, int tag = 0, bool innate = false) {
    EvApplyStatusEffect event;
    event.notify = true;
    event.target = target;
    event.owner = InvalidID;
    event.tag = EntityID(static_cast<unsigned>(tag));
    event.innate = innate;
    event.effect = effect;
    const int before = effects().mNextStatusId;
    effects().onEvent(EV_APPLY_STATUS_EFFECT, &event);
    return effects().mNextStatusId != before ? before : 0;
  }
  Status* status(EntityID target, int id) {
    for (Status& s : effectable(target).statuses) {
      if (s.statusId == id) return &s;
    }
    return nullptr;
  }

  // One frame: the effect system's update, then the pump of what it posted.
  void tick(double dt) {
    effects().update(2, dt);
    std::vector<EvRemoveStatusEffect> removals;
    VisitPostedEvents(effects(), [&](int kind, int, const void* record) {
      switch (kind) {
        case EV_TRY_DAMAGE_ENTITY:
          hits.push_back({clock, *static_cast<const EvTryDamageEntity*>(record)});
          break;
        case EV_DAMAGE_ENTITY: itemDamage.push_back(*static_cast<const EvDamageEntity*>(record)); break;
        case EV_PLAYER_HEALTH_UPDATED:
          healthUpdates.push_back(*static_cast<const EvPlayerHealthUpdated*>(record));
          break;
        case EV_INVENTORY_CHANGED: changed.push_back(*static_cast<const EvInventoryChanged*>(record)); break;
        case EV_SET_FIRE: fires.push_back({clock, *static_cast<const EvSetFire*>(record)}); break;
        case EV_KILL_ENTITY: kills.push_back(*static_cast<const EvKillEntity*>(record)); break;
        case EV_REMOVE_STATUS_EFFECT: removals.push_back(*static_cast<const EvRemoveStatusEffect*>(record)); break;
        default: break;
      }
    });
    for (EvRemoveStatusEffect& removal : removals) effects().onEvent(EV_REMOVE_STATUS_EFFECT, &removal);
    clock += dt;
  }
  void run(double seconds, double dt) {
    const int frames = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < frames; ++i) tick(dt);
  }
  std::vector<EvTryDamageEntity> hitsOn(EntityID target) const {
    std::vector<EvTryDamageEntity> found;
    for (const Hit& hit : hits) {
      if (hit.event.entity == target) found.push_back(hit.event);
    }
    return found;
  }

  struct Hit {
    double time;
    EvTryDamageEntity event;
  };
  struct Fire {
    double time;
    EvSetFire event;
  };
  struct Sound {
    int sfx;
    sf::Vector2<double> at;
  };
  double clock = 0.0;
  std::vector<Hit> hits;
  std::vector<EvDamageEntity> itemDamage;
  std::vector<EvPlayerHealthUpdated> healthUpdates;
  std::vector<EvInventoryChanged> changed;
  std::vector<Fire> fires;
  std::vector<EvKillEntity> kills;
  std::vector<Sound> sounds;
  std::vector<MobSpawnRequest> requests;
  std::map<ResourceID, ItemInfo> itemInfos;
  MobSpawner spawner;
  MobSpawner* coreSpawner = nullptr;  // the core\'s, put back after the test
};

// ---- heal ----

TEST_F(EffectHarmTest, OneShotHealFillsToTheLimitShowsTwiceTheGainAndEnds) {
  Entity& p = player(10.0f);
  p.get<Health>().health = 8.0f;
  apply(p.id, Effect(T::Heal, D::OneShot, 5.0));
  tick(0.1);

  EXPECT_FLOAT_EQ(p.get<Health>().health, 10.0f);
  ASSERT_EQ(healthUpdates.size(), 1u);
  EXPECT_FLOAT_EQ(healthUpdates[0].oldHealth, 8.0f);
  EXPECT_FLOAT_EQ(healthUpdates[0].newHealth, 10.0f);
  std::vector<std::string> texts;
  for (const auto& popup : gCore->renderer->mTextPopups) {
    if (popup.active && popup.owner == p.id) texts.emplace_back(popup.text.view());
  }
  EXPECT_EQ(texts, std::vector<std::string>{"4"});
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].sfx, SFX_EFFECT_POSITIVE);
  EXPECT_TRUE(effectable(p.id).statuses.empty()) << "removed by the pump of the same frame";

  // At the limit: no health event, the grey zero.
  apply(p.id, Effect(T::Heal, D::OneShot, 5.0));
  tick(0.1);
  EXPECT_EQ(healthUpdates.size(), 1u);
  int zeros = 0;
  for (const auto& popup : gCore->renderer->mTextPopups) zeros += popup.active && popup.text.view() == "0";
  EXPECT_EQ(zeros, 1);
}

TEST_F(EffectHarmTest, RegenerationHealsOnceASecondUpToTheWoundLimitThenHidesItsEmitters) {
  Entity& rat = creature("rat", {kHarmX, kHarmY}, 10.0f);
  Health& health = rat.get<Health>();
  health.health = 9.2f;
  health.maxHealthLoss = 0.5f;  // the limit is 9.5
  const int id = apply(rat.id, Effect(T::Heal, D::Permanent, 0.2));

  const auto shown = [&] {
    std::vector<bool> flags;
    for (EntityID emitter : status(rat.id, id)->linkedEntities) flags.push_back(entity(emitter).get<Renderable>().show);
    return flags;
  };
  tick(0.25);
  EXPECT_NEAR(health.health, 9.4f, 1e-5);
  ASSERT_FALSE(status(rat.id, id)->linkedEntities.empty());
  run(0.5, 0.25);
  EXPECT_NEAR(health.health, 9.4f, 1e-5) << "nothing between the seconds";
  run(0.5, 0.25);
  EXPECT_NEAR(health.health, 9.5f, 1e-5) << "raised to the limit, not past it";
  EXPECT_EQ(shown(), std::vector<bool>(shown().size(), true));
  run(1.0, 0.25);
  EXPECT_NEAR(health.health, 9.5f, 1e-5);
  EXPECT_EQ(shown(), std::vector<bool>(shown().size(), false));
  health.health = 8.0f;
  run(1.0, 0.25);
  EXPECT_NEAR(health.health, 8.2f, 1e-5);
  EXPECT_EQ(shown(), std::vector<bool>(shown().size(), true));
}

// ---- damage over time ----

TEST_F(EffectHarmTest, DamageOverTimeHurtsByChunkAtItsInterval) {
  struct Case {
    const char* what;
    T type;
    double value;
    int tag;
    DamageType damageType;
    float amount;
    std::vector<double> times;  // of the hits within the first four seconds
  };
  const Case cases[] = {
      {"damage 0.25: 0.5 every 2 s", T::Damage, 0.25, 0, DamageType::Normal, 0.5f, {0.0, 2.0, 4.0}},
      {"damage 3: 3 every second", T::Damage, 3.0, 0, DamageType::Normal, 3.0f, {0.0, 1.0, 2.0, 3.0, 4.0}},
      {"tag 66 skips the first hit", T::Damage, 3.0, 66, DamageType::Normal, 3.0f, {1.0, 2.0, 3.0, 4.0}},
      {"poison 0.25: its value every 2 s", T::Poison, 0.25, 0, DamageType::Poison, 0.25f, {0.0, 2.0, 4.0}},
      {"poison 3: its value every second", T::Poison, 3.0, 0, DamageType::Poison, 3.0f, {0.0, 1.0, 2.0, 3.0, 4.0}},
      {"bleed 0.5: 0.5 every second", T::Bleed, 0.5, 0, DamageType::Bleed, 0.5f, {0.0, 1.0, 2.0, 3.0, 4.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hits.clear();
    clock = 0.0;
    Entity& rat = creature();
    apply(rat.id, Effect(c.type, D::Permanent, c.value), c.tag);
    run(4.25, 0.25);
    std::vector<double> times;
    for (const Hit& hit : hits) {
      times.push_back(hit.time);
      EXPECT_EQ(hit.event.entity, rat.id);
      EXPECT_EQ(hit.event.type, c.damageType);
      EXPECT_FLOAT_EQ(hit.event.amount, c.amount);
      EXPECT_EQ(hit.event.damager, InvalidID);
      EXPECT_TRUE(hit.event.lethal);
      EXPECT_EQ(static_cast<int>(hit.event.damageCause), 7);
    }
    EXPECT_EQ(times, c.times);
    entities().removeEntity(rat.id, 0);
    entities().update();
  }
}

TEST_F(EffectHarmTest, BleedResistanceOfMobAndEffectableTogetherDecidesEachTick) {
  Entity& tough = creature("tough");
  tough.get<Mob>().effectResistance[static_cast<int>(DamageType::Bleed)] = 1.5;
  tough.get<Effectable>().resistances[static_cast<int>(DamageType::Bleed)] = 0.5;
  const int id = apply(tough.id, Effect(T::Bleed, D::Permanent, 3.0));
  run(50.0, 1.0);
  EXPECT_TRUE(hitsOn(tough.id).empty());
  EXPECT_TRUE(status(tough.id, id)->linkedEntities.empty()) << "a bleed that never held shows nothing";

  Entity& soft = creature("soft");
  soft.get<Mob>().effectResistance[static_cast<int>(DamageType::Bleed)] = 0.5;
  apply(soft.id, Effect(T::Bleed, D::Permanent, 3.0));
  run(400.0, 1.0);
  const auto count = hitsOn(soft.id).size();
  EXPECT_GT(count, 150u);
  EXPECT_LT(count, 250u);
}

// ---- fire ----

TEST_F(EffectHarmTest, IgniteHurtsTheWearerAndBurnsArmourShieldThenHatByTheirResistance) {
  Entity& p = player();
  Humanoid& humanoid = p.get<Humanoid>();
  const EntityID hat = give(p, 3, 1.0);
  const EntityID armour = give(p, 4, 0.0);
  const EntityID shield = give(p, 5, 0.5);
  humanoid.wornSlot[static_cast<int>(Wearable::Helm)] = 3;
  humanoid.wornSlot[static_cast<int>(Wearable::Armour)] = 4;
  humanoid.wornSlot[static_cast<int>(Wearable::Shield)] = 5;
  const int id = apply(p.id, Effect(T::Ignite, D::Permanent, 1.5));
  tick(0.25);

  const auto onPlayer = hitsOn(p.id);
  ASSERT_EQ(onPlayer.size(), 1u);
  EXPECT_EQ(onPlayer[0].type, DamageType::Fire);
  EXPECT_FLOAT_EQ(onPlayer[0].amount, 1.5f);
  ASSERT_EQ(itemDamage.size(), 2u) << "a hat of resistance 1 does not burn";
  EXPECT_EQ(itemDamage[0].entity, armour);
  EXPECT_FLOAT_EQ(itemDamage[0].amount, 2.0f);
  EXPECT_EQ(itemDamage[1].entity, shield);
  EXPECT_FLOAT_EQ(itemDamage[1].amount, 1.25f);
  for (const EvDamageEntity& d : itemDamage) {
    EXPECT_EQ(d.type, DamageType::Fire);
    EXPECT_EQ(static_cast<int>(d.damageCause), 7);
    EXPECT_NE(d.entity, hat);
  }
  EXPECT_FALSE(status(p.id, id)->linkedEntities.empty()) << "flames";

  // Once a second after that.
  run(1.0, 0.25);
  EXPECT_EQ(hitsOn(p.id).size(), 2u);
}

TEST_F(EffectHarmTest, IgniteOnWorldObjects) {
  const auto object = [this](const std::string& name) -> Entity& {
    Entity& e = effectableEntity(name, {kHarmX, kHarmY});
    e.add(WorldObject());
    return e;
  };
  Entity& fireproof = object("fireproof");
  fireproof.get<Effectable>().flammable = false;
  EXPECT_EQ(apply(fireproof.id, Effect(T::Ignite, D::Temporary, 1.0, 1.5)), 0);

  Entity& brazier = object("brazier");
  brazier.get<Effectable>().kindling = true;
  Entity& crate = object("crate");
  Entity& log = object("log in lava");
  log.get<WorldObject>().inFluid = true;
  log.get<WorldObject>().fluidKind = static_cast<std::uint8_t>(Fluid::Lava);
  for (Entity* e : {&brazier, &crate, &log}) apply(e->id, Effect(T::Ignite, D::Temporary, 1.0, 1.5));
  tick(0.25);
  EXPECT_TRUE(hitsOn(brazier.id).empty()) << "what burns by nature takes no damage";
  EXPECT_EQ(hitsOn(crate.id).size(), 1u);
  for (Entity* e : {&brazier, &crate, &log}) EXPECT_TRUE(e->get<WorldObject>().burning) << e->name;

  run(4.0, 0.25);
  EXPECT_TRUE(effectable(crate.id).statuses.empty());
  EXPECT_FALSE(crate.get<WorldObject>().burning) << "put out when its fire ends";
  EXPECT_EQ(effectable(log.id).statuses.size(), 1u) << "lava keeps it burning";
  EXPECT_TRUE(log.get<WorldObject>().burning);
}

// ---- cold ----

TEST_F(EffectHarmTest, FreezeSlowsAMobUntilTheLastFreezeEnds) {
  Entity& rat = creature("rat");
  const int temporary = apply(rat.id, Effect(T::Freeze, D::Temporary, 1.0, 1.0));
  tick(0.25);
  EXPECT_DOUBLE_EQ(rat.get<Mob>().freezeSlowdown, 0.4);
  EXPECT_EQ(status(rat.id, temporary)->linkedEntities.size(), 4u) << "frost";
  apply(rat.id, Effect(T::Freeze, D::Permanent, 1.0));
  run(2.0, 0.25);
  ASSERT_EQ(status(rat.id, temporary), nullptr);
  EXPECT_DOUBLE_EQ(rat.get<Mob>().freezeSlowdown, 0.4) << "the permanent freeze still holds";

  // An innate freeze shows its frost but does not slow.
  Entity& snowman = creature("snowman");
  const int innate = apply(snowman.id, Effect(T::Freeze, D::Permanent, 1.0), 0, true);
  tick(0.25);
  EXPECT_DOUBLE_EQ(snowman.get<Mob>().freezeSlowdown, 0.0);
  EXPECT_EQ(status(snowman.id, innate)->linkedEntities.size(), 4u);
}

// ---- curses ----

TEST_F(EffectHarmTest, CurseMarksTheMobCountsForThePlayerAndBringsSkullFliesOnHighGraphics) {
  for (const int level : {1, 2}) {
    SCOPED_TRACE(level);
    gCore->graphicsSettings.graphicsLevel = level;
    requests.clear();
    gCursesTaken = 0;
    Entity& p = player();
    p.get<Renderable>().depth = 50;
    const int id = apply(p.id, Effect(T::Curse, D::Permanent, 1.0));
    tick(0.25);
    EXPECT_TRUE(p.get<Mob>().mCursed);
    EXPECT_EQ(gCursesTaken, 1);
    const int flies = level > 1 ? 3 : 0;
    ASSERT_EQ(static_cast<int>(requests.size()), flies);
    for (const MobSpawnRequest& r : requests) {
      EXPECT_EQ(r.mob, GetResourceID("mob/skullfly"));
      EXPECT_EQ(r.type, MobType::Mob);
      EXPECT_NEAR(r.x, kHarmX, 1.0);
      EXPECT_NEAR(r.y, kHarmY + 3.5, 1.0);
    }
    // The flies follow the player, drawn just above it, and belong to the curse.
    int companions = 0;
    for (EntityID linked : status(p.id, id)->linkedEntities) {
      Entity& e = entity(linked);
      if (!e.has<Mob>()) continue;
      ++companions;
      EXPECT_EQ(e.get<Animal>().mLeader, p.id);
      EXPECT_EQ(e.get<Renderable>().depth, 51);
    }
    EXPECT_EQ(companions, flies);
    entities().removeEntity(p.id, 0);
    entities().update();
  }
}

TEST_F(EffectHarmTest, UncurseLiftsItemCursesAndEndsEveryCurse) {
  Entity& p = player();
  const EntityID cursed = give(p, 0);
  const EntityID plain = give(p, 1);
  const EntityID lifted = give(p, 2);
  entity(cursed).get<Item>().cursed = true;
  entity(lifted).get<Item>().curseRevealed = true;
  apply(p.id, Effect(T::Curse, D::Permanent, 1.0));
  apply(p.id, Effect(T::Curse, D::Permanent, 1.0));
  tick(0.25);
  ASSERT_TRUE(p.get<Mob>().mCursed);

  apply(p.id, Effect(T::Uncurse, D::OneShot, 1.0));
  tick(0.25);
  std::vector<int> slots;
  for (const EvInventoryChanged& c : changed) {
    EXPECT_EQ(c.entity, p.id);
    slots.push_back(c.itemIndex);
  }
  EXPECT_EQ(slots, (std::vector<int>{0, 1}));
  for (EntityID item : {cursed, plain, lifted}) {
    EXPECT_FALSE(entity(item).get<Item>().cursed);
    EXPECT_TRUE(entity(item).get<Item>().curseRevealed);
  }
  EXPECT_TRUE(effectable(p.id).statuses.empty());
  EXPECT_FALSE(p.get<Mob>().mCursed);
}

// ---- neighbours ----

TEST_F(EffectHarmTest, PoisonousHurtsAShareOfAtMostSixteenNeighboursWithinItsRadius) {
  struct Case {
    int inside;
    std::size_t hurt;  // on each tick
  };
  for (const Case c : {Case{3, 3}, Case{6, 4}, Case{12, 6}, Case{20, 8}}) {
    SCOPED_TRACE(c.inside);
    hits.clear();
    Entity& toad = creature("toad");
    std::vector<EntityID> near;
    for (int i = 0; i < c.inside; ++i) near.push_back(creature("near", {kHarmX + 0.2 * i - 2.0, kHarmY + 1.5}).id);
    const EntityID far = creature("far", {kHarmX + 6.0, kHarmY + 1.5}).id;
    StatusEffect poisonous = Effect(T::Poisonous, D::Permanent, 3.0);
    poisonous.radius = 5.0;
    apply(toad.id, poisonous);
    run(10.0, 1.0);

    // The first sixteen in the creatures' pool order are the only ones ever hurt.
    std::set<EntityID> candidates;
    for (Mob& mob : entities().getComponentArray<Mob>()) {
      const bool isNear = std::find(near.begin(), near.end(), mob.entityId) != near.end();
      if (isNear && candidates.size() < 16u) candidates.insert(mob.entityId);
    }
    std::map<double, std::set<EntityID>> byTick;
    for (const Hit& hit : hits) {
      EXPECT_TRUE(candidates.count(hit.event.entity) == 1) << "hit " << hit.event.entity;
      EXPECT_EQ(hit.event.type, DamageType::Poison);
      EXPECT_FLOAT_EQ(hit.event.amount, 3.0f);
      byTick[hit.time].insert(hit.event.entity);
    }
    EXPECT_EQ(byTick.size(), 10u);
    for (const auto& [time, hurt] : byTick) EXPECT_EQ(hurt.size(), c.hurt) << "at " << time;
    EXPECT_TRUE(hitsOn(toad.id).empty());
    EXPECT_TRUE(hitsOn(far).empty());
    for (EntityID id : near) entities().removeEntity(id, 0);
    entities().removeEntity(far, 0);
    entities().removeEntity(toad.id, 0);
    entities().update();
  }
}

TEST_F(EffectHarmTest, HellfireLightsMeltableCellsAroundItsCarrierOnOneApplicationInFour) {
  // Ice all around the carrier's cell (384, 384), a stone column in it and
  // one ice cell already burning.
  for (int x = 378; x <= 390; ++x) {
    for (int y = 380; y <= 390; ++y) setCell(x, y, blocks.id(x == 385 ? "stone" : "ice"));
  }
  FireManager& fire = *gCore->fireManager;
  fire.attachToRegion();
  fire.update();  // the cells learn their blocks
  fire.getChunk(0, 0).findCell(383 - 256, 383 - 256)->set(7, InvalidID);

  Entity& imp = creature("imp");
  imp.get<Effectable>().submerged[static_cast<int>(Fluid::Water)].full = true;
  apply(imp.id, Effect(T::Hellfire, D::Permanent, 3.0));
  run(8.0, 1.0);

  std::set<double> placements;
  for (const Fire& f : fires) {
    placements.insert(f.time);
    const int x = static_cast<int>(f.event.x);
    const int y = static_cast<int>(f.event.y);
    EXPECT_EQ(f.event.what, imp.id);
    EXPECT_TRUE(f.event.fire);
    EXPECT_GE(x, 384 - 3);
    EXPECT_LE(x, 384 + 3);
    EXPECT_GE(y, 384 - 2);
    EXPECT_LE(y, 384 + 4);
    EXPECT_NE(x, 385) << "stone does not melt";
    EXPECT_FALSE(x == 383 && y == 383) << "already burning";
  }
  EXPECT_EQ(placements.size(), 2u) << "eight applications place fire twice";
  for (double time : placements) {
    const auto n = std::count_if(fires.begin(), fires.end(), [&](const Fire& f) { return f.time == time; });
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 3);
  }
  // Under water it hurts its own carrier.
  const auto self = hitsOn(imp.id);
  ASSERT_EQ(self.size(), 8u);
  EXPECT_EQ(self[0].type, DamageType::Normal);
  EXPECT_FLOAT_EQ(self[0].amount, 3.0f);
}

// ---- companions ----

TEST_F(EffectHarmTest, PolymorphTurnsTheCarrierIntoAnotherKind) {
  const ResourceID frog = GetResourceID("mob/frog");
  std::set<ResourceID> kinds;
  for (int i = 0; i < 40; ++i) {
    requests.clear();
    kills.clear();
    sounds.clear();
    Entity& e = creature("frog", {kHarmX, kHarmY});
    e.get<Mob>().info = frog;
    apply(e.id, Effect(T::Polymorph, D::OneShot, 1.0));
    tick(0.25);
    ASSERT_EQ(requests.size(), 1u);
    const MobSpawnRequest& r = requests[0];
    EXPECT_NE(r.mob, frog) << "never the kind it was";
    kinds.insert(r.mob);
    EXPECT_EQ(r.type, MobType::Mob);
    EXPECT_NE(r.seed, 0);
    EXPECT_GE(r.x, kHarmX - 1.0);
    EXPECT_LE(r.x, kHarmX + 1.0);
    EXPECT_GE(r.y, kHarmY);
    EXPECT_LE(r.y, kHarmY + 1.0);
    ASSERT_EQ(kills.size(), 1u);
    EXPECT_EQ(kills[0].entity, e.id);
    EXPECT_TRUE(kills[0].removeInstantly);
    const auto teleports =
        std::count_if(sounds.begin(), sounds.end(), [](const Sound& s) { return s.sfx == SFX_TELEPORT; });
    EXPECT_EQ(teleports, 1);
    entities().removeEntity(e.id, 0);
    entities().update();
  }
  EXPECT_EQ(kinds.size(), 7u) << "every other kind of the list turns up";
}

TEST_F(EffectHarmTest, ButterfliesKeepASwarmSizedByGraphicsLevelAndValue) {
  struct Case {
    int level;
    double value;
    int swarm;
  };
  for (const Case c : {Case{0, 1.0, 0}, Case{1, 1.6, 3}, Case{2, 0.1, 1}, Case{2, 1.0, 4}, Case{2, 3.0, 8},
                       Case{2, 1e12, 8}, Case{2, std::numeric_limits<double>::quiet_NaN(), 1}}) {
    SCOPED_TRACE(testing::Message() << c.level << " " << c.value);
    gCore->graphicsSettings.graphicsLevel = c.level;
    requests.clear();
    Entity& fairy = creature("fairy");
    apply(fairy.id, Effect(T::Butterflies, D::Permanent, c.value));
    tick(0.25);
    ASSERT_EQ(static_cast<int>(requests.size()), c.swarm);
    for (const MobSpawnRequest& r : requests) EXPECT_EQ(r.mob, GetResourceID("mob/butterfly_green"));
    entities().removeEntity(fairy.id, 0);
    entities().update();
  }

  // Lost butterflies come back one by one, checked each second until the
  // swarm is whole again.
  gCore->graphicsSettings.graphicsLevel = 2;
  Entity& fairy = creature("fairy");
  StatusEffect swarm = Effect(T::Butterflies, D::Permanent, 1.0);
  swarm.mobInfoId = GetResourceID("mob/butterfly_pink");
  const int id = apply(fairy.id, swarm);
  tick(0.25);
  ASSERT_EQ(status(fairy.id, id)->linkedEntities.size(), 4u);
  EXPECT_DOUBLE_EQ(status(fairy.id, id)->tickTimer, 3.0);
  entities().removeEntity(status(fairy.id, id)->linkedEntities[0], 0);
  entities().removeEntity(status(fairy.id, id)->linkedEntities[1], 0);
  entities().update();
  requests.clear();
  run(3.0, 0.25);
  Status& s = *status(fairy.id, id);
  EXPECT_EQ(s.linkedEntities.size(), 2u + requests.size());
  EXPECT_DOUBLE_EQ(s.tickTimer, s.linkedEntities.size() < 4u ? 1.0 : 3.0);
  run(60.0, 1.0);
  EXPECT_EQ(status(fairy.id, id)->linkedEntities.size(), 4u);
  for (const MobSpawnRequest& r : requests) EXPECT_EQ(r.mob, swarm.mobInfoId);
}

}  // namespace
}  // namespace tq::test
