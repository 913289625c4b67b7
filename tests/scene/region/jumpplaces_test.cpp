// Jumps a player makes where players found Space doing little or nothing,
// played with the held key as the keyboard reports it: beside doors, closed
// and open, by cobwebs, under hanging moss, on platforms, moss ledges and a
// moss ladder's top, and at a forest arrival made of all of these. With
// nothing solid over the head and no cobweb on the body, a held jump lifts
// the body at least three cells; a block in the head sensor refuses it and a
// cobweb the body is in holds it down, as the rules have it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "scene/support/player_input.h"
#include "scene/support/package_game.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/interactive.h"
#include "tq/game/items/itemfactory.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicsoperations.h"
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

class JumpPlaces : public PackageGameTest {
 protected:
  void SetUp() override {
    PackageGameTest::SetUp();
    if (setUpStopped()) return;
    freshGame();
  }
  void freshGame() {
    game.reset();
    ground = 0;
    enterTheFlat(7, 1301u, [this] { findGround(); });
  }

 public:  // the places' builders use these
  void findGround() {
    World& world = *gCore->world;
    middle = world.spawnX;
    for (int y = world.bounds.top; y > world.bounds.top - world.bounds.height && ground == 0; --y) {
      const Block b = world.getBlock(static_cast<std::uint32_t>(middle), static_cast<std::uint32_t>(y));
      if (b.type != 0 && GetBlockInfo(b.type, true).collision == COLLISION_TYPE_FULL) ground = y;
    }
  }

  RegionScene& scene() { return game->scene(); }
  EntityID player() { return scene().mEventState.mPlayerEntity; }
  Entity& body() { return gCore->entitySystem->getEntity(player()); }
  Physics& physics() { return body().get<Physics>(); }
  sf::Vector2<double> at() { return body().position; }

  void hold(std::initializer_list<InputAction> actions) { EXPECT_TRUE(HoldActions(actions)) << "an action has no key"; }
  void moveTo(double x, double y) {
    body().position = {x, y};
    SetEntityPosition(player(), x, y, true);
    SetEntityVelocity(player(), 0.0, 0.0);
  }
  // A block as the game writes one (the physics world gets it too).
  void put(int x, int y, const char* name) {
    EvSetBlock set;
    set.type = name == nullptr ? 0 : gCore->blockManager->findBlockId(name);
    EXPECT_TRUE(name == nullptr || set.type != 0) << name;
    set.x = static_cast<std::uint32_t>(x);
    set.y = static_cast<std::uint32_t>(y);
    scene().stream(set);
  }
  void backWall(int x0, int x1, int y0, int y1) {
    const std::uint16_t wall = gCore->blockManager->findWallId("block/basalt_wall");
    for (int x = x0; x <= x1; ++x) {
      for (int y = y0; y <= y1; ++y) {
        gCore->world->setBackgroundBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), Block(wall));
      }
    }
  }
  EntityID door(const char* type, const char* sprite, int x, int y) {
    game->runFrames(2);  // the blocks around it first
    WorldObjectInfo info;
    info.kind = WorldObjectType::WorldObject;
    info.type = GetResourceID(type);
    if (sprite != nullptr) info.sprite = GetResourceID(sprite);
    info.x = x;
    info.y = y;
    info.attachX = x;
    info.attachY = y - 1;
    const EntityID id = CreateWorldObject(info);
    game->runFrames(5);
    return id;
  }

  // Opened as the player's press on it opens it, the player standing
  // beside it.
  void open(EntityID door) {
    const sf::Vector2<double> p = gCore->entitySystem->getEntity(door).position;
    moveTo(p.x + 2.0, p.y + 0.05);
    game->runFrames(30);
    EvActivateWorldObject use;
    use.who = player();
    use.what = door;
    use.forceOpen = true;
    scene().stream(use);
    game->runFrames(30);
    ASSERT_TRUE(gCore->entitySystem->getEntity(door).has<Interactive>());
    ASSERT_TRUE(gCore->entitySystem->getEntity(door).get<Interactive>().open);
  }

  int middle = 0;
  int ground = 0;
};

// Each place built on the flat ground left of the region's middle (the column
// x, the floor's top row f), the body stood in it, and Space held for a
// second and a half: the highest the feet go over where they stood.
struct Place {
  const char* name;
  std::function<void(JumpPlaces&, int x, int f)> build;
  double dx;       // the body's x from the column's left side
  double stand;    // the feet's height over the floor's top
  double atLeast;  // the rise a held jump must reach there
  double below;    // and must stay under (the rules' own limits)
};

// A wooden door on the floor in its frame: a stone lintel over its four
// cells.
EntityID WoodenDoor(JumpPlaces& t, int x, int f) {
  t.put(x, f + 5, "block/stone");
  return t.door("wo/door_wooden", nullptr, x, f + 1);
}

void CaveDoor(JumpPlaces& t, int x, int f) {
  t.backWall(x - 3, x + 3, f + 1, f + 6);
  t.door("wo/door_internal_cave", "sprite/wo/door_internal_cave_2", x, f + 1);
}

const Place kPlaces[] = {
    {"the open ground", [](JumpPlaces&, int, int) {}, 0.5, 0.0, 3.0, 99.0},
    {"left of a closed wooden door", [](JumpPlaces& t, int x, int f) { WoodenDoor(t, x, f); }, -0.5, 0.0, 3.0, 99.0},
    {"right of a closed wooden door", [](JumpPlaces& t, int x, int f) { WoodenDoor(t, x, f); }, 1.5, 0.0, 3.0, 99.0},
    {"right of an open wooden door",
     [](JumpPlaces& t, int x, int f) {
       const EntityID door = WoodenDoor(t, x, f);
       t.open(door);
     },
     1.5, 0.0, 3.0, 99.0},
    // Up to the lintel four cells over the floor.
    {"in the doorway of an open wooden door",
     [](JumpPlaces& t, int x, int f) {
       const EntityID door = WoodenDoor(t, x, f);
       t.open(door);
     },
     0.5, 0.0, 1.4, 1.7},
    {"before a region door",
     [](JumpPlaces& t, int x, int f) {
       t.backWall(x - 3, x + 3, f + 1, f + 6);
       t.door("wo/door_internal", "sprite/wo/door_internal_wooden_bluestone", x, f + 1);
     },
     0.5, 0.0, 3.0, 99.0},
    {"before a cave door", CaveDoor, 0.5, 0.0, 3.0, 99.0},
    {"beside a cave door", CaveDoor, 1.4, 0.0, 3.0, 99.0},
    {"a cobweb beside the feet",
     [](JumpPlaces& t, int x, int f) {
       t.put(x - 1, f + 1, "block/cobweb");
       t.put(x + 1, f + 1, "block/cobweb");
     },
     0.5, 0.0, 3.0, 99.0},
    {"a cobweb beside the head", [](JumpPlaces& t, int x, int f) { t.put(x + 1, f + 3, "block/cobweb"); }, 0.5, 0.0,
     3.0, 99.0},
    {"on a platform",
     [](JumpPlaces& t, int x, int f) {
       for (int dx = -1; dx <= 1; ++dx) t.put(x + dx, f + 1, "block/platform");
     },
     0.5, 1.0, 3.0, 99.0},
    {"on a moss platform",
     [](JumpPlaces& t, int x, int f) {
       for (int dx = -1; dx <= 1; ++dx) t.put(x + dx, f + 1, "block/moss_platform");
     },
     0.5, 1.0, 3.0, 99.0},
    {"on a moss ladder's top",
     [](JumpPlaces& t, int x, int f) {
       t.put(x, f + 1, "block/ladder_moss");
       t.put(x, f + 2, "block/ladder_moss");
     },
     0.5, 2.0, 3.0, 99.0},
    {"under hanging moss",
     [](JumpPlaces& t, int x, int f) {
       t.put(x, f + 9, "block/stone");
       for (int y = f + 4; y <= f + 8; ++y) t.put(x, y, "block/hanging_moss");
     },
     0.5, 0.0, 3.0, 99.0},
    // As the first forest's arrival was: on a moss ledge before its cave
    // door, a cobweb beside the feet and another over the ledge's end.
    {"the forest arrival: moss ledge, cave door, webs",
     [](JumpPlaces& t, int x, int f) {
       for (int dx = -1; dx <= 1; ++dx) t.put(x + dx, f + 1, "block/moss_platform");
       CaveDoor(t, x, f + 1);
       t.put(x - 1, f + 2, "block/cobweb");
       t.put(x + 2, f + 3, "block/cobweb");
     },
     0.5, 1.0, 3.0, 99.0},
    // What the rules refuse or hold down: a block in the head sensor (0.8
    // over the head) refuses the jump; a cobweb the body is in halves it.
    {"a stone 0.6 over the head", [](JumpPlaces& t, int x, int f) { t.put(x, f + 4, "block/stone"); }, 0.5, 0.0, 0.0,
     0.2},
    {"in a cobweb", [](JumpPlaces& t, int x, int f) { t.put(x, f + 2, "block/cobweb"); }, 0.5, 0.0, 0.5, 3.0},
};

TEST_F(JumpPlaces, AHeldJumpLiftsTheBodyThreeCellsWhereNothingIsOverTheHead) {
  for (const Place& place : kPlaces) {
    SCOPED_TRACE(place.name);
    freshGame();
    ASSERT_FALSE(HasFatalFailure());
    const int x = middle - 8;
    place.build(*this, x, ground);
    game->runFrames(5);
    moveTo(x + place.dx, ground + 1.0 + place.stand + 0.05);
    game->runFrames(60);
    const double start = at().y;
    ASSERT_NEAR(start, ground + 1.0 + place.stand, 0.1) << "the body stands where the place has it";
    ASSERT_TRUE(physics().onGround);
    double top = start;
    hold({IA_JUMP});
    for (int frame = 0; frame < 90; ++frame) {
      game->runFrames(1);
      top = std::max(top, at().y);
    }
    hold({});
    EXPECT_GE(top - start, place.atLeast)
        << "head contacts " << physics().headContacts << ", webs " << physics().cobwebContacts;
    EXPECT_LT(top - start, place.below);
    EXPECT_EQ(game->gameErrors(), 0);
  }
}

}  // namespace
}  // namespace tq::test
