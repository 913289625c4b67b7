// Hitting and breaking blocks through the pump: the feedback of a hit, the
// drops of a break, and how a break spreads to its neighbours.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "scene/support/event_host.h"
#include "tq/common/random/crandom.h"
#include "tq/common/gameerror.h"
#include "tq/common/data/resourceid.h"
#include "tq/game/gamestate.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicssystem.h"
#include "tq/renderer/renderer.h"
#include "tq/system/core/core.h"
#include "tq/system/events/events.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/world.h"

namespace tq::test {
namespace {

int gBlocksMined = 0;

void Lock(Block& block) { block.locked = true; }
void Placed(Block& block) { block.auxFlag = true; }

constexpr int kX = 300;
constexpr int kY = 300;

class MiningHandlers : public EventHandlerTest {
 protected:
  void SetUp() override {
    EventHandlerTest::SetUp();
    CSrand(7);
    // The package's ids that the drops single out sit at their own places.
    const std::map<int, std::pair<std::string, std::string>> named = {
        {1, {"stone", R"("health": 10, "damage_type": "ORE", "mining_level": 2, "sfx_material": "CLAY")"}},
        {2, {"ore", R"("spawn_block_on_destroy": false, "spawn_item_on_destroy": "item/coal",
                      "spawn_item_count": 1, "spawn_item_when_proper_damage": true, "damage_type": "ORE")"}},
        {3, {"dirt", R"("spawn_fg_block": "block/stone", "spawn_item_on_destroy": "item/coal",
                       "damage_type": "DIG")"}},
        {4, {"torch", R"("attach_south": true, "collision": "COLLISION_TYPE_NONE")"}},
        {5, {"lamp", R"("attach_south": true, "attach_west": true)"}},
        {6, {"gravel", R"("crumble_level": 2, "damage_type": "DIG")"}},
        {7, {"sand", R"("crumble_level": 0, "damage_type": "DIG")"}},
        {8, {"grass", R"("is_cover": true, "attach_south": true, "attach_west": true)"}},
        {9, {"brick", R"("damage_type": "ORE")"}},
        {10, {"brick_slope", R"("same_as": "block/brick", "geometry": "GEOMETRY_TYPE_SLOPED")"}},
        {11, {"picky", R"("spawn_block_when_proper_damage": true, "damage_type": "CHP")"}},
        {12, {"crystal", R"("spawn_item_on_destroy": "item/coal")"}},
        {13, {"bones", R"("spawn_block_on_destroy": false, "spawn_item_on_destroy": "item/bone",
                        "spawn_item_count": 40, "spawn_item_chance": 1e-12)"}},
        {35, {"clay", ""}},
        {91, {"ledge", ""}},
        {135, {"leaves", ""}},
        {147, {"moss", ""}},
    };
    for (int id = 1; id <= 147; ++id) {
      const auto it = named.find(id);
      const std::string key = it != named.end() ? it->second.first : "filler" + std::to_string(id);
      blocks.simple(key, it != named.end() ? it->second.second : "");
      blocks.fg(key);
    }
    blocks.simple("wstone");
    blocks.simple("wrep", R"("spawn_bg_block": "block/wstone")");
    blocks.wall("wstone").wall("wrep");
    installWorld();

    miner = makeEntity("miner", {kX + 0.5, kY - 3.0}).id;
    setPlayer(miner);
    pump.setSystems({&receiver});
    gBlocksMined = 0;
    SetAddGameStatisticForTests([](GameStatistic s) { gBlocksMined += s == GameStatistic::BlocksMined ? 1 : 0; });
    SetMiningSoundHookForTests([this](const MiningSoundCall& call) { miningSounds.push_back(call); });
    SetBlockSoundHookForTests([this](const BlockSoundCall& call) { blockSounds.push_back(call); });
  }
  void TearDown() override {
    SetAddGameStatisticForTests(nullptr);
    SetMiningSoundHookForTests(nullptr);
    SetBlockSoundHookForTests(nullptr);
    EventHandlerTest::TearDown();
  }

  std::uint16_t id(const std::string& key) const { return blocks.id(key); }
  void put(int x, int y, const std::string& key, void (*state)(Block&) = nullptr) {
    Block block(id(key));
    if (state != nullptr) state(block);
    world->setBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), block);
  }
  void putWall(int x, int y, const std::string& key, bool locked = false) {
    Block block(blocks.wallId(key));
    block.locked = locked;
    world->setBackgroundBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), block);
  }

  EvMineBlock mine(int x = kX, int y = kY, MiningType type = MiningType::Ore, int level = 2) const {
    EvMineBlock ev;
    ev.entity = miner;
    ev.x = static_cast<std::uint32_t>(x);
    ev.y = static_cast<std::uint32_t>(y);
    ev.miningType = type;
    ev.miningLevel = level;
    return ev;
  }
  EvHitBlock hit(bool damaged, double health) const {
    EvHitBlock ev;
    ev.entity = miner;
    ev.x = kX;
    ev.y = kY;
    ev.damaged = damaged;
    ev.damage = 2.0;
    ev.health = health;
    return ev;
  }

  // The cells the last pass asked to break next, and everything it posted.
  struct Posted {
    std::vector<EvMineBlock> mined;
    std::vector<EvClearBlock> cleared;
    std::vector<EvSpawnItemBlock> blockItems;
    std::vector<EvSpawnItemOther> otherItems;
  };
  // Taken, they are never delivered: the pump forgets the breaks they held.
  Posted takePosted() {
    pump.forgetPendingBreaks();
    Posted out;
    VisitPostedEvents(scene, [&](int kind, int /*delay*/, const void* record) {
      if (kind == EV_MINE_BLOCK) out.mined.push_back(*static_cast<const EvMineBlock*>(record));
      if (kind == EV_CLEAR_BLOCK) out.cleared.push_back(*static_cast<const EvClearBlock*>(record));
      if (kind == EV_SPAWN_ITEM_BLOCK) out.blockItems.push_back(*static_cast<const EvSpawnItemBlock*>(record));
      if (kind == EV_SPAWN_ITEM_OTHER) out.otherItems.push_back(*static_cast<const EvSpawnItemOther*>(record));
    });
    return out;
  }
  std::vector<sf::Vector2i> minedCells(const Posted& posted) const {
    std::vector<sf::Vector2i> cells;
    for (const EvMineBlock& m : posted.mined) cells.emplace_back(static_cast<int>(m.x), static_cast<int>(m.y));
    return cells;
  }
  int damageNumbers() const {
    int n = 0;
    for (const auto& popup : gCore->renderer->mTextPopups) n += popup.active && popup.kind == 6 ? 1 : 0;
    return n;
  }

  EntityID miner;
  KindRecorder receiver;
  std::vector<MiningSoundCall> miningSounds;
  std::vector<BlockSoundCall> blockSounds;
};

// ---- HitBlock ----

TEST_F(MiningHandlers, PlayerHitShowsProgressFlashesAndPlaysTheMiningSound) {
  put(kX, kY, "stone");
  host.state.mShowDamageNumbers = true;
  handle(hit(true, 4.0));

  const auto& highlight = gCore->renderer->mBlockHighlight;
  EXPECT_TRUE(highlight.shown);
  EXPECT_EQ(highlight.x, static_cast<std::uint32_t>(kX));
  EXPECT_TRUE(highlight.foreground);
  EXPECT_FLOAT_EQ(highlight.progress, 0.4f);
  // A block of 3 or more health freezes the scene harder, without a shake.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"flashHitBlock 300 300", "triggerMeleeFreeze 2"}));
  EXPECT_EQ(damageNumbers(), 1);
  ASSERT_EQ(miningSounds.size(), 1u);
  EXPECT_FALSE(miningSounds[0].failed);
  EXPECT_EQ(miningSounds[0].target, TargetSoundMaterial::Clay);
  EXPECT_EQ(miningSounds[0].material, WeaponSoundMaterial::Generic);  // no item in the slot
  EXPECT_DOUBLE_EQ(miningSounds[0].x, kX + 0.5);
  EXPECT_DOUBLE_EQ(miningSounds[0].y, kY + 0.5);
  EXPECT_EQ(receiver.kinds, (std::vector<EventType>{EV_HIT_BLOCK}));
}

TEST_F(MiningHandlers, BlockedOrHarmlessHitsFreezeShakeAndSoundDull) {
  struct Case {
    const char* what;
    bool locked;
    bool damaged;
    std::vector<std::string> calls;
    bool highlight;
  };
  const Case cases[] = {
      {"immune cell", true, true, {"triggerMeleeFreeze 0.6", "shakeCamera 1.2 1.2"}, false},
      {"no damage", false, false, {"flashHitBlock 300 300", "triggerMeleeFreeze 0.6", "shakeCamera 1.2 1.2"}, true},
  };
  for (const Case& c : cases) {
    put(kX, kY, "stone", c.locked ? Lock : nullptr);
    host.calls.clear();
    miningSounds.clear();
    host.state.mShowDamageNumbers = true;
    gCore->renderer->mBlockHighlight.shown = true;
    handle(hit(c.damaged, 4.0));
    EXPECT_EQ(host.calls, c.calls) << c.what;
    EXPECT_EQ(gCore->renderer->mBlockHighlight.shown, c.highlight) << c.what;
    ASSERT_EQ(miningSounds.size(), 1u) << c.what;
    EXPECT_TRUE(miningSounds[0].failed) << c.what;
    EXPECT_EQ(damageNumbers(), 0) << c.what;
  }
}

TEST_F(MiningHandlers, HitsByOthersOnlySoundAndHitsByNobodyDoNothing) {
  put(kX, kY, "stone");
  // A hit that leaves full health switches the player's highlight off.
  gCore->renderer->mBlockHighlight.shown = true;
  handle(hit(true, 10.0));
  EXPECT_FALSE(gCore->renderer->mBlockHighlight.shown);
  host.calls.clear();
  miningSounds.clear();

  EvHitBlock other = hit(true, 4.0);
  other.entity = makeEntity("other").id;
  handle(other);
  EXPECT_TRUE(host.calls.empty());
  EXPECT_FALSE(gCore->renderer->mBlockHighlight.shown);
  EXPECT_EQ(miningSounds.size(), 1u);

  EvHitBlock nobody = hit(true, 4.0);
  nobody.entity = InvalidID;
  nobody.itemIndex = -1;  // never looked at
  handle(nobody);
  EXPECT_TRUE(host.calls.empty());
  EXPECT_EQ(miningSounds.size(), 1u);
  EXPECT_EQ(receiver.kinds, (std::vector<EventType>{EV_HIT_BLOCK, EV_HIT_BLOCK, EV_HIT_BLOCK}));
}

TEST_F(MiningHandlers, HitWithANegativeSlotIsAGameError) {
  put(kX, kY, "stone");
  EvHitBlock bad = hit(true, 4.0);
  bad.itemIndex = -1;
  scene.stream(bad, 0);
  EXPECT_THROW(pass(), GameError);
}

// Chips fly off the face that looks towards the hitter.
TEST_F(MiningHandlers, HitChipsLeaveTheFaceTowardsTheHitter) {
  put(kX, kY, "stone");
  const_cast<BlockInfo&>(blocks.info("stone")).particleColours.push_back(sf::Color::Red);
  gCore->graphicsSettings.enableParticles = true;
  struct Case {
    const char* face;
    sf::Vector2<double> hitter;  // the body is 1 high: its centre is 0.5 above
    double startX, startY;       // where chips start, within 0.5
    bool fast_x, positive;       // the fast axis of their flight and its sign
  };
  const Case cases[] = {
      {"bottom", {kX + 0.5, kY - 3.0}, kX + 0.5, kY - 0.05, false, false},
      {"top", {kX + 0.5, kY + 3.0}, kX + 0.5, kY + 1.05, false, true},
      {"left", {kX - 3.0, kY}, kX - 0.05, kY + 0.5, true, false},
      {"right", {kX + 4.0, kY}, kX + 1.05, kY + 0.5, true, true},
  };
  for (const Case& c : cases) {
    GetEntity(miner).position = c.hitter;
    auto& ring = physics().mParticles;
    ring = PhysicsParticleRing();
    for (int i = 0; i < 20; ++i) handle(hit(true, 4.0));
    ASSERT_GT(ring.count, 0u) << c.face;
    ASSERT_LE(ring.count, 60u) << c.face;
    for (std::size_t i = 0; i < ring.count; ++i) {
      const PhysicsParticle& p = ring.slots[i];
      EXPECT_EQ(p.colour, sf::Color::Red);
      EXPECT_NEAR(p.position.x, c.startX, 0.5) << c.face;
      EXPECT_NEAR(p.position.y, c.startY, 0.5) << c.face;
      const float fast = c.fast_x ? p.velocity.x : p.velocity.y;
      EXPECT_GT(c.positive ? fast : -fast, 1.9f) << c.face;
    }
  }
  // Without particle colours nothing flies.
  const_cast<BlockInfo&>(blocks.info("stone")).particleColours.clear();
  physics().mParticles = PhysicsParticleRing();
  for (int i = 0; i < 10; ++i) handle(hit(true, 4.0));
  EXPECT_EQ(physics().mParticles.count, 0u);
}

// ---- MineBlock: the cell, the player's feedback ----

TEST_F(MiningHandlers, MinedBlockIsClearedCountedAndShedsDebris) {
  put(kX, kY, "stone");
  host.state.mShowDamageNumbers = true;
  gCore->graphicsSettings.enableParticles = true;
  gCore->renderer->mBlockHighlight.shown = true;
  EvMineBlock ev = mine();
  ev.damage = 3.0;
  handle(ev);

  const Posted posted = takePosted();
  ASSERT_EQ(posted.cleared.size(), 1u);
  EXPECT_EQ(posted.cleared[0].x, static_cast<std::uint32_t>(kX));
  EXPECT_FALSE(posted.cleared[0].wall);
  EXPECT_EQ(gBlocksMined, 1);
  EXPECT_EQ(damageNumbers(), 1);
  EXPECT_FALSE(gCore->renderer->mBlockHighlight.shown);
  // The miner stands below: debris flies down and to the left of the centre.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"spawnDebris 0 0 2 300.5 300.5 -1 -1"}));
  EXPECT_EQ(receiver.kinds, (std::vector<EventType>{EV_MINE_BLOCK}));

  // Another entity's break counts nothing and shows no number.
  put(kX, kY, "stone");
  ev.entity = makeEntity("other").id;
  handle(ev);
  EXPECT_EQ(takePosted().cleared.size(), 1u);
  EXPECT_EQ(gBlocksMined, 1);
  EXPECT_EQ(damageNumbers(), 1);
}

TEST_F(MiningHandlers, AirAndImmuneCellsAreNotMinedNorBroadcast) {
  handle(mine());  // air
  put(kX, kY, "stone", Lock);
  handle(mine());
  EXPECT_TRUE(postedText().empty());
  EXPECT_TRUE(receiver.kinds.empty());
  EXPECT_EQ(gBlocksMined, 0);

  // The immune flag guards only foreground cells.
  putWall(kX, kY, "wstone", true);
  EvMineBlock wall = mine();
  wall.wall = true;
  handle(wall);
  EXPECT_EQ(takePosted().cleared.size(), 1u);
  EXPECT_EQ(receiver.kinds, (std::vector<EventType>{EV_MINE_BLOCK}));
}

// ---- MineBlock: drops ----

TEST_F(MiningHandlers, DropsFollowTheMiningTypeLevelLayerAndPlacedFlag) {
  struct Case {
    const char* block;
    bool wall;
    bool placed;
    MiningType type;
    int level;
    const char* drop;  // the block item, "" for none
    bool dropWall;
    std::size_t coal;  // extra items
  };
  const Case cases[] = {
      {"stone", false, false, MiningType::Ore, 2, "stone", false, 0},
      {"stone", false, false, MiningType::Dig, 2, "stone", false, 0},  // any type will do
      {"stone", false, false, MiningType::Ore, 1, "", false, 0},       // level too low
      {"picky", false, false, MiningType::Chop, 0, "picky", false, 0},
      {"picky", false, false, MiningType::Ore, 0, "", false, 0},  // needs its own type
      // A replacement drop is another block, so the extra comes even when placed.
      {"dirt", false, true, MiningType::Dig, 0, "stone", false, 1},
      // Tried once though it has no tries; needs its type.
      {"ore", false, false, MiningType::Ore, 0, "", false, 1},
      {"ore", false, false, MiningType::Dig, 0, "", false, 0},
      // A placed block that drops itself gives no extra.
      {"crystal", false, false, MiningType::Ore, 0, "crystal", false, 1},
      {"crystal", false, true, MiningType::Ore, 0, "crystal", false, 0},
      {"wstone", true, false, MiningType::Ore, 0, "wstone", true, 0},
      {"wrep", true, false, MiningType::Ore, 0, "wstone", true, 0},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.block) + (c.placed ? " placed" : "") + " level " + std::to_string(c.level);
    if (c.wall) {
      putWall(kX, kY, c.block);
    } else {
      put(kX, kY, c.block, c.placed ? Placed : nullptr);
    }
    EvMineBlock ev = mine(kX, kY, c.type, c.level);
    ev.wall = c.wall;
    handle(ev);
    const Posted posted = takePosted();
    if (*c.drop == '\0') {
      EXPECT_TRUE(posted.blockItems.empty()) << what;
    } else {
      ASSERT_EQ(posted.blockItems.size(), 1u) << what;
      const EvSpawnItemBlock& item = posted.blockItems[0];
      EXPECT_EQ(item.type, c.dropWall ? blocks.wallId(c.drop) : id(c.drop)) << what;
      EXPECT_EQ(item.wall, c.dropWall) << what;
      EXPECT_EQ(item.count, 1u) << what;
      EXPECT_DOUBLE_EQ(item.x, kX + 0.5) << what;
      EXPECT_DOUBLE_EQ(item.y, kY + 0.4) << what;
      EXPECT_FLOAT_EQ(item.vy, 8.0f) << what;
      EXPECT_LE(std::abs(item.vx), 3.0f) << what;
    }
    ASSERT_EQ(posted.otherItems.size(), c.coal) << what;
    for (const EvSpawnItemOther& item : posted.otherItems) {
      EXPECT_EQ(item.itemInfoID, GetResourceID("item/coal")) << what;
      EXPECT_GE(item.x, kX + 0.3) << what;
      EXPECT_LE(item.x, kX + 0.7) << what;
      EXPECT_GE(item.vy, 6.0f) << what;
      EXPECT_LE(item.vy, 10.0f) << what;
    }
    world->setBlock(kX, kY, Block());
    world->setBackgroundBlock(kX, kY, Block());
  }
}

TEST_F(MiningHandlers, RandomDropsComeAboutAsOftenAsTheyShould) {
  // Each try of a bone drop may also give hair, whether or not the bone came
  // (at a chance of 1e-12 it all but never does).
  put(kX, kY, "bones");
  handle(mine());
  const Posted bones = takePosted();
  EXPECT_GE(bones.otherItems.size(), 2u);
  EXPECT_LE(bones.otherItems.size(), 22u);
  for (const EvSpawnItemOther& item : bones.otherItems) EXPECT_EQ(item.itemInfoID, GetResourceID("item/hair"));

  struct Case {
    const char* block;
    bool placed;
    int regionType;
    const char* item;
    int atLeast, atMost;  // of 400 breaks
  };
  const Case cases[] = {
      {"clay", false, 0, "item/pebbles", 15, 70},  // 1 in 10
      {"clay", true, 0, "item/pebbles", 0, 0},
      {"leaves", false, 8, "item/fruit_red", 3, 22},  // 1 in 40 in the fruitful region
      {"leaves", false, 0, "item/fruit_red", 1, 17},  // 1 in 57 elsewhere
      {"leaves", true, 8, "item/fruit_red", 0, 0},
      {"stone", false, 8, "", 0, 0},
  };
  for (const Case& c : cases) {
    host.state.mRegionType = c.regionType;
    put(kX, kY, c.block, c.placed ? Placed : nullptr);
    int found = 0;
    for (int i = 0; i < 400; ++i) {
      handle(mine());
      const Posted posted = takePosted();
      for (const EvSpawnItemOther& item : posted.otherItems) {
        EXPECT_EQ(item.itemInfoID, GetResourceID(c.item)) << c.block;
        ++found;
      }
    }
    EXPECT_GE(found, c.atLeast) << c.block << " " << c.placed << " " << c.regionType;
    EXPECT_LE(found, c.atMost) << c.block << " " << c.placed << " " << c.regionType;
  }
}

TEST_F(MiningHandlers, ChainedBreaksDropLessAndSoundEveryThirdLink) {
  struct Case {
    const char* block;
    int index;
    int atLeast, atMost;  // block items of 200 breaks
    bool sound;
  };
  const Case cases[] = {
      {"stone", 0, 200, 200, true}, {"stone", 1, 70, 130, false}, {"stone", 2, 70, 130, false},
      {"stone", 3, 70, 130, true},  {"moss", 1, 0, 0, false},     {"moss", 0, 200, 200, true},
  };
  for (const Case& c : cases) {
    put(kX, kY, c.block);
    blockSounds.clear();
    int drops = 0;
    for (int i = 0; i < 200; ++i) {
      EvMineBlock ev = mine();
      ev.indexInChain = c.index;
      handle(ev);
      drops += static_cast<int>(takePosted().blockItems.size());
    }
    EXPECT_GE(drops, c.atLeast) << c.block << " " << c.index;
    EXPECT_LE(drops, c.atMost) << c.block << " " << c.index;
    ASSERT_EQ(blockSounds.size(), c.sound ? 200u : 0u) << c.block << " " << c.index;
    if (c.sound) {
      EXPECT_FALSE(blockSounds[0].placed);
      EXPECT_DOUBLE_EQ(blockSounds[0].x, kX + 0.5);
      EXPECT_DOUBLE_EQ(blockSounds[0].y, kY + 0.5);
    }
  }
}

// ---- MineBlock: spreading ----

TEST_F(MiningHandlers, HeldBlocksFallWhenNothingElseHoldsThem) {
  auto flip = [](Block& b) { b.flipH = true; };
  struct Case {
    const char* what;
    sf::Vector2i at;  // the neighbour, from the mined cell
    const char* block;
    void (*state)(Block&);
    sf::Vector2i other;  // a further solid block, from the neighbour; (0, 0) for none
    bool falls;
  };
  const Case cases[] = {
      {"torch on top", {0, 1}, "torch", nullptr, {0, 0}, true},
      {"torch with a block beside", {0, 1}, "torch", nullptr, {-1, 0}, true},  // not held on its sides
      {"torch beside", {-1, 0}, "torch", nullptr, {0, 0}, false},  // not held on that side
      {"lamp held on the left too", {0, 1}, "lamp", nullptr, {-1, 0}, false},
      {"lamp with a block on its right", {0, 1}, "lamp", nullptr, {1, 0}, true},
      {"lamp beside, standing on a block", {1, 0}, "lamp", nullptr, {0, -1}, false},
      {"lamp beside, nothing below", {1, 0}, "lamp", nullptr, {1, 0}, true},  // the far side never holds
      {"cover falls at once", {0, 1}, "grass", nullptr, {-1, 0}, true},
      {"slope above", {0, 1}, "brick_slope", nullptr, {0, 0}, true},
      {"slope held on its right", {0, 1}, "brick_slope", nullptr, {1, 0}, false},
      {"slope left of the cell", {-1, 0}, "brick_slope", nullptr, {0, 0}, true},
      {"mirrored slope left of the cell", {-1, 0}, "brick_slope", flip, {0, 0}, false},
      {"ledge left of the cell", {-1, 0}, "ledge", nullptr, {0, 0}, true},
      {"turned ledge left of the cell", {-1, 0}, "ledge", [](Block& b) { b.variant = 1; }, {0, 0}, false},
      {"diagonal torch", {1, 1}, "torch", nullptr, {0, 0}, false},
  };
  for (const Case& c : cases) {
    installed.world->clearChunk(1, 1);
    put(kX, kY, "stone");
    const int nx = kX + c.at.x;
    const int ny = kY + c.at.y;
    put(nx, ny, c.block, c.state);
    if (c.other != sf::Vector2i(0, 0)) put(nx + c.other.x, ny + c.other.y, "stone");
    handle(mine());
    const std::vector<sf::Vector2i> fallen = minedCells(takePosted());
    const std::vector<sf::Vector2i> expected =
        c.falls ? std::vector<sf::Vector2i>{{nx, ny}} : std::vector<sf::Vector2i>{};
    EXPECT_EQ(fallen, expected) << c.what;
  }

  // A falling neighbour carries the break on as the next link of the chain.
  installed.world->clearChunk(1, 1);
  put(kX, kY, "stone");
  put(kX, kY + 1, "torch");
  EvMineBlock ev = mine(kX, kY, MiningType::Dig, 5);
  ev.crumble = true;
  ev.indexInChain = 4;
  ev.damage = 1.5;
  handle(ev);
  const Posted posted = takePosted();
  ASSERT_EQ(posted.mined.size(), 1u);
  const EvMineBlock& next = posted.mined[0];
  EXPECT_EQ(next.entity, miner);
  EXPECT_FALSE(next.wall);
  EXPECT_EQ(next.miningType, MiningType::Dig);
  EXPECT_EQ(next.miningLevel, 5);
  EXPECT_FALSE(next.crumble);
  EXPECT_EQ(next.indexInChain, 5);
  EXPECT_DOUBLE_EQ(next.damage, 1.5);
}

TEST_F(MiningHandlers, CrumblingNeighboursNeedLevelTypeAndTheFirstLink) {
  struct Case {
    const char* block;
    bool crumble;
    MiningType type;
    int level;
    int index;
    bool falls;
  };
  const Case cases[] = {
      // Above level 0 only a crumbling strike takes it, with the level and type.
      {"gravel", false, MiningType::Dig, 2, 0, false},
      {"gravel", true, MiningType::Dig, 2, 0, true},
      {"gravel", true, MiningType::Dig, 1, 0, false},
      {"gravel", true, MiningType::Ore, 3, 0, false},
      {"sand", false, MiningType::Ore, 0, 0, true},  // level 0: any type
      {"sand", false, MiningType::Ore, 0, 1, false},  // only the struck block
      {"stone", true, MiningType::Ore, 9, 0, false},  // does not crumble
  };
  for (const Case& c : cases) {
    installed.world->clearChunk(1, 1);
    put(kX, kY, "stone");
    put(kX + 1, kY + 1, c.block);  // diagonals crumble too
    EvMineBlock ev = mine(kX, kY, c.type, c.level);
    ev.crumble = c.crumble;
    ev.indexInChain = c.index;
    handle(ev);
    EXPECT_EQ(takePosted().mined.size(), c.falls ? 1u : 0u)
        << c.block << " crumble " << c.crumble << " level " << c.level << " link " << c.index;
  }

  // At most four crumble per break.
  installed.world->clearChunk(1, 1);
  put(kX, kY, "stone");
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      if (dx != 0 || dy != 0) put(kX + dx, kY + dy, "sand");
    }
  }
  handle(mine());
  EXPECT_EQ(takePosted().mined.size(), 4u);
}

TEST_F(MiningHandlers, CellsOfOneGroupBreakTogether) {
  auto group1 = [](Block& b) { b.aux3 = 1; };
  auto group2 = [](Block& b) { b.aux3 = 2; };
  installed.world->clearChunk(1, 1);
  put(kX, kY, "brick", group1);
  put(kX - 1, kY, "brick", group1);        // same group: breaks
  put(kX + 1, kY, "brick", group2);        // another group: stays
  put(kX, kY - 1, "brick_slope", group2);  // a slope of the same base: breaks
  put(kX, kY + 1, "stone", group1);        // another base block: stays
  put(kX + 1, kY + 1, "brick", group1);    // diagonal: stays
  handle(mine());
  std::vector<sf::Vector2i> fallen = minedCells(takePosted());
  std::sort(fallen.begin(), fallen.end(), [](auto a, auto b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  EXPECT_EQ(fallen, (std::vector<sf::Vector2i>{{kX - 1, kY}, {kX, kY - 1}}));

  // A cell of no group takes nobody with it.
  put(kX, kY, "brick");
  handle(mine());
  EXPECT_TRUE(takePosted().mined.empty());
}

}  // namespace
}  // namespace tq::test
