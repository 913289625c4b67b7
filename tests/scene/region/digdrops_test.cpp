// What breaking a block gives. Digging at a few frames a second: the region
// scene run at 0.3 s frames (its step clamped to 0.2 s), the player digging
// the soil beside and below their feet down a shaft. Every drop of the
// blocks (the block itself, the raw stone and the pebbles soil gives now and
// then) ends in the inventory; one that does not is told with where it went.
// And the drops of each block of the first regions, broken by the player's
// own hand with each of the first tools: the tool chosen in the hotbar, the
// pointer on the block, the left button held.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "physics/support/physics_world.h"
#include "scene/support/player_input.h"
#include "scene/support/mouse_button_event.h"
#include "scene/support/package_game.h"
#include "scene/support/test_game.h"
#include "tq/common/random/crandom.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/controllers/playercontroller.h"
#include "tq/game/items/itemfactory.h"
#include "tq/gui/gui.h"
#include "tq/renderer/camera.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/renderhost.h"
#include "tq/renderer/sprites/blockspritemanager.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/input/inputaction.h"
#include "tq/system/input/inputmanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"
#include "tq/world/worldobjectinfo.h"

namespace tq::test {
namespace {

constexpr float kStep = 0.2f;  // a 0.3 s frame, as the frame loop clamps it

class DigDrops : public PackageGameTest {
 protected:
  void SetUp() override {
    PackageGameTest::SetUp();
    if (setUpStopped()) return;
    useWindow();
  }
  void TearDown() override {
    gui::gFrameRealSeconds = 0.0;
    PackageGameTest::TearDown();
  }

  void enterTheFlat() {
    game.reset();
    game = std::make_unique<TestGame>();
    game->addRegion(RegionType::Test, 1301u, "The Flat");
    ASSERT_TRUE(game->enterRegion(0));
    game->runFrames(80);  // landed, and the arrival's iris has opened
    player = game->scene().mEventState.mPlayerEntity;
    ASSERT_TRUE(gCore->entitySystem->has(player));
  }

  Entity& playerEntity() const { return gCore->entitySystem->getEntity(player); }

  // The cell made of the block, as a SetBlock (the physics world gets it).
  void setCell(int x, int y, std::uint16_t type) {
    EvSetBlock set;
    set.type = type;
    set.x = static_cast<std::uint32_t>(x);
    set.y = static_cast<std::uint32_t>(y);
    game->scene().stream(set);
  }
  // The cell broken by the player's swing, as the humanoid posts it.
  void dig(int x, int y) {
    const Block block = gCore->world->getBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
    const BlockInfo& info = GetBlockInfo(block.type, true);
    EvMineBlock mine;
    mine.entity = player;
    mine.x = static_cast<std::uint32_t>(x);
    mine.y = static_cast<std::uint32_t>(y);
    mine.miningType = info.damageType;
    mine.miningLevel = info.miningLevel;
    mine.damage = 1.0;
    game->scene().stream(mine);
  }

  // What the player carries of a kind of drop.
  int carried(const std::string& kind) const { return CarriedCount(playerEntity().id, kind); }
  static std::string KindOf(const Item& item) { return ItemKind(item); }

  // The loose items lying in the world now.
  std::vector<EntityID> looseItems() const {
    std::vector<EntityID> found;
    for (Item& item : gCore->entitySystem->getComponentArray<Item>()) {
      if (item.id == InvalidComponentID || item.marked || item.inInventory) continue;
      found.push_back(item.entityId);
    }
    return found;
  }

  // The pointer over the cell's centre, in window pixels, corrected over a
  // few frames while the camera follows the player.
  void pointAtCell(int x, int y) {
    PointAtWorld({x + 0.5, y + 0.5}, 6, [this] { game->runFrames(1); });
    game->runFrames(2);
    const sf::Vector2<double> seen = GetMouseWorldPosition();
    ASSERT_EQ(FloorToInt(seen.x), x) << "the pointer does not land in the cell";
    ASSERT_EQ(FloorToInt(seen.y), y);
  }

  // The item of the type (none for an empty hand) put into the hotbar slot
  // and chosen with the slot's number key.
  void holdInHotbar(const char* type, int slot) {
    PutInHotbar(game->scene(), player, type, slot, [this](int frames) { game->runFrames(frames); });
  }

  // Everything of the kind there is, carried or loose: stacks that merge
  // keep the sum.
  int heldOrLying(const std::string& kind) const {
    int count = carried(kind);
    for (Item& item : gCore->entitySystem->getComponentArray<Item>()) {
      if (item.id == InvalidComponentID || item.marked || item.inInventory) continue;
      if (KindOf(item) == kind) count += item.count;
    }
    return count;
  }

  EntityID player = InvalidID;
};

// Each block of the first regions set into the floor beside the player and
// broken with each of the first tools (the starting kit's digging stick, the
// hatchet, the Minipick, the pickaxe, and the bare hand), the left button
// held until it breaks, standing and again with the jump key held (a swing
// begun in the air hits the point aimed at, no target being latched). A
// block the tool cannot break stays; one it breaks gives its own drop:
// itself, its raw item, or both, the same either way. The chance drops (the
// raw stone of soil, clay and moss, pebbles, a fruit from leaves) are not
// counted.
TEST_F(DigDrops, EachBlockOfTheFirstRegionsGivesItsOwnDropToEachFirstToolThatBreaksIt) {
  enterTheFlat();
  if (HasFatalFailure()) return;
  const char* const tools[] = {"item/digstick", "item/hatchet", "item/minipick", "item/pickaxe", nullptr};
  struct Case {
    const char* block;
    const char* breaks;  // the tools that break it, by initial: d h m p, b for the bare hand
    bool self;           // drops its own block
    const char* item;    // the item it always gives besides, or none
    const char* chance = nullptr;  // an item it gives now and then, not counted
  };
  const Case cases[] = {
      {"block/soil", "dmp", true, nullptr, "item/stone_raw"},
      {"block/clay", "dmp", true, nullptr, "item/stone_raw"},
      {"block/moss", "dmp", true, nullptr, "item/stone_raw"},
      {"block/stone", "mp", true, "item/stone_raw"},
      {"block/granite", "mp", true, "item/stone_raw"},
      {"block/coal", "mp", false, "item/coal"},
      {"block/iron_ore", "mp", false, "item/iron_raw"},
      {"block/wood_planks", "h", true, nullptr},
      {"block/lumber", "dhmpb", false, "item/lumber"},
      {"block/ironoak_lumber", "dhmpb", false, "item/lumber"},
      {"block/leaves", "dhmpb", false, nullptr},
      {"block/cobweb", "dhmpb", false, "item/web"},
  };
  const char* const initials = "dhmpb";
  const std::vector<std::string> counted = {"item/stone_raw", "item/coal", "item/iron_raw", "item/lumber",
                                            "item/web"};
  InputManager& input = *gCore->inputManager;
  const int jump = input.keyForAction(IA_JUMP);
  ASSERT_GE(jump, 0);
  int side = 1;
  for (const bool jumping : {false, true}) {
    SCOPED_TRACE(jumping ? "jumping" : "standing");
    for (int t = 0; t < 5; ++t) {
      holdInHotbar(tools[t], t + 1);  // a slot of its own, so that the key chooses it
      if (HasFatalFailure()) return;
      for (const Case& c : cases) {
        // Each block goes into the floor on the other side from the last:
        // the tool's record of the cell it works on belongs to that block.
        side = -side;
        SCOPED_TRACE(testing::Message() << c.block << " with " << (tools[t] != nullptr ? tools[t] : "the bare hand"));
        const std::uint16_t type = gCore->blockManager->findBlockId(c.block);
        ASSERT_NE(type, 0);
        const std::string self = GetBlockInfo(type, true).name;
        const sf::Vector2<double> p = playerEntity().position;
        const int x = FloorToInt(p.x) + side;
        const int y = FloorToInt(p.y) - 1;
        setCell(x, y, type);
        game->runFrames(2);
        std::map<std::string, int> before;
        before[self] = heldOrLying(self);
        for (const std::string& kind : counted) before[kind] = heldOrLying(kind);

        pointAtCell(x, y);
        if (HasFatalFailure()) return;
        const auto broken = [x, y] {
          return gCore->world->getBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)).type == 0;
        };
        if (jumping) input.setKeyReader([jump](int key) { return key == jump; });
        game->scene().handleEvent(Button(sf::Mouse::Left, true));
        // The pointer kept on the block as the camera follows the jump.
        for (int frame = 0; frame < 600 && !broken(); ++frame) {
          PointAtWorld({x + 0.5, y + 0.5}, 2);
          game->runFrames(1);
        }
        game->scene().handleEvent(Button(sf::Mouse::Left, false));
        input.setKeyReader([](int) { return false; });
        game->runFrames(60);

        const bool breaks = std::string(c.breaks).find(initials[t]) != std::string::npos;
        EXPECT_EQ(broken(), breaks);
        EXPECT_EQ(heldOrLying(self) - before[self], breaks && c.self ? 1 : 0) << "its own block";
        for (const std::string& kind : counted) {
          if (c.chance != nullptr && kind == c.chance) continue;
          const bool gives = breaks && c.item != nullptr && kind == c.item;
          EXPECT_EQ(heldOrLying(kind) - before[kind], gives ? 1 : 0) << kind;
        }
        game->runFrames(5);
      }
    }
  }
  EXPECT_EQ(game->gameErrors(), 0);
}

// Twenty soil blocks dug down a shaft three cells wide: at each level the
// cells either side of the feet, then the one under them (the player drops
// into it). Each drop is followed from its first frame: where it was made,
// how high it flew, and where it lies if it is not picked up.
TEST_F(DigDrops, EveryDropOfTwentySoilBlocksDugAtAFewFramesASecondReachesThePlayer) {
  const std::uint16_t soil = gCore->blockManager->findBlockId("block/soil");
  ASSERT_NE(soil, 0);
  for (const std::uint32_t seed : {3u, 11u, 29u}) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    CSrand(seed);
    enterTheFlat();
    if (HasFatalFailure()) return;
    gui::gFrameRealSeconds = 0.3;

    const sf::Vector2<double> start = playerEntity().position;
    const int x = static_cast<int>(std::floor(start.x));
    const int ground = static_cast<int>(std::floor(start.y)) - 1;
    // Soil about the shaft, nine rows down; the walls of the shaft soil too.
    for (int cx = x - 3; cx <= x + 3; ++cx) {
      for (int cy = ground - 9; cy <= ground; ++cy) setCell(cx, cy, soil);
    }
    game->runFrames(10, kStep);
    ASSERT_LT(std::abs(playerEntity().position.y - (ground + 1)), 0.2) << "the player does not stand on the soil";

    const std::vector<std::string> kinds = {GetBlockInfo(soil, true).name, "item/stone_raw", "item/pebbles"};
    std::map<std::string, int> before;
    for (const std::string& kind : kinds) before[kind] = carried(kind);
    std::vector<EntityID> old = looseItems();

    struct Drop {
      std::string kind;
      int count = 0;
      int block = 0;  // which dig made it
      sf::Vector2<double> made;
      sf::Vector2<double> offsetMade;  // from the player's feet
      double highest = -1e9;
      bool everNear = false;
    };
    std::map<EntityID, Drop> drops;
    const auto follow = [&](int block) {
      for (const EntityID id : looseItems()) {
        if (std::find(old.begin(), old.end(), id) != old.end()) continue;
        Entity& e = gCore->entitySystem->getEntity(id);
        auto [it, fresh] = drops.try_emplace(id);
        Drop& drop = it->second;
        if (fresh) {
          drop.kind = KindOf(e.get<Item>());
          drop.count = e.get<Item>().count;
          drop.block = block;
          drop.made = e.position;
          drop.offsetMade = e.position - playerEntity().position;
        }
        drop.highest = std::max(drop.highest, e.position.y);
        const std::vector<EntityID>& near = gCore->playerController->mNearbyItems;
        drop.everNear = drop.everNear || std::find(near.begin(), near.end(), id) != near.end();
      }
    };

    int dug = 0;
    for (int level = ground; dug < 20; --level) {
      for (const int dx : {1, -1, 0}) {
        if (dug == 20) break;
        ASSERT_EQ(gCore->world->getBlock(static_cast<std::uint32_t>(x + dx), static_cast<std::uint32_t>(level)).type,
                  soil);
        dig(x + dx, level);
        ++dug;
        // The swings of the next block take a few frames at this rate.
        for (int frame = 0; frame < 8; ++frame) {
          game->runFrames(1, kStep);
          follow(dug);
        }
      }
    }
    for (int frame = 0; frame < 40; ++frame) {
      game->runFrames(1, kStep);
      follow(dug);
    }

    std::map<std::string, int> dropped;
    for (const auto& [id, drop] : drops) dropped[drop.kind] += drop.count;
    EXPECT_EQ(dropped[kinds[0]], 20) << "each soil block drops itself";
    std::ostringstream lost;
    int lostCount = 0;
    const sf::Vector2<double> feet = playerEntity().position;
    for (const auto& [id, drop] : drops) {
      if (!gCore->entitySystem->has(id)) continue;  // merged into a carried stack
      Entity& e = gCore->entitySystem->getEntity(id);
      if (!e.has<Item>() || e.get<Item>().inInventory || e.get<Item>().marked) continue;
      ++lostCount;
      const std::vector<EntityID>& near = gCore->playerController->mNearbyItems;
      const bool inList = std::find(near.begin(), near.end(), id) != near.end();
      const Physics& body = e.get<Physics>();
      lost << "\n  " << drop.kind << " of block " << drop.block << ": made at " << drop.offsetMade.x << ","
           << drop.offsetMade.y << " from the feet, up to " << drop.highest - drop.made.y << "; lies at "
           << e.position.x - feet.x << "," << e.position.y - feet.y << " from the feet (cell "
           << std::floor(e.position.x) << "," << std::floor(e.position.y) << "), velocity " << body.bodyVelocity.x
           << "," << body.bodyVelocity.y << ", pickup delay " << e.get<Item>().pickupDelay
           << (inList ? ", in the pickup list" : ", not in the pickup list")
           << (drop.everNear ? "" : " (never was)");
    }
    for (const std::string& kind : kinds) {
      EXPECT_EQ(carried(kind) - before[kind], dropped[kind]) << kind << lost.str();
    }
    EXPECT_EQ(lostCount, 0) << "the player at " << feet.x - start.x << "," << feet.y - start.y
                            << " from the start; drops left:" << lost.str();
    EXPECT_EQ(game->gameErrors(), 0);
  }
}

// A wall decoration no swing strikes (mushrooms on the rock behind a block)
// under the pointer gives the pointer up to the block in front: the held
// left button breaks the block, where the decoration used to take every
// swing and the block could never be mined.
TEST_F(DigDrops, ABlockUnderAWallDecorationIsMinedThroughIt) {
  enterTheFlat();
  if (HasFatalFailure()) return;
  holdInHotbar("item/minipick", 1);
  if (HasFatalFailure()) return;
  const std::uint16_t soil = gCore->blockManager->findBlockId("block/soil");
  const std::uint16_t wall = gCore->blockManager->findWallId("block/basalt_wall");
  ASSERT_NE(soil, 0);
  const sf::Vector2<double> p = playerEntity().position;
  const int x = FloorToInt(p.x) + 1;
  const int y = FloorToInt(p.y) + 1;
  setCell(x, y, soil);
  if (wall != 0) {
    gCore->world->setBackgroundBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), Block(wall));
  }
  game->runFrames(2);
  WorldObjectInfo info;
  info.kind = WorldObjectType::WorldObject;
  info.type = GetResourceID("wo/moss_wall_edge_mushrooms_top");
  info.x = info.attachX = x;
  info.y = info.attachY = y;
  const EntityID mushrooms = CreateWorldObject(info);
  ASSERT_NE(mushrooms, InvalidID);
  game->runFrames(5);

  pointAtCell(x, y);
  if (HasFatalFailure()) return;
  ASSERT_EQ(game->scene().mHoverEntity, mushrooms) << "the decoration is under the pointer";
  const auto broken = [x, y] {
    return gCore->world->getBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)).type == 0;
  };
  game->scene().handleEvent(Button(sf::Mouse::Left, true));
  for (int frame = 0; frame < 600 && !broken(); ++frame) game->runFrames(1);
  game->scene().handleEvent(Button(sf::Mouse::Left, false));
  EXPECT_TRUE(broken()) << "the block behind the decoration stayed";
  EXPECT_EQ(game->gameErrors(), 0);
}

}  // namespace
}  // namespace tq::test
