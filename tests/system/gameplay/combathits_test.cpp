// Melee hit resolution and world-object hits, read back as the events the
// combat system posts on its stream, the mining sounds and HUD lines it
// gives and the damage indicators it leaves.

#include <gtest/gtest.h>

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "physics/support/physics_world.h"
#include "system/support/hud_state.h"
#include "tq/common/random/crandom.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/aicontrol.h"
#include "tq/component/effectable.h"
#include "tq/component/health.h"
#include "tq/component/humanoid.h"
#include "tq/component/interactive.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/mob.h"
#include "tq/component/renderable.h"
#include "tq/component/worldobject.h"
#include "tq/controllers/aicontroller.h"
#include "tq/controllers/playercontroller.h"
#include "tq/game/items/itemmanager.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/physics/box2dcompat.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/effect/rendereffectdamageindicator.h"
#include "tq/renderer/rendersystem.h"
#include "tq/system/gameplay/combatsystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/system/audio/soundmanager.h"

namespace tq::test {
namespace {

constexpr double kX = 300.0;
constexpr double kY = 300.0;

// Everything one call posted, by kind.
struct PostedHits {
  std::vector<EvDamageEntity> damage;
  std::vector<EvApplyStatusEffect> statuses;
  std::vector<EvKillEntity> kills;
  std::vector<EvRecoilEntity> recoils;
  std::vector<EvEntityTriggerShieldState> shields;
  int freezes = 0;
  int shakes = 0;

  // Damage events on the entity (wear when it is an item).
  std::vector<float> amountsOn(EntityID id) const {
    std::vector<float> out;
    for (const EvDamageEntity& d : damage)
      if (d.entity == id) out.push_back(d.amount);
    return out;
  }
  std::vector<StatusEffectType> statusTypes() const {
    std::vector<StatusEffectType> out;
    for (const EvApplyStatusEffect& s : statuses) out.push_back(s.effect.type);
    return out;
  }
};

// The first seed whose first `count` C-library fractions satisfy the test.
unsigned SeedWhere(int count, const std::function<bool(const std::vector<double>&)>& test) {
  for (unsigned seed = 1; seed < 100000; ++seed) {
    CSrand(seed);
    std::vector<double> draws;
    for (int i = 0; i < count; ++i) draws.push_back(RandUnit());
    if (test(draws)) return seed;
  }
  ADD_FAILURE() << "no seed found";
  return 1;
}

StatusEffect ItemEffect(StatusEffectType type, double percentage = 1.0) {
  StatusEffect e;
  e.type = type;
  e.percentage = percentage;
  return e;
}

class CombatHitsTest : public PhysicsWorldTest {
 protected:
  // Its Humanoids have no body to build: the humanoid controller stays out.
  std::optional<WithoutSystem> noHumanoidController;
  // Nor do its AIs have the humanoid and physics the AI controller demands.
  std::optional<WithoutSystem> noAIController;

  void SetUp() override {
    PhysicsWorldTest::SetUp();
    noHumanoidController.emplace(gCore->humanoidController);
    noAIController.emplace(gCore->aiController);
    blocks.simple("stone");
    blocks.fg("stone");
    installWorld();
    SetItemInfoLookupForTests([this](ResourceID id) -> const ItemInfo* {
      const auto it = itemInfos.find(id);
      return it == itemInfos.end() ? nullptr : &it->second;
    });
    SetMobInfoLookupForTests([this](ResourceID id) -> const MobInfo* {
      const auto it = mobInfos.find(id);
      return it == mobInfos.end() ? nullptr : &it->second;
    });
    SetMiningSoundHookForTests([this](const MiningSoundCall& call) { sounds.push_back(call); });
    hud = std::make_unique<gui::InGameGUI>();
    gCore->inGameGui = hud.get();
    player = fighter("player", kX, kY).id;
    entities().getEntity(player).add(PlayerControl());
    combat().mPlayerId = player;
    // No fumbles, criticals or sub-one-percent chances in the first draws.
    CSrand(SeedWhere(8, [](const std::vector<double>& d) {
      return std::all_of(d.begin(), d.end(), [](double x) { return x >= 0.01; });
    }));
  }
  void TearDown() override {
    SetItemInfoLookupForTests(nullptr);
    SetMobInfoLookupForTests(nullptr);
    SetMiningSoundHookForTests(nullptr);
    gCore->inGameGui = nullptr;
    hud.reset();
    PhysicsWorldTest::TearDown();
  }

  CombatSystem& combat() { return *gCore->combatSystem; }
  Entity& entity(EntityID id) { return entities().getEntity(id); }

  // A creature with a body centred on (x, y), health, a mob record, an
  // inventory and a renderable.
  Entity& fighter(const std::string& name, double x, double y, float health = 20.0f) {
    Entity& e = makeEntity(name, {x, y});
    Physics& pd = e.add<Physics>(Physics());
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(static_cast<float>(x), static_cast<float>(y));
    SetBodyEntity(def, e.id);
    pd.body = physics().bodyWorld()->CreateBody(&def);
    pd.init = true;
    e.add(Health(health, 0, true));
    e.add(Mob(8));
    Inventory inventory;
    inventory.size = 16;
    e.add(inventory);
    e.add(Renderable());
    e.add(Effectable());
    return e;
  }
  EntityID target(double dx = 3.0, double dy = 4.0, float health = 20.0f) {
    return fighter("target", kX + dx, kY + dy, health).id;
  }
  // A humanoid target facing the player from the right.
  EntityID humanoidTarget() {
    Entity& e = entity(target());
    Humanoid h;
    h.facingRight = 0;
    e.add(h);
    return e.id;
  }

  ItemInfo& itemType(const std::string& name, ItemType type) {
    ItemInfo& info = itemInfos[GetResourceID(name)];
    info.id = GetResourceID(name);
    info.type = type;
    return info;
  }
  ItemInfo& weaponType(const std::string& name = "item/sword") { return itemType(name, ItemType::Melee); }
  EntityID item(const std::string& name, std::vector<ItemAspect> aspects = {}, bool broken = false) {
    Entity& e = makeEntity(name);
    Item record;
    record.itemBaseType = 1;
    record.itemInfoId = GetResourceID(name);
    record.broken = broken;
    for (ItemAspect a : aspects) record.aspects.push_back(a);
    e.add(record);
    return e.id;
  }
  // Puts the item into the owner's inventory slot and wears it there.
  void wear(EntityID owner, int wearIndex, EntityID itemId, int slot) {
    entity(owner).get<Inventory>().slots[slot].item = itemId;
    entity(owner).get<Humanoid>().wornSlot[wearIndex] = slot;
  }

  PostedHits swing(EntityID attacker, std::vector<EntityID> targets, unsigned tick = 1, EntityID weapon = InvalidID,
               bool direct = false, bool* landed = nullptr) {
    CombatSystem::HitList hits;
    for (EntityID t : targets) {
      PhysicsSystem::MeleeTestResult r;
      r.entity = t;
      r.x = 301.5;
      r.y = 302.5;
      hits.push_back(r);
    }
    const bool result = combat().resolveMeleeHits(attacker, kX + 1.0, kY + 1.0, hits, tick, weapon, 2.0, direct);
    if (landed != nullptr) *landed = result;
    return collect();
  }
  PostedHits collect() {
    PostedHits p;
    VisitPostedEvents(combat(), [&](int kind, int, const void* record) {
      switch (kind) {
        case EV_DAMAGE_ENTITY: p.damage.push_back(*static_cast<const EvDamageEntity*>(record)); break;
        case EV_APPLY_STATUS_EFFECT: p.statuses.push_back(*static_cast<const EvApplyStatusEffect*>(record)); break;
        case EV_KILL_ENTITY: p.kills.push_back(*static_cast<const EvKillEntity*>(record)); break;
        case EV_RECOIL_ENTITY: p.recoils.push_back(*static_cast<const EvRecoilEntity*>(record)); break;
        case EV_ENTITY_TRIGGER_SHIELD_STATE:
          p.shields.push_back(*static_cast<const EvEntityTriggerShieldState*>(record));
          break;
        case EV_FX_TRIGGER_MELEE_FREEZE: ++p.freezes; break;
        case EV_FX_TRIGGER_MELEE_CAMERA_SHAKE: ++p.shakes; break;
        default: break;
      }
    });
    return p;
  }
  // The one damage event on the entity.
  EvDamageEntity damageOn(const PostedHits& p, EntityID id) {
    for (const EvDamageEntity& d : p.damage)
      if (d.entity == id) return d;
    ADD_FAILURE() << "no damage on " << id;
    return EvDamageEntity();
  }
  double indicator(EntityID id) {
    auto* effect = dynamic_cast<RenderEffectDamageIndicator*>(gCore->renderSystem->getDamageIndicator(id));
    return effect == nullptr ? -1.0 : effect->damage();
  }

  std::map<ResourceID, ItemInfo> itemInfos;
  std::map<ResourceID, MobInfo> mobInfos;
  std::vector<MiningSoundCall> sounds;
  std::unique_ptr<gui::InGameGUI> hud;
  EntityID player = InvalidID;
};

TEST(DefenceFactorTest, HalvesPerWholePointOfDefenceAboveAttack) {
  struct Case {
    double attack, defence, factor;
  };
  for (const Case c : {Case{0, 0, 1}, Case{3, 1, 1}, Case{0, 0.9, 1}, Case{0, 1, 0.5}, Case{0, 2.5, 0.25},
                       Case{1, 4, 0.125}, Case{0, 4.99, 0.0625}, Case{0, 5, 0}, Case{2, 20, 0}}) {
    EXPECT_DOUBLE_EQ(DefenceFactor(c.attack, c.defence), c.factor) << c.attack << " vs " << c.defence;
  }
}

// ---- which hits count ----

TEST_F(CombatHitsTest, RecentHitRingLetsEachAttackerAndTickStrikeOnce) {
  const EntityID t = target();
  const auto strikes = [&](unsigned tick) {
    entity(t).get<Mob>().mHitTimer = 0.0f;
    return swing(player, {t}, tick).amountsOn(t).size();
  };
  EXPECT_EQ(strikes(1), 1u);
  EXPECT_EQ(strikes(1), 0u);  // same swing again
  EXPECT_EQ(strikes(2), 1u);
  for (unsigned tick : {3u, 4u, 5u}) EXPECT_EQ(strikes(tick), 1u);
  EXPECT_EQ(strikes(1), 1u);  // four other pairs later the first is forgotten
  EXPECT_EQ(entity(t).get<Health>().mRecentHitIndex, 2);
}

TEST_F(CombatHitsTest, SwipesStrikeOnlyWhatTheRulesAllow) {
  // A swipe whose first hit is a hittable object strikes only the object.
  Entity& door = fighter("door", kX + 1, kY);
  door.add(WorldObject()).occupiesCell = true;
  const EntityID a = target(), b = target(-2.0, 0.0);
  PostedHits p = swing(player, {door.id, a, b});
  ASSERT_EQ(p.damage.size(), 1u);
  EXPECT_EQ(p.damage[0].entity, door.id);
  EXPECT_EQ(static_cast<int>(p.damage[0].damageCause), 14);
  EXPECT_EQ(p.freezes, 0);

  // A mob's bare-hand swipe at another mob does nothing; a direct attack does.
  const EntityID mob = target(-5.0, 0.0);
  EXPECT_TRUE(swing(mob, {a}, 7).damage.empty());
  EXPECT_EQ(swing(mob, {a}, 8, InvalidID, true).amountsOn(a).size(), 1u);

  // No-melee targets are passed over unless locked; removed entities always.
  entity(b).get<Mob>().mHitTimer = 0.0f;
  entity(b).add(AIControl()).mNoMeleeTarget = true;
  EXPECT_TRUE(swing(player, {b}, 9).damage.empty());
  combat().mMeleeTargetId = b;
  EXPECT_EQ(swing(player, {b}, 10).amountsOn(b).size(), 1u);
  combat().mMeleeTargetId = InvalidID;
  entities().removeEntity(a, 5);
  EXPECT_TRUE(swing(player, {a}, 11).damage.empty());
}

TEST_F(CombatHitsTest, LockedAndPassiveObjectsInASweep) {
  Entity& chest = fighter("chest", kX + 1, kY);
  chest.add(WorldObject()).occupiesCell = true;
  const EntityID mob = target();
  // The player's locked object was struck on its own: skipped, and as the
  // first of several it ends the sweep.
  combat().mMeleeTargetId = chest.id;
  EXPECT_TRUE(swing(player, {chest.id, mob}).damage.empty());
  combat().mMeleeTargetId = InvalidID;
  // Later in the list only passively attacked objects are struck.
  EXPECT_TRUE(swing(player, {mob, chest.id}, 2).amountsOn(chest.id).empty());
  chest.get<WorldObject>().passivelyAttacked = true;
  entity(mob).get<Mob>().mHitTimer = 0.0f;
  EXPECT_EQ(swing(player, {mob, chest.id}, 3).amountsOn(chest.id).size(), 1u);
}

// ---- fumbles and catching ----

TEST_F(CombatHitsTest, FumblesByBrokenCursedAndClumsyWeapons) {
  weaponType("item/club").tags.push_back(ItemTag::Clumsy);
  weaponType("item/sword");
  struct Case {
    const char* weapon;
    bool broken;
    bool cursed;
    int drawsBefore;  // draws of the earlier fumble tests
    double chance;
    const char* message;
  };
  for (const Case c : {Case{"item/sword", true, false, 0, 0.33, nullptr}, Case{"item/sword", false, true, 0, 0.1, "Fumbled!"},
                       Case{"item/club", false, false, 0, 0.33, "Clumsy!"}, Case{"item/club", false, true, 1, 0.33, "Fumbled!"}}) {
    for (const bool fumble : {true, false}) {
      SCOPED_TRACE(std::string(c.weapon) + (fumble ? " fumbles" : " lands"));
      const EntityID t = target();
      const EntityID weapon = item(c.weapon, {}, c.broken);
      entity(player).get<Mob>().mCursed = c.cursed;
      CSrand(SeedWhere(c.drawsBefore + 1, [&](const std::vector<double>& d) {
        for (int i = 0; i < c.drawsBefore; ++i)
          if (d[i] < 0.1) return false;  // the earlier tests pass
        return (d[c.drawsBefore] < c.chance) == fumble;
      }));
      hud->mMessages.clear();
      bool landed = false;
      const PostedHits p = swing(player, {t}, 1, weapon, false, &landed);
      EXPECT_EQ(landed, !fumble);
      EXPECT_EQ(p.amountsOn(t).empty(), fumble);
      EXPECT_TRUE(GuiMessagesAre(*hud, fumble && c.message ? std::vector<std::string>{c.message}
                                                           : std::vector<std::string>{}));
      // The fumbled swing used up its tick on the target.
      entity(t).get<Mob>().mHitTimer = 0.0f;
      entity(player).get<Mob>().mCursed = false;
      EXPECT_TRUE(swing(player, {t}, 1, item("item/sword")).amountsOn(t).empty());
    }
  }
  bool landed = true;
  swing(player, {}, 1, InvalidID, false, &landed);
  EXPECT_FALSE(landed);  // no fighter reached the test
}

TEST_F(CombatHitsTest, ANetCatchesSnailsOutright) {
  weaponType("item/net").melee.miningLevel[static_cast<int>(MiningType::Net)] = 1;
  weaponType("item/sword");
  const EntityID snail = target();
  entity(snail).get<Mob>().info = GetResourceID("mob/snail");
  const EntityID net = item("item/net");
  const PostedHits caught = swing(player, {snail}, 1, net);
  ASSERT_EQ(caught.kills.size(), 1u);
  EXPECT_EQ(caught.kills[0].entity, snail);
  EXPECT_EQ(caught.kills[0].killer, player);
  EXPECT_EQ(caught.kills[0].item, net);
  EXPECT_TRUE(caught.amountsOn(snail).empty());
  EXPECT_TRUE(caught.amountsOn(net).empty());  // no wear either
  // Without a net level it is an ordinary hit.
  const PostedHits hit = swing(player, {snail}, 2, item("item/sword"));
  EXPECT_TRUE(hit.kills.empty());
  EXPECT_EQ(hit.amountsOn(snail).size(), 1u);
}

// ---- damage ----

TEST_F(CombatHitsTest, DamagePerTypeWithWeaponAspects) {
  // Attack level 0 (power 1), slash 4 against no defence: the slash blow is
  // pow(4, 1.35) * 0.5 + 1, scaled with the defence factor by the aspects.
  weaponType().melee.damage[static_cast<int>(DamageType::Slash)] = 4.0;
  const double blow = 4.249009585424942;
  struct Case {
    std::vector<ItemAspect> aspects;
    bool broken;
    double amount;
    DamageType type;
  };
  const std::vector<Case> cases = {
      {{}, false, blow, DamageType::Slash},
      {{}, true, blow * 0.25, DamageType::Slash},
      {{ItemAspect::Weak}, false, blow * 0.5, DamageType::Slash},
      {{ItemAspect::Defective}, false, blow * 0.5, DamageType::Slash},
      {{ItemAspect::Giant}, false, blow * 1.5, DamageType::Slash},
      {{ItemAspect::Sharp}, false, blow * 1.2, DamageType::Slash},
      // 0.225 of the blow is below the base damage 1: bash stays best.
      {{ItemAspect::Weak, ItemAspect::Giant, ItemAspect::Sharp}, true, 1.0, DamageType::Bash},
  };
  unsigned tick = 1;
  for (const Case& c : cases) {
    const EntityID t = target();
    // Draws: a broken weapon's fumble test, the critical test, then the
    // sharp aspect's bleed chance.
    CSrand(SeedWhere(2, [](const std::vector<double>& d) { return d[0] >= 0.33 && d[1] >= 0.0025; }));
    const EvDamageEntity d = damageOn(swing(player, {t}, tick++, item("item/sword", c.aspects, c.broken)), t);
    EXPECT_NEAR(d.amount, c.amount, 1e-5) << tick;
    EXPECT_EQ(d.type, c.type) << tick;
  }
}

TEST_F(CombatHitsTest, DefenceAgainstEachType) {
  weaponType().melee.damage[static_cast<int>(DamageType::Slash)] = 4.0;
  // Slash defence 3: blow + power - (pow(3, 1.35) * 0.5 + 1).
  const EntityID t = target();
  entity(t).get<Mob>().res[0] = 3.0;
  const PostedHits p = swing(player, {t}, 1, item("item/sword"));
  const EvDamageEntity d = damageOn(p, t);
  EXPECT_NEAR(d.amount, 2.0456585285248314, 1e-5);
  EXPECT_EQ(d.type, DamageType::Slash);
  EXPECT_EQ(d.damager, player);
  EXPECT_TRUE(d.lethal);
  EXPECT_FALSE(d.makeSound);
  EXPECT_EQ(static_cast<int>(d.damageCause), 1);
  EXPECT_EQ(d.dx, 1.0f);  // the target stands right of the swipe point
  EXPECT_EQ(d.pointOfImpact, (sf::Vector2<double>{301.5, 302.5}));
  EXPECT_FLOAT_EQ(entity(t).get<Mob>().mHitTimer, 0.5f);
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_FALSE(sounds[0].failed);
  EXPECT_EQ(sounds[0].target, TargetSoundMaterial::Flesh);
  EXPECT_FLOAT_EQ(sounds[0].volume, 1.0f);
  EXPECT_EQ(indicator(t), -1.0);  // a damaging hit leaves the indicator alone

  // Every type out-defended by 2.5: the base damage 0.25 still lands.
  const EntityID armoured = target();
  for (double& r : entity(armoured).get<Mob>().res) r = 2.5;
  const EvDamageEntity base = damageOn(swing(player, {armoured}, 2), armoured);
  EXPECT_FLOAT_EQ(base.amount, 0.25f);
  EXPECT_EQ(base.type, DamageType::Bash);

  // Five points of defence over everything: a dull, harmless hit.
  const EntityID wall = target();
  for (double& r : entity(wall).get<Mob>().res) r = 9.0;
  sounds.clear();
  EXPECT_TRUE(swing(player, {wall}, 3).amountsOn(wall).empty());
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_TRUE(sounds[0].failed);
  EXPECT_DOUBLE_EQ(indicator(wall), 0.1);
}

TEST_F(CombatHitsTest, DamageModifiers) {
  // Every case brings a player of its own; the game allows one at a time.
  WithoutSystem noPlayerController(gCore->playerController);
  // The base damage 1 (attack level 0, nothing else) times each modifier.
  itemType("item/silver", ItemType::Misc).tags.push_back(ItemTag::Silver);
  itemType("item/water", ItemType::Misc).tags.push_back(ItemTag::WaterAttuned);
  itemType("item/bone", ItemType::Misc).tags.push_back(ItemTag::Bone);
  itemType("item/lucky", ItemType::Misc).tags.push_back(ItemTag::Critical);
  struct Case {
    const char* name;
    const char* weapon;
    std::function<void(Entity& attacker, Entity& target)> setUp;
    double factor;
  };
  const std::vector<Case> cases = {
      {"giant target", nullptr, [](Entity&, Entity& t) { t.get<Mob>().variant = 3; }, 0.8},
      {"silver on bone", "item/silver", [](Entity&, Entity& t) { t.add(Humanoid()).hurtVoice = 1; }, 2.0},
      {"silver on zombie", "item/silver", [](Entity&, Entity& t) { t.add(Humanoid()).hurtVoice = 3; }, 2.0},
      {"silver on human", "item/silver", [](Entity&, Entity& t) { t.add(Humanoid()); }, 1.0},
      {"water attuned, dry", "item/water", [](Entity&, Entity&) {}, 0.5},
      {"water attuned, wet", "item/water", [](Entity& a, Entity&) { a.add(WorldObject()).inFluid = true; }, 2.0},
      {"player protected", nullptr,
       [](Entity& a, Entity&) {
         a.get<Mob>().type = 1;
         a.get<Mob>().mProtected = true;
       },
       1.15},
      {"player frenzied", nullptr,
       [](Entity& a, Entity&) {
         a.get<Mob>().type = 1;
         a.get<Effectable>().frenzied = true;
       },
       2.0},
      {"frenzied, not the player", nullptr, [](Entity& a, Entity&) { a.get<Effectable>().frenzied = true; }, 1.0},
  };
  for (const Case& c : cases) {
    Entity& attacker = fighter("attacker", kX, kY);
    attacker.add(PlayerControl());
    combat().mPlayerId = attacker.id;
    const EntityID t = target();
    c.setUp(attacker, entity(t));
    // Only the critical test draws.
    CSrand(SeedWhere(1, [](const std::vector<double>& d) { return d[0] >= 0.0025; }));
    const EntityID weapon = c.weapon != nullptr ? item(c.weapon) : InvalidID;
    EXPECT_NEAR(damageOn(swing(attacker.id, {t}, 1, weapon), t).amount, c.factor, 1e-6) << c.name;
  }

  // Chances: the cursed attacker's blunted blow, the cursed target's
  // harder one, the critical weapon's five-fold one.
  struct Chance {
    const char* name;
    const char* weapon;
    bool cursedAttacker, cursedTarget;
    std::function<bool(const std::vector<double>&)> draws;
    double factor;
  };
  const std::vector<Chance> chances = {
      {"cursed attacker blunted", nullptr, true, false, [](auto& d) { return d[0] >= 0.1 && d[1] < 0.5 && d[2] >= 0.0025; }, 1 / 1.5},
      {"cursed attacker not", nullptr, true, false, [](auto& d) { return d[0] >= 0.1 && d[1] >= 0.5 && d[2] >= 0.0025; }, 1.0},
      {"cursed target", nullptr, false, true, [](auto& d) { return d[0] < 0.5 && d[1] >= 0.0025; }, 1.5},
      {"cursed, bone weapon", "item/bone", true, false, [](auto& d) { return d[0] >= 0.1 && d[1] >= 0.0025; }, 1.5},
      {"critical weapon", "item/lucky", false, false, [](auto& d) { return d[0] >= 0.0025 && d[1] < 0.9; }, 5.0},
      {"critical weapon misses", "item/lucky", false, false, [](auto& d) { return d[0] < 0.0025 && d[1] >= 0.9; }, 1.0},
  };
  for (const Chance& c : chances) {
    const EntityID attacker = fighter("attacker", kX, kY).id;
    entity(attacker).add(PlayerControl());
    combat().mPlayerId = attacker;
    entity(attacker).get<Mob>().mCursed = c.cursedAttacker;
    const EntityID t = target();
    entity(t).get<Mob>().mCursed = c.cursedTarget;
    CSrand(SeedWhere(3, c.draws));
    const EntityID weapon = c.weapon != nullptr ? item(c.weapon) : InvalidID;
    EXPECT_NEAR(damageOn(swing(attacker, {t}, 1, weapon), t).amount, c.factor, 1e-6) << c.name;
  }
}

// ---- recovering targets, recoil and the melee feel ----

TEST_F(CombatHitsTest, RecoveringTargetOnlySoundsAndGrowsItsIndicator) {
  ItemInfo& sword = weaponType();
  sword.melee.damage[static_cast<int>(DamageType::Slash)] = 4.0;
  sword.onHit.push_back(ItemEffect(StatusEffectType::Poison));
  const EntityID t = humanoidTarget();
  entity(t).get<Humanoid>().shieldLowered = 0;
  entity(t).get<Mob>().mHitTimer = 0.3f;
  const PostedHits p = swing(player, {t}, 1, item("item/sword"));
  EXPECT_TRUE(p.damage.empty());  // no damage and no wear
  EXPECT_TRUE(p.statuses.empty());
  EXPECT_TRUE(p.shields.empty());
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_FALSE(sounds[0].failed);
  EXPECT_FLOAT_EQ(sounds[0].volume, 0.33f);
  EXPECT_EQ(sounds[0].x, kX + 3.0);
  EXPECT_DOUBLE_EQ(indicator(t), 0.1);
  // Still a fighter struck hard enough to push the attacker back.
  ASSERT_EQ(p.recoils.size(), 1u);
  EXPECT_EQ(p.recoils[0].entity, player);
  EXPECT_FLOAT_EQ(p.recoils[0].dx, -0.6f);
  EXPECT_FLOAT_EQ(p.recoils[0].dy, -0.8f);
  EXPECT_FLOAT_EQ(p.recoils[0].strength, 1.0f);
  EXPECT_EQ(p.freezes, 1);
  EXPECT_EQ(p.shakes, 1);
  entity(t).get<Mob>().mHitTimer = 0.3f;
  swing(player, {t}, 2, item("item/sword"));
  EXPECT_DOUBLE_EQ(indicator(t), 0.2);
}

TEST_F(CombatHitsTest, RecoilNeedsMoreThanTwoOfDamageAndHealth) {
  weaponType().melee.damage[static_cast<int>(DamageType::Slash)] = 4.0;  // about 4.25
  const EntityID frail = target(3.0, 4.0, 1.5f);
  const PostedHits weak = swing(player, {frail}, 1, item("item/sword"));
  EXPECT_TRUE(weak.recoils.empty());
  EXPECT_EQ(weak.freezes, 1);
  EXPECT_TRUE(swing(player, {frail}, 2).recoils.empty());  // bare hand: damage 1
}

// ---- shields, armour and wear ----

TEST_F(CombatHitsTest, ShieldsBlockFacingTheAttackerAndWear) {
  ItemInfo& shieldType = itemType("item/buckler", ItemType::WearableShield);
  shieldType.wearable.resistance[static_cast<int>(DamageType::Bash)] = 0.5;
  weaponType().melee.miningType = MiningType::Chop;  // wears 0.5 / 12 a hit
  struct Case {
    double attackLevel;  // power - 2 = the damage
    bool facing;
    std::vector<float> shieldWear;
    float weaponWear;
  };
  for (const Case& c : {Case{4.226672012918108, true, {0.375f}, 1.0f / 12}, Case{4.136883289475804, true, {0.125f}, 1.0f / 12},
                       Case{4.226672012918108, false, {}, 0.5f / 12}}) {
    const EntityID t = humanoidTarget();
    Humanoid& h = entity(t).get<Humanoid>();
    h.shieldLowered = 0;
    h.facingRight = c.facing ? 0 : 1;
    const EntityID shield = item("item/buckler");
    wear(t, 2, shield, 5);
    const EntityID sword = item("item/sword");
    entity(player).get<Mob>().strength = c.attackLevel;
    const PostedHits p = swing(player, {t}, 1, sword);
    EXPECT_EQ(p.shields.size(), c.facing ? 1u : 0u);
    EXPECT_EQ(p.amountsOn(shield), c.shieldWear) << c.attackLevel;
    ASSERT_EQ(p.amountsOn(sword).size(), 1u);
    EXPECT_FLOAT_EQ(p.amountsOn(sword)[0], c.weaponWear);
  }
  // A lowered shield does not count.
  const EntityID t = humanoidTarget();
  wear(t, 2, item("item/buckler"), 5);
  EXPECT_TRUE(swing(player, {t}, 1).shields.empty());
}

TEST_F(CombatHitsTest, ArmourDefendsWearsAndSounds) {
  ItemInfo& mail = itemType("item/mail", ItemType::WearableArmour);
  mail.wearable.resistance[static_cast<int>(DamageType::Bash)] = 2.0;
  mail.wearableSfxMaterial = TargetSoundMaterial::MetalArmour;
  mail.onDefend.push_back(ItemEffect(StatusEffectType::Knockback));
  ItemInfo& cap = itemType("item/cap", ItemType::WearableHat);
  cap.wearable.resistance[static_cast<int>(DamageType::Bash)] = 0.5;
  int material = 0;
  EXPECT_EQ(GetWornArmourDefence(Humanoid(), DamageType::Bash, material), 0.0);
  EXPECT_EQ(material, 0);

  const EntityID t = humanoidTarget();
  const EntityID armour = item("item/mail", {ItemAspect::Durable});
  const EntityID hat = item("item/cap", {}, true);
  wear(t, 1, armour, 3);
  wear(t, 0, hat, 4);
  EXPECT_DOUBLE_EQ(GetWornArmourDefence(entity(t).get<Humanoid>(), DamageType::Bash, material), 2.125);
  EXPECT_EQ(material, static_cast<int>(TargetSoundMaterial::MetalArmour));
  EXPECT_DOUBLE_EQ(GetWornArmourDefence(entity(t).get<Humanoid>(), DamageType::Slash, material), 0.0);

  // Level 6.3 gives power - 2 = 5 against the 2.125 defence: armour, then
  // hat wear at 0.375 (the durable armour's halved).
  entity(player).get<Mob>().strength = 6.300768388794859;
  const PostedHits p = swing(player, {t}, 1);
  EXPECT_EQ(p.amountsOn(armour), std::vector<float>{0.1875f});
  EXPECT_EQ(p.amountsOn(hat), std::vector<float>{0.375f});
  std::vector<EntityID> order;
  for (const EvDamageEntity& d : p.damage) order.push_back(d.entity);
  EXPECT_EQ(order, (std::vector<EntityID>{armour, hat, t}));
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].target, TargetSoundMaterial::MetalArmour);
  // The armour's ON_DEFEND pushes the attacker away from the target.
  ASSERT_EQ(p.statuses.size(), 2u);
  const EvApplyStatusEffect& defend = p.statuses[1];
  EXPECT_EQ(defend.target, player);
  EXPECT_EQ(defend.owner, t);
  EXPECT_FALSE(defend.effect.notify);
  EXPECT_NEAR(defend.effect.knockbackDirection.x, -0.6, 1e-9);
  EXPECT_NEAR(defend.effect.knockbackDirection.y, -0.8, 1e-9);
}

// ---- knockback, statuses and item effects ----

TEST_F(CombatHitsTest, DefaultAndListedKnockback) {
  MobInfo& tiny = mobInfos[GetResourceID("mob/tiny")];
  tiny.id = GetResourceID("mob/tiny");
  tiny.size = MobSize::Small;
  struct Case {
    const char* name;
    double attackLevel;
    double defence;  // of every type
    bool humanoid;
    bool small;
    double value;  // 0: none
  };
  // Damage 0.5 (defence 1), 1 and 5 (attack level 6.3).
  for (const Case c : {Case{"humanoid, light", 0.0, 1.0, true, false, 2.0}, Case{"mob", 0.0, 0.0, false, false, 1.0},
                       Case{"humanoid", 0.0, 0.0, true, false, 3.0},
                       Case{"humanoid, heavy", 6.300768388794859, 0.0, true, false, 6.0},
                       Case{"small mob", 0.0, 0.0, false, true, 0.0}}) {
    const EntityID t = c.humanoid ? humanoidTarget() : target();
    for (double& r : entity(t).get<Mob>().res) r = c.defence;
    if (c.small) entity(t).get<Mob>().info = tiny.id;
    entity(player).get<Mob>().strength = c.attackLevel;
    const PostedHits p = swing(player, {t});
    if (c.value == 0.0) {
      EXPECT_TRUE(p.statuses.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(p.statuses.size(), 1u) << c.name;
    const EvApplyStatusEffect& k = p.statuses[0];
    EXPECT_EQ(k.effect.type, StatusEffectType::Knockback);
    EXPECT_NEAR(k.effect.value, c.value, 1e-9) << c.name;
    EXPECT_FALSE(k.notify);
    EXPECT_EQ(k.owner, InvalidID);
    EXPECT_NEAR(k.effect.knockbackDirection.x, 0.6, 1e-9);
    EXPECT_NEAR(k.effect.knockbackDirection.y, 0.8, 1e-9);
  }
  // A knockback of the weapon's own replaces the default entirely.
  StatusEffect push = ItemEffect(StatusEffectType::Knockback);
  push.value = 7.0;
  weaponType("item/hammer").onHitSuccess.push_back(push);
  entity(player).get<Mob>().strength = 0.0;
  const EntityID t = target();
  const EntityID hammer = item("item/hammer");
  const PostedHits p = swing(player, {t}, 1, hammer);
  ASSERT_EQ(p.statuses.size(), 1u);
  EXPECT_EQ(p.statuses[0].effect.value, 7.0);
  EXPECT_EQ(p.statuses[0].owner, hammer);
  EXPECT_NEAR(p.statuses[0].effect.knockbackDirection.x, 0.6, 1e-9);
}

TEST_F(CombatHitsTest, MeleeAspectsGiveStatusesByChance) {
  weaponType();
  itemType("item/wand", ItemType::Wand);
  const std::vector<ItemAspect> all = {ItemAspect::Poisonous, ItemAspect::Ice, ItemAspect::Fire, ItemAspect::Sharp};
  // Draws: critical, then sharp, fire, ice, poisonous.
  const unsigned seed = SeedWhere(5, [](const std::vector<double>& d) {
    return d[0] >= 0.0025 && d[1] < 0.5 && d[2] >= 0.5 && d[3] < 0.5 && d[4] >= 0.5;
  });
  CSrand(seed);
  const EntityID t = target();
  const PostedHits p = swing(player, {t}, 1, item("item/sword", all));
  const std::vector<StatusEffectType> expected = {StatusEffectType::Knockback, StatusEffectType::Bleed,
                                                  StatusEffectType::Freeze};
  EXPECT_EQ(p.statuses.size(), 3u);
  EXPECT_EQ(p.statusTypes(), expected);
  for (std::size_t i = 1; i < p.statuses.size(); ++i) {
    EXPECT_TRUE(p.statuses[i].notify);
    EXPECT_EQ(p.statuses[i].owner, player);
    EXPECT_EQ(p.statuses[i].effect.durationType, EffectDuration::Temporary);
    EXPECT_EQ(p.statuses[i].effect.duration, 10.0);
    EXPECT_EQ(p.statuses[i].effect.value, 0.2);
  }
  // Only melee weapons carry their aspects into the hit.
  CSrand(seed);
  const EntityID other = target();
  EXPECT_EQ(swing(player, {other}, 1, item("item/wand", all)).statuses.size(), 1u);
}

TEST_F(CombatHitsTest, ZombiesScratchAndGrab) {
  entity(player).add(Humanoid()).hurtVoice = 3;
  // Draws: critical, scratch, grab.
  struct Case {
    bool scratch, grab, alreadyScratched;
    std::vector<StatusEffectType> expected;
  };
  using T = StatusEffectType;
  for (const Case& c : {Case{true, true, false, {T::Knockback, T::Bleed, T::MoveSpeed, T::JumpHeight}},
                        Case{false, true, false, {T::Knockback, T::MoveSpeed, T::JumpHeight}},
                        Case{true, false, true, {T::Knockback}}}) {
    const EntityID t = target();
    if (c.alreadyScratched) {
      Status s;
      s.effect.type = T::Bleed;
      s.effect.altName = "scratched";
      entity(t).get<Effectable>().statuses.push_back(s);
    }
    CSrand(SeedWhere(3, [&](const std::vector<double>& d) {
      return d[0] >= 0.0025 && (d[1] < 0.4) == c.scratch && (d[2] < 0.4) == c.grab;
    }));
    const PostedHits p = swing(player, {t});
    EXPECT_EQ(p.statusTypes(), c.expected);
    for (const EvApplyStatusEffect& s : p.statuses) {
      if (s.effect.type == T::Bleed) {
        EXPECT_EQ(s.effect.altName.view(), "scratched");
      }
      if (s.effect.type == T::MoveSpeed) {
        EXPECT_EQ(s.effect.altName.view(), "grabbed");
        EXPECT_EQ(s.effect.value, -0.75);
        EXPECT_EQ(s.effect.duration, 4.0);
      }
      if (s.effect.type == T::JumpHeight) {
        EXPECT_FALSE(s.notify);
        EXPECT_EQ(s.effect.value, -0.5);
      }
    }
  }
}

TEST_F(CombatHitsTest, OnHitAndOnHitSuccessLists) {
  ItemInfo& sword = weaponType();
  sword.onHitSuccess.push_back(ItemEffect(StatusEffectType::Ignite));
  sword.onHit.push_back(ItemEffect(StatusEffectType::Poison));
  sword.onHit.push_back(ItemEffect(StatusEffectType::Blind, 0.0));  // never drawn below 0
  const EntityID sharp = item("item/sword");
  const EntityID t = target();
  using T = StatusEffectType;
  const PostedHits p = swing(player, {t}, 1, sharp);
  EXPECT_EQ(p.statusTypes(), (std::vector<T>{T::Ignite, T::Knockback, T::Poison}));
  EXPECT_EQ(p.statuses[0].owner, sharp);
  EXPECT_EQ(p.statuses[2].owner, sharp);
  // A harmless hit still carries ON_HIT but not ON_HIT_SUCCESS.
  const EntityID wall = target();
  for (double& r : entity(wall).get<Mob>().res) r = 9.0;
  EXPECT_EQ(swing(player, {wall}, 1, sharp).statusTypes(), (std::vector<T>{T::Poison}));
}

TEST_F(CombatHitsTest, ItemEffectsSkipKnockbackOnFixedObjectsAndNormaliseTheDirection) {
  ItemEffectList list;
  list.push_back(ItemEffect(StatusEffectType::Knockback));
  list.push_back(ItemEffect(StatusEffectType::Bleed));
  const EntityID mob = target();
  ApplyItemEffects(list, mob, EntityID(5u), EntityID(6u), 3.0, -4.0);
  PostedHits p = collect();
  ASSERT_EQ(p.statuses.size(), 2u);
  EXPECT_EQ(p.statuses[0].effect.knockbackDirection, (sf::Vector2<double>{0.6, -0.8}));
  EXPECT_FALSE(p.statuses[0].effect.notify);
  EXPECT_EQ(p.statuses[1].tag, EntityID(6u));
  ApplyItemEffects(list, mob, EntityID(5u), EntityID(6u), 0.00001, 0.0);
  EXPECT_EQ(collect().statuses[0].effect.knockbackDirection, (sf::Vector2<double>{0.0, 0.0}));
  for (auto flag : {&WorldObject::occupiesCell, &WorldObject::attachedToWall, &WorldObject::mNoMelee}) {
    Entity& fixed = makeEntity("fixed");
    (fixed.add(WorldObject()).*flag) = true;
    ApplyItemEffects(list, fixed.id, EntityID(5u), EntityID(6u), 1.0, 0.0);
    EXPECT_EQ(collect().statusTypes(), std::vector<StatusEffectType>{StatusEffectType::Bleed});
  }
}

// ---- world objects ----

TEST_F(CombatHitsTest, ObjectMaterialWeights) {
  struct Case {
    const char* type;
    bool mushroom;
    bool plant;
    std::vector<double> weights;
  };
  const std::vector<Case> cases = {
      {"wo/sign", false, false, {0.25, 0.25, 0.25, 0.25, 0.25, 0.25, 0.25, 0.25}},
      {"wo/sign", true, false, {0.5, 0.5, 0.5, 1.25, 0.75, 0.75, 0.5, 0.5}},
      {"wo/door_wooden", false, false, {0.25, 0.25, 0.25, 0.25, 0.25, 1.0, 0.5, 0.75}},
      {"wo/torch", false, false, {0.25, 0.25, 0.25, 0.25, 0.25, 1.0, 0.5, 0.75}},
      {"wo/forge_iron", false, false, {0.25, 0.25, 0.25, 0.25, 0.5, 0.25, 0.75, 1.0}},
      {"wo/chest_iron", false, true, {0.5, 0.5, 0.5, 1.0, 0.75, 2.0, 2.0, 2.0}},
  };
  for (const Case& c : cases) {
    Entity& e = makeEntity(c.type);
    WorldObject& wo = e.add(WorldObject());
    wo.type = GetResourceID(c.type);
    wo.isPlant = c.plant;
    if (c.mushroom) {
      Item record;
      record.itemInfoId = GetResourceID("item/mushroom");
      e.add(record);
    }
    double weights[8];
    GetObjectMaterialWeights(e, wo, weights);
    EXPECT_EQ(std::vector<double>(weights, weights + 8), c.weights) << c.type << c.mushroom << c.plant;
  }
}

TEST_F(CombatHitsTest, ObjectHitsChooseTheMiningTypeAndAmount) {
  ItemInfo& axe = weaponType("item/axe");
  axe.melee.miningLevel[static_cast<int>(MiningType::Chop)] = 3;    // 3 x 1.0
  axe.melee.miningLevel[static_cast<int>(MiningType::Smash)] = 4;   // 4 x 0.75: a tie loses
  axe.melee.miningType = MiningType::Chop;
  axe.sfxMaterial = WeaponSoundMaterial::Wood;
  weaponType("item/stick");
  itemType("item/pickaxe", ItemType::Misc).melee.miningLevel[static_cast<int>(MiningType::Ore)] = 2;
  struct Case {
    const char* weapon;
    bool broken;
    double objectStrength;
    MiningType type;
    float amount;
    std::vector<float> wear;
  };
  const std::vector<Case> cases = {
      {"item/axe", false, 2.0, MiningType::Chop, 3.0f, {0.0625f}},
      {"item/axe", false, 5.0, MiningType::Chop, 5.0f, {0.0625f}},
      {"item/axe", true, 5.0, MiningType::Chop, 1.0f, {0.0625f}},
      {"item/stick", false, 0.5, MiningType::Ore, 1.0f, {0.0625f}},  // all products 0
      {"item/pickaxe", false, 0.0, MiningType::Ore, 1.0f, {}},        // 2 x 0.5; not a melee weapon: no wear
      {nullptr, false, 0.0, MiningType::Ore, 1.0f, {}},
  };
  unsigned tick = 1;
  for (const Case& c : cases) {
    Entity& door = fighter("door", kX + 1, kY, 2.5f);
    WorldObject& wo = door.add(WorldObject());
    wo.type = GetResourceID("wo/door_wooden");
    const EntityID weapon = c.weapon != nullptr ? item(c.weapon, {}, c.broken) : InvalidID;
    sounds.clear();
    EXPECT_TRUE(combat().hitWorldObject(player, door.id, tick++, weapon, c.objectStrength, 301.0, 300.5));
    const PostedHits p = collect();
    const EvDamageEntity d = damageOn(p, door.id);
    EXPECT_EQ(d.type, DamageType::Mining);
    EXPECT_EQ(d.mType, c.type) << tick;
    EXPECT_EQ(d.amount, c.amount) << tick;
    EXPECT_EQ(d.dx, 1.0f);
    EXPECT_EQ(d.pointOfImpact, (sf::Vector2<double>{301.0, 300.5}));
    EXPECT_EQ(static_cast<int>(d.damageCause), 14);
    EXPECT_EQ(p.amountsOn(weapon), c.wear) << tick;
    // The hit sounds only when the object has the amount of health left.
    EXPECT_EQ(sounds.size(), c.amount <= 2.5f ? 1u : 0u) << tick;
    EXPECT_EQ(p.freezes, 0);
  }
}

TEST_F(CombatHitsTest, ObjectRingWallsAndPlants) {
  weaponType("item/shears").melee.miningType = MiningType::Fine;
  Entity& crate = fighter("crate", kX + 1, kY);
  crate.add(WorldObject());
  const EntityID shears = item("item/shears");
  EXPECT_TRUE(combat().hitWorldObject(player, crate.id, 4, shears, 1.0, 0, 0));
  EXPECT_EQ(collect().amountsOn(shears), std::vector<float>{0.125f});
  EXPECT_FALSE(combat().hitWorldObject(player, crate.id, 4, shears, 1.0, 0, 0));  // same swing
  EXPECT_TRUE(combat().hitWorldObject(player, crate.id, 5, shears, 1.0, 0, 0));
  collect();

  // A wall object is struck only when it says so.
  Entity& banner = fighter("banner", kX + 1, kY);
  banner.add(WorldObject()).attachedToWall = true;
  EXPECT_FALSE(combat().hitWorldObject(player, banner.id, 1, InvalidID, 1.0, 0, 0));
  banner.get<WorldObject>().isWallButCanBeAttacked = true;
  EXPECT_TRUE(combat().hitWorldObject(player, banner.id, 1, InvalidID, 1.0, 0, 0));

  // A plant sounds by its kind.
  Entity& shroom = fighter("plant", kX + 1, kY);
  WorldObject& wo = shroom.add(WorldObject());
  wo.isPlant = true;
  wo.plantId = 0;  // not in the table: the object's own material
  sounds.clear();
  EXPECT_TRUE(combat().hitWorldObject(player, shroom.id, 1, InvalidID, 1.0, 0, 0));
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].target, TargetSoundMaterial::Generic);
}

TEST_F(CombatHitsTest, SolidObjectsWithoutHealthClangForThePlayer) {
  Entity& anvil = makeEntity("anvil", {kX + 1, kY});
  anvil.add(Renderable());
  anvil.add(WorldObject()).solid = true;
  const EntityID mob = target();
  EXPECT_FALSE(combat().hitWorldObject(mob, anvil.id, 1, InvalidID, 1.0, 0, 0));
  EXPECT_TRUE(combat().hitWorldObject(player, anvil.id, 1, InvalidID, 1.0, 0, 0));
  const PostedHits p = collect();
  EXPECT_TRUE(p.damage.empty());
  EXPECT_EQ(p.freezes, 1);
  EXPECT_EQ(p.shakes, 1);
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_TRUE(sounds[0].failed);
  EXPECT_EQ(sounds[0].target, TargetSoundMaterial::Generic);
  EXPECT_DOUBLE_EQ(indicator(anvil.id), 0.01);
  anvil.add(Interactive()).state = 3;
  EXPECT_FALSE(combat().hitWorldObject(player, anvil.id, 2, InvalidID, 1.0, 0, 0));
  anvil.get<WorldObject>().solid = false;
  anvil.get<Interactive>().state = 0;
  EXPECT_FALSE(combat().hitWorldObject(player, anvil.id, 3, InvalidID, 1.0, 0, 0));
}

}  // namespace
}  // namespace tq::test
