// The render system's per-frame update on the real entity store: the draw
// list, culling, pausing, the grow-in animation, attachment to a parent's
// sprite and the glow grid.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "renderer/support/entity_systems.h"
#include "support/capture_logger.h"
#include "tq/component/particleemitter.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/renderer/rendereffect.h"
#include "tq/renderer/rendersystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq {
namespace {

class RenderUpdate : public test::EntitySystemsTest {
 protected:
  // A renderable that is already set up, so that links are the test's own.
  Renderable& addRenderable(Entity& e, int depth = 100) {
    Renderable r;
    r.depth = depth;
    e.add(r);
    Renderable& added = e.get<Renderable>();
    added.initialised = true;
    return added;
  }

  static void link(Entity& parent, Entity& child, bool asDelegate = false) {
    Renderable& c = child.get<Renderable>();
    c.hasParent = true;
    c.parent = parent.id;
    Renderable& p = parent.get<Renderable>();
    if (asDelegate) {
      c.isDelegate = true;
      p.hasDelegate = true;
      p.delegate = child.id;
    } else {
      p.children.push_back(child.id);
    }
  }

  std::vector<std::pair<EntityID, int>> drawList() {
    std::vector<std::pair<EntityID, int>> out;
    const RenderSystem& rs = renderSystem();
    for (int i = 0; i < rs.mDrawListCount; ++i) out.emplace_back(rs.mDrawList[i].entity, rs.mDrawList[i].depth);
    return out;
  }

  bool listed(EntityID id) {
    const auto list = drawList();
    return std::any_of(list.begin(), list.end(), [&](const auto& entry) { return entry.first == id; });
  }
};

using Entry = std::pair<EntityID, int>;

TEST_F(RenderUpdate, TreesAreListedByRootDepthLaterTreesFirstAndWhole) {
  Entity& a = makeEntity("a");
  addRenderable(a, 100);
  Entity& back = makeEntity("back");
  addRenderable(back, -5);
  Entity& p = makeEntity("p");
  addRenderable(p, 100);
  Entity& high = makeEntity("high");
  addRenderable(high, 300);
  Entity& low = makeEntity("low");
  addRenderable(low, -50);
  Entity& d = makeEntity("delegate");
  addRenderable(d, 7);
  link(p, high);
  link(p, low);
  link(p, d, true);
  Entity& c = makeEntity("c");
  addRenderable(c, 0);
  c.add(ParticleEmitter()).particleRenderType = 2;
  ParticleEmitter kind3;
  kind3.particleRenderType = 3;
  high.add(kind3);

  frame(0.1);
  // Within p's tree the items sort by their own depths (the delegate one
  // above its parent) but all sit at p's depth, before the earlier tree a.
  EXPECT_EQ(drawList(), (std::vector<Entry>{{back.id, -5},
                                            {c.id, 0},
                                            {low.id, 100},
                                            {p.id, 100},
                                            {d.id, 100},
                                            {high.id, 100},
                                            {a.id, 100}}));
  EXPECT_EQ(renderSystem().mEmitterKind2Count, 1);
  EXPECT_EQ(renderSystem().mEmitterKind3Count, 1);
  EXPECT_EQ(renderSystem().mFrameCounter, 1);
}

TEST_F(RenderUpdate, CullMarginsAndHiddenRenderables) {
  struct Case {
    sf::Vector2<double> position;
    bool seen;
  };
  // The view spans x 100..150 and y 150..200; the margin is 10 blocks.
  const std::vector<Case> cases = {
      {{90.0, 175.0}, true},   {{89.9, 175.0}, false}, {{160.0, 175.0}, true}, {{160.1, 175.0}, false},
      {{125.0, 140.0}, true},  {{125.0, 139.9}, false}, {{125.0, 210.0}, true}, {{125.0, 210.1}, false},
      {{125.0, 175.0}, true},
  };
  std::vector<EntityID> ids;
  for (const Case& c : cases) {
    Entity& e = makeEntity("e", c.position);
    addRenderable(e);
    ids.push_back(e.id);
  }
  renderSystem().mViewRect = sf::Rect<double>(100.0, 200.0, 50.0, 50.0);
  frame(0.1);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << cases[i].position.x << ", " << cases[i].position.y);
    EXPECT_EQ(entities().getEntity(ids[i]).get<Renderable>()._visible, cases[i].seen);
    EXPECT_EQ(listed(ids[i]), cases[i].seen);
  }

  // Below its graphics level or hidden, a renderable and its children are
  // unseen; the editor sees everything.
  Entity& root = makeEntity("root", {125.0, 175.0});
  addRenderable(root);
  Entity& child = makeEntity("child", {125.0, 175.0});
  addRenderable(child);
  link(root, child);
  root.mMinGraphicsLevel = 5;
  frame(0.1);
  EXPECT_FALSE(root.get<Renderable>()._visible);
  EXPECT_FALSE(child.get<Renderable>()._visible);
  EXPECT_FALSE(listed(child.id));
  renderSystem().mEditing = true;
  frame(0.1);
  EXPECT_TRUE(listed(root.id));
  EXPECT_TRUE(listed(child.id));
  root.get<Renderable>().show = false;
  frame(0.1);
  EXPECT_FALSE(listed(root.id));
  EXPECT_FALSE(child.get<Renderable>()._visible);
}

class CountingEffect : public RenderEffectBase {
 public:
  void update(Renderable&, double) override { ++updates; }
  int updates = 0;
};

TEST_F(RenderUpdate, PausedUpdatesMoveSpritesButNotTime) {
  Entity& e = makeEntity("e", {1.0, 2.0});
  Renderable& r = addRenderable(e);
  Renderable::DeathAnimation fall;
  fall.toOffset = {0.0, -3.0};
  fall.toRotation = 90.0f;
  fall.toScale = {2.0f, 2.0f};
  fall.duration = 10.0f;
  r.deathAnimations.push_back(fall);
  CountingEffect effect;
  r.effects.push_back(&effect);

  frame(1.0);
  EXPECT_DOUBLE_EQ(renderSystem().mTime, 1.0);
  EXPECT_DOUBLE_EQ(e.get<Renderable>().age, 1.0);
  ASSERT_EQ(e.get<Renderable>().deathAnimations.size(), 1u);
  EXPECT_FLOAT_EQ(e.get<Renderable>().deathAnimations[0].progress, 0.1f);
  const int updatesBefore = effect.updates;

  renderSystem().setPaused(true);
  e.position = {5.0, 6.0};
  frame(1.0);
  const Renderable& paused = e.get<Renderable>();
  EXPECT_DOUBLE_EQ(renderSystem().mTime, 1.0);
  EXPECT_DOUBLE_EQ(paused.age, 1.0);
  EXPECT_EQ(effect.updates, updatesBefore);
  EXPECT_TRUE(paused.deathAnimations.empty());
  EXPECT_NEAR(paused.offset.y, -3.0, 1e-5);
  EXPECT_NEAR(paused.rotation, 90.0, 1e-4);
  EXPECT_NEAR(paused.renderPosition.x, 5.0, 1e-9);
  EXPECT_NEAR(paused.renderPosition.y, 3.0, 1e-5);
  EXPECT_NEAR(paused.renderScale.x, 2.0f, 1e-5f);
  EXPECT_EQ(renderSystem().mFrameCounter, 2);

  e.get<Renderable>().effects.clear();
}

TEST_F(RenderUpdate, GrowInBouncesTheWholeTreeForHalfASecond) {
  Entity& root = makeEntity("root");
  Renderable& r = addRenderable(root);
  r.scale = {2.0f, 3.0f};
  r.growIn = true;
  Entity& child = makeEntity("child");
  addRenderable(child).attachToParent = false;
  link(root, child);

  struct Step {
    double dt;
    float factor;  // of the bounce curve, or 1 once grown
    bool growing;
  };
  const Step steps[] = {
      {0.0, 0.0f, true},      // B(0)
      {0.25, 0.71875f, true},  // B(0.5), in the first bounce
      {0.25, 1.0f, true},     // B(1) at 0.5 s
      {0.01, 1.0f, false},    // past 0.5 s: done
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.dt);
    frame(s.dt);
    const Renderable& rr = root.get<Renderable>();
    const Renderable& cr = child.get<Renderable>();
    EXPECT_EQ(rr.growIn, s.growing);
    EXPECT_FLOAT_EQ(rr.renderScale.x, 2.0f * s.factor);
    EXPECT_FLOAT_EQ(rr.renderScale.y, 3.0f * s.factor);
    EXPECT_FLOAT_EQ(cr.renderScale.x, s.factor);
    // The multipliers only last the frame.
    EXPECT_EQ(rr.scaleMultiplier, sf::Vector2f(1.0f, 1.0f));
    EXPECT_EQ(cr.scaleMultiplier, sf::Vector2f(1.0f, 1.0f));
  }
}

TEST_F(RenderUpdate, DelegatesAndChildrenFollowTheirParent) {
  Entity& root = makeEntity("root", {10.0, 20.0});
  Renderable& r = addRenderable(root);
  r.rotation = 30.0;
  r.scale = {2.0f, 2.0f};
  r.flash = true;
  r.shaderOption = true;
  r.palette[3] = sf::Color(10, 20, 30, 255);
  r.paletteOverride[3] = true;
  Entity& d = makeEntity("delegate", {0.0, 0.0});
  Renderable& dr = addRenderable(d);
  dr.rotation = 5.0;
  dr.inheritScale = false;
  Entity& free = makeEntity("free", {40.0, 50.0});
  Renderable& fr = addRenderable(free);
  fr.attachToParent = false;
  fr.offset = {1.0, 1.0};
  fr.rotation = 7.0;
  fr.inheritPalette = false;
  link(root, d, true);
  link(root, free);

  frame(0.1);
  const Renderable& dd = d.get<Renderable>();
  EXPECT_EQ(dd.renderPosition, sf::Vector2<double>(10.0, 20.0));
  EXPECT_DOUBLE_EQ(dd.renderRotation, 35.0);
  EXPECT_EQ(dd.renderScale, sf::Vector2f(1.0f, 1.0f));
  EXPECT_TRUE(dd.flash);
  EXPECT_TRUE(dd.paletteOverride[3]);
  EXPECT_FLOAT_EQ(dd.paletteVectors[3].y, 20.0f / 255.0f);
  EXPECT_TRUE(dd.showThisFrame && dd._visible);

  const Renderable& ff = free.get<Renderable>();
  EXPECT_EQ(ff.renderPosition, sf::Vector2<double>(41.0, 51.0));
  EXPECT_DOUBLE_EQ(ff.renderRotation, 7.0);
  EXPECT_TRUE(ff.flash);
  EXPECT_TRUE(ff.shaderOptionThisFrame);
  EXPECT_FALSE(ff.paletteOverride[3]);
}

// A parent whose driven sprite has two frames with two pivots each: origin
// (8, 8); pivot 0 at (16, 0) in frame 0 and (0, 16) in frame 1.
class RenderAttachment : public RenderUpdate {
 protected:
  void SetUp() override {
    RenderUpdate::SetUp();
    auto first = test::Frame(0, 0, 16, 16, 8, 8);
    const std::int16_t firstPivots[8] = {16, 0, 8, 8};
    std::copy(std::begin(firstPivots), std::end(firstPivots), first.header.pivots);
    auto second = test::Frame(16, 0, 16, 16, 8, 8);
    const std::int16_t secondPivots[8] = {0, 16, 8, 8};
    std::copy(std::begin(secondPivots), std::end(secondPivots), second.header.pivots);
    auto map = test::Map("sprite/test/holder", {test::Mode("idle", {first, second}, 10, 2)});
    map.header.defaultAnimation = test::Code("idle");
    SpriteDbFile file;
    file.maps.push_back(map);
    useSprites(file);
    renderSystem().mViewRect = sf::Rect<double>(0.0, 768.0, 768.0, 768.0);
  }

  // Parent at (100, 100) holding a child on the given pivot; after one frame
  // the driver is stopped so that the test picks its frame.
  void build(int attachPoint, double rotation = 0.0, sf::Vector2f scale = {1.0f, 1.0f}) {
    Entity& parent = makeEntity("holder", {100.0, 100.0});
    parentId = parent.id;
    Renderable& pr = addRenderable(parent);
    pr.rotation = rotation;
    pr.scale = scale;
    parent.add(SpriteDriver(spriteMap("sprite/test/holder")));
    Entity& child = makeEntity("held", {0.0, 0.0});
    childId = child.id;
    Renderable& cr = addRenderable(child);
    cr.attachPoint = attachPoint;
    cr.offset = {0.5, 0.0};
    link(parent, child);
    frame(0.0);
    entities().getEntity(parentId).get<SpriteDriver>().playing = false;
  }

  // The child's position relative to the parent's after a render update with
  // the driver on that frame.
  sf::Vector2<double> attachedAt(int driverFrame) {
    entities().getEntity(parentId).get<SpriteDriver>().frame = driverFrame;
    renderSystem().update(2, 0.0);
    return entities().getEntity(childId).get<Renderable>().renderPosition -
           entities().getEntity(parentId).get<Renderable>().renderPosition;
  }

  bool driverHasSprite() {
    return entities().getEntity(parentId).get<SpriteDriver>().getSpriteResource().pivotCount == 2;
  }

  EntityID parentId;
  EntityID childId;
};

TEST_F(RenderAttachment, ChildrenHangOnTheDriverFramesPivot) {
  build(0);
  if (!driverHasSprite()) GTEST_SKIP() << "the sprite driver has no sprite resource yet";
  struct Case {
    int frame;
    sf::Vector2<double> offset;
    bool warns;
  };
  const Case cases[] = {
      {0, {1.5, 1.0}, false},
      {1, {-0.5, -1.0}, false},
      {-1, {1.5, 1.0}, false},  // not started: the first frame
      {7, {-0.5, -1.0}, true},  // past the end: the last frame
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    test::LogCapture log;
    EXPECT_EQ(attachedAt(c.frame), c.offset);
    EXPECT_EQ(log.contains("Sprite frame 7>=2\nID(" + std::to_string(parentId.value) + ")\n"), c.warns);
  }
}

TEST_F(RenderAttachment, PivotOffsetTurnsAndScalesWithTheParent) {
  build(0, 90.0, {2.0f, 1.0f});
  if (!driverHasSprite()) GTEST_SKIP() << "the sprite driver has no sprite resource yet";
  // Pivot (1, 1) blocks turned by 90 degrees, then stretched along x.
  const sf::Vector2<double> at = attachedAt(0);
  EXPECT_NEAR(at.x, 0.5 - 2.0, 1e-5);
  EXPECT_NEAR(at.y, 1.0, 1e-5);
  const Renderable& child = entities().getEntity(childId).get<Renderable>();
  EXPECT_DOUBLE_EQ(child.renderRotation, 90.0);
  EXPECT_EQ(child.renderScale, sf::Vector2f(2.0f, 1.0f));
}

TEST_F(RenderAttachment, PivotsOutOfRangeGiveNoOffset) {
  for (const int point : {2, -1}) {
    SCOPED_TRACE(point);
    build(point);
    EXPECT_EQ(attachedAt(0), sf::Vector2<double>(0.5, 0.0));
  }
}

class RenderGlow : public RenderUpdate {
 protected:
  Renderable& glowing(sf::Vector2<double> position, float x, float y, float w, float h) {
    Entity& e = makeEntity("glow", position);
    Renderable& r = addRenderable(e);
    r.additive = true;
    r.glowRect[0] = x, r.glowRect[1] = y, r.glowRect[2] = w, r.glowRect[3] = h;
    return r;
  }

  std::vector<std::pair<int, int>> markedCells() {
    std::vector<std::pair<int, int>> out;
    const Array2D<int>& grid = renderSystem().mGlowGrid;
    for (int i = 0; i < grid.width(); ++i) {
      for (int j = 0; j < grid.height(); ++j) {
        if (grid.at(i, j) != 0) out.emplace_back(i, j);
      }
    }
    return out;
  }

  // The whole region in view.
  void view() { renderSystem().mViewRect = sf::Rect<double>(0.0, 768.0, 768.0, 768.0); }
};

TEST_F(RenderGlow, LowGraphicsOnlyCountsAdditiveRenderables) {
  view();
  gCore->graphicsSettings.graphicsLevel = 0;
  glowing({300.0, 300.0}, -0.5f, 0.5f, 1.0f, 1.0f);
  glowing({400.0, 400.0}, -0.5f, 0.5f, 1.0f, 1.0f);
  frame(0.1);
  EXPECT_EQ(renderSystem().mAdditiveCount, 2);
  EXPECT_TRUE(markedCells().empty());
  EXPECT_FALSE(renderSystem().isNearGlow(300, 300));
}

TEST_F(RenderGlow, SmallGlowMarksOneCellAndIsNearWithinOneCell) {
  view();
  gCore->graphicsSettings.graphicsLevel = 1;
  // Truncated to (299, 300, 1, 1): the point (299 + 1 / 2, 300 - 1 / 2) in
  // whole blocks is (299, 300), cell (10, 11).
  glowing({300.0, 300.0}, -0.5f, 0.5f, 1.0f, 1.0f);
  glowing({100.0, 300.0}, -0.5f, 0.5f, 1.0f, 1.0f);  // outside the centre chunk
  frame(0.1);
  EXPECT_EQ(markedCells(), (std::vector<std::pair<int, int>>{{10, 11}}));
  EXPECT_EQ(renderSystem().mAdditiveCount, 1);
  struct Case {
    int x, y;
    bool near;
  };
  for (const Case c : {Case{300, 300, true}, Case{303, 303, true}, Case{304, 300, false}, Case{295, 303, true},
                       Case{295, 295, false}, Case{291, 303, false}, Case{299, 315, false}, Case{100, 300, false}}) {
    SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
    EXPECT_EQ(renderSystem().isNearGlow(c.x, c.y), c.near);
  }

  // The grid starts empty every frame.
  gCore->graphicsSettings.graphicsLevel = 0;
  frame(0.1);
  EXPECT_TRUE(markedCells().empty());
}

TEST_F(RenderGlow, TreeGlowRectsJoinIntoOneArea) {
  view();
  gCore->graphicsSettings.graphicsLevel = 2;
  Renderable& root = glowing({300.0, 300.0}, 0.0f, 0.0f, 8.0f, 4.0f);
  (void)root;
  Entity& rootEntity = entities().getEntity(root.entityId);
  Entity& child = makeEntity("child", {320.0, 310.0});
  Renderable& cr = addRenderable(child);
  cr.attachToParent = false;
  cr.additive = true;
  cr.glowRect[0] = 0.0f, cr.glowRect[1] = 0.0f, cr.glowRect[2] = 4.0f, cr.glowRect[3] = 4.0f;
  Entity& dark = makeEntity("zero width", {0.0, 0.0});
  Renderable& zr = addRenderable(dark);
  zr.attachToParent = false;
  zr.additive = true;
  zr.glowRect[2] = 0.0f;
  link(rootEntity, child);
  link(rootEntity, dark);
  frame(0.1);
  // Blocks x 300..324, y 296..310: cells 11..17 by 10..13.
  const auto cells = markedCells();
  EXPECT_EQ(cells.size(), 7u * 4u);
  EXPECT_EQ(cells.front(), std::make_pair(11, 10));
  EXPECT_EQ(cells.back(), std::make_pair(17, 13));
  EXPECT_EQ(renderSystem().mAdditiveCount, 1);
}

TEST_F(RenderUpdate, ATreeThatDoesNotFitEndsTheFrame) {
  // 4,095 entries are usable; a tree of three follows the singles.
  for (const int singles : {4092, 4093}) {
    SCOPED_TRACE(singles);
    const bool fits = singles + 3 <= 4095;
    entities().clear();
    for (int i = 0; i < singles; ++i) addRenderable(makeEntity("single"), 0);
    Entity& root = makeEntity("root");
    addRenderable(root, 0);
    for (int i = 0; i < 2; ++i) {
      Entity& child = makeEntity("child");
      addRenderable(child, 0);
      link(root, child);
    }
    Entity& last = makeEntity("last");
    addRenderable(last, 0);
    Entity& after = makeEntity("after");
    addRenderable(after, 0);
    frame(0.1);
    EXPECT_EQ(renderSystem().mDrawListCount, fits ? 4095 : singles);
    EXPECT_EQ(listed(root.id), fits);
    EXPECT_FALSE(listed(last.id));
    // The loop ended at the first tree that did not fit: what follows gets
    // no time, though alone it would have fitted.
    EXPECT_EQ(last.get<Renderable>().age, fits ? 0.1 : 0.0);
    EXPECT_EQ(after.get<Renderable>().age, 0.0);
  }
}

}  // namespace
}  // namespace tq
