// Bridges over a gap between two cliffs of a small world: where the posts and
// planks go and how far each plank sags, what each bridge type is made of,
// building in either direction, and every reason a bridge is refused.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "physics/support/physics_world.h"
#include "game/warning_switch.h"
#include "renderer/installed_sprites.h"
#include "renderer/sprite_fixtures.h"
#include "support/capture_logger.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/bridge.h"
#include "tq/component/effectable.h"
#include "tq/component/health.h"
#include "tq/component/item.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/component/worldobject.h"
#include "tq/game/objects/bridges.h"
#include "tq/game/items/gameitemfactory.h"
#include "tq/game/items/itemglobals.h"
#include "tq/physics/physicscomponent.h"
#include "tq/system/entity/entity.h"
#include "tq/world/world.h"

namespace tq::test {
namespace {

class BridgesTest : public PhysicsWorldTest {
 protected:
  static constexpr int X = 300;
  static constexpr int Y = 300;

  void SetUp() override {
    PhysicsWorldTest::SetUp();
    blocks.simple("stone");
    blocks.simple("ramp", R"("geometry": "GEOMETRY_TYPE_SLOPED")");
    blocks.fg("stone").fg("ramp");
    installWorld();
    stone = blocks.id("stone");
    ramp = blocks.id("ramp");
    useSprites(AllMaps());
  }

  void TearDown() override {
    sprites.uninstall();
    PhysicsWorldTest::TearDown();
  }

  // Every plank map has one platform rectangle; posts show "west" or "east".
  static std::vector<SpriteDbFile::Map> AllMaps() {
    std::vector<SpriteDbFile::Map> maps;
    for (const char* plank : {"sprite/wo/bridge_platform", "sprite/wo/bridge_2_platform",
                              "sprite/wo/bridge_4_platform", "sprite/wo/bridge_3_platform"}) {
      SpriteDbFile::Map map = Map(plank, {Mode("wrld", {Frame(0, 0, 8, 8, 0, 8)})});
      map.header.platformRects[0].x = 0;
      map.header.platformRects[0].y = -7;
      map.header.platformRects[0].width = 8;
      map.header.platformRects[0].height = 2;
      maps.push_back(map);
    }
    for (const char* post : {"sprite/wo/bridge_post", "sprite/wo/bridge_2_post", "sprite/wo/bridge_3_post"}) {
      maps.push_back(Map(post, {Mode("west", {Frame(0, 0, 8, 16, 0, 16)}), Mode("east", {Frame(0, 0, 8, 16, 0, 16)})}));
    }
    return maps;
  }

  void useSprites(std::vector<SpriteDbFile::Map> maps) { sprites.use(std::move(maps)); }

  void solid(int x, int y, std::uint16_t type = 0) {
    world->setBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), Block(type != 0 ? type : stone));
  }
  // Ground three rows deep whose top row is Y - 1, from x0 to x1.
  void ground(int x0, int x1) {
    for (int x = x0; x <= x1; ++x) {
      for (int y = Y - 3; y < Y; ++y) solid(x, y);
    }
  }
  // A cliff ending at X (the start) and the far cliff beginning at X + dir * (span + 1).
  void gap(int span, int dir = 1) {
    world->clearChunk(1, 1);
    const int far = X + dir * (span + 1);
    if (dir > 0) {
      ground(X - 3, X);
      ground(far, far + 3);
    } else {
      ground(X, X + 3);
      ground(far - 3, far);
    }
  }

  Entity& E(EntityID id) { return entities().getEntity(id); }

  EntityID build(int maxLength, bool toRight, int type) {
    EntityID out = InvalidID;
    EXPECT_EQ(TryCreateBridge(out, maxLength, toRight, type, X, Y), out);
    return out;
  }

  // Each plank's sag in pixels, read back from its height (lowered: positive).
  std::vector<int> sags(const Bridge& bridge) {
    std::vector<int> found;
    for (EntityID plank : bridge.planks) {
      found.push_back(static_cast<int>(std::lround((Y - 1 - E(plank).position.y) * 8.0)));
    }
    return found;
  }

  std::uint16_t stone = 0;
  std::uint16_t ramp = 0;
  InstalledSprites sprites;
};

TEST_F(BridgesTest, EachTypeBuildsItsPostsAndPlanks) {
  struct Case {
    int type;
    bool visiblePosts;
    bool wooden;  // burns, lumber on the start post
    int sagSign;
    const char* plankSprite;
  };
  const std::vector<Case> cases = {
      {0, true, true, 1, "sprite/wo/bridge_platform"},
      {1, true, true, -1, "sprite/wo/bridge_2_platform"},
      {2, false, false, -1, "sprite/wo/bridge_4_platform"},
      {3, true, false, -1, "sprite/wo/bridge_3_platform"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    gap(8);
    const EntityID id = build(32, true, c.type);
    ASSERT_NE(id, InvalidID);
    Entity& bridgeEntity = E(id);
    EXPECT_FALSE(bridgeEntity.has<Renderable>() || bridgeEntity.has<WorldObject>() || bridgeEntity.has<SpriteDriver>());
    const Bridge& bridge = bridgeEntity.get<Bridge>();
    EXPECT_EQ(bridge.type, c.type);

    // Planks x + 1 ... x + 8 in the row below the posts.
    ASSERT_EQ(bridge.planks.size(), 8u);
    std::vector<int> expected = {0, 1, 2, 2, 2, 2, 1, 0};
    for (int& s : expected) s *= c.sagSign;
    EXPECT_EQ(sags(bridge), expected);
    for (std::size_t j = 0; j < bridge.planks.size(); ++j) {
      Entity& plank = E(bridge.planks[j]);
      EXPECT_EQ(std::string(plank.name.c_str()), "a bridge");
      EXPECT_DOUBLE_EQ(plank.position.x, X + 1.0 + static_cast<double>(j));
      const WorldObject& object = plank.get<WorldObject>();
      EXPECT_EQ(object.x, static_cast<std::uint32_t>(X + 1 + static_cast<int>(j)));
      EXPECT_EQ(object.y, static_cast<std::uint32_t>(Y - 1));
      EXPECT_TRUE(object.inWorld && object.occupiesCell && object.mNoMelee);
      EXPECT_FALSE(object.attached || object.passivelyAttacked);
      EXPECT_EQ(object.killWith, id);
      EXPECT_FLOAT_EQ(plank.get<Health>().health, 3.0f);
      EXPECT_EQ(plank.has<Effectable>(), c.wooden);
      EXPECT_EQ(plank.get<SpriteDriver>().spriteId, GetResourceID(c.plankSprite));
      EXPECT_EQ(plank.get<SpriteDriver>().animation, Code("wrld"));
      EXPECT_TRUE(plank.get<SpriteDriver>().playing);
      const Renderable& r = plank.get<Renderable>();
      EXPECT_EQ(r.depth, 210);
      EXPECT_EQ(r.cullMargin, sf::Vector2f(3.0f, 3.0f));
      const Physics& body = plank.get<Physics>();
      EXPECT_TRUE(body.frozen);
      ASSERT_EQ(body.platformRects.size(), 1u);
      EXPECT_EQ(body.platformRects[0], sf::FloatRect(0.0f, 1.0f, 1.0f, 0.25f));
    }

    // The start post is the west one; only a wooden bridge leaves lumber.
    struct PostCase {
      EntityID id;
      int x;
      const char* animation;
      bool lumber;
    };
    for (const PostCase& p : {PostCase{bridge.westPost, X, "west", c.wooden},
                              PostCase{bridge.eastPost, X + 9, "east", false}}) {
      SCOPED_TRACE(p.animation);
      ASSERT_NE(p.id, InvalidID);
      Entity& post = E(p.id);
      EXPECT_EQ(std::string(post.name.c_str()), "a bridge");
      EXPECT_EQ(post.position, sf::Vector2<double>(p.x, Y));
      EXPECT_FLOAT_EQ(post.get<Health>().health, 4.0f);
      const WorldObject& object = post.get<WorldObject>();
      EXPECT_TRUE(object.attached && object.inWorld && object.occupiesCell);
      EXPECT_FALSE(object.mNoMelee);
      EXPECT_EQ(object.attachX, static_cast<std::uint32_t>(p.x));
      EXPECT_EQ(object.attachY, static_cast<std::uint32_t>(Y - 1));
      EXPECT_EQ(object.killWith, id);
      EXPECT_EQ(post.has<Item>(), p.lumber);
      if (p.lumber) {
        const Item& item = post.get<Item>();
        EXPECT_EQ(item.itemInfoId, GetResourceID("item/lumber"));
        EXPECT_EQ(item.count, 8);
        EXPECT_EQ(item.itemBaseType, static_cast<std::int32_t>(ItemBaseType::Item));
      }
      EXPECT_EQ(post.has<Effectable>(), c.wooden);
      EXPECT_EQ(post.has<Renderable>(), c.visiblePosts);
      EXPECT_EQ(post.has<Physics>(), c.visiblePosts);
      EXPECT_EQ(post.has<SpriteDriver>(), c.visiblePosts);
      if (c.visiblePosts) {
        EXPECT_EQ(post.get<SpriteDriver>().animation, Code(p.animation));
        EXPECT_FALSE(post.get<SpriteDriver>().playing);
        EXPECT_EQ(post.get<Renderable>().depth, 210);
        EXPECT_TRUE(post.get<Physics>().frozen);
        EXPECT_TRUE(post.get<Physics>().platformRects.empty());
      }
    }
  }
}

TEST_F(BridgesTest, PlanksSagByTheProfileOfTheSpan) {
  struct Case {
    int span;
    std::vector<int> sags;
  };
  const std::vector<Case> cases = {
      {1, {0}},
      {3, {0, 0, 0}},
      {4, {0, 1, 1, 0}},
      {5, {0, 1, 1, 1, 0}},
      {6, {0, 1, 1, 1, 1, 0}},
      {7, {0, 1, 2, 2, 2, 1, 0}},
      {9, {0, 1, 2, 2, 3, 2, 2, 1, 0}},
      {16, {0, 1, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 2, 2, 1, 0}},
      {17, {0, 1, 1, 2, 2, 2, 2, 3, 3, 3, 2, 2, 2, 2, 1, 1, 0}},
      {20, {0, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 2, 2, 2, 2, 1, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.span);
    gap(c.span);
    const EntityID id = build(32, true, 0);
    ASSERT_NE(id, InvalidID);
    EXPECT_EQ(sags(E(id).get<Bridge>()), c.sags);
    EXPECT_EQ(E(E(id).get<Bridge>().eastPost).position.x, X + c.span + 1.0);
  }
}

TEST_F(BridgesTest, BuildingLeftwardsStartsFromTheEastPost) {
  gap(3, -1);
  // The factory's direction -1 builds leftwards.
  GameItemFactoryImpl factory;
  factory.tryCreateBridge(30, -1, 1, X, Y);
  std::vector<EntityID> bridges;
  for (const Bridge& b : entities().getComponentArray<Bridge>()) bridges.push_back(b.entityId);
  ASSERT_EQ(bridges.size(), 1u);
  const Bridge& bridge = E(bridges[0]).get<Bridge>();
  EXPECT_EQ(bridge.type, 1);

  Entity& start = E(bridge.eastPost);
  EXPECT_EQ(start.position.x, X);
  EXPECT_EQ(start.get<SpriteDriver>().animation, Code("east"));
  EXPECT_TRUE(start.has<Item>()) << "the lumber lies on the start post";
  Entity& end = E(bridge.westPost);
  EXPECT_EQ(end.position.x, X - 4);
  EXPECT_EQ(end.get<SpriteDriver>().animation, Code("west"));
  EXPECT_FALSE(end.has<Item>());
  ASSERT_EQ(bridge.planks.size(), 3u);
  for (std::size_t j = 0; j < 3; ++j) EXPECT_EQ(E(bridge.planks[j]).position.x, X - 1.0 - static_cast<double>(j));
}

TEST_F(BridgesTest, RefusedBridgesMakeNothingAndSayWhy) {
  const std::string noStart = "Not a valid attachment point for a bridge at (300,300)";
  const std::string noCliff = "Not a cliff, can't build bridge at (300,300)";
  const std::string noEnd = "Couldn't find a valid second attachment point for a bridge";
  struct Case {
    const char* name;
    std::function<void()> arrange;
    int maxLength;
    std::string message;
    const char* level;
  };
  const std::vector<Case> cases = {
      {"nothing below the start", [&] { world->setBlock(static_cast<std::uint32_t>(X), static_cast<std::uint32_t>(Y - 1), Block()); }, 32, noStart, "!WARN"},
      {"the start cell is filled", [&] { solid(X, Y); }, 32, noStart, "!WARN"},
      {"ground beside the start", [&] { solid(X + 1, Y - 1); }, 32, noCliff, "!WARN"},
      {"a wall beside the start", [&] { solid(X + 1, Y); }, 32, noCliff, "!WARN"},
      {"no length to search", [] {}, 0, noEnd, "DEBUG"},
      {"the far cliff out of reach", [] {}, 7, noEnd, "DEBUG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gap(8);
    c.arrange();
    const std::int32_t before = entities().entityCount();
    LogCapture log;
    EXPECT_EQ(build(c.maxLength, true, 0), InvalidID);
    EXPECT_EQ(entities().entityCount(), before);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains(c.message)) << log.lines()[0];
    EXPECT_TRUE(log.contains(c.level)) << log.lines()[0];
  }

  // One more cell of search reaches the far cliff; a slope beside the start
  // is no ground.
  gap(8);
  solid(X + 1, Y, ramp);
  solid(X + 1, Y - 1, ramp);
  LogCapture log;
  EXPECT_NE(build(8, true, 0), InvalidID);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(BridgesTest, ABridgeHoldsNoMorePlanksThanItsListTakes) {
  gap(Bridge::kMaxPlanks);
  const EntityID longest = build(32, true, 0);
  ASSERT_NE(longest, InvalidID);
  EXPECT_EQ(E(longest).get<Bridge>().planks.size(), static_cast<std::size_t>(Bridge::kMaxPlanks));

  // One plank more could not be taken down with the bridge: refused.
  gap(Bridge::kMaxPlanks + 1);
  const std::int32_t before = entities().entityCount();
  LogCapture log;
  EXPECT_EQ(build(32, true, 0), InvalidID);
  EXPECT_EQ(entities().entityCount(), before);
  EXPECT_TRUE(log.contains("Couldn't find a valid second attachment point for a bridge"));
}

TEST_F(BridgesTest, MissingSpritesLeaveGapsInABridgeThatIsStillBuilt) {
  // Type 0 without its post sprite: no posts and so no lumber, planks stand.
  std::vector<SpriteDbFile::Map> maps = AllMaps();
  std::erase_if(maps, [](const SpriteDbFile::Map& m) { return m.header.nameText() == "sprite/wo/bridge_post"; });
  useSprites(maps);
  gap(2);
  LogCapture log;
  const EntityID noPosts = build(32, true, 0);
  ASSERT_NE(noPosts, InvalidID);
  const Bridge& a = E(noPosts).get<Bridge>();
  EXPECT_EQ(a.westPost, InvalidID);
  EXPECT_EQ(a.eastPost, InvalidID);
  ASSERT_EQ(a.planks.size(), 2u);
  EXPECT_NE(a.planks[0], InvalidID);

  // A type past the table: invisible posts and no planks, listed as gaps.
  gap(2);
  const EntityID unknown = build(32, true, 7);
  ASSERT_NE(unknown, InvalidID);
  const Bridge& b = E(unknown).get<Bridge>();
  EXPECT_EQ(b.type, 7);
  ASSERT_EQ(b.planks.size(), 2u);
  EXPECT_EQ(b.planks[0], InvalidID);
  EXPECT_EQ(b.planks[1], InvalidID);
  ASSERT_NE(b.westPost, InvalidID);
  EXPECT_FALSE(E(b.westPost).has<Renderable>() || E(b.westPost).has<Item>());
  EXPECT_TRUE(log.lines().empty()) << "missing sprites are silent";
}

TEST_F(BridgesTest, APostNeedsGroundBelowAndWarnsOnlyWhenAsked) {
  for (bool warnings : {true, false}) {
    SCOPED_TRACE(warnings);
    WarningSwitch warningSwitch(warnings);
    LogCapture log;
    EntityID id = InvalidID;
    EXPECT_EQ(CreateBridgePost(id, true, InvalidID, 0, X, Y), InvalidID);
    EXPECT_EQ(log.count("Can't attach bridge post (bad attachment point)"), warnings ? 1 : 0);
  }
}

}  // namespace
}  // namespace tq::test
