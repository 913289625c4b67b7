// Attacks, explosions and bullet hits: melee feedback, ranged items spending
// energy and ammunition, the summoning staff and wand, the comet dash, fire
// blasts, bullets on blocks and creatures, and which kinds reach the
// receivers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "scene/support/counted_statistics.h"
#include "scene/support/event_host.h"
#include "tq/common/random/crandom.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/statuseffect.h"
#include "tq/component/effectable.h"
#include "tq/component/health.h"
#include "tq/component/inventory.h"
#include "tq/component/humanoid.h"
#include "tq/component/item.h"
#include "tq/component/particleemitter.h"
#include "tq/component/renderable.h"
#include "tq/component/worldobject.h"
#include "tq/game/gamestate.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/core/graphicssettings.h"
#include "tq/system/mobs/mobspawner.h"
#include "tq/system/gameplay/particlepresets.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/world/blockdatabase.h"

namespace tq::test {
namespace {

GameState Playing() {
  GameState state;
  state.running = true;
  return state;
}

constexpr int kPlayerSize = 38;
constexpr int kStaffSlot = 0;
constexpr int kAmmoSlot = 5;

class AttackHandlers : public EventHandlerTest {
 protected:
  void SetUp() override {
    EventHandlerTest::SetUp();
    blocks.simple("soft", R"("blastable": true, "mining_level": 0)");
    blocks.simple("firm", R"("blastable": true, "mining_level": 1)");
    blocks.simple("hard", R"("blastable": true, "mining_level": 2)");
    blocks.simple("fixed");
    blocks.simple("cold", R"("blastable": true, "freeze_proof": true)");
    blocks.simple("brick", R"("blastable": true)");
    for (const char* key : {"soft", "firm", "hard", "fixed", "cold", "brick"}) {
      blocks.fg(key);
    }
    blocks.simple("wbrick", R"("blastable": true)");
    blocks.wall("wbrick");
    installWorld();
    CSrand(7);
    gStatistics.clear();
    SetGameStateSource(&Playing);
    SetAddGameStatisticForTests(&CountStatistic);
    SetItemInfoLookupForTests([this](ResourceID id) -> const ItemInfo* {
      auto it = infos.find(id);
      return it == infos.end() ? nullptr : &it->second;
    });
    SetSoundHookForTests([this](int sfx, double, double, float) { sounds.push_back(sfx); });
    SetSpawnMobForTests([this](ResourceID mob, sf::Vector2<double> at, sf::Vector2<double>) {
      summoned.push_back(mob);
      summonedAt.push_back(at);
      return InvalidID;
    });
    pump.setSystems({&receiver});

    Entity& e = makeEntity("player", {384.5, 384.2});
    player = e.id;
    e.add(Inventory(kPlayerSize, true));
    e.add(PlayerControl());
    setPlayer(player);
  }

  void TearDown() override {
    SetSpawnMobForTests(nullptr);
    SetSoundHookForTests(nullptr);
    SetItemInfoLookupForTests(nullptr);
    SetAddGameStatisticForTests(nullptr);
    SetGameStateSource(nullptr);
    EventHandlerTest::TearDown();
  }

  ItemInfo& define(const std::string& name, ItemType type) {
    ItemInfo& info = infos[GetResourceID(name)];
    info.id = GetResourceID(name);
    info.resourceName = name;
    info.type = type;
    return info;
  }
  ItemInfo& gun(const std::string& name, ItemType type, BulletType bullet) {
    ItemInfo& info = define(name, type);
    info.ranged.hasBulletType = true;
    info.ranged.bulletType = bullet;
    return info;
  }

  EntityID give(int slot, const std::string& name, double energy = 0.0, int count = 1) {
    return putItemInSlot(player, slot, name, count, energy);
  }

  // The player fires the item in the slot at a point to its right.
  void fire(int slot = kStaffSlot, double tx = 394.5) {
    EvEntityUseRangedItem use;
    use.entity = player;
    use.itemIndex = slot;
    use.x = 384.5;
    use.y = 385.5;
    use.tx = tx;
    use.ty = 385.5;
    handle(use);
  }

  void fillWith(std::uint16_t block, int x0, int y0, int x1, int y1) {
    for (int x = x0; x <= x1; ++x)
      for (int y = y0; y <= y1; ++y) setCell(x, y, block);
  }

  // The emitter entities standing within 0.1 of the point.
  std::vector<EntityID> emittersNear(sf::Vector2<double> at) {
    std::vector<EntityID> ids;
    for (ParticleEmitter& pe : entities().getComponentArray<ParticleEmitter>()) {
      const sf::Vector2<double> p = GetEntity(pe.entityId).position;
      if (std::abs(p.x - at.x) <= 0.1 && std::abs(p.y - at.y) <= 0.1) ids.push_back(pe.entityId);
    }
    return ids;
  }

  std::map<ResourceID, ItemInfo> infos;
  KindRecorder receiver;
  EntityID player;
  std::vector<int> sounds;
  std::vector<ResourceID> summoned;
  std::vector<sf::Vector2<double>> summonedAt;
};

// ---- melee ----

TEST_F(AttackHandlers, MeleeEventsActOnTheSceneAndOnlyBeginAndEndAreBroadcast) {
  EvEntityBeginMeleeAttack begin;
  begin.entity = player;
  handle(begin);
  EXPECT_EQ(host.state.mAttackTimer, 1.0);
  EvEntityMeleeAnimationEnded ended;
  ended.entity = player;
  handle(ended);
  EvFxTriggerMeleeFreeze freeze;
  freeze.strength = 0.5f;
  handle(freeze);
  EvFxTriggerMeleeCameraShake shake;
  shake.strength = 1.0f;
  shake.falloff = 0.5f;
  handle(shake);
  EvRecoilEntity recoil;
  recoil.entity = player;
  recoil.dx = 1.0f;
  handle(recoil);
  handle(EvEntityCustomAttack());
  EXPECT_EQ(host.calls, (std::vector<std::string>{"endSpawnProtection", "refreshTargetMarks 1",
                                                  "triggerMeleeFreeze 0.5", "shakeCamera 1.2 0.6",
                                                  "recoilEntity ID(1) 1 0"}));
  EXPECT_EQ(receiver.kinds, (std::vector<EventType>{EV_ENTITY_BEGIN_MELEE_ATTACK, EV_ENTITY_MELEE_ANIMATION_ENDED}));

  // Another creature's swing changes nothing of the scene but is still told.
  host.calls.clear();
  receiver.kinds.clear();
  host.state.mAttackTimer = 0.0;
  begin.entity = makeEntity("goblin").id;
  handle(begin);
  ended.entity = begin.entity;
  handle(ended);
  EXPECT_TRUE(host.calls.empty());
  EXPECT_EQ(host.state.mAttackTimer, 0.0);
  EXPECT_EQ(receiver.kinds.size(), 2u);
}

// ---- energy and ammunition ----

TEST_F(AttackHandlers, AStaffWithEnergyForOneShotFiresOnceThenPuffs) {
  ItemInfo& staff = gun("item/fire_staff", ItemType::Staff, BulletType::Fire);
  staff.ranged.energyPerProjectile = 2.0;
  staff.ranged.projectileSpeed = 100.0;
  const EntityID item = give(kStaffSlot, "item/fire_staff", 2.0);

  fire();
  EXPECT_EQ(GetEntity(item).get<Item>().energy, 0.0);
  EXPECT_EQ(postedText(), (std::vector<std::string>{
                              "WieldItem {entity=ID(1) (player), itemIndex=0}",
                              "InventoryChanged {entity=ID(1) (player), itemIndex=0}",
                              "SpawnLaser {entity=ID(1) (player), type=BulletType_2, sourceItem=ID(2) (item/fire_staff), "
                              "wavyness=1, level=0, x=384.5, y=385.5, vx=100, vy=0}"}));
  EXPECT_EQ(gStatistics, std::vector<GameStatistic>{GameStatistic::Shots});

  fire();
  EXPECT_TRUE(postedText().empty());
  EXPECT_EQ(gStatistics.size(), 1u);
  EXPECT_TRUE(receiver.kinds.empty());  // a ranged use is never broadcast
}

TEST_F(AttackHandlers, EnergyIsSpentWithoutGoingBelowZeroAndWieldOnlyRefreshesWhenEmpty) {
  struct Case {
    double energy;
    double cost;
    double left;
    bool wield;
  };
  for (const Case& c : {Case{5.0, 2.0, 3.0, false}, Case{1.0, 2.0, 0.0, true}}) {
    gun("item/wand", ItemType::Wand, BulletType::Laser).ranged.energyPerProjectile = c.cost;
    const EntityID item = give(kStaffSlot, "item/wand", c.energy);
    fire();
    EXPECT_EQ(GetEntity(item).get<Item>().energy, c.left) << c.energy;
    EXPECT_EQ(posted<EvWieldItem>().size(), c.wield ? 1u : 0u) << c.energy;
  }
}

TEST_F(AttackHandlers, APistolShootsOnlyWhileThePlayerHoldsAmmunitionAndUsesOneEach) {
  ItemInfo& pistol = gun("item/pistol", ItemType::Ranged, BulletType::Bullet);
  pistol.ranged.hasProjectileType = true;
  pistol.ranged.projectileType = GetResourceID("item/bullets");
  define("item/bullets", ItemType::Projectile);
  give(kStaffSlot, "item/pistol");
  const EntityID ammo = give(kAmmoSlot, "item/bullets", 0.0, 2);

  fire();
  const std::vector<EvSpawnLaser> shots = posted<EvSpawnLaser>();
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].wavyness, 0.0f);
  EXPECT_EQ(GetEntity(ammo).get<Item>().count, 1);
  EXPECT_EQ(sounds, std::vector<int>{97});
  EXPECT_EQ(host.calls, std::vector<std::string>{"shakeCamera 0.5 1"});

  GetEntity(player).get<Inventory>().getSlot(kAmmoSlot).item = InvalidID;
  sounds.clear();
  fire();
  EXPECT_TRUE(posted<EvSpawnLaser>().empty());
  EXPECT_EQ(sounds, std::vector<int>{98});
}

TEST_F(AttackHandlers, ABowWithoutArrowsFailsWithTheCrossbowSound) {
  ItemInfo& bow = define("item/bow", ItemType::Ranged);
  bow.ranged.hasProjectileType = true;
  bow.ranged.projectileType = GetResourceID("item/arrow");
  give(kStaffSlot, "item/bow");
  fire();
  EXPECT_EQ(sounds, std::vector<int>{93});
  EXPECT_TRUE(gStatistics.empty());
}

TEST_F(AttackHandlers, BeamWeaponsHurtTheirUserOncePerFluidItIsUnder) {
  gun("item/ray_gun", ItemType::Ranged, BulletType::Quantiser).ranged.energyPerProjectile = 1.0;
  give(kStaffSlot, "item/ray_gun", 5.0);
  Effectable effectable;
  effectable.submerged[0].full = true;
  effectable.submerged[3].full = true;
  effectable.submerged[2].head = true;
  GetEntity(player).add(effectable);
  fire();
  const std::vector<EvDamageEntity> hurts = posted<EvDamageEntity>();
  ASSERT_EQ(hurts.size(), 2u);
  EXPECT_EQ(hurts[0].amount, 10.0f);
  EXPECT_TRUE(hurts[0].lethal);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"triggerMeleeFreeze 0.6", "shakeCamera 1.2 1.2",
                                                  "triggerMeleeFreeze 0.6", "shakeCamera 1.2 1.2"}));
  // Two shocks of two emitters each over the user.
  EXPECT_EQ(emittersNear(GetEntity(player).position + sf::Vector2<double>(0.0, 1.5)).size(), 4u);
}

TEST_F(AttackHandlers, TheBubbleGunSpraysASplashAlongTheShot) {
  define("item/bubble_gun", ItemType::Ranged).ranged.energyPerProjectile = 1.0;
  give(kStaffSlot, "item/bubble_gun", 1.0);
  fire();
  // Fired from (384.5, 385.5) rightwards: a tenth of a block out, jittered by 0.05 at most.
  const std::vector<EntityID> spray = emittersNear({384.6, 385.5});
  ASSERT_EQ(spray.size(), 1u);
  // The splash preset, heading along +x.
  SpawnSplash(300, {10.0, 10.0}, {1.0, 0.0});
  const std::vector<EntityID> made = emittersNear({10.0, 10.0});
  ASSERT_EQ(made.size(), 1u);
  ParticleEmitter& pe = GetEntity(spray[0]).get<ParticleEmitter>();
  const ParticleEmitter& splash = GetEntity(made[0]).get<ParticleEmitter>();
  EXPECT_FLOAT_EQ(pe.angleMean, 450.0f);
  EXPECT_FLOAT_EQ(pe.speedMean, splash.speedMean);
  EXPECT_FLOAT_EQ(pe.lifeMean, splash.lifeMean);
  EXPECT_EQ(pe.variant, splash.variant);
  EXPECT_FLOAT_EQ(pe.rgbaFunction[0].first[2], splash.rgbaFunction[0].first[2]);
  EXPECT_EQ(GetEntity(spray[0]).get<Renderable>().depth, 300);
  EXPECT_EQ(gStatistics, std::vector<GameStatistic>{GameStatistic::Shots});

  // Empty: nothing at all, not even a puff.
  const std::size_t before = entities().getComponentArray<ParticleEmitter>().size();
  fire();
  EXPECT_EQ(entities().getComponentArray<ParticleEmitter>().size(), before);
  EXPECT_EQ(gStatistics.size(), 1u);
}

// ---- the fish staff and the frog wand ----

TEST_F(AttackHandlers, TheFishStaffSummonsOneFishAndTheFrogWandOneToThreeFrogs) {
  gCore->mobSpawner->getBudget(static_cast<SpawnCategory>(5)).capacity = 10.0f;
  define("item/fish_staff", ItemType::Staff);
  define("item/frog_wand", ItemType::Wand);
  const std::set<ResourceID> fish = {GetResourceID("mob/fish_1"), GetResourceID("mob/fish_2"),
                                     GetResourceID("mob/fish_3"), GetResourceID("mob/fish_4"),
                                     GetResourceID("mob/fish_5"), GetResourceID("mob/blowfish")};
  const std::set<ResourceID> frogs = {GetResourceID("mob/frog"), GetResourceID("mob/frog_bull")};
  for (int use = 0; use < 10; ++use) {
    summoned.clear();
    give(kStaffSlot, "item/fish_staff", 5.0);
    fire();
    ASSERT_EQ(summoned.size(), 1u);
    EXPECT_TRUE(fish.count(summoned[0]));
    EXPECT_LE(std::abs(summonedAt[0].x - 384.5), 0.1);

    summoned.clear();
    give(kStaffSlot, "item/frog_wand", 5.0);
    fire();
    ASSERT_GE(summoned.size(), 1u);
    ASSERT_LE(summoned.size(), 3u);
    for (ResourceID frog : summoned) EXPECT_TRUE(frogs.count(frog));
  }
}

TEST_F(AttackHandlers, SummoningNeedsEnergyAndRoomInItsSpawnBank) {
  define("item/fish_staff", ItemType::Staff);
  give(kStaffSlot, "item/fish_staff", 5.0);
  fire();  // the bank has no capacity
  gCore->mobSpawner->getBudget(static_cast<SpawnCategory>(5)).capacity = 10.0f;
  give(kStaffSlot, "item/fish_staff", 0.0);
  fire();
  EXPECT_TRUE(summoned.empty());
  EXPECT_TRUE(gStatistics.empty());
}

// ---- the comet dash ----

TEST_F(AttackHandlers, TheCometDashSmashesSoftBlocksInADiscAheadOfTheUser) {
  define("item/comet_staff", ItemType::Staff).ranged.energyPerProjectile = 0.0;
  GetEntity(player).position = {384.5, 385.5};  // level with the aim point
  struct Case {
    const char* block;
    int low;
    int high;
  };
  // 25 cells a use, 20 uses: level 0 at 0.75, level 1 at 0.75 x 0.25, level 2 never.
  for (const Case& c : {Case{"soft", 320, 430}, Case{"firm", 60, 130}, Case{"hard", 0, 0}}) {
    fillWith(blocks.id(c.block), 376, 376, 396, 394);
    int mined = 0;
    for (int use = 0; use < 20; ++use) {
      give(kStaffSlot, "item/comet_staff", 1.0);
      fire();
      for (const EvMineBlock& mine : posted<EvMineBlock>()) {
        ++mined;
        // The disc's centre is two blocks ahead of the user, in cell (386, 385).
        const double dx = static_cast<double>(mine.x) - 386.0;
        const double dy = static_cast<double>(mine.y) - 385.0;
        EXPECT_LT(dx * dx + dy * dy, 9.0) << mine.x << ' ' << mine.y;
        EXPECT_EQ(mine.miningType, MiningType::Smash);
        EXPECT_EQ(mine.entity, player);
      }
    }
    EXPECT_GE(mined, c.low) << c.block;
    EXPECT_LE(mined, c.high) << c.block;
  }
}

// ---- explosions ----

TEST_F(AttackHandlers, AFireBlastMinesInsideItsRadiusAndSetsFiresTwoBlocksFurther) {
  // Rows of the three mining levels, with a hole of air in the middle.
  fillWith(blocks.id("soft"), 370, 384, 398, 384);
  fillWith(blocks.id("firm"), 370, 385, 398, 385);
  fillWith(blocks.id("hard"), 370, 386, 398, 386);
  setCell(384, 386, 0);
  std::map<int, int> minedByLevel;
  int firstBlastFires = -1;
  for (int blast = 0; blast < 40; ++blast) {
    EvSpawnExplosion explosion;
    explosion.entity = player;
    explosion.damageType = DamageType::Fire;
    explosion.x = 384.5;
    explosion.y = 385.5;
    explosion.radius = 3.0;
    handle(explosion);
    for (const EvMineBlock& mine : posted<EvMineBlock>()) {  // drops the fires
      const double d = std::hypot(static_cast<double>(mine.x) - 384.0, static_cast<double>(mine.y) - 385.0);
      EXPECT_LT(d, 3.0);
      EXPECT_EQ(mine.entity, InvalidID);
      ++minedByLevel[mine.miningLevel];
    }
    handle(explosion);
    int fires = 0;
    for (const EvSetFire& fire : posted<EvSetFire>()) {
      const double d = std::hypot(static_cast<double>(fire.x) - 384.0, static_cast<double>(fire.y) - 385.0);
      EXPECT_LT(d, 5.0);
      EXPECT_FALSE(fire.x == 384 && fire.y == 386);  // air never burns
      ++fires;
    }
    if (firstBlastFires < 0) firstBlastFires = fires;
  }
  // Row cells inside distance 3: 5 per row. Level 0 always, level 1 at 0.25.
  EXPECT_EQ(minedByLevel[0], 40 * 5);
  EXPECT_GT(minedByLevel[1], 20);
  EXPECT_LT(minedByLevel[1], 90);
  EXPECT_EQ(minedByLevel.count(2), 0u);
  EXPECT_GT(firstBlastFires, 0);
  EXPECT_EQ(sounds.front(), 115);
  EXPECT_TRUE(receiver.kinds.empty());
}

TEST_F(AttackHandlers, AnExplosionLeavesADamageAreaThatSparesItsOwner) {
  struct Case {
    DamageType type;
    double amount;
    int sound;
    const char* shake;
  };
  for (const Case& c : {Case{DamageType::Fire, 10.0, 115, "shakeCamera 1 1"},
                        Case{DamageType::Poison, 0.5, 116, "shakeCamera 0.5 1"}}) {
    const unsigned before = makeEntity("marker").id.value;
    sounds.clear();
    host.calls.clear();
    EvSpawnExplosion explosion;
    explosion.entity = player;
    explosion.damageType = c.type;
    explosion.x = 300.5;
    explosion.y = 300.5;
    explosion.radius = 1.0;
    handle(explosion);
    bool found = false;
    for (unsigned i = before + 1; i < before + 32 && !found; ++i) {
      Entity& e = GetEntity(EntityID(i));
      if (!e.valid() || !e.has<WorldObject>() || !e.get<WorldObject>().sensorCausesDamage) continue;
      const WorldObject& area = e.get<WorldObject>();
      found = true;
      EXPECT_EQ(area.sensorDamageType, static_cast<int>(c.type));
      EXPECT_EQ(area.sensorDamageStrength, c.amount);
      EXPECT_EQ(area.sensors.size(), 1u);
      ASSERT_EQ(area.sensorIgnores.size(), 1u);
      EXPECT_EQ(area.sensorIgnores[0], player);
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(sounds, std::vector<int>{c.sound});
    EXPECT_EQ(host.calls, std::vector<std::string>{c.shake});
  }
}

// ---- bullets on blocks ----

EvBulletWorldCollision Hit(BulletType type, int x, int y, float dx = 0.5f, float dy = 0.5f) {
  EvBulletWorldCollision hit;
  hit.type = type;
  hit.x = static_cast<std::uint32_t>(x);
  hit.y = static_cast<std::uint32_t>(y);
  hit.dx = dx;
  hit.dy = dy;
  return hit;
}

TEST_F(AttackHandlers, AnEarthBulletBuildsOnTheFaceItHitWhenThatCellIsFree) {
  struct Case {
    float dx;
    float dy;
    int nx;
    int ny;
  };
  const std::set<std::uint16_t> earth = {FindForegroundBlockId("STONE"), FindForegroundBlockId("SOIL"), FindForegroundBlockId("SAND")};
  setCell(300, 300, blocks.id("brick"));
  for (const Case& c : {Case{0.05f, 0.5f, -1, 0}, Case{0.5f, 0.05f, 0, -1}, Case{0.95f, 0.5f, 1, 0},
                        Case{0.5f, 0.95f, 0, 1}}) {
    handle(Hit(BulletType::Earth, 300, 300, c.dx, c.dy));
    const std::vector<EvSetBlock> set = posted<EvSetBlock>();
    ASSERT_EQ(set.size(), 1u) << c.dx << ' ' << c.dy;
    EXPECT_EQ(set[0].x, 300u + c.nx);
    EXPECT_EQ(set[0].y, 300u + c.ny);
    EXPECT_TRUE(earth.count(set[0].type));
    // An occupied face cell is left alone.
    setCell(300 + c.nx, 300 + c.ny, blocks.id("brick"));
    handle(Hit(BulletType::Earth, 300, 300, c.dx, c.dy));
    EXPECT_TRUE(posted<EvSetBlock>().empty());
    setCell(300 + c.nx, 300 + c.ny, 0);
  }
  handle(Hit(BulletType::Earth, 310, 310));  // air: nothing at all
  EXPECT_TRUE(postedText().empty());
  EXPECT_TRUE(sounds.size() == 8u);
}

TEST_F(AttackHandlers, ProtectedAndUnblastableCellsResistPolymorphEaterQuantiserAndFrost) {
  gun("item/polymorph_wand", ItemType::Wand, BulletType::Custom);
  gun("item/ice_wand", ItemType::Wand, BulletType::Snow);
  const EntityID polymorph = give(1, "item/polymorph_wand");
  const EntityID iceWand = give(2, "item/ice_wand");
  const std::set<std::uint16_t> shapes = {FindForegroundBlockId("GRAYSTONE"), FindForegroundBlockId("MOSS"), FindForegroundBlockId("ICE"),
                                          FindForegroundBlockId("HEARTH"), FindForegroundBlockId("CORAL_5")};
  struct Case {
    const char* what;
    BulletType type;
    EntityID source;
  };
  for (const Case& c : {Case{"polymorph", BulletType::Custom, polymorph}, Case{"eater", BulletType::Eater, {}},
                        Case{"quantiser", BulletType::Quantiser, {}}, Case{"frost", BulletType::Snow, iceWand}}) {
    Block locked(blocks.id("brick"));
    locked.locked = true;
    world->setBlock(300, 300, locked);
    setCell(302, 300, blocks.id("fixed"));
    setCell(304, 300, blocks.id("brick"));
    for (int x : {300, 302, 304}) setCell(x, 301, blocks.id("hard"));  // nothing to snow on
    for (int shot = 0; shot < 4; ++shot) {
      EvBulletWorldCollision hit = Hit(c.type, 300, 300);
      hit.sourceItem = c.source;
      handle(hit);
      hit.x = 302;
      handle(hit);
    }
    EXPECT_EQ(postedText(), std::vector<std::string>{}) << c.what;
    // The free, blastable cell does change.
    EvBulletWorldCollision hit = Hit(c.type, 304, 300);
    hit.sourceItem = c.source;
    host.state.mElementCharge = 1.0;
    handle(hit);
    if (c.type == BulletType::Eater || c.type == BulletType::Quantiser) {
      const std::vector<EvMineBlock> mined = posted<EvMineBlock>();
      ASSERT_FALSE(mined.empty()) << c.what;
      EXPECT_EQ(mined[0].x, 304u);
      EXPECT_EQ(mined[0].entity, player);
    } else {
      const std::vector<EvSetBlock> set = posted<EvSetBlock>();
      ASSERT_FALSE(set.empty()) << c.what;
      EXPECT_EQ(set[0].x, 304u);
      if (c.type == BulletType::Snow) {
        EXPECT_EQ(set[0].type, FindForegroundBlockId("ICE"));
      }
      if (c.type == BulletType::Custom) {
        EXPECT_TRUE(shapes.count(set[0].type));
      }
    }
    host.state.mElementCharge = 0.0;
  }
}

TEST_F(AttackHandlers, FireAndFrostHitsShareOneCharge) {
  setCell(300, 300, blocks.id("brick"));
  handle(Hit(BulletType::Fire, 300, 300));
  EXPECT_TRUE(posted<EvSetFire>().empty());
  handle(Hit(BulletType::Fire, 300, 300));
  const std::vector<EvSetFire> fires = posted<EvSetFire>();
  ASSERT_EQ(fires.size(), 2u);  // the cell and the air above it
  EXPECT_EQ(fires[1].y, 301u);
  EXPECT_EQ(host.state.mElementCharge, 0.0);

  // A fire hit first lets an ice-wand bolt freeze at once.
  gun("item/ice_wand", ItemType::Wand, BulletType::Snow);
  setCell(300, 301, blocks.id("hard"));
  handle(Hit(BulletType::Fire, 300, 300));
  EvBulletWorldCollision frost = Hit(BulletType::Snow, 300, 300);
  frost.sourceItem = give(1, "item/ice_wand");
  handle(frost);
  const std::vector<EvSetBlock> set = posted<EvSetBlock>();
  ASSERT_FALSE(set.empty());
  EXPECT_EQ(set[0].type, FindForegroundBlockId("ICE"));
  EXPECT_EQ(set[0].x, 300u);
  EXPECT_EQ(set[0].y, 300u);
}

TEST_F(AttackHandlers, AnEaterBoltCrumblesTheWallsItLeavesHanging) {
  // The hit cell and its left neighbour have walls; the left one's own left
  // neighbour is open, the rest of the square is walled but solid in front.
  for (int x = 298; x <= 302; ++x)
    for (int y = 298; y <= 302; ++y) setCell(x, y, blocks.id("brick"), blocks.wallId("wbrick"));
  setCell(299, 300, 0, blocks.wallId("wbrick"));
  setCell(298, 300, 0, 0);
  handle(Hit(BulletType::Eater, 300, 300));
  const std::vector<EvMineBlock> mined = posted<EvMineBlock>();
  ASSERT_EQ(mined.size(), 2u);
  EXPECT_FALSE(mined[0].wall);
  EXPECT_TRUE(mined[1].wall);
  EXPECT_EQ(mined[1].x, 299u);
  EXPECT_EQ(mined[1].y, 300u);
}

// ---- bullets on creatures ----

class BulletOnCreature : public AttackHandlers {
 protected:
  void SetUp() override {
    AttackHandlers::SetUp();
    Entity& e = makeEntity("goblin", {390.0, 384.0});
    goblin = e.id;
    e.add(Health(10.0f, 0u, true));
  }
  EvBulletEntityCollision hit(BulletType type, EntityID source = {}) {
    EvBulletEntityCollision record;
    record.type = type;
    record.entity = goblin;
    record.owner = player;
    record.sourceItem = source;
    record.vx = 3.0f;
    return record;
  }
  EntityID goblin;
};

TEST_F(BulletOnCreature, EachBulletTypeHasItsOwnDamage) {
  struct Case {
    BulletType type;
    DamageType damage;
    float amount;
  };
  for (const Case& c : {Case{BulletType::Laser, DamageType::Void, 0.5f}, Case{BulletType::Fire, DamageType::Fire, 1.0f},
                        Case{BulletType::Earth, DamageType::Magic, 1.0f}, Case{BulletType::Snow, DamageType::Cold, 1.0f},
                        Case{BulletType::Quantiser, DamageType::Void, 2.0f},
                        Case{BulletType::Poison, DamageType::Poison, 1.0f},
                        Case{BulletType::Bullet, DamageType::Normal, 1.0f}}) {
    handle(hit(c.type));
    const std::vector<EvTryDamageEntity> damage = posted<EvTryDamageEntity>();
    ASSERT_EQ(damage.size(), 1u);
    EXPECT_EQ(damage[0].type, c.damage);
    EXPECT_EQ(damage[0].amount, c.amount);
    EXPECT_EQ(damage[0].damager, player);
    EXPECT_EQ(damage[0].dx, 3.0f);
  }
  EXPECT_TRUE(receiver.kinds.empty());
}

TEST_F(BulletOnCreature, DeadAndImmortalCreaturesAreNotHurt) {
  Effectable effectable;
  effectable.immortal = true;
  GetEntity(goblin).add(effectable);
  handle(hit(BulletType::Fire));
  GetEntity(goblin).get<Effectable>().immortal = false;
  GetEntity(goblin).get<Health>().health = 0.0f;
  handle(hit(BulletType::Fire));
  EXPECT_TRUE(postedText().empty());
}

TEST_F(BulletOnCreature, AWeaponWithoutDamageDrawsItsOnHitEffectsButNotItsSuccessEffects) {
  ItemInfo& wand = gun("item/slow_wand", ItemType::Wand, BulletType::Laser);
  StatusEffect knock;
  knock.type = StatusEffectType::Knockback;
  knock.percentage = 1.0;
  wand.onHit.push_back(knock);
  StatusEffect heal;
  heal.type = StatusEffectType::Heal;
  heal.percentage = 1.0;
  wand.onHitSuccess.push_back(heal);
  const EntityID source = give(1, "item/slow_wand");

  handle(hit(BulletType::Laser, source));
  std::vector<EvApplyStatusEffect> effects = posted<EvApplyStatusEffect>();
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[0].effect.type, StatusEffectType::Knockback);
  EXPECT_EQ(effects[0].effect.knockbackDirection, (sf::Vector2<double>(1.0, 0.0)));
  handle(hit(BulletType::Laser, source));
  EXPECT_TRUE(posted<EvTryDamageEntity>().empty());

  // With a damage amount both lists are drawn. The table's amount is the
  // weapon's ranged value: 1 deals 1^1.35 x 2.
  wand.ranged.damage[static_cast<int>(DamageType::Fire)] = 1.0;
  handle(hit(BulletType::Laser, source));
  const std::vector<EvTryDamageEntity> damage = posted<EvTryDamageEntity>();
  ASSERT_EQ(damage.size(), 1u);
  EXPECT_EQ(damage[0].type, DamageType::Fire);
  EXPECT_EQ(damage[0].amount, 2.0f);
  handle(hit(BulletType::Laser, source));
  effects = posted<EvApplyStatusEffect>();
  ASSERT_EQ(effects.size(), 2u);
  EXPECT_EQ(effects[1].effect.type, StatusEffectType::Heal);
}

// ---- the teleport wand ----

class TeleportWand : public BulletOnCreature {
 protected:
  void SetUp() override {
    BulletOnCreature::SetUp();
    // The bound creature is a bare humanoid, without the body the controller builds.
    bareHumanoids.emplace(gCore->humanoidController);
    gCore->graphicsSettings.enableParticles = false;  // only the teleport's own puffs
    Entity& e = makeEntity("ally", {370.5, 384.0});
    ally = e.id;
    e.add(Humanoid());
    gun("item/teleport_wand", ItemType::Wand, BulletType::Custom);
    wand = give(1, "item/teleport_wand");
    bind(ally);
  }
  void TearDown() override {
    bareHumanoids.reset();
    BulletOnCreature::TearDown();
  }
  void bind(EntityID target, bool bound = true) {
    Item& item = GetEntity(wand).get<Item>();
    item.teleportBound = bound;
    item.boundEntity = target;
  }
  std::vector<sf::Vector2<double>> emitterPositions() {
    std::vector<sf::Vector2<double>> at;
    for (ParticleEmitter& pe : entities().getComponentArray<ParticleEmitter>()) {
      at.push_back(GetEntity(pe.entityId).position);
    }
    return at;
  }
  int teleportSounds() const { return static_cast<int>(std::count(sounds.begin(), sounds.end(), SFX_TELEPORT)); }
  bool stretched() {
    for (const Tween& t : GetEntity(ally).get<Humanoid>().tweens) {
      if (t.active && t.to.scale.x < 0.9f && t.to.scale.y > 1.0f) return true;
    }
    return false;
  }
  // The ally was moved to (x, y), within the columns, with a puff at both
  // ends, the sound and the stretch.
  void expectMoved(int left, int right, double y) {
    const std::vector<EvSetPosition> moves = posted<EvSetPosition>();
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].entity, ally);
    EXPECT_GE(moves[0].x, left);
    EXPECT_LE(moves[0].x, right);
    EXPECT_EQ(moves[0].y, y);
    const std::vector<sf::Vector2<double>> puffs = emitterPositions();
    ASSERT_EQ(puffs.size(), 2u);
    EXPECT_EQ(puffs[0], sf::Vector2<double>(moves[0].x, y + 1.5));
    EXPECT_EQ(puffs[1], sf::Vector2<double>(370.5, 385.5));
    EXPECT_EQ(teleportSounds(), 1);
    EXPECT_TRUE(stretched());
  }
  void expectNothingMoved(const std::string& what) {
    EXPECT_TRUE(posted<EvSetPosition>().empty()) << what;
    EXPECT_TRUE(emitterPositions().empty()) << what;
    EXPECT_EQ(teleportSounds(), 0) << what;
    EXPECT_FALSE(stretched()) << what;
  }

  std::optional<WithoutSystem> bareHumanoids;
  EntityID ally;
  EntityID wand;
};

TEST_F(TeleportWand, ABoltOnABlockBringsTheBoundCreatureToStandBesideTheHit) {
  fillWith(blocks.id("fixed"), 290, 300, 310, 300);
  EvBulletWorldCollision bolt = Hit(BulletType::Custom, 300, 300, 0.5f, 0.95f);
  bolt.sourceItem = wand;
  handle(bolt);
  // The first box reaches one cell either side of the hit; feet on the floor.
  expectMoved(299, 301, 301.0);
}

TEST_F(TeleportWand, ABoltOnACreatureBringsTheBoundCreatureToStandNearIt) {
  fillWith(blocks.id("fixed"), 380, 383, 400, 383);
  handle(hit(BulletType::Custom, wand));
  // A 4 x 4 box around the one hit at (390, 384).
  expectMoved(388, 392, 384.0);
}

TEST_F(TeleportWand, NothingMovesWithoutABindingALiveTargetOrRoomToStand) {
  struct Case {
    const char* what;
    bool bound;
    bool targetGone;
    bool floor;
  };
  for (const Case& c : {Case{"unbound", false, false, true}, Case{"target gone", true, true, true},
                        Case{"no standing room", true, false, false}}) {
    SCOPED_TRACE(c.what);
    EntityID target = ally;
    if (c.targetGone) {
      Entity& gone = makeEntity("gone", {360.0, 384.0});
      target = gone.id;
      entities().removeEntity(target, 0);
    }
    bind(target, c.bound);
    // A lone block is no place to stand, nor is the air around the creature.
    setCell(300, 300, blocks.id("fixed"));
    if (c.floor) {
      fillWith(blocks.id("fixed"), 290, 300, 310, 300);
      fillWith(blocks.id("fixed"), 380, 383, 400, 383);
    }
    EvBulletWorldCollision bolt = Hit(BulletType::Custom, 300, 300, 0.5f, 0.95f);
    bolt.sourceItem = wand;
    handle(bolt);
    expectNothingMoved(std::string(c.what) + ", block");
    handle(hit(BulletType::Custom, wand));
    expectNothingMoved(std::string(c.what) + ", creature");
    fillWith(0, 290, 300, 310, 300);
    fillWith(0, 380, 383, 400, 383);
  }
}

// ---- the rest ----

TEST_F(AttackHandlers, FrostOnAFluidFreezesItAndABigStepShakesTheScreen) {
  EvBulletFluidCollision frost;
  frost.type = BulletType::Snow;
  frost.x = 300;
  frost.y = 300;
  host.state.mElementCharge = 0.5;
  gCore->graphicsSettings.enableParticles = false;
  handle(frost);
  const std::vector<EvSetBlock> set = posted<EvSetBlock>();
  ASSERT_EQ(set.size(), 1u);
  EXPECT_EQ(set[0].type, FindForegroundBlockId("ICE"));
  // Bubbles and the flash only while particles are on.
  EXPECT_TRUE(emittersNear({300.0, 300.0}).empty());
  gCore->graphicsSettings.enableParticles = true;
  frost.type = BulletType::Fire;
  handle(frost);
  const std::vector<EntityID> splash = emittersNear({300.0, 300.0});
  ASSERT_EQ(splash.size(), 2u);
  EXPECT_EQ(GetEntity(splash[0]).get<ParticleEmitter>().speedMean, 0.0f);  // still bubbles just rise

  EvBigEntityStepped step;
  step.entity = player;
  handle(step);
  host.onScreen = false;
  handle(step);
  EXPECT_EQ(host.calls, std::vector<std::string>{"shakeCamera 0.6 0.7"});
  EXPECT_TRUE(receiver.kinds.empty());
}

}  // namespace
}  // namespace tq::test
