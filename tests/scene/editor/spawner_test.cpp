// The debug spawner: counts and timer batches, and each rule of its table
// over recording stand-ins for the item factory and the mob spawner; then
// the stress test on its 25 ms clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "scene/support/fake_game.h"
#include "scene/support/inventory_host.h"
#include "support/capture_logger.h"
#include "support/test_resources.h"
#include "tq/common/random/crandom.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/interactive.h"
#include "tq/component/item.h"
#include "tq/component/mob.h"
#include "tq/game/items/iteminfo.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/calldelayed.h"
#include "tq/system/gameplay/charactermanager.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/system/mobs/mobspawner.h"
#include "tq/system/resources/plantmanager.h"
#include "tq/system/resources/resourcemanager.h"
#include "tq/system/mobs/spawnsets.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/world.h"
#include "tq/world/worldobjectinfo.h"

namespace tq::test {
namespace {

const sf::Vector2<double> kCursor{300.5, 310.25};

// Items as the plain factory makes them; world objects as bare entities (a
// checkpoint carries its index), refused for the types listed; bridges and
// plants written down.
class SpawnFactory : public PlainItemFactory {
 public:
  EntityID createItem(ResourceID itemInfo) override {
    if (itemInfo == GetResourceID("item/broken")) return InvalidID;
    return PlainItemFactory::createItem(itemInfo);
  }
  EntityID createWorldObject(const WorldObjectInfo& info) override {
    objects.push_back(info);
    if (refuse) return InvalidID;
    Entity& e = gCore->entitySystem->createEntity();
    if (FindWOInfo(info.type)->type == WOType::Checkpoint) {
      Interactive interactive;
      interactive.kind = static_cast<int>(WOType::Checkpoint);
      interactive.checkpointId = info.checkpointIndex;
      e.add(interactive);
    }
    return e.id;
  }
  void tryCreateBridge(int maxLength, int direction, int bridgeValue, int x, int y) override {
    bridges.push_back({maxLength, direction, bridgeValue, x, y});
  }
  EntityID tryCreateAttachedPlant(ResourceID plant, int x, int y, float, bool large) override {
    plants.push_back({static_cast<int>(plant.value), x, y, large ? 1 : 0, 0});
    return InvalidID;
  }
  std::vector<WorldObjectInfo> objects;
  std::vector<std::vector<int>> bridges;
  std::vector<std::vector<int>> plants;
  bool refuse = false;
};

struct MobCall {
  ResourceID mob;
  sf::Vector2<double> position;
  sf::Vector2<double> velocity;
};
struct GiveCall {
  EntityID target;
  std::string item;
  int part;
};

class SpawnerTest : public InventoryHandlerTest {
 protected:
  void SetUp() override {
    InventoryHandlerTest::SetUp();
    SetItemFactoryForTests(&spawns);
    world->bounds = sf::IntRect(256, 511, 256, 256);
    for (const char* name : {"item/gem_green", "item/gem_pink", "item/gem_orange", "item/fruit_red", "item/fruit_green",
                             "item/fruit_yellow", "item/fruit_purple", "item/bucket", "item/broken"}) {
      defineItem(name);
    }
    hound.id = GetResourceID("mob/hound");
    hound.resourceName = "mob/hound";
    hound.name = "Hound";
    hound.collisionWidth = 2.0;
    ASSERT_TRUE(RegisterTestResource(hound.id, "mob/hound", hound));
    SetSpawnMobForTests([this](ResourceID mob, sf::Vector2<double> at, sf::Vector2<double> velocity) {
      mobs.push_back({mob, at, velocity});
      return nextId();
    });
    SetSpawnHumanForTests([this](const MobSpawnRequest& request) {
      humans.push_back(request);
      return nextId();
    });
    SetSpawnCharacterForTests([this](const MobSpawnRequest&, sf::Vector2<double> at, int character) {
      characters.emplace_back(character, at);
      return nextId();
    });
    SetGiveItemForTests([this](Random&, EntityID target, ResourceID item, int slot, int part) {
      EXPECT_EQ(slot, -1);
      gives.push_back({target, GetResourceName(item), part});
      return nextId();
    });
    SetProcessSpawnRequestForTests([this](const MobSpawnRequest& request, bool first) {
      requests.push_back(request);
      leaders.push_back(first);
      return nextId();
    });
    for (int i = 0; i < 3; ++i) game.addRegion(RegionType::ForestNew, 700u + static_cast<unsigned>(i));
    scene = std::make_unique<RegionScene>(&game);
    scene->mCursorPosition = kCursor;
    CSrand(17);
  }
  void TearDown() override {
    scene.reset();
    SetSpawnMobSetForTests(nullptr);
    SetProcessSpawnRequestForTests(nullptr);
    SetGiveItemForTests(nullptr);
    SetSpawnCharacterForTests(nullptr);
    SetSpawnHumanForTests(nullptr);
    SetSpawnMobForTests(nullptr);
    SetStressClockForTests(nullptr);
    SetDelayedCallQueue(nullptr);
    InventoryHandlerTest::TearDown();
  }

  EntityID nextId() { return EntityID(++lastId); }
  std::vector<EntityID> spawn(const std::string& text, ResourceID item = ResourceID(), bool flip = false) {
    return scene->spawnByName(text, item, flip);
  }
  // Runs the scene's timers as its frame does, at game time `now`.
  void runTimersAt(double now) {
    std::vector<RegionScene::Timer> due;
    due.swap(scene->mTimers);
    for (RegionScene::Timer& timer : due) {
      if (timer.call(timer.stamp, now, 0.0)) scene->mTimers.push_back(std::move(timer));
    }
  }
  // Items made by the factory, of the name when given.
  int itemsMade(const std::string& name = {}) const {
    int n = 0;
    for (EntityID id : factory().made) {
      if (name.empty() || gCore->entitySystem->getEntity(id).get<Item>().itemInfoId == GetResourceID(name)) ++n;
    }
    return n;
  }
  const SpawnFactory& factory() const { return spawns; }
  WOInfo& defineObject(const std::string& name, AttachmentType attachment, WOType type = WOType::Normal) {
    WOInfo& info = objectInfos.emplace_back();
    info.id = GetResourceID(name);
    info.resourceName = name;
    info.attachment = attachment;
    info.type = type;
    EXPECT_TRUE(RegisterTestResource(info.id, name, info));
    return info;
  }

  SpawnFactory spawns;
  FakeGame game;
  MobInfo hound;
  std::deque<WOInfo> objectInfos;
  std::unique_ptr<RegionScene> scene;
  unsigned lastId = 5000;
  std::vector<MobCall> mobs;
  std::vector<MobSpawnRequest> humans;
  std::vector<std::pair<int, sf::Vector2<double>>> characters;
  std::vector<GiveCall> gives;
  std::vector<MobSpawnRequest> requests;
  std::vector<bool> leaders;
  LogCapture log;
};

// ---- counts and batches -----------------------------------------------------

TEST_F(SpawnerTest, CountsFollowTheStarAndUnknownLinesSaySo) {
  struct Case {
    const char* text;
    int items;
    bool unknown;
  };
  const Case cases[] = {
      {"item/gem_green*8", 8, false},  {"#gem_green", 1, false},     {"#gem_green*3x", 3, false},
      {"item/gem_green*", 0, false},   {"item/gem_green*20", 20, false},
      {"*12", 0, true},                {"gem_green", 0, true},
  };
  for (const Case& c : cases) {
    spawns.made.clear();
    log.clear();
    const std::vector<EntityID> made = spawn(c.text);
    EXPECT_EQ(itemsMade("item/gem_green"), c.items) << c.text;
    EXPECT_EQ(static_cast<int>(made.size()), c.items) << c.text;
    EXPECT_EQ(log.contains(std::string("Unknown entity: ") + c.text), c.unknown) << c.text;
    EXPECT_TRUE(scene->mTimers.empty()) << c.text;
  }
}

TEST_F(SpawnerTest, MoreThanTwentyGoOutInBatchesOfFourOnTheTimers) {
  EXPECT_TRUE(spawn("item/gem_green*25").empty());
  EXPECT_EQ(itemsMade(), 0);
  ASSERT_EQ(scene->mTimers.size(), 7u);
  struct Step {
    double time;
    int total;
  };
  for (const Step& s : {Step{0.1, 0}, Step{0.11, 4}, Step{0.3, 4}, Step{0.31, 8}, Step{0.91, 20}, Step{1.11, 24},
                        Step{1.3, 24}, Step{1.31, 25}}) {
    runTimersAt(s.time);
    EXPECT_EQ(itemsMade("item/gem_green"), s.total) << s.time;
  }
  EXPECT_TRUE(scene->mTimers.empty());
}

TEST_F(SpawnerTest, AHugeCountIsCappedAtAThousandWithAWarning) {
  spawn("#gem_pink*99999999999999999999999");
  EXPECT_TRUE(log.contains("Spawn count capped at 1000"));
  EXPECT_EQ(scene->mTimers.size(), 250u);
  for (double t = 0.11; !scene->mTimers.empty() && t < 100.0; t += 0.2) runTimersAt(t);
  EXPECT_EQ(itemsMade("item/gem_pink"), 1000);
}

// ---- items ------------------------------------------------------------------

TEST_F(SpawnerTest, ItemsLandAroundTheCursorCellAndABucketIsEmpty) {
  const std::vector<EntityID> made = spawn("item/bucket*5");
  ASSERT_EQ(made.size(), 5u);
  for (EntityID id : made) {
    Entity& e = gCore->entitySystem->getEntity(id);
    EXPECT_GE(e.position.x, 299.5);
    EXPECT_LE(e.position.x, 300.5);
    EXPECT_GE(e.position.y, 309.5);
    EXPECT_LE(e.position.y, 310.5);
    EXPECT_TRUE(e.get<Item>().isBucket);
    EXPECT_FALSE(e.get<Item>().bucketFull);
  }

  EXPECT_TRUE(spawn("item/nothing*3").empty());
  EXPECT_EQ(log.count("No item info for item: item/nothing"), 1);
  EXPECT_TRUE(spawn("item/broken*3").empty());
  EXPECT_EQ(log.count("Unknown entity: item/broken*3"), 1);

  spawns.made.clear();
  spawn("fruit");
  spawn("gems");
  EXPECT_EQ(itemsMade("item/fruit_purple"), 2);
  EXPECT_EQ(itemsMade("item/gem_orange"), 8);
  EXPECT_EQ(itemsMade(), 4 * 2 + 3 * 8);
}

// ---- creatures --------------------------------------------------------------

TEST_F(SpawnerTest, MobTypesAnimalsAndFishSpreadAroundTheCursor) {
  const std::vector<EntityID> made = spawn("hound*3");
  EXPECT_EQ(made.size(), 3u);
  ASSERT_EQ(mobs.size(), 3u);
  EXPECT_TRUE(log.contains("Spawning Hound"));
  for (int i = 0; i < 3; ++i) {
    const MobCall& m = mobs[static_cast<std::size_t>(i)];
    EXPECT_EQ(m.mob, hound.id);
    // i * (i * w / count) - count * w / 2 with w = 2, jittered by 0.2.
    EXPECT_NEAR(m.position.x, kCursor.x + i * (i * 2.0 / 3.0) - 3.0, 0.2 + 1e-9);
    EXPECT_NEAR(m.position.y, kCursor.y, 0.5 + 1e-9);
    EXPECT_TRUE(m.velocity.x == -3.0 || m.velocity.x == -1.0 || m.velocity.x == 1.0 || m.velocity.x == 3.0);
    EXPECT_GE(m.velocity.y, 6.0);
    EXPECT_LE(m.velocity.y, 20.0);
  }

  const std::set<std::string> animals = {"mob/hound", "mob/fish_1", "mob/fish_2", "mob/fish_3", "mob/frog",
                                         "mob/rabbit", "mob/slug_white", "mob/slug_sun", "mob/snail", "mob/squirrel"};
  for (const char* text : {"animal*6", "fish*5"}) {
    mobs.clear();
    const bool fish = text[0] == 'f';
    const int count = fish ? 5 : 6;
    EXPECT_EQ(spawn(text).size(), static_cast<std::size_t>(count));
    ASSERT_EQ(mobs.size(), static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      const MobCall& m = mobs[static_cast<std::size_t>(i)];
      const std::string name = GetResourceName(m.mob);
      if (fish) {
        EXPECT_TRUE(name.rfind("mob/fish_", 0) == 0 && name[9] >= '1' && name[9] <= '5') << name;
      } else {
        EXPECT_EQ(animals.count(name), 1u) << name;
      }
      const double jitter = fish ? 0.25 : 0.5;
      EXPECT_NEAR(m.position.x, kCursor.x + i - count / 2, jitter + 1e-9);
      EXPECT_NEAR(m.position.y, kCursor.y, jitter + 1e-9);
      EXPECT_EQ(m.velocity, sf::Vector2<double>(0.0, 0.0));
    }
  }
}

TEST_F(SpawnerTest, AMobTypeWithoutItsRecordSpawnsOneBlockApart) {
  // The type is in the resource table, its record is not.
  LoadedResource ghost;
  ghost.id = GetResourceID("mob/ghost");
  ghost.classType = &typeid(MobInfo);
  ghost.name = "mob/ghost";
  ASSERT_TRUE(gCore->resources->insert(ghost));

  EXPECT_EQ(spawn("ghost*2").size(), 2u);
  EXPECT_TRUE(log.contains("No MOBINFO for mob/ghost"));
  EXPECT_FALSE(log.contains("Spawning"));
  EXPECT_FALSE(log.contains("No mob info for"));
  ASSERT_EQ(mobs.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(mobs[static_cast<std::size_t>(i)].mob, ghost.id);
    EXPECT_NEAR(mobs[static_cast<std::size_t>(i)].position.x, kCursor.x + i * (i / 2.0) - 1.0, 0.2 + 1e-9);
  }
}

TEST_F(SpawnerTest, CharactersAreFoundByTheirExactConsoleName) {
  std::vector<PlayableCharacter>& roster = gCore->characterManager->characters;
  roster.resize(2);
  roster[0].id = 3;
  roster[0].name = "Ash";
  roster[1].id = 6;
  roster[1].name = "Ash";

  EXPECT_EQ(spawn("char_Ash_0").size(), 1u);
  ASSERT_EQ(characters.size(), 1u);
  EXPECT_EQ(characters[0].first, 6);
  EXPECT_EQ(characters[0].second, kCursor);

  // Case is ignored in finding the rule but not in the look-up.
  log.clear();
  EXPECT_TRUE(spawn("CHAR_Ash").empty());
  EXPECT_TRUE(spawn("char_nobody*3").empty());
  EXPECT_EQ(characters.size(), 1u);
  EXPECT_FALSE(log.contains("Unknown entity"));
  roster.clear();
}

TEST_F(SpawnerTest, HumansTakeSkinSexTypeAndRecipeListFromTheName) {
  spawn("human_basic_female_dark*2");
  spawn("human_basic_male_medium");
  spawn("human_basic_male_light");
  ASSERT_EQ(humans.size(), 4u);
  EXPECT_EQ(humans[0].type, MobType::Human);
  EXPECT_EQ(humans[0].look, 6);
  EXPECT_FALSE(humans[0].male);
  EXPECT_EQ(humans[0].role, 16);
  EXPECT_DOUBLE_EQ(humans[0].x, kCursor.x - 2.0);
  EXPECT_DOUBLE_EQ(humans[1].x, kCursor.x);
  EXPECT_DOUBLE_EQ(humans[1].y, kCursor.y);
  EXPECT_EQ(humans[2].look, 5);
  EXPECT_TRUE(humans[2].male);
  EXPECT_EQ(humans[3].look, 4);

  humans.clear();
  spawn("human_basic_any*12");
  ASSERT_EQ(humans.size(), 12u);
  for (const MobSpawnRequest& h : humans) EXPECT_TRUE(h.look >= 4 && h.look <= 6);

  humans.clear();
  spawn("skeleton*4");
  ASSERT_EQ(humans.size(), 4u);
  for (const MobSpawnRequest& h : humans) {
    EXPECT_EQ(h.type, MobType::Humanoid);
    const int type = static_cast<int>(h.humanType);
    EXPECT_TRUE(type >= 580 && type <= 582) << type;
  }

  struct Case {
    const char* text;
    bool makeNpc;
    MobType type;
    int recipeList;
    int role;
  };
  const Case cases[] = {
      {"MerchantTool", true, MobType::Human, RL_TOOL_MERCHANT, 32},
      {"BoneMaster", true, MobType::Human, RL_BONE_MASTER, 32},
      {"TownGuard", true, MobType::Human, 0, 16},
      {"MerchantTool", false, MobType::Humanoid, 0, 16},
  };
  for (const Case& c : cases) {
    humans.clear();
    scene->mMakeNpc = c.makeNpc;
    spawn(c.text);
    ASSERT_EQ(humans.size(), 1u) << c.text;
    const MobSpawnRequest& h = humans[0];
    EXPECT_EQ(h.type, c.type) << c.text;
    EXPECT_EQ(h.recipeList, c.recipeList) << c.text;
    EXPECT_EQ(h.role, c.role) << c.text;
    EXPECT_STREQ(FindHumanTypeName(h.humanType), c.text);
    EXPECT_NEAR(h.x, kCursor.x, 0.5 + 1e-9);
    EXPECT_NEAR(h.y, kCursor.y, 0.5 + 1e-9);
  }

  humans.clear();
  EXPECT_EQ(spawn("RL_WIZARD*3").size(), 3u);
  const std::set<int> sellers = {32, 34, 37, 33, 38, 64, 70, 65};
  for (const MobSpawnRequest& h : humans) {
    EXPECT_EQ(h.type, MobType::Human);
    EXPECT_EQ(h.recipeList, RL_WIZARD);
    EXPECT_EQ(h.role, 32);
    EXPECT_EQ(sellers.count(static_cast<int>(h.humanType)), 1u);
  }
}

TEST_F(SpawnerTest, TownFolkWearTheirVariantsOutfitOnlyAfterTheFirst296) {
  // Variant 0 serves the first eight, every later one nine.
  spawn("human_town*8");
  EXPECT_EQ(scene->mTownFolkVariant, 0);
  for (int i = 0; i < 36; ++i) spawn("human_town*8");
  EXPECT_EQ(humans.size(), 296u);
  EXPECT_EQ(scene->mTownFolkVariant, 32);
  EXPECT_TRUE(gives.empty());

  humans.clear();
  spawn("human_town*9");
  EXPECT_EQ(scene->mTownFolkVariant, 33);
  ASSERT_EQ(humans.size(), 9u);
  const std::set<std::string> armours = {"item/armour_light_sand", "item/armour_light_tunic_green"};
  const std::set<std::string> hats = {"item/leaf_hat", "item/fern_hat", "item/fern_hat_2", "item/snail_hat",
                                      "item/tree_spirit_mask"};
  for (const MobSpawnRequest& h : humans) EXPECT_EQ(h.look, 4);  // variant 33 is light-skinned only
  ASSERT_FALSE(gives.empty());
  for (std::size_t i = 0; i < gives.size(); ++i) {
    const GiveCall& g = gives[i];
    if (g.part == 1) {
      EXPECT_EQ(armours.count(g.item), 1u) << g.item;
      // The armour comes before the hat of the same human.
      if (i > 0) {
        EXPECT_FALSE(gives[i - 1].target == g.target && gives[i - 1].part == 0);
      }
    } else {
      EXPECT_EQ(g.part, 0);
      EXPECT_EQ(hats.count(g.item), 1u) << g.item;
    }
  }

  // After variant 37 the counters start again at the plain variant 0.
  gives.clear();
  scene->mTownFolkVariant = 37;
  scene->mTownFolkCount = 8;
  spawn("human_town");
  EXPECT_EQ(scene->mTownFolkVariant, 0);
  EXPECT_TRUE(gives.empty());
}

TEST_F(SpawnerTest, MobSetsGoThroughTheSpawnerWithTheFirstAsLeader) {
  int seenSeed = -1;
  SetSpawnMobSetForTests([&](Random&, int seed, MobSpawnSet set) {
    seenSeed = seed;
    EXPECT_EQ(set, MS_HUNTERS);
    MobSpawnRequestList list;
    for (int i = 0; i < 3; ++i) list.push_back(MobSpawnRequest());
    return list;
  });
  EXPECT_TRUE(spawn("MS_HUNTERS*2").empty());
  EXPECT_EQ(seenSeed, 700);
  ASSERT_EQ(requests.size(), 6u);
  EXPECT_EQ(leaders, (std::vector<bool>{true, false, false, true, false, false}));
  for (const MobSpawnRequest& r : requests) {
    EXPECT_NEAR(r.x, kCursor.x, 0.5 + 1e-9);
    EXPECT_NEAR(r.y, kCursor.y, 0.5 + 1e-9);
  }
}

// ---- world objects ----------------------------------------------------------

TEST_F(SpawnerTest, WorldObjectsHangOnTheCellTheirAttachmentAndTheCursorSideName) {
  defineObject("wo/table", AttachmentType::Normal).name = "Table";
  defineObject("wo/lamp", AttachmentType::Hanging);
  defineObject("wo/banner", AttachmentType::Directional);
  defineObject("wo/sconce", AttachmentType::Side);
  defineObject("wo/shroom", AttachmentType::Internal);
  defineObject("wo/poster", AttachmentType::Wall);
  struct Case {
    const char* text;
    sf::Vector2i side;
    sf::Vector2i attach;
  };
  const Case cases[] = {
      {"/table", {1, 0}, {300, 309}},  {"/lamp", {1, 0}, {300, 311}},   {"/banner", {-1, 0}, {299, 310}},
      {"/banner", {0, 1}, {300, 311}}, {"/sconce", {1, 0}, {301, 310}}, {"/sconce", {0, -1}, {300, 310}},
      {"/shroom", {1, 0}, {300, 310}}, {"/poster", {1, 0}, {300, 310}},
  };
  for (const Case& c : cases) {
    spawns.objects.clear();
    scene->mCursorSide = c.side;
    EXPECT_EQ(spawn(c.text, ResourceID(), true).size(), 1u) << c.text;
    ASSERT_EQ(spawns.objects.size(), 1u) << c.text;
    const WorldObjectInfo& woi = spawns.objects[0];
    EXPECT_EQ(woi.kind, WorldObjectType::WorldObject);
    EXPECT_EQ(GetResourceName(woi.type), std::string("wo") + c.text);
    EXPECT_EQ(sf::Vector2i(woi.x, woi.y), sf::Vector2i(300, 310));
    EXPECT_EQ(sf::Vector2i(woi.attachX, woi.attachY), c.attach) << c.text;
    EXPECT_EQ(woi.flipped, 1);
  }

  // Without the type the name is no object; a refusal is reported.
  log.clear();
  EXPECT_TRUE(spawn("/chair").empty());
  EXPECT_TRUE(log.contains("Unknown entity: /chair"));
  spawns.refuse = true;
  EXPECT_TRUE(spawn("/table").empty());
  EXPECT_TRUE(log.contains("Couldn't create Table"));
}

TEST_F(SpawnerTest, PicturesTombstonesRegionDoorsAndCheckpointsGetTheirOwnParts) {
  WOInfo& painting = defineObject("wo/painting", AttachmentType::Wall);
  painting.sprites.push_back(GetResourceID("sprite/wo/painting_a"));
  painting.sprites.push_back(GetResourceID("sprite/wo/painting_b"));
  defineObject("wo/tomb", AttachmentType::Normal, WOType::Tombstone);
  defineObject("wo/portal", AttachmentType::Internal, WOType::IDoor);
  defineObject("wo/obelisk", AttachmentType::Normal, WOType::Checkpoint);

  const ResourceID chosen = GetResourceID("sprite/wo/painting_b");
  spawn("/painting", chosen);
  spawn("/painting");
  ASSERT_EQ(spawns.objects.size(), 2u);
  EXPECT_EQ(spawns.objects[0].sprite, chosen);
  EXPECT_TRUE(std::count(painting.sprites.begin(), painting.sprites.end(), spawns.objects[1].sprite) == 1);

  spawn("/tomb");
  EXPECT_FALSE(spawns.objects.back().fixedText.empty());

  // From region 2 of three a region door leads to 0 or 1.
  scene->mRegionIndex = 2;
  std::set<int> targets;
  for (int i = 0; i < 20; ++i) {
    spawn("/portal");
    targets.insert(spawns.objects.back().toRegion);
  }
  EXPECT_EQ(targets, (std::set<int>{0, 1}));

  // The first checkpoint of a region gets 0, the next one above the highest.
  spawn("/obelisk");
  EXPECT_EQ(spawns.objects.back().checkpointIndex, 0);
  EXPECT_TRUE(log.contains("checkPoint index = 0"));
  spawn("/obelisk");
  EXPECT_EQ(spawns.objects.back().checkpointIndex, 1);
  ASSERT_EQ(game.generatorCheckpoints.size(), 2u);
  EXPECT_EQ(game.generatorCheckpoints[1].first, 1);
  const std::set<std::string> names = {"Alpha", "Bravo", "Charlie", "Delta", "Echo",
                                       "Foxtrot", "Golf", "Hotel", "India", "Juliet"};
  EXPECT_EQ(names.count(game.generatorCheckpoints[0].second), 1u);
  EXPECT_EQ(game.savesNow, 2);

  // One that could not be made is not recorded.
  spawns.refuse = true;
  spawn("/obelisk");
  EXPECT_EQ(game.generatorCheckpoints.size(), 2u);
  EXPECT_EQ(game.savesNow, 2);
}

// ---- the rest of the table --------------------------------------------------

TEST_F(SpawnerTest, BridgesPlantsGibsTurretsAndTemplatesAtTheCursor) {
  for (const char* bridge : {"bridge", "bridge2", "bridge3", "bridge4"}) spawn(bridge);
  EXPECT_EQ(spawns.bridges, (std::vector<std::vector<int>>{
                                {30, 1, 0, 300, 310}, {30, 1, 1, 300, 310}, {30, 1, 2, 300, 310}, {30, 1, 3, 300, 310}}));

  PlantInfo fern;
  fern.id = 4;
  fern.spriteName = "sprite/wo/plant_fern";
  fern.sprite = GetResourceID(fern.spriteName);
  gCore->plantManager->plants.push_back(fern);
  spawn("plant_fern");
  spawn("plant_weed");
  EXPECT_EQ(spawns.plants, (std::vector<std::vector<int>>{{4, 300, 310, 0, 0}}));
  EXPECT_TRUE(log.contains("Couldn't find plant with sprite: sprite/wo/plant_weed"));
  gCore->plantManager->plants.clear();

  spawn("gib*5");
  const std::vector<EvSpawnGib> gibs = PostedEvents<EvSpawnGib>(*scene);
  ASSERT_EQ(gibs.size(), 5u);
  for (const EvSpawnGib& g : gibs) {
    EXPECT_EQ(g.bloodColour, 0xff0000ffu);
    EXPECT_TRUE(g.bones);
    EXPECT_TRUE(g.type == 0 || g.type == 1 || g.type == 3);
    EXPECT_LE(std::abs(g.vx), 14.0f);
    EXPECT_GE(g.vy, 4.0f);
    EXPECT_LE(g.vy, 18.0f);
    EXPECT_NEAR(g.x, kCursor.x, 2.0);
  }
  for (int i = 0; i < 10; ++i) {
    spawn("gibs");
    const std::size_t n = PostedEvents<EvSpawnGib>(*scene).size();
    EXPECT_TRUE(n >= 3 && n <= 7) << n;
  }

  spawn("turret");
  EXPECT_TRUE(log.contains("TryCreateAttachedTurret: deprecated"));

  spawn("!hut");
  EXPECT_TRUE(log.contains("No template template/hut"));
  EXPECT_TRUE(log.contains("Couldn't find template template/hut or !hut"));
  log.clear();
  gCore->templateManager->templates.emplace("template/hut", TemplateHolder(new Template, [](Template* t) { delete t; }));
  spawn("!hut");
  spawn("!template/hut");
  EXPECT_FALSE(log.contains("Couldn't find template"));
  gCore->templateManager->templates.clear();
}

// ---- the stress test --------------------------------------------------------

class StressTest : public SpawnerTest {
 protected:
  void SetUp() override {
    SpawnerTest::SetUp();
    SetStressClockForTests([this] { return now; });
    Entity& player = makeEntity("player", {300.0, 300.0});
    player.add(Mob(1));
    scene->mEventState.mPlayerEntity = player.id;
    scene->mEventState.mAlive = true;
    for (int i = 0; i < 2; ++i) {
      Entity& mob = makeEntity("mob", {320.0 + i, 300.0});
      mob.add(Mob(8));
      others.insert(mob.id);
    }
    // The lists the test's tables would give.
    scene->mConsoleNames = {"hound"};
    scene->mSpawnerMobNames = {"hound"};
    scene->mStressItemNames = {"item/gem_green"};
    scene->mGamePaused = true;
    scene->mDebugStress = true;
  }
  void frameAt(double time) {
    now = time;
    scene->update(0.016f);
  }

  double now = 0.0;
  std::set<EntityID> others;
};

TEST_F(StressTest, NothingHappensUntil25MillisecondsHavePassed) {
  const std::uint32_t before = CRandState();
  frameAt(0.02);
  EXPECT_EQ(CRandState(), before);
  frameAt(0.03);
  EXPECT_NE(CRandState(), before);
  const std::uint32_t after = CRandState();
  frameAt(0.05);
  EXPECT_EQ(CRandState(), after);
  frameAt(0.056);
  EXPECT_NE(CRandState(), after);
}

TEST_F(StressTest, TheSixActionsTeleportSpawnAndKillButNeverKillThePlayer) {
  std::vector<EvSetPosition> moves;
  for (int i = 1; i <= 200; ++i) {
    frameAt(i * 0.03);
    for (const EvSetPosition& m : PostedEvents<EvSetPosition>(*scene)) moves.push_back(m);
  }
  const EntityID player = scene->mEventState.mPlayerEntity;
  int playerMoves = 0;
  int mobMoves = 0;
  for (const EvSetPosition& m : moves) {
    EXPECT_GE(m.x, 256.0);
    EXPECT_LE(m.x, 512.0);
    EXPECT_GE(m.y, 255.0);
    EXPECT_LE(m.y, 511.0);
    if (m.entity == player) ++playerMoves;
    if (others.count(m.entity) != 0) ++mobMoves;
  }
  EXPECT_GT(playerMoves, 0);
  EXPECT_GT(mobMoves, 0);
  EXPECT_EQ(playerMoves + mobMoves, static_cast<int>(moves.size()));

  // Mobs of the mob list are thrown up; animals are set down still.
  int typed = 0;
  int animals = 0;
  for (const MobCall& m : mobs) {
    if (m.velocity.y >= 6.0) {
      EXPECT_EQ(m.mob, hound.id);
      ++typed;
    } else {
      ++animals;
    }
  }
  EXPECT_GT(typed, 0);
  EXPECT_GT(animals, 0);
  EXPECT_GT(itemsMade("item/gem_green"), 0);
  EXPECT_EQ(scene->mCursorSide, sf::Vector2i(0, 1));
}

TEST_F(StressTest, KillsAreOfMobsOtherThanThePlayerWithoutAKiller) {
  std::vector<EvKillEntity> kills;
  for (int i = 1; i <= 200; ++i) {
    frameAt(i * 0.03);
    for (const EvKillEntity& k : PostedEvents<EvKillEntity>(*scene)) kills.push_back(k);
  }
  ASSERT_FALSE(kills.empty());
  for (const EvKillEntity& k : kills) {
    EXPECT_EQ(others.count(k.entity), 1u);
    EXPECT_EQ(k.killer, InvalidID);
  }
}

}  // namespace
}  // namespace tq::test
