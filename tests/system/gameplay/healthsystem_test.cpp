// The health system read back through the events it posts: damage requests
// reduced by protection and resistance, hits on health, the skeleton's head,
// provoked villagers, the frenzy potion's charge and the hurt timers.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "physics/support/physics_world.h"
#include "system/support/null_item_factory.h"
#include "tq/common/random/crandom.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/aicontrol.h"
#include "tq/component/health.h"
#include "tq/component/humanoid.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/mob.h"
#include "tq/component/renderable.h"
#include "tq/controllers/aicontroller.h"
#include "tq/controllers/playercontroller.h"
#include "tq/game/items/itemfactory.h"
#include "tq/game/items/itemmanager.h"
#include "tq/renderer/effect/rendereffectdamageindicator.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/rendersystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/gameplay/healthsystem.h"

namespace tq::test {
namespace {

constexpr double kHealthX = 300.0;
constexpr double kHealthY = 300.0;

// Makes plain item entities of any type, so provoked villagers can arm.
class MakingFactory : public NullItemFactory {
 public:
  EntityID createItem(ResourceID itemInfo) override {
    Entity& e = gCore->entitySystem->createEntity();
    Item item;
    item.itemBaseType = 1;
    item.itemInfoId = itemInfo;
    e.add(item);
    made.push_back(itemInfo);
    return e.id;
  }
  EntityID createBlockItem(std::uint16_t, bool) override { return InvalidID; }

  std::vector<ResourceID> made;
};

// The first seed whose first `count` C-library fractions all lie in [lo, hi).
unsigned SeedWithDrawsIn(int count, double lo, double hi) {
  for (unsigned seed = 1; seed < 200000; ++seed) {
    CSrand(seed);
    bool ok = true;
    for (int i = 0; i < count && ok; ++i) {
      const double u = RandUnit();
      ok = u >= lo && u < hi;
    }
    if (ok) return seed;
  }
  ADD_FAILURE() << "no seed found";
  return 1;
}

class HealthSystemTest : public PhysicsWorldTest {
 protected:
  // Its Humanoids have no body to build: the humanoid controller stays out.
  std::optional<WithoutSystem> noHumanoidController;
  // Nor do its AIs have the humanoid and physics the AI controller demands.
  std::optional<WithoutSystem> noAIController;

  void SetUp() override {
    PhysicsWorldTest::SetUp();
    noHumanoidController.emplace(gCore->humanoidController);
    noAIController.emplace(gCore->aiController);
    SetItemInfoLookupForTests([this](ResourceID id) -> const ItemInfo* {
      const auto it = itemInfos.find(id);
      return it == itemInfos.end() ? nullptr : &it->second;
    });
    SetItemFactoryForTests(&factory);
  }
  void TearDown() override {
    SetItemFactoryForTests(nullptr);
    SetItemInfoLookupForTests(nullptr);
    PhysicsWorldTest::TearDown();
  }

  HealthSystem& health() { return *gCore->healthSystem; }
  Entity& entity(EntityID id) { return entities().getEntity(id); }

  Entity& creature(const std::string& name, double dx = 0.0, float hp = 20.0f) {
    Entity& e = makeEntity(name, {kHealthX + dx, kHealthY});
    e.add(Health(hp, 0, true));
    e.add(Mob(8));
    return e;
  }
  Entity& humanoid(const std::string& name, double dx = 0.0, float hp = 20.0f) {
    Entity& e = creature(name, dx, hp);
    e.add(Humanoid());
    Inventory inventory;
    inventory.size = 16;
    e.add(inventory);
    return e;
  }
  Entity& player(float hp = 20.0f) {
    Entity& e = humanoid("player", 0.0, hp);
    e.add(PlayerControl());
    return e;
  }

  EntityID item(const std::string& name) {
    Entity& e = makeEntity(name);
    Item record;
    record.itemBaseType = 1;
    record.itemInfoId = GetResourceID(name);
    e.add(record);
    return e.id;
  }
  // Wears an item of a new type with the given resistance to every damage type.
  void wear(Entity& owner, Wearable part, ItemType type, double resistance, int slot) {
    const std::string name = "item/worn_" + std::to_string(slot);
    ItemInfo& info = itemInfos[GetResourceID(name)];
    info.type = type;
    for (double& r : info.wearable.resistance) r = resistance;
    owner.get<Inventory>().slots[slot].item = item(name);
    owner.get<Humanoid>().wornSlot[static_cast<int>(part)] = slot;
  }

  EvDamageEntity hit(EntityID victim, float amount, EntityID damager = InvalidID, DamageType type = DamageType::Slash,
                     int cause = 1, bool lethal = true) {
    EvDamageEntity d;
    d.entity = victim;
    d.damager = damager;
    d.type = type;
    d.amount = amount;
    d.lethal = lethal;
    d.damageCause = static_cast<DamageCause>(cause);
    d.pointOfImpact = entity(victim).position;
    health().onEvent(EV_DAMAGE_ENTITY, &d);
    return d;
  }
  // A damage request; the damage it passes on is dealt as well.
  std::vector<EvDamageEntity> request(EntityID victim, float amount, DamageType type, int cause, bool lethal = true,
                                      bool effect = false) {
    EvTryDamageEntity t;
    t.entity = victim;
    t.type = type;
    t.amount = amount;
    t.lethal = lethal;
    t.damageCause = static_cast<DamageCause>(cause);
    t.triggerEffectOnSuccess = effect;
    health().onEvent(EV_TRY_DAMAGE_ENTITY, &t);
    std::vector<EvDamageEntity> passed = PostedEvents<EvDamageEntity>(health());
    for (EvDamageEntity& d : passed) health().onEvent(EV_DAMAGE_ENTITY, &d);
    return passed;
  }

  std::map<ResourceID, ItemInfo> itemInfos;
  MakingFactory factory;
};

// ---- the damage table ----

TEST_F(HealthSystemTest, DamageTable) {
  // Every case brings a player of its own; the game allows one at a time.
  WithoutSystem noPlayerController(gCore->playerController);
  struct Case {
    const char* what;
    std::function<EntityID()> victim;
    float amount;
    DamageType type;
    int cause;
    bool lethal;
    float health;  // after the hit; 20 means untouched
  };
  const auto armoured = [this](double armour, double shield = 0.0) {
    return [=, this] {
      Entity& e = humanoid("guard");
      if (armour > 0.0) wear(e, Wearable::Armour, ItemType::WearableArmour, armour, 1);
      if (shield > 0.0) wear(e, Wearable::Shield, ItemType::WearableShield, shield, 2);
      return e.id;
    };
  };
  const auto resisting = [this](double fire) {
    return [=, this] {
      Entity& e = creature("newt");
      e.get<Mob>().effectResistance[static_cast<int>(DamageType::Fire)] = fire;
      return e.id;
    };
  };
  const auto withHealth = [this](float hp) { return [=, this] { return creature("rat", 0.0, hp).id; }; };
  const auto thePlayer = [this](bool protectedFlag) {
    return [=, this] {
      Entity& e = player();
      e.get<Mob>().mProtected = protectedFlag;
      return e.id;
    };
  };
  const Case cases[] = {
      {"unprotected", armoured(0.0), 1.2f, DamageType::Bash, 0, true, 18.8f},
      {"protection 2: 0.9 -> 0.45 is absorbed", armoured(2.0), 0.9f, DamageType::Bash, 0, true, 20.0f},
      {"protection 2: 1.2 -> 0.6", armoured(2.0), 1.2f, DamageType::Bash, 0, true, 19.4f},
      {"protection 1.5: 0.4 -> 0.3, never absorbed", armoured(1.5), 0.4f, DamageType::Bash, 0, true, 19.7f},
      {"protection 4: 2.0 -> 0.5 stays", armoured(4.0), 2.0f, DamageType::Bash, 0, true, 19.5f},
      {"protection 4: 1.6 -> 0.4 is absorbed", armoured(4.0), 1.6f, DamageType::Bash, 0, true, 20.0f},
      {"shield counts for a blow (cause 1)", armoured(1.0, 1.0), 4.0f, DamageType::Slash, 1, true, 18.0f},
      {"shield ignored for cause 0", armoured(1.0, 1.0), 4.0f, DamageType::Slash, 0, true, 17.0f},
      {"fire resistance 1 takes nothing", resisting(1.0), 4.0f, DamageType::Fire, 0, true, 20.0f},
      {"fire resistance -0.5 takes 1.5 times", resisting(-0.5), 4.0f, DamageType::Fire, 0, true, 14.0f},
      {"armour is a fraction for elements", armoured(0.25), 4.0f, DamageType::Fire, 0, true, 17.0f},
      {"non-lethal 50 on 10 leaves 1", withHealth(10.0f), 50.0f, DamageType::Slash, 0, false, 1.0f},
      {"non-lethal 50 on 0.6 leaves 0.6", withHealth(0.6f), 50.0f, DamageType::Slash, 0, false, 0.6f},
      {"lethal 50 on 10", withHealth(10.0f), 50.0f, DamageType::Slash, 0, true, -40.0f},
      {"player takes 11 of 10", thePlayer(false), 10.0f, DamageType::Slash, 0, true, 9.0f},
      {"protected player takes 9 of 10", thePlayer(true), 10.0f, DamageType::Slash, 0, true, 11.0f},
  };
  for (const Case& c : cases) {
    const EntityID victim = c.victim();
    request(victim, c.amount, c.type, c.cause, c.lethal);
    EXPECT_NEAR(entity(victim).get<Health>().health, c.health, 1e-4) << c.what;
    entities().removeEntity(victim, 0);
  }
}

TEST_F(HealthSystemTest, AbsorbedHitsPostNothingAndEffectsUseTheAmountAsDealt) {
  Entity& guard = humanoid("guard");
  wear(guard, Wearable::Armour, ItemType::WearableArmour, 2.0, 1);
  EXPECT_TRUE(request(guard.id, 0.9f, DamageType::Bash, 0).empty());

  // Armour halves the poison, not its status.
  wear(guard, Wearable::Armour, ItemType::WearableArmour, 0.5, 1);
  EvTryDamageEntity t;
  t.entity = guard.id;
  t.type = DamageType::Poison;
  t.amount = 10.0f;
  t.triggerEffectOnSuccess = true;
  health().onEvent(EV_TRY_DAMAGE_ENTITY, &t);
  std::vector<EvApplyStatusEffect> statuses;
  std::vector<float> amounts;
  VisitPostedEvents(health(), [&](int kind, int, const void* record) {
    if (kind == EV_APPLY_STATUS_EFFECT) statuses.push_back(*static_cast<const EvApplyStatusEffect*>(record));
    if (kind == EV_DAMAGE_ENTITY) amounts.push_back(static_cast<const EvDamageEntity*>(record)->amount);
  });
  EXPECT_EQ(amounts, std::vector<float>{5.0f});
  ASSERT_EQ(statuses.size(), 1u);
  EXPECT_EQ(statuses[0].effect.type, StatusEffectType::Poison);
  EXPECT_DOUBLE_EQ(statuses[0].effect.value, 2.0);
  EXPECT_DOUBLE_EQ(statuses[0].effect.duration, 5.0);
}

TEST_F(HealthSystemTest, RecoveryIsNeverShortenedAndEndsWithOneEvent) {
  Entity& rat = creature("rat");
  hit(rat.id, 1.0f, InvalidID, DamageType::Slash, 4);
  EXPECT_EQ(rat.get<Health>().hurtTimer, 100);
  hit(rat.id, 1.0f, InvalidID, DamageType::Slash, 1);
  EXPECT_EQ(rat.get<Health>().hurtTimer, 300);
  hit(rat.id, 1.0f, InvalidID, DamageType::Slash, 4);
  EXPECT_EQ(rat.get<Health>().hurtTimer, 300) << "a cause-4 hit does not shorten it";
  EXPECT_EQ(rat.get<Health>().sinceHit, 0.0f);
  rat.get<Health>().hitTimer = 150;
  PostedEvents<EvDamageEntity>(health());

  health().update(1, 0.25);
  EXPECT_EQ(rat.get<Health>().hurtTimer, 300) << "only phase 2 counts";
  health().update(2, 0.25);
  EXPECT_EQ(rat.get<Health>().hurtTimer, 50);
  EXPECT_EQ(rat.get<Health>().hitTimer, 0);
  EXPECT_TRUE(PostedEvents<EvEntityRecovered>(health()).empty());
  health().update(2, 0.25);
  health().update(2, 0.25);
  EXPECT_EQ(PostedEvents<EvEntityRecovered>(health()).size(), 1u);
  for (int i = 0; i < 200; ++i) health().update(2, 0.25);
  EXPECT_EQ(rat.get<Health>().sinceHit, 30.0f);
  health().setPaused(true);
  hit(rat.id, 1.0f);
  health().update(2, 0.25);
  EXPECT_EQ(rat.get<Health>().hurtTimer, 300) << "paused";
}

TEST_F(HealthSystemTest, ADrawnVictimsHealthBarGrowsWithEachHit) {
  Entity& rat = creature("rat");
  rat.add(Renderable());
  hit(rat.id, 2.0f);
  hit(rat.id, 3.0f);
  auto* bar = dynamic_cast<RenderEffectDamageIndicator*>(gCore->renderSystem->getDamageIndicator(rat.id));
  ASSERT_NE(bar, nullptr);
  EXPECT_DOUBLE_EQ(bar->damage(), 5.0);
  EXPECT_EQ(rat.get<Health>().health, 15.0f);
}

// ---- the player ----

TEST_F(HealthSystemTest, TheScreenReactsToTheHealthActuallyLost) {
  Entity& p = player();
  // 2.8 costs 3.08 after the player's factor; 2.7 costs 2.97.
  hit(p.id, 2.7f);
  EXPECT_TRUE(gCore->renderer->mTimedScreenEffects.empty());
  const EvDamageEntity big = hit(p.id, 2.8f, InvalidID, DamageType::Poke);
  ASSERT_EQ(gCore->renderer->mTimedScreenEffects.size(), 1u);
  EXPECT_FLOAT_EQ(gCore->renderer->mTimedScreenEffects[0].duration, 0.5f);
  EXPECT_EQ(health().mLastPlayerDamage.type, DamageType::Poke);
  EXPECT_EQ(health().mLastPlayerDamage.amount, big.amount);
  const std::vector<EvPlayerHealthUpdated> updates = PostedEvents<EvPlayerHealthUpdated>(health());
  ASSERT_EQ(updates.size(), 2u);
  EXPECT_NEAR(updates[1].oldHealth - updates[1].newHealth, 3.08f, 1e-4);
  gCore->renderer->updateTimedScreenEffects(0.6);
  EXPECT_TRUE(gCore->renderer->mTimedScreenEffects.empty());
}

// A death by many small hits (drowning takes a point every two seconds)
// still names what killed: the lethal hit is kept whatever it cost.
TEST_F(HealthSystemTest, TheLethalHitIsKeptHoweverSmall) {
  Entity& p = player();
  hit(p.id, 2.8f, InvalidID, DamageType::Poke, 1);
  ASSERT_EQ(static_cast<int>(health().mLastPlayerDamage.damageCause), 1);
  p.get<Health>().health = 1.5f;
  hit(p.id, 1.0f, InvalidID, DamageType::Normal, 8);
  EXPECT_EQ(static_cast<int>(health().mLastPlayerDamage.damageCause), 1) << "not lethal yet";
  hit(p.id, 1.0f, InvalidID, DamageType::Normal, 8);
  EXPECT_LE(p.get<Health>().health, 0.0f);
  EXPECT_EQ(static_cast<int>(health().mLastPlayerDamage.damageCause), 8);
}

TEST_F(HealthSystemTest, AnInvulnerablePlayerKeepsOneHealthAndIsNotKilled) {
  Entity& p = player(5.0f);
  health().mPlayerInvulnerable = true;
  hit(p.id, 50.0f);
  EXPECT_EQ(p.get<Health>().health, 1.0f);
  EXPECT_TRUE(PostedEvents<EvKillEntity>(health()).empty());
}

// ---- skeletons ----

TEST_F(HealthSystemTest, ASkeletonLosesItsHeadOnceUnlessTheBlowIsSilver) {
  ItemInfo& silver = itemInfos[GetResourceID("item/silver_sword")];
  silver.type = ItemType::Melee;
  silver.tags.push_back(ItemTag::Silver);
  itemInfos[GetResourceID("item/iron_sword")].type = ItemType::Melee;
  const EntityID iron = item("item/iron_sword");
  const EntityID silverSword = item("item/silver_sword");
  const auto skeleton = [&](int helmSlot) {
    Entity& e = humanoid("skeleton");
    e.get<Humanoid>().hurtVoice = 1;
    e.get<Humanoid>().wornSlot[0] = helmSlot;
    e.get<Health>().maxHealthLoss = 4.0f;
    return e.id;
  };
  struct Outcome {
    int kills, skulls, helmOffs;
  };
  const auto strike = [&](EntityID victim, EntityID weapon) {
    EvDamageEntity d;
    d.entity = victim;
    d.item = weapon;
    d.amount = 100.0f;
    health().onEvent(EV_DAMAGE_ENTITY, &d);
    Outcome o{0, 0, 0};
    VisitPostedEvents(health(), [&](int kind, int, const void* record) {
      if (kind == EV_KILL_ENTITY) ++o.kills;
      if (kind == EV_WEAR_ITEM) ++o.helmOffs;
      if (kind == EV_SPAWN_ITEM_OTHER) {
        EXPECT_EQ(static_cast<const EvSpawnItemOther*>(record)->itemInfoID, GetResourceID("item/skull"));
        ++o.skulls;
      }
    });
    return o;
  };

  const EntityID bones = skeleton(-2);
  Outcome o = strike(bones, iron);
  EXPECT_EQ(o.kills, 0);
  EXPECT_EQ(o.skulls, 1);
  EXPECT_EQ(o.helmOffs, 1) << "nothing worn (-2) still takes the helm off";
  EXPECT_FALSE(entity(bones).get<Humanoid>().showHead);
  EXPECT_EQ(entity(bones).get<Health>().health, 8.0f) << "half of 20 - 4";
  o = strike(bones, iron);
  EXPECT_EQ(o.kills, 1);
  EXPECT_EQ(o.skulls, 0);

  const EntityID spare = skeleton(-1);
  EXPECT_EQ(strike(spare, iron).helmOffs, 0) << "the spare slot index posts no helm change";

  const EntityID cursed = skeleton(-2);
  o = strike(cursed, silverSword);
  EXPECT_EQ(o.kills, 1);
  EXPECT_EQ(o.skulls, 1);
  EXPECT_TRUE(entity(cursed).get<Humanoid>().showHead);
}

// ---- villagers ----

TEST_F(HealthSystemTest, AProvokedVillagerTurnsItsNeighboursAndTheCastleFolkHostile) {
  Entity& p = player();
  const auto villager = [&](const std::string& name, double dx, int kind) {
    Entity& e = humanoid(name, dx);
    e.get<Humanoid>().isVillager = kind != 9;
    e.get<Mob>().npcKind = kind;
    e.add(AIControl()).friendly = true;
    return e.id;
  };
  const EntityID victim = villager("victim", 2.0, 0);
  const EntityID near = villager("near", 9.0, 0);
  const EntityID far = villager("far", 13.0, 0);
  const EntityID guard = villager("guard", 17.0, 9);  // 15 from the victim
  const EntityID distantGuard = villager("distant guard", 20.0, 9);

  // Every chance in the first draws comes true; none of the rare ones does.
  CSrand(SeedWithDrawsIn(12, 0.05, 0.6));
  hit(victim, 16.0f, p.id);  // 4 left: below a quarter of 20
  for (EntityID id : {victim, near, guard}) {
    EXPECT_FALSE(entity(id).get<Humanoid>().isVillager) << entity(id).name;
    EXPECT_FALSE(entity(id).get<AIControl>().friendly) << entity(id).name;
    EXPECT_TRUE(entity(id).get<AIControl>().hostile) << entity(id).name;
  }
  for (EntityID id : {far, distantGuard}) EXPECT_TRUE(entity(id).get<AIControl>().friendly) << entity(id).name;
  EXPECT_TRUE(entity(far).get<Humanoid>().isVillager);

  // The two villagers arm with a weapon and a shield; castle folk do not.
  std::map<EntityID, int> gifts;
  for (const EvGiveItem& give : PostedEvents<EvGiveItem>(health())) ++gifts[give.entity];
  EXPECT_EQ(gifts, (std::map<EntityID, int>{{victim, 2}, {near, 2}}));
  EXPECT_EQ(factory.made.back(), GetResourceID("item/shield_wooden"));
}

TEST_F(HealthSystemTest, AVillagerRemembersThePlayersBlows) {
  Entity& p = player();
  Entity& v = humanoid("villager", 2.0);
  v.get<Humanoid>().isVillager = true;
  v.add(AIControl()).friendly = true;
  hit(v.id, 4.0f, p.id);
  hit(v.id, 0.5f);  // not the player's
  EXPECT_EQ(v.get<Health>().playerDamage, 4.0f);
  EXPECT_TRUE(v.get<Humanoid>().isVillager) << "4 is not above a quarter of 20";
  hit(v.id, 1.5f, p.id);
  EXPECT_FALSE(v.get<Humanoid>().isVillager);
}

// ---- the frenzy potion ----

TEST_F(HealthSystemTest, ThePlayersBlowsChargeFrenzyPotions) {
  Entity& p = player();
  Inventory& bag = p.get<Inventory>();
  bag.size = 38;
  const auto potion = [&](int slot, double energy, bool energised) {
    const EntityID id = item("item/potion_frenzy");
    Item& record = entity(id).get<Item>();
    record.energy = energy;
    record.maxEnergy = 10.0;
    if (energised) record.aspects.push_back(ItemAspect::Energised);
    bag.slots[slot].item = id;
    return id;
  };
  const EntityID empty = potion(2, 0.0, false);
  const EntityID nearlyFull = potion(5, 9.5, false);
  const EntityID full = potion(7, 10.0, false);
  const EntityID energised = potion(30, 10.0, true);
  const EntityID near = creature("wolf", 4.0).id;
  const EntityID away = creature("far wolf", 5.0).id;

  hit(near, 20.0f, p.id);
  EXPECT_DOUBLE_EQ(entity(empty).get<Item>().energy, 2.0);
  EXPECT_DOUBLE_EQ(entity(nearlyFull).get<Item>().energy, 10.0);
  EXPECT_DOUBLE_EQ(entity(full).get<Item>().energy, 10.0);
  EXPECT_DOUBLE_EQ(entity(energised).get<Item>().energy, 12.0);
  std::vector<int> changed;
  for (const EvInventoryChanged& c : PostedEvents<EvInventoryChanged>(health())) changed.push_back(c.itemIndex);
  EXPECT_EQ(changed, (std::vector<int>{2, 5, 30}));

  hit(away, 20.0f, p.id);
  EXPECT_DOUBLE_EQ(entity(empty).get<Item>().energy, 2.0) << "5.0 away is too far";
}

}  // namespace
}  // namespace tq::test
