// The render system's links between renderables (children, delegates,
// killWithParent) and the render effects it owns, on the real entity store.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "renderer/support/entity_systems.h"
#include "support/capture_logger.h"
#include "tq/common/gameerror.h"
#include "tq/component/renderable.h"
#include "tq/renderer/rendereffect.h"
#include "tq/renderer/rendersystem.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"

namespace tq {
namespace {

// Writes its tag into a journal at every update and is done after a given
// number of them; counts the instances alive.
class JournalEffect : public RenderEffectBase {
 public:
  JournalEffect(std::vector<std::string>* journal, std::string tag, int kind = 0, int updates = 1000)
      : mJournal(journal), mTag(std::move(tag)), mUpdatesLeft(updates) {
    mKind = kind;
    ++sLive;
  }
  ~JournalEffect() override { --sLive; }

  void update(Renderable& renderable, double dt) override {
    (void)renderable, (void)dt;
    if (mJournal != nullptr) mJournal->push_back(mTag);
    if (--mUpdatesLeft <= 0) mDone = true;
  }

  static inline int sLive = 0;

 private:
  std::vector<std::string>* mJournal;
  std::string mTag;
  int mUpdatesLeft;
};

class RenderSystemTest : public test::EntitySystemsTest {
 protected:
  void SetUp() override {
    test::EntitySystemsTest::SetUp();
    JournalEffect::sLive = 0;
  }

  // A renderable with a light, so that the set-up has nothing to warn about.
  static Renderable Lit() {
    Renderable r;
    r.pointLight = true;
    return r;
  }
  static Renderable ChildOf(EntityID parent, bool delegate = false, bool killWithParent = true) {
    Renderable r = Lit();
    r.hasParent = true;
    r.parent = parent;
    r.isDelegate = delegate;
    r.killWithParent = killWithParent;
    return r;
  }

  EntityID add(const std::string& name, const Renderable& r = Lit()) {
    Entity& e = makeEntity(name);
    e.add(r);
    return e.id;
  }
  Entity& entity(EntityID id) { return entities().getEntity(id); }
  Renderable& rend(EntityID id) { return entity(id).get<Renderable>(); }
  // The first-update set-up as the update runs it.
  void setUp(EntityID id) {
    renderSystem().setUpRenderable(entity(id), rend(id));
    rend(id).initialised = true;
  }
  std::vector<EntityID> children(EntityID id) {
    const auto& list = rend(id).children;
    return std::vector<EntityID>(list.begin(), list.end());
  }
  std::vector<int> kinds(EntityID id) {
    std::vector<int> out;
    for (const RenderEffectBase* effect : rend(id).effects) out.push_back(effect->mKind);
    return out;
  }
  // The events the render system posted since the last call.
  std::vector<EvKillEntity> postedKills() {
    std::vector<EvKillEntity> kills;
    RenderSystem& system = renderSystem();
    system.toggleWriteBuffer();
    EventInput& in = system.readInput();
    while (in.peek() != EventInput::kEnd) {
      const int kind = in.get();
      EXPECT_EQ(in.get(), 0) << "delay";
      EXPECT_EQ(kind, EV_KILL_ENTITY);
      EvKillEntity kill;
      ReadEventBody(in, static_cast<EventType>(kind), &kill);
      kills.push_back(kill);
    }
    in.clear();
    return kills;
  }
  bool alive(EntityID id) { return entities().mEntities.count(id) > 0; }
};

TEST_F(RenderSystemTest, AChildLinksToItsParentAtItsOwnSetUp) {
  test::LogCapture log;
  const EntityID parent = add("parent");
  const EntityID child = add("child", ChildOf(parent));
  const EntityID delegate = add("delegate", ChildOf(parent, true));

  // The parent need not be set up first.
  setUp(child);
  setUp(delegate);
  EXPECT_EQ(children(parent), std::vector<EntityID>{child});
  EXPECT_TRUE(rend(parent).hasDelegate);
  EXPECT_EQ(rend(parent).delegate, delegate);
  EXPECT_TRUE(rend(child).linkedToParent);
  EXPECT_EQ(rend(child).linkedParent, parent);
  EXPECT_FALSE(rend(child).linkedAsDelegate);
  EXPECT_TRUE(rend(delegate).linkedAsDelegate);
  setUp(parent);
  EXPECT_EQ(children(parent), std::vector<EntityID>{child});
  EXPECT_TRUE(log.lines().empty());

  // Re-enabling forgets the link made; the next set-up makes it again.
  entity(child).disable<Renderable>();
  entity(child).enable<Renderable>();
  EXPECT_FALSE(rend(child).initialised);
  EXPECT_FALSE(rend(child).linkedToParent);
  EXPECT_EQ(rend(child).linkedParent, InvalidID);
  EXPECT_TRUE(children(parent).empty());
  setUp(child);
  EXPECT_EQ(children(parent), std::vector<EntityID>{child});

  // A full child list leaves the next child unlinked, without a word.
  for (int i = 1; i < Renderable::kMaxChildren; ++i) setUp(add("sibling", ChildOf(parent)));
  ASSERT_EQ(children(parent).size(), 96u);
  log.clear();
  const EntityID extra = add("extra", ChildOf(parent));
  setUp(extra);
  EXPECT_EQ(children(parent).size(), 96u);
  const std::vector<EntityID> list = children(parent);
  EXPECT_EQ(std::find(list.begin(), list.end(), extra), list.end());
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(RenderSystemTest, AParentWithoutARenderableIsAGameError) {
  const EntityID parent = makeEntity("bare").id;
  const EntityID child = add("child", ChildOf(parent));
  test::LogCapture log;
  EXPECT_THROW(setUp(child), GameError);
  EXPECT_TRUE(log.contains("Check failed: (parent.has<Renderable>()): "));
}

TEST_F(RenderSystemTest, ARenderableWithNothingToDrawIsWarnedAboutAndStillLinks) {
  const EntityID parent = add("parent");
  Renderable unlit = ChildOf(parent);
  unlit.pointLight = false;
  const EntityID ghost = add("ghost", unlit);
  test::LogCapture log;
  setUp(ghost);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.contains("Entity ID(" + std::to_string(ghost.value) +
                           ")(fixed_string<32>\"ghost\") doesn't have a visual component or light. "
                           "Why is it renderable?"));
  EXPECT_EQ(children(parent), std::vector<EntityID>{ghost});

  Renderable lineLit;
  lineLit.lineLight = true;
  log.clear();
  setUp(add("line", lineLit));
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(RenderSystemTest, AChildOfARemovedParentIsKilledOrStandsAlone) {
  const EntityID parent = add("parent");
  const EntityID doomed = add("doomed", ChildOf(parent, false, true));
  const EntityID orphan = add("orphan", ChildOf(parent, true, false));
  entities().removeEntity(parent, 5);  // marked at once, still stored

  setUp(doomed);
  setUp(orphan);
  const std::vector<EvKillEntity> kills = postedKills();
  ASSERT_EQ(kills.size(), 1u);
  EXPECT_EQ(kills[0].entity, doomed);
  EXPECT_EQ(kills[0].killer, InvalidID);
  EXPECT_EQ(kills[0].item, InvalidID);
  EXPECT_FALSE(kills[0].killAttachedItem);
  EXPECT_FALSE(kills[0].removeInstantly);
  EXPECT_TRUE(rend(doomed).hasParent);  // stays out of the update until it dies

  EXPECT_FALSE(rend(orphan).hasParent);
  EXPECT_FALSE(rend(orphan).linkedToParent);
  EXPECT_FALSE(rend(orphan).linkedAsDelegate);
  EXPECT_FALSE(rend(parent).hasDelegate);
}

TEST_F(RenderSystemTest, ASecondLiveDelegateIsAGameError) {
  const EntityID parent = add("parent");
  const EntityID first = add("first", ChildOf(parent, true));
  const EntityID second = add("second", ChildOf(parent, true));
  setUp(first);
  test::LogCapture log;
  EXPECT_THROW(setUp(second), GameError);
  EXPECT_TRUE(log.contains("Parent already has a delegate: fixed_string<32>\"first\""));
  EXPECT_EQ(rend(parent).delegate, first);
}

TEST_F(RenderSystemTest, ADelegateBeingRemovedGivesWayWithAWarning) {
  const EntityID parent = add("parent");
  const EntityID old = add("old", ChildOf(parent, true));
  const EntityID next = add("next", ChildOf(parent, true));
  setUp(old);
  entities().removeEntity(old, 5);

  test::LogCapture log;
  setUp(next);
  EXPECT_EQ(log.count("Parent has an existing invalid delegate. Probably hasn't removed itself yet."), 1);
  EXPECT_TRUE(rend(parent).hasDelegate);
  EXPECT_EQ(rend(parent).delegate, next);
  EXPECT_FALSE(rend(old).linkedAsDelegate);
  EXPECT_FALSE(rend(old).linkedToParent);
  EXPECT_EQ(rend(old).linkedParent, InvalidID);

  // When the old one finally goes, the new link stays.
  for (int i = 0; i < 5; ++i) entities().update();
  ASSERT_FALSE(alive(old));
  EXPECT_EQ(rend(parent).delegate, next);
}

TEST_F(RenderSystemTest, DisablingAParentUnlinksItsChildrenAndQueuesTheirRemoval) {
  const EntityID parent = add("parent");
  std::vector<EntityID> kids;
  for (int i = 0; i < 3; ++i) {
    kids.push_back(add("kid", ChildOf(parent)));
    setUp(kids.back());
  }
  const EntityID keeper = add("keeper", ChildOf(parent, false, false));
  setUp(keeper);
  setUp(parent);
  renderSystem().addEffect(parent, new JournalEffect(nullptr, "p"));

  entity(parent).disable<Renderable>();
  EXPECT_TRUE(rend(parent).children.empty());
  EXPECT_TRUE(rend(parent).effects.empty());
  EXPECT_EQ(JournalEffect::sLive, 0);
  EXPECT_EQ(entities().pendingRemovals(), 3u);
  for (EntityID kid : kids) {
    EXPECT_FALSE(entity(kid).valid());
    EXPECT_FALSE(rend(kid).linkedToParent);
    EXPECT_EQ(rend(kid).linkedParent, InvalidID);
  }
  EXPECT_TRUE(entity(keeper).valid());
  EXPECT_FALSE(rend(keeper).linkedToParent);

  // A delay of three entity updates.
  entities().update();
  entities().update();
  for (EntityID kid : kids) EXPECT_TRUE(alive(kid));
  entities().update();
  for (EntityID kid : kids) EXPECT_FALSE(alive(kid));
  EXPECT_TRUE(alive(keeper));
}

TEST_F(RenderSystemTest, DisablingALinkedRenderableClearsItsParentsSide) {
  const EntityID parent = add("parent");
  const EntityID a = add("a", ChildOf(parent));
  const EntityID b = add("b", ChildOf(parent));
  const EntityID delegate = add("delegate", ChildOf(parent, true));
  for (EntityID id : {parent, a, b, delegate}) setUp(id);

  test::LogCapture log;
  entity(a).disable<Renderable>();
  EXPECT_EQ(children(parent), std::vector<EntityID>{b});
  entity(delegate).remove<Renderable>();
  EXPECT_FALSE(rend(parent).hasDelegate);
  EXPECT_EQ(rend(parent).delegate, InvalidID);
  EXPECT_TRUE(log.lines().empty());

  // Missing from the list: three warnings, nothing else changes.
  rend(parent).children.clear();
  entity(b).disable<Renderable>();
  const std::string bId = "ID(" + std::to_string(b.value) + ")";
  const std::string parentId = "ID(" + std::to_string(parent.value) + ")";
  ASSERT_EQ(log.lines().size(), 3u);
  EXPECT_TRUE(log.contains("Entity " + bId + " has " + parentId + " as parent, but isn't in parent's child list!"));
  EXPECT_TRUE(log.contains("Info (Entity): fixed_string<32>\"b\""));
  EXPECT_TRUE(log.contains("Info (Parent): fixed_string<32>\"parent\""));
}

TEST_F(RenderSystemTest, UnlinkingClearsBothSidesOfTheLink) {
  const EntityID parent = add("parent");
  Renderable attached = ChildOf(parent);
  attached.attachPoint = 2;
  const EntityID child = add("child", attached);
  const EntityID delegate = add("delegate", ChildOf(parent, true));
  const EntityID other = add("other", ChildOf(parent));
  for (EntityID id : {child, delegate, other}) setUp(id);

  // Nothing happens while the parent is not set up.
  renderSystem().unlinkFromParent(child);
  EXPECT_TRUE(rend(child).hasParent);
  setUp(parent);

  renderSystem().unlinkFromParent(child);
  EXPECT_EQ(children(parent), std::vector<EntityID>{other});
  EXPECT_FALSE(rend(child).hasParent);
  EXPECT_FALSE(rend(child).linkedToParent);
  EXPECT_EQ(rend(child).parent, InvalidID);
  EXPECT_EQ(rend(child).linkedParent, InvalidID);
  EXPECT_EQ(rend(child).attachPoint, -1);

  renderSystem().unlinkFromParent(delegate);
  EXPECT_FALSE(rend(parent).hasDelegate);
  EXPECT_EQ(rend(parent).delegate, InvalidID);
  EXPECT_FALSE(rend(delegate).isDelegate);
  EXPECT_FALSE(rend(delegate).linkedAsDelegate);
  // Never in the child list, so its parent fields stay.
  EXPECT_TRUE(rend(delegate).hasParent);
  EXPECT_TRUE(rend(delegate).linkedToParent);
  EXPECT_EQ(children(parent), std::vector<EntityID>{other});
}

TEST_F(RenderSystemTest, ASeventeenthEffectIsDeleted) {
  const EntityID e = add("target");
  for (int i = 0; i < Renderable::kMaxEffects; ++i) renderSystem().addEffect(e, new JournalEffect(nullptr, "e"));
  test::LogCapture log;
  renderSystem().addEffect(e, new JournalEffect(nullptr, "17th"));
  EXPECT_TRUE(log.contains("inlined_vector::push_back exceeded capacity"));
  EXPECT_EQ(rend(e).effects.size(), 16u);
  EXPECT_EQ(JournalEffect::sLive, 16);

  renderSystem().removeEffects(e);
  EXPECT_TRUE(rend(e).effects.empty());
  EXPECT_EQ(JournalEffect::sLive, 0);
}

TEST_F(RenderSystemTest, EffectOperationsCheckTheirEntity) {
  const EntityID bare = makeEntity("bare").id;
  const EntityID gone = add("gone");
  entities().removeEntity(gone, 5);
  RenderSystem& rs = renderSystem();
  test::LogCapture log;

  EXPECT_THROW(rs.addEffect(add("x"), nullptr), GameError);
  EXPECT_TRUE(log.contains("Check failed: (effect != nullptr): "));
  EXPECT_THROW(rs.addEffect(gone, new JournalEffect(nullptr, "g")), GameError);
  EXPECT_TRUE(log.contains("Check failed: (e.valid()): "));
  EXPECT_THROW(rs.addEffect(bare, new JournalEffect(nullptr, "b")), GameError);
  EXPECT_TRUE(log.contains("Check failed: (e.has<Renderable>()): "));
  EXPECT_EQ(JournalEffect::sLive, 0);  // a refused effect is not leaked

  log.clear();
  EXPECT_THROW(rs.removeBounceEffects(bare), GameError);
  EXPECT_TRUE(log.contains("Check failed: (e.has<Renderable>()): "));
  EXPECT_THROW(rs.hasEffect(bare, 9), GameError);
  EXPECT_THROW(rs.getDamageIndicator(gone), GameError);
  EXPECT_EQ(log.count("Check failed: (e.valid() && e.has<Renderable>()): "), 2);

  log.clear();
  rs.removeEffects(bare);
  rs.removeEffects(gone);
  rs.removeEffects(InvalidID);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(RenderSystemTest, RemovingBounceEffectsKeepsTheOthersInOrder) {
  const EntityID e = add("target");
  RenderSystem& rs = renderSystem();
  for (int kind : {9, 3, 5, 9, 3, 8, 9}) rs.addEffect(e, new JournalEffect(nullptr, "e", kind));
  RenderEffectBase* firstIndicator = rend(e).effects[1];
  EXPECT_TRUE(rs.hasEffect(e, 9));

  rs.removeBounceEffects(e);
  EXPECT_FALSE(rs.hasEffect(e, 9));
  EXPECT_TRUE(rs.hasEffect(e, 5));
  EXPECT_EQ(kinds(e), (std::vector<int>{3, 5, 3, 8}));
  EXPECT_EQ(JournalEffect::sLive, 4);
  EXPECT_EQ(rs.getDamageIndicator(e), firstIndicator);

  rs.removeEffects(e);
  EXPECT_EQ(rs.getDamageIndicator(e), nullptr);
}

TEST_F(RenderSystemTest, EffectsRunDelegateFirstThenChildrenThenTheirOwn) {
  std::vector<std::string> journal;
  const EntityID parent = add("parent");
  const EntityID delegate = add("delegate", ChildOf(parent, true));
  const EntityID c1 = add("c1", ChildOf(parent));
  const EntityID c2 = add("c2", ChildOf(parent));
  const EntityID grandchild = add("grandchild", ChildOf(c1));
  const EntityID removed = add("removed", ChildOf(parent, false, false));
  for (EntityID id : {parent, delegate, c1, c2, grandchild, removed}) setUp(id);
  RenderSystem& rs = renderSystem();
  rs.addEffect(parent, new JournalEffect(&journal, "parent"));
  rs.addEffect(delegate, new JournalEffect(&journal, "delegate"));
  rs.addEffect(c1, new JournalEffect(&journal, "c1 once", 0, 1));
  rs.addEffect(c1, new JournalEffect(&journal, "c1"));
  rs.addEffect(c2, new JournalEffect(&journal, "c2"));
  rs.addEffect(grandchild, new JournalEffect(&journal, "grandchild"));
  rs.addEffect(removed, new JournalEffect(&journal, "removed"));
  entities().removeEntity(removed, 5);

  rs.updateEffects(entity(parent), rend(parent), 0.1);
  // The delegate's effects run for the delegate and again in the parent's
  // place; the parent's own stand still.
  EXPECT_EQ(journal, (std::vector<std::string>{"delegate", "grandchild", "c1 once", "c1", "c2", "delegate"}));
  EXPECT_EQ(rend(c1).effects.size(), 1u);
  EXPECT_EQ(JournalEffect::sLive, 6);

  journal.clear();
  rs.updateEffects(entity(c1), rend(c1), 0.1);
  EXPECT_EQ(journal, (std::vector<std::string>{"grandchild", "c1"}));
}

TEST_F(RenderSystemTest, ClearingFrameStateForgetsTheFrameAndEveryEffect) {
  RenderSystem& rs = renderSystem();
  const EntityID ready = add("ready");
  setUp(ready);
  const EntityID fresh = add("fresh");  // never set up
  rs.addEffect(ready, new JournalEffect(nullptr, "a"));
  rs.addEffect(ready, new JournalEffect(nullptr, "b"));
  rs.addEffect(fresh, new JournalEffect(nullptr, "c"));
  rs.mTime = 12.5;
  rs.mDrawListCount = 7;
  rs.mAdditiveCount = 3;
  rs.mEmitterKind2Count = 2;
  rs.mEmitterKind3Count = 1;
  rs.mGlowGrid.resize(2, 2, 5);

  rs.clearFrameState();
  EXPECT_EQ(rs.mTime, 0.0);
  EXPECT_EQ(rs.mDrawListCount, 0);
  EXPECT_EQ(rs.mAdditiveCount, 0);
  EXPECT_EQ(rs.mEmitterKind2Count, 0);
  EXPECT_EQ(rs.mEmitterKind3Count, 0);
  ASSERT_EQ(rs.mGlowGrid.width(), 64);
  ASSERT_EQ(rs.mGlowGrid.height(), 64);
  int marked = 0;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) marked += rs.mGlowGrid.at(x, y) != 0;
  }
  EXPECT_EQ(marked, 0);
  EXPECT_EQ(rs.mGlowGrid.at(-1, 0), 0);
  EXPECT_TRUE(rend(ready).effects.empty());
  EXPECT_TRUE(rend(fresh).effects.empty());
  EXPECT_EQ(JournalEffect::sLive, 0);

  // The entity system's clear goes through it too.
  rs.addEffect(ready, new JournalEffect(nullptr, "d"));
  entities().clear();
  EXPECT_EQ(JournalEffect::sLive, 0);
}

}  // namespace
}  // namespace tq
