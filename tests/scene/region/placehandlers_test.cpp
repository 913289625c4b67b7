// Placing blocks and attaching items through the event pump: the rules that
// refuse, the block state that is chosen, the world objects that are made,
// and what is used up and played.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "renderer/support/fatal.h"
#include "scene/support/placing_world.h"
#include "support/test_resources.h"
#include "system/support/null_item_factory.h"
#include "tq/common/random/crandom.h"
#include "tq/component/effectable.h"
#include "tq/component/humanoid.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/renderable.h"
#include "tq/component/worldobject.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/game/gamestate.h"
#include "tq/game/items/itemfactory.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicssystem.h"
#include "tq/renderer/rendereffect.h"
#include "tq/renderer/rendersystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/input/inputmanager.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/world.h"
#include "tq/world/worldobjectinfo.h"
#include "tq/world/worldobjectsystem.h"

namespace tq::test {
namespace {

constexpr int kPlaceX = 300;
constexpr int Ground = 300;  // a row of stone; the player stands on it

int gPlacedCount = 0;

// What the handlers posted into the scene's stream, by kind.
struct Posted {
  std::vector<EvSetBlock> sets;
  std::vector<EvWieldItem> wields;
  std::vector<EvSpawnBlockParticles> puffs;
  std::vector<EvKillEntity> kills;
  int others = 0;
};

// Records the world objects asked for and makes a plain entity for each:
// drawn, with a box of the test's choosing.
class AttachFactory final : public NullItemFactory {
 public:
  EntityID createWorldObject(const WorldObjectInfo& info) override {
    asked.push_back(info);
    if (refuse) return InvalidID;
    Entity& e = gCore->entitySystem->createEntity();
    e.position = {info.x + 0.5, static_cast<double>(info.y)};
    e.add(Renderable());
    WorldObject object;
    object.type = info.type;
    e.add(object);
    if (box) {
      Physics physics;
      physics.hitQuad = *box;
      e.add(physics);
    }
    made = e.id;
    return e.id;
  }
  std::vector<WorldObjectInfo> asked;
  std::optional<PhysicsQuad> box;
  bool refuse = false;
  EntityID made = InvalidID;
};

class PlaceHandlersTest : public PlacingWorldTest {
 protected:
  void SetUp() override {
    PlacingWorldTest::SetUp();
    noHumanoidController.emplace(gCore->humanoidController);
    blocks.simple("stone");
    blocks.simple("grass", R"("is_cover": true, "collision": "COLLISION_TYPE_NONE")");
    blocks.simple("plank", R"("collision": "COLLISION_TYPE_PLATFORM")");
    blocks.simple("ladder", R"("collision": "COLLISION_TYPE_LADDER", "attach_north": true)");
    blocks.define("lamp", R"({"name": "lamp", "type": "BLOCK_TYPE_SIMPLE_VARYING",
                              "tiles": [{"x": 0, "y": 0}, {"x": 8, "y": 0}, {"x": 16, "y": 0}]})");
    blocks.simple("moss", R"("has_decorators": true, "decoration_mode": "DECORATE_RANDOMLY",
                             "decoration_probability": 1.0, "decorators": [{"x": 0, "y": 8}, {"x": 8, "y": 8}])");
    blocks.simple("slope", R"("geometry": "GEOMETRY_TYPE_SLOPED")");
    blocks.simple("crate", R"("is_flippable_horizontally": true, "is_flippable_vertically": true)");
    blocks.simple("brick");
    blocks.fg("stone").fg("grass").fg("plank").fg("ladder").fg("lamp").fg("moss").fg("slope").fg("crate");
    blocks.wall("brick");
    installWorld();
    world->bounds = sf::IntRect(256, 511, 256, 256);
    for (const char* name : {"stone", "grass", "plank", "ladder", "lamp", "moss", "slope", "crate"}) {
      ids[name] = blocks.id(name);
    }
    brick = blocks.wallId("brick");
    mutableInfo("stone").sfxMaterial = TargetSoundMaterial::Soil;
    mutableInfo("grass").particleColours = {sf::Color(1, 2, 3), sf::Color(40, 160, 40)};
    for (int x = kPlaceX - 12; x <= kPlaceX + 12; ++x) setCell(x, Ground, ids["stone"]);

    player = makePlayer({kPlaceX + 0.5, Ground + 1.0}).id;
    gPlacedCount = 0;
    SetAddGameStatisticForTests([](GameStatistic s) {
      if (s == GameStatistic::BlocksPlaced) ++gPlacedCount;
    });
    SetBlockSoundHookForTests([this](const BlockSoundCall& c) {
      sounds.push_back(std::string(c.placed ? "place " : "destroy ") + std::to_string(static_cast<int>(c.material)) +
                       " at " + Num(c.x) + "," + Num(c.y));
    });
    SetSoundHookForTests([this](int sfx, double x, double y, float) {
      sounds.push_back("sound " + std::to_string(sfx) + " at " + Num(x) + "," + Num(y));
    });
    SetItemFactoryForTests(&factory);
    gCore->graphicsSettings.enableParticles = false;
    CSrand(5);
  }
  void TearDown() override {
    SetItemFactoryForTests(nullptr);
    SetSoundHookForTests(nullptr);
    SetBlockSoundHookForTests(nullptr);
    SetAddGameStatisticForTests(nullptr);
    PlacingWorldTest::TearDown();
  }

  static std::string Num(double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
  }
  BlockInfo& mutableInfo(const char* name) { return const_cast<BlockInfo&>(blocks.info(name)); }

  // A stack of the block in the player's slot.
  void hold(const char* block, int slot = 0, int n = 5, bool wall = false) {
    give(player, slot, blockItem(wall ? brick : ids[block], wall, n));
  }
  void place(int x, int y, int slot = 0, EntityID who = InvalidID) {
    EvTryPlaceBlock ev;
    ev.entity = who == InvalidID ? player : who;
    ev.index = slot;
    ev.x = static_cast<std::uint32_t>(x);
    ev.y = static_cast<std::uint32_t>(y);
    handle(ev);
  }
  Posted collect() {
    Posted p;
    VisitPostedEvents(scene, [&](int kind, int, const void* record) {
      switch (kind) {
        case EV_SET_BLOCK: p.sets.push_back(*static_cast<const EvSetBlock*>(record)); break;
        case EV_WIELD_ITEM: p.wields.push_back(*static_cast<const EvWieldItem*>(record)); break;
        case EV_SPAWN_BLOCK_PARTICLES: p.puffs.push_back(*static_cast<const EvSpawnBlockParticles*>(record)); break;
        case EV_KILL_ENTITY: p.kills.push_back(*static_cast<const EvKillEntity*>(record)); break;
        default: ++p.others;
      }
    });
    return p;
  }
  static Block Decode(const EvSetBlock& set) {
    Block b(set.type);
    b.setPackedState(set.data);
    return b;
  }
  // A humanoid body standing at the position, built by the next frame.
  Entity& body(Entity& e, double x, double y) {
    e.position = {x, y};
    Physics config;
    config.kind = PHYSICS_KIND_HUMANOID;
    config.size = {1.0f, 2.0f};
    config.hitQuad = {-0.5f, 0.5f, 2.0f, 0.0f};
    e.add<Humanoid>(Humanoid());
    e.add<Physics>(config);
    return entities().getEntity(e.id);
  }
  // A growing plant in the cell, found by the interaction queries.
  EntityID plant(int x, int y) {
    Entity& e = makeEntity("flower", {x + 0.5, static_cast<double>(y)});
    WorldObject object;
    object.isPlant = true;
    object.isStatic = true;
    e.add(object);
    Physics config;
    config.kind = PHYSICS_KIND_OBJECT;
    config.size = {0.5f, 0.5f};
    config.hitQuad = {-0.25f, 0.25f, 0.5f, 0.0f};
    e.add(config);
    return e.id;
  }

  std::optional<WithoutSystem> noHumanoidController;
  std::map<std::string, std::uint16_t> ids;
  std::uint16_t brick = 0;
  EntityID player;
  std::vector<std::string> sounds;
  AttachFactory factory;
};

// ---- TryPlaceBlock: refusals ----

TEST_F(PlaceHandlersTest, EachRefusalIsLoggedAndPlacesNothing) {
  struct Case {
    const char* name;
    std::function<EvTryPlaceBlock()> setUp;
    const char* message;  // null: refused silently
    bool broadcast;
  };
  const auto at = [this](int slot, int x, int y) {
    EvTryPlaceBlock ev;
    ev.entity = player;
    ev.index = slot;
    ev.x = static_cast<std::uint32_t>(x);
    ev.y = static_cast<std::uint32_t>(y);
    return ev;
  };
  const ResourceID stick = GetResourceID("item/test_stick");
  const Case cases[] = {
      {"gone placer",
       [&] {
         EvTryPlaceBlock ev = at(0, kPlaceX + 1, Ground + 1);
         ev.entity = EntityID(9999);
         return ev;
       },
       "Unknown entity", false},
      {"not a block",
       [&] {
         give(player, 0, item(stick, 1));
         return at(0, kPlaceX + 1, Ground + 1);
       },
       "Trying to place non-block item", true},
      {"out of reach",
       [&] {
         hold("stone");
         return at(0, kPlaceX + 6, Ground + 1);
       },
       "Invalid place distance.", true},
      {"too far below", [&] { hold("stone"); return at(0, kPlaceX + 1, Ground - 5); }, "Invalid place distance.", true},
      {"empty slot", [&] { return at(3, kPlaceX + 1, Ground + 1); }, "Can't place null blocks", true},
      {"open air, nothing behind", [&] { hold("stone"); return at(0, kPlaceX + 1, Ground + 4); }, "Invalid tile target",
       true},
      {"wall with nothing beside",
       [&] {
         hold("brick", 0, 5, true);
         return at(0, kPlaceX + 1, Ground + 4);
       },
       "Invalid tile target!", true},
      {"a world object's cell",
       [&] {
         hold("stone");
         Entity& object = makeEntity("chest");
         gCore->worldObjectSystem->addToMap(gCore->worldObjectSystem->mObjectCells, object.id, kPlaceX + 1, Ground + 1);
         return at(0, kPlaceX + 1, Ground + 1);
       },
       "Tile blocked!", true},
      {"a support block without its support", [&] { hold("ladder"); return at(0, kPlaceX + 2, Ground + 1); }, nullptr,
       true},
  };
  for (const Case& c : cases) {
    const EvTryPlaceBlock ev = c.setUp();
    const int before = count(player, ev.index);
    log.clear();
    handle(ev);
    const Posted p = collect();
    EXPECT_TRUE(p.sets.empty()) << c.name;
    EXPECT_EQ(p.others + p.wields.size(), 0u) << c.name;
    if (c.message != nullptr) {
      EXPECT_TRUE(logged(c.message)) << c.name;
    } else {
      EXPECT_FALSE(logged("Invalid") || logged("Tile") || logged("overlaps")) << c.name;
    }
    EXPECT_EQ(receiver.take(), c.broadcast ? std::vector<std::string>{"TryPlaceBlock"} : std::vector<std::string>{})
        << c.name;
    EXPECT_EQ(count(player, ev.index), before) << c.name;
    ClearInventorySlot(player, 0);
  }
  EXPECT_EQ(gPlacedCount, 0);
  EXPECT_TRUE(sounds.empty());
}

// ---- TryPlaceBlock: placing ----

TEST_F(PlaceHandlersTest, APlacedBlockIsSetWithItsPlacedFlagAndTakenFromItsSlot) {
  hold("stone", 2, 5);
  place(kPlaceX + 1, Ground + 1, 2);
  const Posted p = collect();
  ASSERT_EQ(p.sets.size(), 1u);
  EXPECT_EQ(p.sets[0].type, ids["stone"]);
  EXPECT_EQ(p.sets[0].x, static_cast<std::uint32_t>(kPlaceX + 1));
  EXPECT_EQ(p.sets[0].y, static_cast<std::uint32_t>(Ground + 1));
  EXPECT_FALSE(p.sets[0].wall);
  EXPECT_TRUE(Decode(p.sets[0]).auxFlag);
  EXPECT_EQ(p.sets[0].data & ~(1u << 28), 0u);
  EXPECT_EQ(count(player, 2), 4);
  EXPECT_EQ(gPlacedCount, 1);
  EXPECT_EQ(sounds, std::vector<std::string>{"place 2 at 301.5,301.5"});
  EXPECT_EQ(receiver.take(), std::vector<std::string>{"TryPlaceBlock"});
  // The world changes with the SetBlock, not before.
  EXPECT_EQ(world->getBlock(kPlaceX + 1, Ground + 1).type, 0);
}

TEST_F(PlaceHandlersTest, TheSlotFlashesWhileItemsRemainAndTheLastOneAsksForAWield) {
  struct Case {
    int slot;
    int n;
    const char* flash;  // null: none
    bool wield;
  };
  const Case cases[] = {{2, 3, "hotbar 2", false},
                        {37, 3, "quick slot", false},
                        {20, 3, nullptr, false},
                        {2, 1, nullptr, true},
                        {37, 1, nullptr, true}};
  for (const Case& c : cases) {
    hold("stone", c.slot, c.n);
    takeGuiFlashes();
    place(kPlaceX + 1, Ground + 1, c.slot);
    const Posted p = collect();
    EXPECT_EQ(count(player, c.slot), c.n - 1) << c.slot;
    EXPECT_EQ(takeGuiFlashes(), c.flash ? std::vector<std::string>{c.flash} : std::vector<std::string>{}) << c.slot;
    ASSERT_EQ(p.wields.size(), c.wield ? 1u : 0u) << c.slot;
    if (c.wield) {
      EXPECT_EQ(p.wields[0].entity, player);
      EXPECT_EQ(p.wields[0].itemIndex, c.slot);
    }
    ClearInventorySlot(player, c.slot);
  }
}

TEST_F(PlaceHandlersTest, OnlyThePlayersPlacingCountsAndFlashes) {
  Entity& npc = makeEntity("builder", {kPlaceX + 0.5, Ground + 1.0});
  npc.add(Inventory(16, false));
  give(npc.id, 0, blockItem(ids["stone"], false, 3));
  takeGuiFlashes();
  place(kPlaceX - 1, Ground + 1, 0, npc.id);
  EXPECT_EQ(collect().sets.size(), 1u);
  EXPECT_EQ(count(npc.id, 0), 2);
  EXPECT_EQ(gPlacedCount, 0);
  EXPECT_TRUE(takeGuiFlashes().empty());
}

TEST_F(PlaceHandlersTest, InFrontOfAWallABlockNeedsNoSolidNeighbour) {
  setCell(kPlaceX + 1, Ground + 4, 0, brick);
  hold("stone");
  place(kPlaceX + 1, Ground + 4);
  EXPECT_EQ(collect().sets.size(), 1u);
}

TEST_F(PlaceHandlersTest, AWallGoesIntoTheBackgroundBesideAnotherWall) {
  setCell(kPlaceX + 2, Ground + 3, 0, brick);
  hold("brick", 0, 5, true);
  place(kPlaceX + 1, Ground + 3);
  const Posted p = collect();
  ASSERT_EQ(p.sets.size(), 1u);
  EXPECT_TRUE(p.sets[0].wall);
  EXPECT_EQ(p.sets[0].type, brick);
  EXPECT_TRUE(p.puffs.empty());
  EXPECT_EQ(count(player, 0), 4);
}

TEST_F(PlaceHandlersTest, CoverIsReplacedWithAPuffInItsLastColourAndDebrisOfTheNewBlock) {
  for (const bool particles : {false, true}) {
    gCore->graphicsSettings.enableParticles = particles;
    host.calls.clear();
    setCell(kPlaceX + 1, Ground + 1, ids["grass"]);
    hold("stone");
    place(kPlaceX + 1, Ground + 1);
    const Posted p = collect();
    ASSERT_EQ(p.sets.size(), 1u) << particles;
    EXPECT_EQ(p.sets[0].type, ids["stone"]);
    ASSERT_EQ(p.puffs.size(), particles ? 1u : 0u);
    EXPECT_EQ(host.calls.size(), particles ? 1u : 0u);
    if (!particles) continue;
    const EvSpawnBlockParticles& puff = p.puffs[0];
    EXPECT_EQ(puff.x, static_cast<std::uint32_t>(kPlaceX + 1));
    EXPECT_EQ(puff.y, static_cast<std::uint32_t>(Ground + 1));
    EXPECT_GE(puff.count, 3);
    EXPECT_LE(puff.count, 6);
    EXPECT_EQ(sf::Color(puff.r, puff.g, puff.b, puff.a), sf::Color(40, 160, 40));
    EXPECT_EQ(host.calls[0].rfind("spawnDebris 0 0 1 301.5 301 ", 0), 0u) << host.calls[0];
  }
}

TEST_F(PlaceHandlersTest, TheSameBlockIsCycledInPlaceAndNothingIsUsedUp) {
  struct Case {
    const char* block;
    std::uint8_t frame, variant;          // before
    std::uint8_t wantFrame, wantVariant;  // after
    bool posts;
  };
  const Case cases[] = {
      {"lamp", 1, 0, 2, 0, true},   // the next frame
      {"lamp", 2, 0, 0, 0, true},   // round to the first
      {"moss", 0, 1, 0, 2, true},   // the next variant
      {"moss", 0, 2, 0, 0, true},   // and back to none
      {"stone", 0, 0, 0, 0, false}, // nothing to step through: a click
  };
  for (const Case& c : cases) {
    Block cell(ids[c.block]);
    cell.variant = c.frame;
    cell.aux1 = c.variant;
    world->setBlock(kPlaceX + 1, Ground + 1, cell);
    hold(c.block);
    sounds.clear();
    place(kPlaceX + 1, Ground + 1);
    const Posted p = collect();
    EXPECT_EQ(count(player, 0), 5) << c.block;
    EXPECT_EQ(gPlacedCount, 0) << c.block;
    EXPECT_EQ(receiver.take(), std::vector<std::string>{"TryPlaceBlock"});
    if (!c.posts) {
      EXPECT_TRUE(p.sets.empty());
      EXPECT_EQ(sounds, std::vector<std::string>{"sound 2 at 301.5,301.5"});
      continue;
    }
    ASSERT_EQ(p.sets.size(), 1u) << c.block;
    const Block after = Decode(p.sets[0]);
    EXPECT_EQ(after.variant, c.wantFrame) << c.block << int(c.frame);
    EXPECT_EQ(after.aux1, c.wantVariant) << c.block << int(c.variant);
    EXPECT_TRUE(after.auxFlag);
    EXPECT_EQ(sounds, std::vector<std::string>{"place 1 at 301.5,301.5"});  // the default material
  }
}

TEST_F(PlaceHandlersTest, NewBlocksStartOnAFrameAndTakeARandomVariant) {
  hold("moss");
  place(kPlaceX + 1, Ground + 1);
  Posted p = collect();
  ASSERT_EQ(p.sets.size(), 1u);
  const Block moss = Decode(p.sets[0]);
  EXPECT_GE(moss.aux1, 1);  // chance 1.0: always one of the two
  EXPECT_LE(moss.aux1, 2);

  hold("lamp");
  place(kPlaceX - 1, Ground + 1);
  p = collect();
  ASSERT_EQ(p.sets.size(), 1u);
  EXPECT_LT(Decode(p.sets[0]).variant, 3);
  EXPECT_EQ(Decode(p.sets[0]).aux1, 0);
}

// ---- TryPlaceBlock: overlap and support ----

TEST_F(PlaceHandlersTest, SolidBlocksKeepClearOfBodiesButPlatformsGoAroundThem) {
  body(entities().getEntity(player), kPlaceX + 0.5, Ground + 1.0);
  Entity& other = makeEntity("villager");
  body(other, kPlaceX + 3.5, Ground + 1.0);
  frame(0.0);
  struct Case {
    const char* block;
    int x;
    bool placed;
  };
  const Case cases[] = {
      {"stone", kPlaceX, false},      // in the player's cell
      {"plank", kPlaceX, true},       // platforms never overlap
      {"stone", kPlaceX + 3, false},  // in another's cell
      {"plank", kPlaceX + 3, true},
      {"stone", kPlaceX + 1, true},   // beside the player
  };
  for (const Case& c : cases) {
    hold(c.block);
    log.clear();
    place(c.x, Ground + 1);
    EXPECT_EQ(collect().sets.size(), c.placed ? 1u : 0u) << c.block << " " << c.x;
    EXPECT_EQ(logged("Block overlaps entities!"), !c.placed) << c.block << " " << c.x;
    EXPECT_EQ(receiver.take(), std::vector<std::string>{"TryPlaceBlock"});
  }
}

TEST_F(PlaceHandlersTest, ThePlayerKeepsATenthOfABlockClearBesideItsBody) {
  // The body's right side at 301.42 does not reach the middle of cell 301,
  // but its margin does; at 301.35 neither does.
  for (const auto& [x, placed] : {std::pair{kPlaceX + 0.92, false}, std::pair{kPlaceX + 0.85, true}}) {
    body(entities().getEntity(player), x, Ground + 1.0);
    frame(0.0);
    hold("stone");
    place(kPlaceX + 1, Ground + 1);
    EXPECT_EQ(collect().sets.size(), placed ? 1u : 0u) << x;
    entities().getEntity(player).remove<Physics>();
    entities().getEntity(player).remove<Humanoid>();
    frame(0.0);
  }
}

TEST_F(PlaceHandlersTest, ABlockThatNeedsSupportLooksOnlyAtItsAllowedSides) {
  struct Case {
    int dx, dy;  // the one neighbour set
    bool placed;
  };
  // The ladder holds on from above only.
  for (const Case c : {Case{0, 1, true}, Case{1, 0, false}, Case{-1, 0, false}, Case{0, 0, false}}) {
    const int x = kPlaceX + 3;
    const int y = Ground + 2;
    setCell(x, y + 1, 0);
    setCell(x + 1, y, 0);
    setCell(x - 1, y, 0);
    if (c.dx != 0 || c.dy != 0) setCell(x + c.dx, y + c.dy, ids["stone"]);
    setCell(x, y - 1, ids["stone"]);  // below does not count
    hold("ladder");
    place(x, y);
    EXPECT_EQ(collect().sets.size(), c.placed ? 1u : 0u) << c.dx << "," << c.dy;
  }
}

// ---- TryPlaceBlock: mirroring ----

TEST_F(PlaceHandlersTest, APlacedBlockMirrorsTowardsItsJoinedNeighboursOrThePlacer) {
  struct Case {
    const char* name;
    const char* block;
    std::function<void()> neighbours;
    double placerX;
    int y;
    bool flipH, flipV;
  };
  // Level with the placer's head: not above it.
  const int y = Ground + 2;
  const auto at = [&](int dx, int dy, const char* block, bool flipH = false, bool flipV = false) {
    Block b(ids[block]);
    b.flipH = flipH;
    b.flipV = flipV;
    world->setBlock(kPlaceX + dx, y + dy, b);
  };
  const Case cases[] = {
      {"alone, placer left", "crate", [] {}, kPlaceX - 1.5, y, false, false},
      {"alone, placer right", "crate", [] {}, kPlaceX + 1.5, y, true, false},
      {"alone, placer in the right half of the column", "crate", [] {}, kPlaceX + 0.75, y, true, false},
      {"left joined", "crate", [&] { at(-1, 0, "stone"); }, kPlaceX - 1.5, y, true, false},
      {"right joined, placer right", "crate", [&] { at(1, 0, "stone"); }, kPlaceX + 1.5, y, false, false},
      {"both joined, placer left", "crate", [&] { at(-1, 0, "stone"); at(1, 0, "stone"); }, kPlaceX - 1.5, y, false,
       false},
      {"both joined, placer right", "crate", [&] { at(-1, 0, "stone"); at(1, 0, "stone"); }, kPlaceX + 1.5, y, true,
       false},
      {"a platform does not join", "crate", [&] { at(-1, 0, "plank"); }, kPlaceX - 1.5, y, false, false},
      {"a slope facing away joins from the left", "crate", [&] { at(-1, 0, "slope"); }, kPlaceX - 1.5, y, true, false},
      {"a slope facing the cell does not", "crate", [&] { at(-1, 0, "slope", true); }, kPlaceX - 1.5, y, false, false},
      {"above joined", "crate", [&] { at(0, 1, "stone"); }, kPlaceX - 1.5, y, false, true},
      {"below joined", "crate", [&] { at(0, -1, "stone"); }, kPlaceX - 1.5, y, false, false},
      {"up-side-down slope above does not join", "crate", [&] { at(0, 1, "slope", false, true); }, kPlaceX - 1.5, y,
       false, false},
      {"placed above the placer's head", "crate", [] {}, kPlaceX - 1.5, y + 1, false, true},
      {"a block that cannot mirror", "stone", [&] { at(-1, 0, "stone"); at(0, 1, "stone"); }, kPlaceX - 1.5, y, false,
       false},
  };
  for (const Case& c : cases) {
    // Walls behind, so that open air may be built in.
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) setCell(kPlaceX + dx, c.y + dy, 0, brick);
    }
    c.neighbours();
    entities().getEntity(player).position = {c.placerX, Ground + 1.0};
    hold(c.block);
    place(kPlaceX, c.y);
    const Posted p = collect();
    ASSERT_EQ(p.sets.size(), 1u) << c.name;
    EXPECT_EQ(Decode(p.sets[0]).flipH, c.flipH) << c.name;
    EXPECT_EQ(Decode(p.sets[0]).flipV, c.flipV) << c.name;
  }
}

TEST_F(PlaceHandlersTest, PlacingABlockCrushesThePlantInItsCell) {
  const EntityID flower = plant(kPlaceX + 1, Ground + 1);
  const EntityID beside = plant(kPlaceX + 2, Ground + 1);
  frame(0.0);
  hold("stone");
  place(kPlaceX + 1, Ground + 1);
  const Posted p = collect();
  ASSERT_EQ(p.kills.size(), 1u);
  EXPECT_EQ(p.kills[0].entity, flower);
  EXPECT_EQ(p.kills[0].killer, player);
  (void)beside;
}

// ---- TryAttachItem ----

class AttachHandlersTest : public PlaceHandlersTest {
 protected:
  void SetUp() override {
    PlaceHandlersTest::SetUp();
    infos[kTorch].name = "torch";
    infos[kTorch].type = ItemType::Attachable;
    infos[kTorch].wo = kTorchObject;
    infos[kStick].name = "stick";
  }

  // The torch's world-object type, registered on first use.
  WOInfo& objectType(AttachmentType attachment, int length = 1,
                     TargetSoundMaterial material = TargetSoundMaterial::Generic) {
    torchType.id = kTorchObject;
    torchType.resourceName = "wo/test_torch";
    torchType.attachment = attachment;
    torchType.doorSize = length;
    torchType.sfxMaterial = material;
    if (!registered) registered = RegisterTestResource(torchType.id, "wo/test_torch", torchType);
    EXPECT_TRUE(registered);
    return torchType;
  }
  void attach(int x, int y, int slot = 0, int dx = 0, int dy = 0, EntityID who = InvalidID) {
    EvTryAttachItem ev;
    ev.entity = who == InvalidID ? player : who;
    ev.index = slot;
    ev.x = static_cast<std::uint32_t>(x);
    ev.y = static_cast<std::uint32_t>(y);
    ev.dx = dx;
    ev.dy = dy;
    handle(ev);
  }

  const ResourceID kTorch = GetResourceID("item/test_torch");
  const ResourceID kStick = GetResourceID("item/test_stick");
  const ResourceID kTorchObject = GetResourceID("wo/test_torch");
  WOInfo torchType;
  bool registered = false;
};

TEST_F(AttachHandlersTest, TheAnchorFollowsTheAttachmentKind) {
  using A = AttachmentType;
  struct Case {
    A kind;
    int ax, ay;  // from the target cell; (-kPlaceX, -Y): no anchor
  };
  const Case cases[] = {{A::Normal, 0, -1},    {A::Door, 0, -1},     {A::Hanging, 0, 1},
                        {A::Directional, 2, -1}, {A::Side, 2, 0},    {A::HDoor, -1, 0},
                        {A::Internal, 0, 0},   {A::Wall, -kPlaceX - 1, -Ground - 2}, {A::Floating, -kPlaceX - 1, -Ground - 2}};
  for (const Case& c : cases) {
    objectType(c.kind);
    factory.asked.clear();
    give(player, 0, item(kTorch, 5));
    attach(kPlaceX + 1, Ground + 2, 0, 2, -1);
    ASSERT_EQ(factory.asked.size(), 1u) << static_cast<int>(c.kind);
    const WorldObjectInfo& woi = factory.asked[0];
    EXPECT_EQ(woi.kind, WorldObjectType::WorldObject);
    EXPECT_EQ(woi.type, kTorchObject);
    EXPECT_EQ(woi.x, kPlaceX + 1);
    EXPECT_EQ(woi.y, Ground + 2);
    EXPECT_EQ(woi.attachX, kPlaceX + 1 + c.ax) << static_cast<int>(c.kind);
    EXPECT_EQ(woi.attachY, Ground + 2 + c.ay) << static_cast<int>(c.kind);
    EXPECT_EQ(count(player, 0), 4);
    EXPECT_EQ(receiver.take(), std::vector<std::string>{"TryAttachItem"});
    collect();
  }
}

TEST_F(AttachHandlersTest, RefusedAttachmentsAreLoggedAndStillBroadcast) {
  objectType(AttachmentType::Normal);
  struct Case {
    const char* name;
    std::function<EntityID()> setUp;  // the attaching entity
    std::vector<const char*> messages;
  };
  const Case cases[] = {
      {"gone entity", [] { return EntityID(9999); }, {"EvTryAttachItem.entity is invalid"}},
      {"empty slot", [this] { return player; }, {"Trying to attach empty item"}},
      {"a block item", [this] { give(player, 0, blockItem(ids["stone"], false, 2)); return player; }, {}},
      {"not attachable",
       [this] {
         give(player, 0, item(kStick, 2));
         return player;
       },
       {"trying to attach non-attachable item at index 0", "Item: stick"}},
      {"no item type",
       [this] {
         give(player, 0, item(GetResourceID("item/test_unknown"), 2));
         return player;
       },
       {"trying to attach non-attachable item at index 0", "Item: NO ITEM INFO"}},
  };
  for (const Case& c : cases) {
    const EntityID who = c.setUp();
    log.clear();
    attach(kPlaceX + 1, Ground + 1, 0, 0, 0, who);
    for (const char* m : c.messages) EXPECT_TRUE(logged(m)) << c.name << ": " << m;
    if (c.messages.empty()) {
      EXPECT_FALSE(logged("attach")) << c.name;
    }
    EXPECT_TRUE(factory.asked.empty()) << c.name;
    EXPECT_EQ(receiver.take(), std::vector<std::string>{"TryAttachItem"}) << c.name;
    const Posted p = collect();
    EXPECT_EQ(p.wields.size() + p.kills.size() + p.others, 0u) << c.name;
    ClearInventorySlot(player, 0);
  }
  EXPECT_TRUE(sounds.empty());
}

TEST_F(AttachHandlersTest, AnObjectTypeWithoutItsRecordIsAGameError) {
  give(player, 0, item(kTorch, 2));
  TQ_EXPECT_FATAL(attach(kPlaceX + 1, Ground + 1), "Check failed: (woinfo != nullptr): ");
}

TEST_F(AttachHandlersTest, WhatIsUsedUpAndPlayed) {
  struct Case {
    const char* name;
    int n;
    TargetSoundMaterial material;
    bool byPlayer;
    std::vector<std::string> sounds;
    int wields;  // WieldItem events for the slot
  };
  const Case cases[] = {
      {"one of several", 3, TargetSoundMaterial::Sand, true, {"place 3 at 301,302"}, 0},
      {"the last, with its wield status", 1, TargetSoundMaterial::Sand, true, {"place 3 at 301,302"}, 2},
      {"no material", 3, TargetSoundMaterial::None, true, {"sound 112 at 301,302"}, 0},
      {"not the player", 3, TargetSoundMaterial::Sand, false, {}, 0},
  };
  Entity& builder = makeEntity("builder", {kPlaceX + 0.5, Ground + 1.0});
  builder.add(Inventory(16, false));
  const EntityID npc = builder.id;
  for (const Case& c : cases) {
    objectType(AttachmentType::Internal, 1, c.material);
    const EntityID who = c.byPlayer ? player : npc;
    const EntityID torch = item(kTorch, c.n);
    give(who, 0, torch);
    // What wielding the torch gave, and a status of something else.
    Entity& holder = entities().getEntity(who);
    if (!holder.has<Effectable>()) holder.add(Effectable());
    Effectable& effects = entities().getEntity(who).get<Effectable>();
    effects.statuses.clear();
    Status held;
    held.owner = torch;
    held.effect.durationType = EffectDuration::Used;
    Status timed;
    timed.owner = torch;
    timed.effect.durationType = EffectDuration::Temporary;
    effects.statuses.push_back(held);
    effects.statuses.push_back(timed);
    sounds.clear();
    attach(kPlaceX + 1, Ground + 2, 0, 0, 0, who);
    const Posted p = collect();
    EXPECT_EQ(count(who, 0), c.n - 1) << c.name;
    EXPECT_EQ(sounds, c.sounds) << c.name;
    EXPECT_EQ(static_cast<int>(p.wields.size()), c.wields) << c.name;
    for (const EvWieldItem& w : p.wields) {
      EXPECT_EQ(w.entity, who);
      EXPECT_EQ(w.itemIndex, 0);
    }
    ClearInventorySlot(who, 0);
  }
}

TEST_F(AttachHandlersTest, NothingMadeNothingUsed) {
  objectType(AttachmentType::Normal);
  factory.refuse = true;
  give(player, 0, item(kTorch, 1));
  attach(kPlaceX + 1, Ground + 1);
  EXPECT_EQ(factory.asked.size(), 1u);
  EXPECT_EQ(count(player, 0), 1);
  EXPECT_TRUE(collect().wields.empty());
  EXPECT_TRUE(sounds.empty());
  EXPECT_EQ(receiver.take(), std::vector<std::string>{"TryAttachItem"});
}

TEST_F(AttachHandlersTest, PlantsUnderTheNewObjectAreCrushed) {
  using A = AttachmentType;
  struct Case {
    A kind;
    int length;
    std::vector<sf::Vector2i> crushed;  // from the target cell
  };
  const Case cases[] = {
      {A::Hanging, 1, {{0, 0}}},
      {A::Side, 1, {{0, 0}}},
      {A::Door, 3, {{0, 0}, {0, 1}, {0, 2}}},
      {A::HDoor, 2, {{0, 0}, {1, 0}}},
      // The box: from x - 1 to x + 1 and up one row.
      {A::Normal, 1, {{-1, 0}, {0, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}},
      {A::Internal, 1, {}},
  };
  // A field of flowers around the target.
  const int tx = kPlaceX + 1;
  const int ty = Ground + 1;
  std::map<EntityID, sf::Vector2i> flowers;
  for (int dx = -2; dx <= 2; ++dx) {
    for (int dy = 0; dy <= 3; ++dy) flowers[plant(tx + dx, ty + dy)] = {dx, dy};
  }
  frame(0.0);
  factory.box = PhysicsQuad{-1.0f, 1.0f, 2.0f, 0.0f};
  for (const Case& c : cases) {
    objectType(c.kind, c.length);
    give(player, 0, item(kTorch, 5));
    attach(tx, ty);
    std::vector<sf::Vector2i> crushed;
    for (const EvKillEntity& kill : collect().kills) {
      EXPECT_EQ(kill.killer, player);
      crushed.push_back(flowers.at(kill.entity));
    }
    const auto order = [](const sf::Vector2i& a, const sf::Vector2i& b) {
      return a.x != b.x ? a.x < b.x : a.y < b.y;
    };
    std::vector<sf::Vector2i> want = c.crushed;
    std::sort(crushed.begin(), crushed.end(), order);
    std::sort(want.begin(), want.end(), order);
    EXPECT_EQ(crushed, want) << static_cast<int>(c.kind);
  }
}

TEST_F(AttachHandlersTest, TheNewObjectSquashesInAtHighGraphics) {
  objectType(AttachmentType::Internal);
  for (const int level : {1, 2}) {
    gCore->graphicsSettings.graphicsLevel = level;
    give(player, 0, item(kTorch, 5));
    attach(kPlaceX + 1, Ground + 1);
    ASSERT_NE(factory.made, InvalidID);
    EXPECT_EQ(gCore->renderSystem->hasEffect(factory.made, RenderEffectBase::kPlaceAnimation), level == 2) << level;
    collect();
  }
}

TEST_F(AttachHandlersTest, TheControllersAttachmentLockIsRetargetedAQuarterSecondLaterOnEveryPath) {
  InputManager& input = *gCore->inputManager;
  input.mJoysticksEnabled = true;
  input.mControllerAttached = true;
  struct Case {
    bool controller;
    int state;
    bool attachLocked;
    bool queues;
  };
  for (const Case c : {Case{true, 6, true, true}, Case{true, 6, false, false}, Case{true, 2, true, false},
                       Case{false, 6, true, false}}) {
    input.mControllerActive = c.controller;
    gCore->controllerMode = c.controller;
    host.state.mAimLock = AimLock();
    host.state.mAimLock.state = c.state;
    host.state.mAimLock.attachLocked = c.attachLocked;
    host.state.mAimLock.placeLocked = !c.attachLocked;
    host.calls.clear();
    host.delayed.clear();
    attach(kPlaceX + 1, Ground + 1, 5);  // an empty slot: refused
    EXPECT_EQ(host.calls, c.queues ? std::vector<std::string>{"addDelayedAction 0.25"} : std::vector<std::string>{})
        << c.controller << c.state << c.attachLocked;
    // Due only once more than the delay has passed.
    host.runDelayedActions(0.25);
    EXPECT_EQ(host.calls.size(), c.queues ? 1u : 0u);
    host.runDelayedActions(0.26);
    const std::vector<std::string> ran = {"addDelayedAction 0.25", "retargetAttach"};
    EXPECT_EQ(host.calls, c.queues ? ran : std::vector<std::string>{});
  }
  input.mControllerActive = false;
  gCore->controllerMode = false;
}

TEST_F(AttachHandlersTest, ABridgeIsTriedBothWays) {
  infos[GetResourceID("item/bridge")].name = "bridge";
  infos[GetResourceID("item/bridge")].type = ItemType::Attachable;
  give(player, 0, item(GetResourceID("item/bridge"), 1));
  log.clear();
  attach(kPlaceX + 3, Ground + 1);  // flat ground: no cliff either way
  EXPECT_EQ(log.count("Not a cliff, can't build bridge at (303,301)"), 2);
  EXPECT_EQ(count(player, 0), 1);
  EXPECT_EQ(receiver.take(), std::vector<std::string>{"TryAttachItem"});
}

}  // namespace
}  // namespace tq::test
