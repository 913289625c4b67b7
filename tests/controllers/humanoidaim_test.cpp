// Where a held attachable item hangs near the aim point (doors included), the
// muzzle of a held ranged item, and the right arm's pose for the held item.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controllers/support/humanoidactions_world.h"
#include "support/capture_logger.h"
#include "support/test_resources.h"
#include "tq/common/gameerror.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/humanoid.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/renderer/sprites/compositespritesystem.h"
#include "tq/renderer/sprites/spriteloader.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/worldobjectsystem.h"

namespace tq::test {
namespace {

constexpr int kHeld = 1;

class HumanoidAim : public HumanoidActionsTest {
 protected:
  void SetUp() override {
    extraMaps.push_back(Map("sprite/test/gun", HumanoidPartModes()));
    extraMaps.push_back(Map("sprite/test/plain", {Mode("e___", {Frame(0, 0, 8, 8, 4, 8)})}));
    HumanoidActionsTest::SetUp();
    actor = makeActor();
  }

  Humanoid& h() { return humanoid(actor); }

  // An attachable item type allowing the named sides ("nsew").
  ItemInfo& attachable(const std::string& name, const std::string& sides) {
    ItemInfo& info = itemType(name, ItemType::Attachable);
    info.attachPoints.north = sides.find('n') != std::string::npos;
    info.attachPoints.south = sides.find('s') != std::string::npos;
    info.attachPoints.east = sides.find('e') != std::string::npos;
    info.attachPoints.west = sides.find('w') != std::string::npos;
    return info;
  }
  // An empty cell with stone on the named sides.
  void pocket(int x, int y, const std::string& sides) {
    if (sides.find('n') != std::string::npos) setCell(x, y + 1, stone);
    if (sides.find('s') != std::string::npos) setCell(x, y - 1, stone);
    if (sides.find('e') != std::string::npos) setCell(x + 1, y, stone);
    if (sides.find('w') != std::string::npos) setCell(x - 1, y, stone);
  }
  // A held item showing the sprite at the drawn transform.
  void holdSprite(const std::string& sprite, sf::Vector2<double> at, sf::Vector2f scale, double rotation) {
    itemType("item/test_gun", ItemType::Ranged);
    const EntityID item = giveItem(actor, kHeld, "item/test_gun");
    const SpriteMap* map = gCore->spriteLoader->findSpriteMap(GetResourceID(sprite));
    ASSERT_NE(map, nullptr);
    GetEntity(item).add(SpriteDriver(*map));
    GetEntity(item).add(Renderable());
    SpriteDriver& driver = GetEntity(item).get<SpriteDriver>();
    driver.initialised = true;
    driver.animation = FourCC(std::string("e___"));
    Renderable& r = GetEntity(item).get<Renderable>();
    r.renderPosition = at;
    r.renderScale = scale;
    r.renderRotation = rotation;
    h().heldSlot = kHeld;
  }

  EntityID actor = InvalidID;
  std::vector<WOInfo> objectTypes;
};

struct Found {
  bool found;
  int x, y, dx, dy;
};

Found Find(const ItemInfo& info, sf::Vector2<double> aim, int hx, int hy) {
  Found f{false, 0, 0, 0, 0};
  f.found = FindAttachPoint(&info, aim, f.x, f.y, f.dx, f.dy, hx, hy);
  return f;
}

TEST_F(HumanoidAim, TheAimedTriangleOfTheCellChoosesTheSide) {
  pocket(400, 305, "nsew");
  const ItemInfo& any = attachable("item/test_any", "nsew");
  const ItemInfo& eastOnly = attachable("item/test_east", "e");
  struct Case {
    double fx, fy;
    int dx, dy;
  };
  const std::vector<Case> cases = {
      {0.8, 0.1, 0, -1},  // lower right
      {0.8, 0.5, 1, 0},   // upper right
      {0.3, 0.9, 0, 1},   // upper left
      {0.1, 0.3, -1, 0},  // lower left
  };
  for (const Case& c : cases) {
    const Found f = Find(any, {400 + c.fx, 305 + c.fy}, 400, 305);
    EXPECT_TRUE(f.found);
    EXPECT_EQ(f.x, 400);
    EXPECT_EQ(f.y, 305);
    EXPECT_EQ(f.dx, c.dx) << c.fx << ", " << c.fy;
    EXPECT_EQ(f.dy, c.dy) << c.fx << ", " << c.fy;
    const Found east = Find(eastOnly, {400 + c.fx, 305 + c.fy}, 400, 305);
    EXPECT_TRUE(east.found);
    EXPECT_EQ(east.dx, 1);
    EXPECT_EQ(east.dy, 0);
  }
}

TEST_F(HumanoidAim, OtherAllowedSidesAreTriedWhenThePreferredFails) {
  pocket(400, 305, "w");
  const ItemInfo& any = attachable("item/test_any", "nsew");
  // Preferred east; south and east fail, west holds.
  const Found f = Find(any, {400.8, 305.5}, 400, 305);
  EXPECT_TRUE(f.found);
  EXPECT_EQ(f.dx, -1);
  EXPECT_EQ(f.dy, 0);
  // An item without sides tries below the cell only.
  const ItemInfo& none = attachable("item/test_none", "");
  EXPECT_FALSE(Find(none, {400.8, 305.5}, 400, 305).found);
  pocket(410, 305, "s");
  const Found below = Find(none, {410.3, 305.9}, 410, 305);
  EXPECT_TRUE(below.found);
  EXPECT_EQ(below.dy, -1);
}

TEST_F(HumanoidAim, TheSearchStaysInReachAndGoesDownTwoCells) {
  const ItemInfo& torch = attachable("item/test_torch", "s");
  pocket(406, 305, "s");
  pocket(405, 305, "s");
  EXPECT_FALSE(Find(torch, {406.5, 305.5}, 400, 305).found) << "six columns across";
  EXPECT_TRUE(Find(torch, {405.5, 305.5}, 400, 305).found);
  EXPECT_FALSE(Find(torch, {405.5, 305.5}, 400, 313).found) << "eight rows down";
  EXPECT_TRUE(Find(torch, {405.5, 305.5}, 400, 297).found) << "eight rows up";
  EXPECT_FALSE(Find(torch, {405.5, 305.5}, 400, 296).found) << "nine rows up";

  // A blocked aim cell and the one below it: the third try finds the floor.
  setCell(420, 307, stone);
  setCell(420, 306, stone);
  pocket(420, 305, "s");
  const Found f = Find(torch, {420.5, 307.5}, 420, 305);
  EXPECT_TRUE(f.found);
  EXPECT_EQ(f.y, 305);
  setCell(420, 304, 0);
  EXPECT_FALSE(Find(torch, {420.5, 307.5}, 420, 305).found);
}

TEST_F(HumanoidAim, ADoorNeedsFloorCeilingAndAFreeOpening) {
  WOInfo& door = objectTypes.emplace_back();
  door.id = GetResourceID("wo/test_door");
  door.resourceName = "wo/test_door";
  door.type = WOType::Door;
  door.doorSize = 4;
  ASSERT_TRUE(RegisterTestResource(door.id, door.resourceName, door));
  ItemInfo& item = attachable("item/test_door", "s");
  item.wo = door.id;

  pocket(430, 305, "s");
  EXPECT_FALSE(Find(item, {430.5, 305.5}, 430, 305).found) << "no ceiling";
  setCell(430, 309, stone);  // above the top cell, 308
  EXPECT_TRUE(Find(item, {430.5, 305.5}, 430, 305).found);
  setCell(430, 307, stone);
  EXPECT_FALSE(Find(item, {430.5, 305.5}, 430, 305).found) << "a block in the opening";
  setCell(430, 307, 0);
  gCore->worldObjectSystem->addToMap(gCore->worldObjectSystem->mObjectCells, actor, 430, 306);
  EXPECT_FALSE(Find(item, {430.5, 305.5}, 430, 305).found) << "an object in the opening";
  // Other kinds of door are not tested.
  door.type = WOType::HDoor;
  EXPECT_TRUE(Find(item, {430.5, 305.5}, 430, 305).found);
}

TEST_F(HumanoidAim, TheHumanoidsSearchStartsFromItsCell) {
  attachable("item/test_torch", "s");
  giveItem(actor, kHeld, "item/test_torch");
  hold(actor, kHeld);
  int x = 0, y = 0, dx = 0, dy = 0;
  // Standing in (384, 300): five columns right is in reach, six is not.
  EXPECT_TRUE(FindHumanoidAttachPoint(actor, {389.5, 300.5}, x, y, dx, dy));
  EXPECT_EQ(x, 389);
  EXPECT_EQ(y, 300);
  EXPECT_FALSE(FindHumanoidAttachPoint(actor, {390.5, 300.5}, x, y, dx, dy));
  EXPECT_FALSE(FindHumanoidAttachPoint(InvalidID, {389.5, 300.5}, x, y, dx, dy));
  const EntityID other = makeEntity("not a humanoid", {384.5, 300.0}).id;
  EXPECT_FALSE(FindHumanoidAttachPoint(other, {389.5, 300.5}, x, y, dx, dy));
  entities().removeEntity(actor, 5);
  EXPECT_FALSE(FindHumanoidAttachPoint(actor, {389.5, 300.5}, x, y, dx, dy));
}

TEST_F(HumanoidAim, NoItemInfoIsAGameError) {
  int x = 0, y = 0, dx = 0, dy = 0;
  LogCapture log;
  EXPECT_THROW(FindAttachPoint(nullptr, {400.5, 305.5}, x, y, dx, dy, 400, 305), GameError);
  EXPECT_TRUE(log.contains("Check failed: (info != nullptr): "));
}

TEST_F(HumanoidAim, TheMuzzleIsTheHeldSpritesAttachPoint) {
  sf::Vector2<double> base, offset;
  // The point (0.25, 0.75) from the sprite's origin, drawn at scale 2 and
  // turned a quarter.
  holdSprite("sprite/test/gun", {390.0, 305.0}, {2.0f, 2.0f}, 90.0);
  GetHumanoidMuzzle(base, offset, GetEntity(actor), h());
  EXPECT_EQ(base, sf::Vector2<double>(390.0, 305.0));
  EXPECT_NEAR(offset.x, -1.5, 1e-5);
  EXPECT_NEAR(offset.y, 0.5, 1e-5);
  // Mirrored.
  holdSprite("sprite/test/gun", {390.0, 305.0}, {-1.0f, 1.0f}, 0.0);
  GetHumanoidMuzzle(base, offset, GetEntity(actor), h());
  EXPECT_NEAR(offset.x, -0.25, 1e-6);
  EXPECT_NEAR(offset.y, 0.75, 1e-6);
}

TEST_F(HumanoidAim, WithoutAnAttachPointTheShotLeavesTheBody) {
  holdSprite("sprite/test/plain", {390.0, 305.0}, {1.0f, 1.0f}, 0.0);
  sf::Vector2<double> base, offset;
  {
    LogCapture log;
    GetHumanoidMuzzle(base, offset, GetEntity(actor), h());
    EXPECT_TRUE(log.contains("Ranged weapon sprite needs a pivot to fire out of!"));
  }
  EXPECT_EQ(base, GetEntity(actor).position);
  EXPECT_EQ(offset, sf::Vector2<double>(0.0, 0.0));
  // Nothing in hand: the body, silently.
  h().heldSlot = 5;
  LogCapture log;
  GetHumanoidMuzzle(base, offset, GetEntity(actor), h());
  EXPECT_EQ(base, GetEntity(actor).position);
  EXPECT_EQ(offset, sf::Vector2<double>(0.0, 0.0));
  EXPECT_FALSE(log.contains("needs a pivot"));
}

TEST_F(HumanoidAim, TheArmTakesThePoseOfTheBodysState) {
  itemType("item/test_sword", ItemType::Melee).melee.attackType = AttackType::Slash;
  giveItem(actor, kHeld, "item/test_sword");
  hold(actor, kHeld);
  const int rarm = h().parts.rarm;
  const int rhan = h().parts.rhan;
  SpriteDriver& arm = GetEntity(GetCompositePartEntity(actor, rarm)).get<SpriteDriver>();
  struct Case {
    const char* name;
    bool ladder, standing, walking, bulky, shield;
    int style;
    const char* pose;
    bool playing;
  };
  const std::vector<Case> cases = {
      {"on a ladder", true, true, true, false, false, 1, "ladd", false},
      {"walking", false, true, true, false, false, 1, "run_", true},
      {"walking in bulky armour", false, true, true, true, false, 1, "runa", true},
      {"walking with a shield", false, true, true, false, true, 1, "runa", true},
      {"walking with a spear", false, true, true, false, false, 3, "runa", true},
      {"standing", false, true, false, false, false, 1, "side", false},
      {"in the air", false, false, true, false, false, 1, "side", false},
  };
  for (const bool right : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      Humanoid& o = h();
      o.facingRight = right ? 1 : 0;
      o.handsDisabled = c.ladder;
      o.standing = c.standing;
      o.walking = c.walking;
      o.armourBulky = c.bulky;
      o.wornGroups[2].worn = c.shield;
      o.swingStyle = c.style;
      SetCompositePartRotation(actor, rarm, 30.0);
      SetCompositePartPlayOnce(actor, rarm, true, false);
      SetCompositePartPlaying(actor, rarm, !c.playing);
      controller().resetArmPose(h());
      EXPECT_EQ(GetCompositePartAnimation(actor, rarm), FourCC(std::string(c.pose)));
      EXPECT_EQ(arm.playing, c.playing);
      if (c.playing) {
        EXPECT_FALSE(arm.playOnce);
      }
      EXPECT_EQ(GetCompositePartRotation(actor, rarm), 0.0);
      EXPECT_EQ(IsCompositePartFlipped(actor, rarm), !right);
      EXPECT_EQ(IsCompositePartFlipped(actor, rhan), !right);
    }
  }
}

TEST_F(HumanoidAim, ARangedItemIsAimedNotPosed) {
  itemType("item/test_bow", ItemType::Ranged);
  giveItem(actor, kHeld, "item/test_bow");
  const int rarm = h().parts.rarm;
  h().handsDisabled = true;
  hold(actor, kHeld);
  SetCompositePartAnimation(actor, rarm, FourCC(std::string("jump")));
  controller().resetArmPose(h());
  // Aimed (on a ladder, 45 degrees down), not posed for the ladder.
  EXPECT_EQ(GetCompositePartAnimation(actor, rarm), FourCC(std::string("e___")));
  EXPECT_EQ(GetCompositePartRotation(actor, rarm), -45.0);
  // While the shot's swing runs the arm is left as it is.
  SetCompositePartAnimation(actor, rarm, FourCC(std::string("jump")));
  h().swinging = true;
  controller().resetArmPose(h());
  EXPECT_EQ(GetCompositePartAnimation(actor, rarm), FourCC(std::string("jump")));
}

}  // namespace
}  // namespace tq::test
