// Spawn requests of a generated region: where NPCs are placed, what their
// requests carry, the callback that ties a new mob back to its NPC record,
// the requests of a sub-chunk and its features, spawn sets, and the fluid
// cells of a sub-chunk.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "generator/support/generator_fixture.h"
#include "generator/support/recording_item_factory.h"
#include "support/capture_logger.h"
#include "physics/support/physics_world.h"
#include "system/support/core_fixture.h"
#include "tq/common/random/crandom.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/aicontrol.h"
#include "tq/component/health.h"
#include "tq/component/interactive.h"
#include "tq/component/renderable.h"
#include "tq/controllers/aicontroller.h"
#include "tq/game/items/itemglobals.h"
#include "tq/generator/framework/spawnrequests.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/system/mobs/mobspawner.h"
#include "tq/system/mobs/spawnposition.h"
#include "tq/system/mobs/spawnsets.h"

namespace tq {
namespace {

using test::LogCapture;
using test::MakeRegion;

// A generator whose hooks record what they were given.
class HookedGenerator : public WorldGeneratorImpl {
 public:
  using WorldGeneratorImpl::WorldGeneratorImpl;
  void generate() override {}

  MobSpawnRequestList getMobSpawnRequests(int chunkX, int chunkY, int subX, int subY) override {
    MobSpawnRequest own;
    own.variant = -1;
    own.culture = chunkX * 1000 + chunkY * 100 + subX * 10 + subY;
    return MobSpawnRequestList{own};
  }
  MobSpawnRequestList getFeatureSpawnRequests(const SerialisedFeature& feature, const sf::IntRect& area) override {
    featureAreas.push_back(area);
    MobSpawnRequest request;
    request.variant = feature.kind;
    return MobSpawnRequestList{request};
  }
  void customiseNPCSpawn(MobSpawnRequest& request, const SerialisedNPC& npc, Random& random) override {
    if (!flipInHook) return;
    request.male = !request.male;
    request.colourB = npc.npcId;
    hookDraw = random.uniform();
  }
  void onMobSpawned(Entity& entity, SerialisedNPC& npc, Random& /*random*/, EventStreamer* streamer) override {
    spawnedCalls.push_back({entity.id, npc.npcId});
    lastStreamer = streamer;
  }

  bool flipInHook = false;
  double hookDraw = -1.0;
  std::vector<sf::IntRect> featureAreas;
  std::vector<std::pair<EntityID, int>> spawnedCalls;
  EventStreamer* lastStreamer = nullptr;
};

// One call of a fake spot search.
struct SearchCall {
  bool open;
  sf::Vector2<int> centre;
  sf::IntRect rect;
  int height;
  int radius;
};

class SpawnRequestsTest : public test::CoreTest {
 protected:
  void SetUp() override {
    start();
    gCore->loadSystems();
    SetWorldGeneratorFactoryForTests([](WorldGenerator& front, Random* random, RegionType) {
      return std::unique_ptr<WorldGeneratorImpl>(new HookedGenerator(&front, random));
    });
    front = std::make_unique<WorldGenerator>(region);
    generator = static_cast<HookedGenerator*>(front->impl());
    useSearch([](bool, sf::Vector2<int> centre, int) { return Spot(centre.x, centre.y); });
  }

  void TearDown() override {
    SetSpawnSpotSearchesForTests(nullptr, nullptr);
    SetMobInfoLookupForTests(nullptr);
    SetSpawnMobSetForTests(nullptr);
    front.reset();
    SetWorldGeneratorFactoryForTests(nullptr);
  }

  static SpawnSpot Spot(double x, double y) { return SpawnSpot{true, sf::Vector2<double>(x + 0.5, y + 1.0)}; }

  // Both searches answer with rule (open?, centre, radius) and are recorded.
  void useSearch(std::function<SpawnSpot(bool, sf::Vector2<int>, int)> rule) {
    auto make = [this, rule](bool open) {
      return [this, rule, open](Random&, sf::Vector2<int> centre, const sf::IntRect& rect, int height, int radius) {
        calls.push_back({open, centre, rect, height, radius});
        return rule(open, centre, radius);
      };
    };
    SetSpawnSpotSearchesForTests(make(false), make(true));
  }

  static SerialisedNPC Npc(int kind, int id, sf::Vector2<int> cell, int seed = 17) {
    SerialisedNPC npc;
    npc.kind = kind;
    npc.npcId = id;
    npc.cell = cell;
    npc.seed = seed;
    return npc;
  }

  Region region = MakeRegion(RegionType::Town, 77);
  std::unique_ptr<WorldGenerator> front;
  HookedGenerator* generator = nullptr;
  std::vector<SearchCall> calls;
};

// ---------------------------------------------------------------------------
// Where NPCs go

TEST_F(SpawnRequestsTest, NpcsSearchFromTheirCellWithGrowingRadiiAndNeverShareACell) {
  // One spot per centre until the radius reaches 10, then a spot further out.
  useSearch([](bool, sf::Vector2<int> c, int radius) { return Spot(c.x + (radius >= 10 ? 7 : 0), c.y); });
  generator->mNpcs = {Npc(16, 1, {40, 20}), Npc(32, 2, {40, 20}), Npc(8, 3, {40, 20})};
  generator->mNpcs[1].npcFlag1 = true;

  MobSpawnRequestList list = generator->getNPCSpawnRequests();
  ASSERT_EQ(list.size(), 2u);  // the third finds only used cells
  EXPECT_EQ(list[0].x, 296.5);
  EXPECT_EQ(list[0].y, 277.0);
  EXPECT_EQ(list[1].x, 303.5);  // took the spot at radius 10
  // The rectangle: two in from the bounds' sides, rows two beyond both ends.
  const sf::IntRect expectedRect(258, 514, 252, 260);
  std::vector<int> radii;
  for (const SearchCall& call : calls) {
    EXPECT_EQ(call.rect, expectedRect);
    EXPECT_EQ(call.centre, sf::Vector2<int>(296, 276));
    EXPECT_FALSE(call.open);
    radii.push_back(call.radius);
  }
  ASSERT_EQ(radii.size(), 1u + 3u + 32u);
  EXPECT_EQ((std::vector<int>(radii.begin(), radii.begin() + 4)), (std::vector<int>{2, 2, 6, 10}));
  EXPECT_EQ(radii.back(), 126);
  EXPECT_EQ(calls[0].height, 3);   // a human
  EXPECT_EQ(calls[1].height, 3);   // a humanoid
  EXPECT_EQ(calls.back().height, 1);  // a mob without a type
}

TEST_F(SpawnRequestsTest, ARespawnStartsAtItsSavedPositionEvenOnAUsedCell) {
  useSearch([](bool, sf::Vector2<int> c, int) { return Spot(c.x, c.y); });
  generator->mNpcs = {Npc(16, 1, {40, 20}), Npc(16, 2, {0, 0}), Npc(16, 3, {60, 20})};
  generator->mNpcs[1].entity = EntityID(99);
  generator->mNpcs[1].savedPosition = sf::Vector2<double>(296.9, 276.2);  // the first NPC's cell
  // The third was spawned before, but nothing is found near its saved spot:
  // it searches from its cell like a fresh one.
  generator->mNpcs[2].entity = EntityID(98);
  generator->mNpcs[2].savedPosition = sf::Vector2<double>(500.0, 500.0);
  useSearch([](bool, sf::Vector2<int> c, int) { return c.x == 500 ? SpawnSpot() : Spot(c.x, c.y); });

  MobSpawnRequestList list = generator->getNPCSpawnRequests();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[1].x, 296.5);
  EXPECT_EQ(list[1].y, 277.0);
  EXPECT_EQ(list[2].x, 316.5);
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[1].centre, sf::Vector2<int>(296, 276));
  EXPECT_EQ(calls[1].radius, 2);
  EXPECT_EQ(calls[2].centre, sf::Vector2<int>(500, 500));
  EXPECT_EQ(calls[3].centre, sf::Vector2<int>(316, 276));
  EXPECT_EQ(calls[3].radius, 2);
}

TEST_F(SpawnRequestsTest, NpcsWithoutASpotAreSkippedWithBothWarnings) {
  useSearch([](bool, sf::Vector2<int> c, int) { return c.x == 296 ? SpawnSpot() : Spot(c.x, c.y); });
  generator->mNpcs = {Npc(16, 7, {40, 20}), Npc(16, 8, {60, 20}), Npc(16, 9, {40, 20}), Npc(16, 10, {61, 20})};
  std::strcpy(generator->mNpcs[0].npcName, "Bob");
  generator->mNpcs[0].hasName = true;
  generator->mNpcs[3].dead = true;

  LogCapture log;
  MobSpawnRequestList list = generator->getNPCSpawnRequests();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].role, 8);
  EXPECT_EQ(log.count("Couldn't find unique spawn location for npc: 7"), 1);
  EXPECT_EQ(log.count("Couldn't find spawn position for Bobtype: 7"), 1);
  EXPECT_EQ(log.count("Couldn't find spawn position for unnamedtype: 9"), 1);

  // No living NPC: no request.
  for (SerialisedNPC& npc : generator->mNpcs) npc.dead = true;
  EXPECT_TRUE(generator->getNPCSpawnRequests().empty());
}

TEST_F(SpawnRequestsTest, FlyersAndSwimmersSearchOpenSpace) {
  auto mob = [](const char* name, Mobility mobility) {
    MobInfo info;
    info.id = GetResourceID(name);
    info.mobility = mobility;
    return info;
  };
  static const MobInfo kBat = mob("mob/bat", Mobility::Fly);
  static const MobInfo kFish = mob("mob/fish", Mobility::Swim);
  static const MobInfo kSlug = mob("mob/slug", Mobility::Slug);
  SetMobInfoLookupForTests([](ResourceID id) -> const MobInfo* {
    for (const MobInfo* info : {&kBat, &kFish, &kSlug}) {
      if (info->id == id) return info;
    }
    return nullptr;
  });
  generator->mNpcs = {Npc(8, 1, {10, 10}), Npc(8, 2, {20, 10}), Npc(8, 3, {30, 10}), Npc(8, 4, {40, 10})};
  generator->mNpcs[0].mob = kBat.id;
  generator->mNpcs[1].mob = kFish.id;
  generator->mNpcs[2].mob = kSlug.id;
  generator->mNpcs[3].mob = GetResourceID("mob/unknown");
  ASSERT_EQ(generator->getNPCSpawnRequests().size(), 4u);
  ASSERT_EQ(calls.size(), 4u);
  const bool open[] = {true, true, false, false};
  const int height[] = {3, 3, 1, 1};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(calls[i].open, open[i]) << i;
    EXPECT_EQ(calls[i].height, height[i]) << i;
  }
}

// ---------------------------------------------------------------------------
// What the requests carry

TEST_F(SpawnRequestsTest, RequestFieldsPerKind) {
  SerialisedNPC humanoid = Npc(32, 4, {10, 10}, 1234);
  humanoid.npcValue1 = 512;
  humanoid.npcValue4 = 11;
  humanoid.aiState = 6;
  humanoid.npcByte = 2;
  humanoid.mob = GetResourceID("mob/savage");
  humanoid.npcIds[1] = GetResourceID("item/sword");
  humanoid.npcIds[5] = GetResourceID("item/shield_wooden");
  SerialisedNPC villager = Npc(16, 21, {20, 10}, 99);
  villager.npcValue1 = 32;
  villager.npcValue2 = 5;
  villager.npcValue3 = 6;
  villager.number = 4321;
  villager.npcByte = 1;
  villager.npcFlag1 = true;
  villager.npcFlag2 = false;
  std::strcpy(villager.npcName, "Mira");
  villager.hasName = true;
  SerialisedNPC plainHuman = Npc(16, 22, {30, 10});
  plainHuman.npcValue1 = 1;  // a custom human: no talking set-up
  SerialisedNPC mob = Npc(8, 23, {40, 10});
  generator->mNpcs = {humanoid, villager, plainHuman, mob};

  MobSpawnRequestList list = generator->getNPCSpawnRequests();
  ASSERT_EQ(list.size(), 4u);
  const MobSpawnRequest& h = list[0];
  EXPECT_EQ(h.seed, 1234);
  EXPECT_EQ(h.type, MobType::Humanoid);
  EXPECT_EQ(h.variant, 11);
  EXPECT_EQ(h.mob, humanoid.mob);
  EXPECT_TRUE(h.giveWeapon && h.giveClothes);
  EXPECT_EQ(h.humanType, static_cast<HumanType>(512));
  EXPECT_TRUE(std::set<int>({4, 5, 6, 32, 33}).contains(h.look));
  // The look comes from the cosmetic source: the NPC's own source gave its
  // first draw to the sex.
  Random first(1234);
  EXPECT_EQ(h.male, first.uniform() < 0.75);
  EXPECT_EQ((std::vector<ResourceID>(h.items.begin(), h.items.end())),
            (std::vector<ResourceID>{humanoid.npcIds[1], humanoid.npcIds[5]}));
  EXPECT_EQ(h.dialogueIndex, 6);
  EXPECT_FALSE(h.autoPosition);
  EXPECT_TRUE(h.untracked);
  EXPECT_TRUE(h.guard);
  EXPECT_TRUE(h.guardStill);
  EXPECT_EQ(h.role, 16);  // untouched for humanoids
  EXPECT_TRUE(h.name.empty());
  EXPECT_TRUE(static_cast<bool>(h.onSpawned));

  const MobSpawnRequest& v = list[1];
  EXPECT_EQ(v.type, MobType::Human);
  EXPECT_EQ(v.humanType, static_cast<HumanType>(32));
  EXPECT_EQ(v.look, 1);
  EXPECT_FALSE(v.male);
  EXPECT_EQ(v.role, 21);
  EXPECT_EQ(v.culture, 5);
  EXPECT_EQ(v.recipeList, 6);
  EXPECT_EQ(v.nameSeed, 4321);
  EXPECT_EQ(v.name, "Mira");
  EXPECT_TRUE(v.giveWeapon && v.giveClothes);
  EXPECT_TRUE(v.guard);
  EXPECT_FALSE(v.guardStill);

  EXPECT_FALSE(list[2].giveWeapon || list[2].giveClothes);
  const MobSpawnRequest& m = list[3];
  EXPECT_EQ(m.type, MobType::Mob);
  EXPECT_FALSE(m.giveWeapon || m.giveClothes);
  EXPECT_EQ(m.look, 5);  // defaults kept
  EXPECT_EQ(m.humanType, HumanType::Custom);
  EXPECT_TRUE(m.male);
  EXPECT_FALSE(m.guard);
}

TEST_F(SpawnRequestsTest, TheSexFollowsTheSavedFlagOrTheNpcsOwnDraw) {
  int humanoidMales = 0;
  int humanMales = 0;
  constexpr int kNpcs = 400;
  for (int seed = 1; seed <= kNpcs; ++seed) {
    generator->mNpcs = {Npc(32, 1, {10, 10}, seed), Npc(16, 2, {20, 10}, seed)};
    MobSpawnRequestList list = generator->getNPCSpawnRequests();
    humanoidMales += list[0].male ? 1 : 0;
    humanMales += list[1].male ? 1 : 0;
  }
  EXPECT_NEAR(humanoidMales / double(kNpcs), 0.75, 0.07);
  EXPECT_NEAR(humanMales / double(kNpcs), 0.5, 0.07);
}

TEST_F(SpawnRequestsTest, TheHookCanChangeARequestButNotASavedSexOfAFreshNpc) {
  generator->flipInHook = true;
  SerialisedNPC fixedFresh = Npc(16, 1, {10, 10});
  fixedFresh.npcFlag1 = true;
  fixedFresh.npcFlag2 = true;
  SerialisedNPC fixedRespawn = fixedFresh;
  fixedRespawn.npcId = 2;
  fixedRespawn.entity = EntityID(50);
  fixedRespawn.savedPosition = sf::Vector2<double>(400.0, 300.0);
  generator->mNpcs = {fixedFresh, fixedRespawn};
  MobSpawnRequestList list = generator->getNPCSpawnRequests();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_TRUE(list[0].male);   // put back after the hook
  EXPECT_FALSE(list[1].male);  // a respawn keeps what the hook made
  EXPECT_EQ(list[0].colourB, 1);
  EXPECT_EQ(list[1].colourB, 2);
  // The hook draws from the NPC's own source.
  EXPECT_EQ(generator->hookDraw, Random(17).uniform());
}

// ---------------------------------------------------------------------------
// The callback

struct Posted {
  int kind;
  int delay;
  std::vector<std::uint8_t> bytes;

  template <class Record>
  Record as() const {
    Record record;
    std::memcpy(static_cast<void*>(&record), bytes.data(), std::min(sizeof(Record), bytes.size()));
    return record;
  }
};

std::vector<Posted> Drain(EventStreamer& streamer) {
  std::vector<Posted> out;
  EventInput& in = streamer.input(streamer.writeFirst() ? 0 : 1);
  for (;;) {
    const int kind = in.get();
    if (kind == EventInput::kEnd) break;
    const int delay = in.get();
    Posted posted{kind, delay, std::vector<std::uint8_t>(EventRecordSize(kind))};
    in.read(posted.bytes.data(), posted.bytes.size());
    out.push_back(std::move(posted));
  }
  in.clear();
  return out;
}

class NpcCallbackTest : public SpawnRequestsTest {
 protected:
  void SetUp() override {
    SpawnRequestsTest::SetUp();
    noAIController.emplace(gCore->aiController);
    factory = std::make_unique<test::RecordingItemFactory>();
  }

  void TearDown() override {
    factory.reset();
    SpawnRequestsTest::TearDown();
  }

  // Its villagers are bare records, without the humanoid and physics the AI
  // controller demands: it stays out.
  std::optional<test::WithoutSystem> noAIController;

  // The item types asked of the factory since the last clear.
  std::vector<ResourceID> created() const {
    std::vector<ResourceID> types;
    for (const auto& item : factory->items) types.push_back(item.type);
    return types;
  }

  // A villager body: health, a friendly AI and a talk marker on its own entity.
  Entity& makeVillager() {
    EntitySystem& entities = *gCore->entitySystem;
    Entity& bubble = entities.createEntity();
    bubble.add(Renderable());
    bubbleId = bubble.id;
    Entity& body = entities.createEntity();
    body.add(Health(20.0f, 0u, true));
    AIControl ai;
    ai.friendly = true;
    body.add(ai);
    Interactive talk;
    talk.linked = bubbleId;
    body.add(talk);
    return body;
  }

  MobSpawnRequest requestFor(const SerialisedNPC& npc) {
    generator->mNpcs = {npc};
    MobSpawnRequestList list = generator->getNPCSpawnRequests();
    EXPECT_EQ(list.size(), 1u);
    return list[0];
  }

  std::unique_ptr<test::RecordingItemFactory> factory;
  EntityID bubbleId;
  MobSpawner spawner;
};

TEST_F(NpcCallbackTest, ARespawnTakesBackHealthAndStatusesAndAHostileVillagerIsArmed) {
  SerialisedNPC npc = Npc(16, 5, {10, 10}, 4242);
  npc.entity = EntityID(77);  // spawned before
  npc.savedPosition = sf::Vector2<double>(300.0, 300.0);
  npc.health = 9;
  npc.healthExtra1 = 3;
  npc.healthExtra2 = 4;
  npc.hostile = true;
  npc.statusEffects[2].type = StatusEffectType::Poison;
  npc.statusEffects[2].durationType = EffectDuration::Temporary;
  npc.statusEffects[2].duration = 6.0;
  npc.statusEffects[40].type = StatusEffectType::Freeze;
  MobSpawnRequest request = requestFor(npc);

  Entity& body = makeVillager();
  const EntityID bodyId = body.id;
  request.onSpawned(body, &spawner);

  const SerialisedNPC& saved = generator->mNpcs[0];
  EXPECT_EQ(saved.entity, bodyId);
  Entity& again = gCore->entitySystem->getEntity(bodyId);
  EXPECT_EQ(again.get<Health>().health, 9.0f);
  EXPECT_EQ(again.get<Health>().mRecentHitIndex, 3);
  EXPECT_EQ(again.get<Health>().playerDamage, 4.0f);
  EXPECT_FALSE(again.get<AIControl>().friendly);
  EXPECT_FALSE(again.get<Interactive>().enabled);
  EXPECT_FALSE(gCore->entitySystem->getEntity(bubbleId).get<Renderable>().enabled);

  // The items come from the NPC's own source, which is only lent to the factory.
  Random rng(4242);
  static const char* const kWeapons[] = {"item/sword", "item/hatchet", "item/dagger"};
  std::vector<ResourceID> expected{GetResourceID(kWeapons[rng.uniformInt(0, 2)])};
  if (rng.uniform() <= 0.5) {
    expected.push_back(GetResourceID(rng.uniformInt(0, 1) == 0 ? "item/shield_wooden" : "item/shield_wooden_2"));
  }
  EXPECT_EQ(created(), expected);
  for (const auto& item : factory->items) EXPECT_NE(item.itemRandom, nullptr);
  EXPECT_EQ(gWorldGenRandom, nullptr);

  std::vector<Posted> posted = Drain(spawner);
  ASSERT_EQ(posted.size(), 2u + expected.size());
  EXPECT_EQ(posted[0].kind, EV_APPLY_STATUS_EFFECT);
  EXPECT_EQ(posted[0].delay, 0);
  const EvApplyStatusEffect poison = posted[0].as<EvApplyStatusEffect>();
  EXPECT_EQ(poison.target, bodyId);
  EXPECT_EQ(poison.effect.type, StatusEffectType::Poison);
  EXPECT_EQ(poison.effect.duration, 6.0);
  EXPECT_EQ(posted[1].as<EvApplyStatusEffect>().effect.type, StatusEffectType::Freeze);
  const EvGiveItem weapon = posted[2].as<EvGiveItem>();
  EXPECT_EQ(posted[2].kind, EV_GIVE_ITEM);
  EXPECT_EQ(posted[2].delay, 1);
  EXPECT_EQ(weapon.entity, bodyId);
  EXPECT_EQ(weapon.itemId, factory->items[0].id);
  EXPECT_TRUE(weapon.wield);
  EXPECT_FALSE(weapon.wear);
  if (expected.size() == 2) {
    const EvGiveItem shield = posted[3].as<EvGiveItem>();
    EXPECT_FALSE(shield.wield);
    EXPECT_TRUE(shield.wear);
    EXPECT_EQ(shield.part, Wearable::Shield);
  }
  ASSERT_EQ(generator->spawnedCalls.size(), 1u);
  EXPECT_EQ(generator->spawnedCalls[0], std::make_pair(bodyId, 5));
  EXPECT_EQ(generator->lastStreamer, &spawner);

  // The next call treats it as spawned and starts from where it stands.
  generator->mNpcs[0].savedPosition = sf::Vector2<double>(333.0, 290.0);
  calls.clear();
  generator->getNPCSpawnRequests();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls[0].centre, sf::Vector2<int>(333, 290));
}

TEST_F(NpcCallbackTest, WhoComesBackArmed) {
  struct Case {
    const char* what;
    int kind;
    bool hostile;
    int npcValue1;
    int npcValue4;
    bool armed;
    bool talks;  // the talk marker stays
  };
  const Case cases[] = {
      {"hostile villager", 16, true, 32, 0, true, false},
      {"peaceful villager", 16, false, 32, 0, false, true},
      {"hostile town guard", 16, true, 170, 0, false, false},
      {"hostile angry mob", 16, true, 181, 0, false, false},
      {"hostile of the unarmed kind", 16, true, 32, 9, false, false},
      {"hostile humanoid", 32, true, 32, 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    factory->items.clear();
    SerialisedNPC npc = Npc(c.kind, 1, {10, 10}, 5);
    npc.hostile = c.hostile;
    npc.npcValue1 = c.npcValue1;
    npc.npcValue4 = c.npcValue4;
    MobSpawnRequest request = requestFor(npc);
    Entity& body = makeVillager();
    const EntityID bodyId = body.id;
    request.onSpawned(body, &spawner);
    Drain(spawner);
    EXPECT_EQ(!factory->items.empty(), c.armed);
    EXPECT_EQ(gCore->entitySystem->getEntity(bodyId).get<Interactive>().enabled, c.talks);
    // A fresh spawn keeps the health it was made with.
    EXPECT_EQ(gCore->entitySystem->getEntity(bodyId).get<Health>().health, 20.0f);
  }
}

TEST_F(NpcCallbackTest, AboutHalfOfTheArmedVillagersGetAShield) {
  int shields = 0;
  constexpr int kVillagers = 300;
  for (int seed = 1; seed <= kVillagers; ++seed) {
    factory->items.clear();
    SerialisedNPC npc = Npc(16, 1, {10, 10}, seed);
    npc.hostile = true;
    MobSpawnRequest request = requestFor(npc);
    request.onSpawned(makeVillager(), &spawner);
    Drain(spawner);
    ASSERT_GE(factory->items.size(), 1u);
    shields += factory->items.size() == 2 ? 1 : 0;
  }
  EXPECT_NEAR(shields / double(kVillagers), 0.5, 0.08);
}

// ---------------------------------------------------------------------------
// The requests of one sub-chunk, and spawn sets

TEST_F(SpawnRequestsTest, ASubChunkGetsItsOwnRequestsThenThoseOfItsFeatures) {
  // World chunk (1, 1), sub-chunk (2, 3): generator columns 32 .. 47, rows 48 .. 63.
  auto feature = [](int kind, sf::Vector2<int> cell, sf::IntRect area) {
    SerialisedFeature f;
    f.kind = kind;
    f.cell = cell;
    f.area = area;
    return f;
  };
  generator->mFeatures = {
      feature(1, {32, 48}, {0, 0, 0, 0}),          // its bottom left cell
      feature(2, {47, 63}, {0, 0, 0, 0}),          // its top right cell
      feature(3, {100, 100}, {40, 50, 30, 10}),    // outside, its area overlaps
      feature(4, {100, 100}, {48, 63, 4, 4}),      // outside, its area only touches the side
      feature(5, {32, 47}, {0, 0, 0, 0}),          // the row below
      feature(6, {32, 64}, {20, 70, 4, 6}),        // the row above, area above too
  };
  MobSpawnRequestList list = generator->getSpawnRequests(1, 1, 2, 3);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].variant, -1);
  EXPECT_EQ(list[0].culture, 1123);
  EXPECT_EQ(list[1].variant, 1);
  EXPECT_EQ(list[2].variant, 2);
  EXPECT_EQ(list[3].variant, 3);
  for (const sf::IntRect& area : generator->featureAreas) EXPECT_EQ(area, sf::IntRect(32, 63, 16, 16));
}

TEST_F(SpawnRequestsTest, SpawnSetsDrawTheirSeedFromTheCosmeticSource) {
  int asked = 0;
  SetSpawnMobSetForTests([&](Random& random, int seed, MobSpawnSet set) {
    ++asked;
    CSrand(31);
    Random expected(static_cast<std::uint32_t>(CRand() + 1));
    EXPECT_EQ(random.uniform(), expected.uniform());
    EXPECT_EQ(seed, 77);
    EXPECT_EQ(set, MS_CAVE_SPIDERS);
    MobSpawnRequest request;
    request.variant = 3;
    return MobSpawnRequestList{request};
  });

  CSrand(31);
  const std::uint32_t before = CRandState();
  EXPECT_TRUE(generator->spawnRequestsFromSpawnSet(MS_NONE).empty());
  EXPECT_EQ(CRandState(), before);  // nothing drawn
  EXPECT_EQ(asked, 0);

  MobSpawnRequestList list = generator->spawnRequestsFromSpawnSet(MS_CAVE_SPIDERS);
  EXPECT_EQ(asked, 1);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].variant, 3);
}

// ---------------------------------------------------------------------------
// Fluid cells of a sub-chunk

struct FakeFluidCell {
  std::uint8_t type = 0;
  std::uint8_t amount = 0;
};

struct FakeFluidChunk {
  std::set<std::pair<int, int>> subChunks;
  std::map<std::pair<int, int>, FakeFluidCell> cells;
  FakeFluidCell empty;
  bool hasSubChunk(int sx, int sy) const { return subChunks.contains({sx, sy}); }
  const FakeFluidCell& getCell(unsigned x, int y) const {
    auto it = cells.find({static_cast<int>(x), y});
    return it == cells.end() ? empty : it->second;
  }
};

struct FakeFluidStore {
  std::map<std::pair<int, int>, FakeFluidChunk> chunks;
  bool hasChunk(int cx, int cy) const { return chunks.contains({cx, cy}); }
  FakeFluidChunk& getChunk(int cx, int cy) { return chunks.at({cx, cy}); }
};

TEST(FluidCellsByKind, CountsEveryCellAndListsTheFirstSixteenInColumnOrder) {
  FakeFluidStore store;
  FakeFluidChunk& chunk = store.chunks[{0, 0}];
  chunk.subChunks.insert({2, 3});
  // Twenty water cells: rows 50 and 51 of columns 32 .. 41, and two of lava.
  for (int x = 32; x < 42; ++x) {
    chunk.cells[{x, 51}] = FakeFluidCell{1, 8};
    chunk.cells[{x, 50}] = FakeFluidCell{1, 3};
  }
  chunk.cells[{47, 63}] = FakeFluidCell{2, 8};
  chunk.cells[{46, 63}] = FakeFluidCell{2, 1};
  chunk.cells[{45, 63}] = FakeFluidCell{4, 0};  // no amount: no fluid

  const FluidCellsByKind result = CountFluidCellsIn(store, 1, 1, 2, 3);
  EXPECT_EQ((std::vector<int>(result.counts, result.counts + 5)), (std::vector<int>{0, 20, 2, 0, 0}));
  ASSERT_EQ(result.cells[1].size(), 16u);
  EXPECT_EQ(result.cells[1][0], sf::Vector2<int>(288, 306));
  EXPECT_EQ(result.cells[1][1], sf::Vector2<int>(288, 307));
  EXPECT_EQ(result.cells[1][15], sf::Vector2<int>(295, 307));
  ASSERT_EQ(result.cells[2].size(), 2u);
  EXPECT_EQ(result.cells[2][0], sf::Vector2<int>(302, 319));
  EXPECT_TRUE(result.cells[4].empty());

  // Nothing where the store has nothing.
  for (const auto& [chunkX, chunkY, subX, subY] :
       {std::tuple{1, 1, 2, 4}, std::tuple{2, 1, 2, 3}, std::tuple{0, 1, 2, 3}, std::tuple{1, 1, 16, 3}}) {
    const FluidCellsByKind none = CountFluidCellsIn(store, chunkX, chunkY, subX, subY);
    EXPECT_EQ((std::vector<int>(none.counts, none.counts + 5)), (std::vector<int>(5, 0)));
    EXPECT_TRUE(none.cells[1].empty());
  }
}

TEST(FluidCellsByKind, CountsTheFluidManagersCells) {
  FluidManager manager;
  for (int x = 32; x < 34; ++x) {
    FluidCell* cell = manager.getChunk(0, 0).findCell(static_cast<unsigned>(x), 50);
    ASSERT_NE(cell, nullptr);
    cell->type = 2;
    cell->amount = FluidCell::kFull;
  }
  const FluidCellsByKind result = CountFluidCellsIn(manager, 1, 1, 2, 3);
  EXPECT_EQ((std::vector<int>(result.counts, result.counts + 5)), (std::vector<int>{0, 0, 2, 0, 0}));
  EXPECT_EQ(result.cells[2][1], sf::Vector2<int>(289, 306));
  EXPECT_EQ(CountFluidCellsIn(manager, 2, 1, 2, 3).counts[2], 0);  // outside the manager's table
}

}  // namespace
}  // namespace tq
