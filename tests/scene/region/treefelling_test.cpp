// Felling the trees the first regions grow, as a player does it: each tree
// template of the start house's and the forests' kinds stamped by the
// generator's own tree stamp onto the ground of a flat region, its trunk cut
// at the foot with a held left button on the pointer, column by column. A
// felled tree leaves no wood standing on nothing: the trunk above the cut,
// the wood its crown carries off the trunk's column and the leaves of its
// crown all come down, the wood as lumber, and only the stump stays.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "scene/support/mouse_button_event.h"
#include "scene/support/package_game.h"
#include "scene/support/player_input.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/random/random.h"
#include "tq/component/item.h"
#include "tq/generator/toolkit/treeplacement.h"
#include "tq/physics/physicsoperations.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/world/array2d.h"
#include "tq/world/blockdatabase.h"
#include "tq/world/blockinfo.h"
#include "tq/world/wgarch.h"
#include "tq/world/world.h"
#include "tq/world/worldqueries.h"

namespace tq::test {
namespace {

// Where the trees are grown, in columns right of the region's spawn.
constexpr int kSite = 12;
// The box cleared round a tree: wide and high enough for the mega tree.
constexpr int kSiteWidth = 24;
constexpr int kSiteHeight = 40;

std::vector<std::uint16_t> Ids(std::initializer_list<const char*> names) {
  std::vector<std::uint16_t> ids;
  for (const char* name : names) {
    const std::uint16_t id = FindForegroundBlockId(name);
    EXPECT_NE(id, 0) << name;
    ids.push_back(id);
  }
  return ids;
}

bool In(const std::vector<std::uint16_t>& ids, std::uint16_t type) {
  return std::find(ids.begin(), ids.end(), type) != ids.end();
}

const std::vector<std::uint16_t>& Wood() {
  static const std::vector<std::uint16_t> ids =
      Ids({"LUMBER", "LUMBER_SLOPE", "GHOST_LUMBER", "GHOST_LUMBER_SLOPE", "IRONOAK_LUMBER", "IRONOAK_LUMBER_SLOPE",
           "BLOODOAK_LUMBER", "BLOODOAK_LUMBER_SLOPE"});
  return ids;
}
const std::vector<std::uint16_t>& Leaves() {
  static const std::vector<std::uint16_t> ids =
      Ids({"LEAVES", "LEAVES_SLOPE", "GHOST_LEAVES", "GHOST_LEAVES_SLOPE", "IRONOAK_LEAVES", "IRONOAK_LEAVES_SLOPE",
           "BLOODOAK_LEAVES", "BLOODOAK_LEAVES_SLOPE"});
  return ids;
}

class TreeFelling : public PackageGameTest {
 protected:
  // Each tree grows in a new game of the flat region, its player with an
  // axe in hand.
  void newFlat() {
    game.reset();
    ground = 0;
    enterTheFlat(11, 1401u, [this] { findGround(); });
    if (setUpStopped()) return;
    player = game->scene().mEventState.mPlayerEntity;
    PutInHotbar(game->scene(), player, "item/axe", 0, [this](int frames) { game->runFrames(frames); });
  }

  // The flat region's ground: the highest solid cell of the spawn's column.
  void findGround() {
    World& world = *gCore->world;
    middle = world.spawnX;
    for (int y = world.bounds.top; y > world.bounds.top - world.bounds.height && ground == 0; --y) {
      const Block b = world.getBlock(static_cast<std::uint32_t>(middle), static_cast<std::uint32_t>(y));
      if (b.type != 0 && GetBlockInfo(b.type, true).collision == COLLISION_TYPE_FULL) ground = y;
    }
  }

  Block cell(int x, int y) const {
    return gCore->world->getBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
  }
  void setCell(int x, int y, Block block) {
    gCore->world->setBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), block);
  }

  // The template grown as the forest grows it, on soil, and copied onto the
  // ground with the box's left edge at column `left` (its middle column is
  // the template's anchor); the columns of its trunk's foot (the wood on the
  // ground's first row); false when the stamp failed.
  bool grow(const char* name, int kind, int left, std::vector<int>& foot) {
    const Template* tree = GetTemplateByName(name);
    if (tree == nullptr) {
      ADD_FAILURE() << "no template " << name;
      return false;
    }
    constexpr int kGround = 4;  // soil in rows 0 .. kGround - 1
    Array2D<BlockData> grid(kSiteWidth, kSiteHeight, BlockData());
    for (int x = 0; x < kSiteWidth; ++x) {
      for (int y = 0; y < kGround; ++y) grid.at(x, y).foreground = Block(FindForegroundBlockId("SOIL"));
    }
    Random random(5);
    if (!TryPlaceTree(grid, random, tree, kSiteWidth / 2, kGround, kind).success) {
      ADD_FAILURE() << name << " was not grown";
      return false;
    }
    for (int x = 0; x < kSiteWidth; ++x) {
      for (int y = kGround; y < kSiteHeight; ++y) {
        const int wy = ground + 1 + (y - kGround);
        if (!grid.at(x, y).empty()) setCell(left + x, wy, grid.at(x, y).foreground);
        if (y == kGround && In(Wood(), grid.at(x, y).foreground.type)) foot.push_back(left + x);
      }
    }
    game->runFrames(2);
    return true;
  }

  // The player beside the foot, the pointer on the cell and the left button
  // held until it gives way.
  void cut(int x, int y) {
    const int stand = x - 2;
    Entity& body = gCore->entitySystem->getEntity(player);
    body.position = {stand + 0.5, ground + 1.0};
    SetEntityPosition(player, stand + 0.5, ground + 1.0, true);
    SetEntityVelocity(player, 0.0, 0.0);
    game->runFrames(30);  // the camera come to rest over the player
    PointAtWorld({x + 0.5, y + 0.5}, 6, [this] { game->runFrames(1); });
    game->runFrames(2);
    const sf::Vector2<double> seen = GetMouseWorldPosition();
    ASSERT_EQ(FloorToInt(seen.x), x) << "the pointer is not on the foot";
    ASSERT_EQ(FloorToInt(seen.y), y);
    const std::uint16_t was = cell(x, y).type;
    game->scene().handleEvent(Button(sf::Mouse::Left, true));
    // The pointer kept on the foot as the camera follows the player.
    for (int i = 0; i < 600 && cell(x, y).type == was; ++i) {
      PointAtWorld({x + 0.5, y + 0.5}, 2);
      game->runFrames(1);
    }
    game->scene().handleEvent(Button(sf::Mouse::Left, false));
    ASSERT_NE(cell(x, y).type, was) << "the foot at " << x << " was not cut";
    game->runFrames(10);
  }

  int count(const std::vector<std::uint16_t>& types, int fromX, int toX) const {
    int n = 0;
    for (int x = fromX; x <= toX; ++x) {
      for (int y = ground + 1; y < ground + kSiteHeight; ++y) n += In(types, cell(x, y).type) ? 1 : 0;
    }
    return n;
  }

  // Lumber items anywhere: in the world and carried.
  static int lumber() {
    static const ResourceID kind = GetResourceID("item/lumber");
    int count = 0;
    for (Item& item : gCore->entitySystem->getComponentArray<Item>()) {
      if (item.id != InvalidComponentID && !item.marked && item.itemInfoId == kind) count += item.count;
    }
    return count;
  }
  int middle = 0;
  int ground = 0;
  EntityID player = InvalidID;
};

TEST_F(TreeFelling, AFelledTreeOfEveryKindTheFirstRegionsGrowLeavesNoWoodInTheAir) {
  // Kind 0: the start house's medium trees and the forests' common trees;
  // 8 ironoak, 9 bloodoak (the match trees restamped), 10 pine.
  struct Case {
    const char* name;
    int kind;
  };
  std::vector<Case> cases;
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (int i = 1; i <= 5; ++i) all.push_back("template/tree/tree_s" + std::to_string(i));
    for (int i = 1; i <= 5; ++i) all.push_back("template/tree/tree_m" + std::to_string(i));
    for (int i = 1; i <= 7; ++i) all.push_back("template/tree/tree_l" + std::to_string(i));
    all.push_back("template/tree/tree_mega");
    return all;
  }();
  for (const std::string& name : names) cases.push_back({name.c_str(), 0});
  cases.push_back({"template/tree/ironoak_m1", 8});
  cases.push_back({"template/tree/ironoak_m2", 8});
  cases.push_back({"template/tree/ironoak_m3", 8});
  for (const char* name : {"template/more_trees/match_1", "template/more_trees/match_2", "template/more_trees/match_3",
                           "template/more_trees/match_4", "template/more_trees/match_5", "template/more_trees/match_6"}) {
    cases.push_back({name, 9});
  }
  for (const char* name : {"template/more_trees/pine_1", "template/more_trees/pine_2", "template/more_trees/pine_3"}) {
    cases.push_back({name, 10});
  }

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    newFlat();
    if (HasFatalFailure()) return;
    ASSERT_GT(ground, 0);
    const int left = middle + kSite;
    std::vector<int> foot;
    if (!grow(c.name, c.kind, left, foot)) continue;
    ASSERT_FALSE(foot.empty());
    int wood = 0;
    for (int x = left; x < left + kSiteWidth; ++x) {
      for (int y = ground + 1; y < ground + kSiteHeight; ++y) wood += In(Wood(), cell(x, y).type) ? 1 : 0;
    }
    ASSERT_GT(wood, 0);

    for (const int x : foot) {
      cut(x, ground + 1);
      if (HasFatalFailure()) return;
    }
    game->runFrames(240);

    // Nothing of the tree stays over its cut foot: no wood (it would stand
    // on nothing) and none of its leaves.
    std::set<std::pair<int, int>> woodLeft;
    int leavesLeft = 0;
    for (int x = left; x < left + kSiteWidth; ++x) {
      for (int y = ground + 1; y < ground + kSiteHeight; ++y) {
        const std::uint16_t type = cell(x, y).type;
        if (In(Wood(), type)) woodLeft.insert({x - left, y - ground});
        if (In(Leaves(), type)) ++leavesLeft;
      }
    }
    std::string where;
    for (const auto& [x, y] : woodLeft) where += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
    EXPECT_TRUE(woodLeft.empty()) << woodLeft.size() << " wood cells left in the air, at (column, row):" << where;
    EXPECT_EQ(leavesLeft, 0) << "leaves of the felled tree stay";
    EXPECT_EQ(lumber(), wood) << "one lumber for each cell of wood";

  }
  EXPECT_EQ(game->gameErrors(), 0);
}

// A forest's trees whose crowns grew into each other: felling one takes the
// leaves nearer to its wood and leaves the other whole, and a bush, leaves
// resting on the ground, keeps what the pulled leaf did not hold.
TEST_F(TreeFelling, AFelledTreeLeavesItsNeighbourAndABushItsLeaves) {
  newFlat();
  if (HasFatalFailure()) return;
  ASSERT_GT(ground, 0);
  // Two small trees, trunks five columns apart: crowns five wide, side by side.
  const int left = middle + kSite;
  std::vector<int> felled;
  std::vector<int> neighbour;
  ASSERT_TRUE(grow("template/tree/tree_s1", 0, left, felled));
  ASSERT_TRUE(grow("template/tree/tree_s1", 0, left + 5, neighbour));
  ASSERT_EQ(felled.size(), 1u);
  ASSERT_EQ(neighbour.size(), 1u);
  const int trunk = felled.front();
  const int neighbourWood = count(Wood(), trunk + 3, trunk + 7);
  const int neighbourLeaves = count(Leaves(), trunk + 3, trunk + 7);
  ASSERT_GT(neighbourLeaves, 0);
  // A bush on the other side of the spawn.
  std::vector<int> none;
  const int bushLeft = middle - kSite - kSiteWidth;
  ASSERT_TRUE(grow("template/tree/bush_3", 0, bushLeft, none));
  const int bush = bushLeft + kSiteWidth / 2;
  const int bushLeaves = count(Leaves(), bush - 3, bush + 3);
  ASSERT_GT(bushLeaves, 3);

  cut(trunk, ground + 1);
  if (HasFatalFailure()) return;
  game->runFrames(240);
  EXPECT_EQ(count(Wood(), trunk - 3, trunk + 2), 0) << "the felled tree's wood stays";
  EXPECT_EQ(count(Leaves(), trunk - 3, trunk + 1), 0) << "the felled tree's own leaves stay";
  EXPECT_EQ(count(Wood(), trunk + 3, trunk + 7), neighbourWood) << "the neighbour lost wood";
  EXPECT_EQ(count(Leaves(), trunk + 3, trunk + 7), neighbourLeaves) << "the neighbour lost leaves";

  // The bush's bottom-left leaf, and the one it held, go; the rest stays.
  ASSERT_TRUE(In(Leaves(), cell(bush - 2, ground + 1).type));
  cut(bush - 2, ground + 1);
  if (HasFatalFailure()) return;
  game->runFrames(120);
  EXPECT_EQ(count(Leaves(), bush - 3, bush + 3), bushLeaves - 2) << "the bush was swept away";
  EXPECT_EQ(game->gameErrors(), 0);
}

}  // namespace
}  // namespace tq::test
