// The humanoid body: what buildBody makes of the template and the physics
// state, the part lookup's failure, the hand-over to the ragdoll, the body
// tweens, and the small sprite and part helpers.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "controllers/support/humanoid_world.h"
#include "support/capture_logger.h"
#include "tq/common/gameerror.h"
#include "tq/common/log.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/compositedriver.h"
#include "tq/component/humanoid.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/sprites/compositespritesystem.h"
#include "tq/renderer/sprites/spriteloader.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq::test {
namespace {

class HumanoidBody : public HumanoidWorldTest {
 protected:
  Humanoid& humanoid(EntityID id) { return GetEntity(id).get<Humanoid>(); }
  EntityID part(EntityID id, int index) { return GetCompositePartEntity(id, index); }
  Renderable& partRenderable(EntityID id, int index) { return GetEntity(part(id, index)).get<Renderable>(); }
  SpriteDriver& partDriver(EntityID id, int index) { return GetEntity(part(id, index)).get<SpriteDriver>(); }

  // An entity showing one of the test maps (a SpriteDriver and a Renderable),
  // set up by the sprite and render systems in one frame unless the test
  // links it first.
  EntityID spriteEntity(const char* map, const char* name, bool settle = true) {
    const EntityID e = makeEntity(name).id;
    GetEntity(e).add(SpriteDriver(*gCore->spriteLoader->findSpriteMap(GetResourceID(map))));
    GetEntity(e).add(Renderable());
    if (settle) frame(kFrame);
    return e;
  }
};

TEST_F(HumanoidBody, TheBodyIsBuiltFromTheTemplateAndThePhysicsState) {
  struct Case {
    const char* what;
    sf::Vector2f velocity;
    bool onGround, climbing;
    std::uint32_t facing;
    bool standing, handsDisabled, falling;
  };
  // The body flags start opposite to the physics state.
  const Case cases[] = {
      {"moving right on the ground, dropping", {2.0f, -1.0f}, true, false, 1, false, true, true},
      {"moving left on a ladder", {-1.0f, 0.0f}, false, true, 0, true, false, false},
      {"at rest on the ground", {0.0f, 0.0f}, true, false, 0, false, true, false},
  };
  for (const Case& c : cases) {
    const EntityID id = makeHumanoid().id;
    Humanoid& before = humanoid(id);
    for (int i = 0; i < Humanoid::kAllPartCount; ++i) EXPECT_EQ(before.allPartList[i], -1) << i;
    Renderable& r = GetEntity(id).get<Renderable>();
    r.offset = {1.0, 2.0};
    r.rotation = 30.0;
    Physics& physics = GetEntity(id).get<Physics>();
    physics.velocity = c.velocity;
    physics.onGround = c.onGround;
    physics.climbing = c.climbing;
    controller().buildBody(humanoid(id));

    const Humanoid& h = humanoid(id);
    EXPECT_EQ(h.facingRight, c.facing) << c.what;
    EXPECT_EQ(h.moveFacingRight, c.facing) << c.what;
    EXPECT_EQ(h.standing, c.standing) << c.what;
    EXPECT_EQ(h.handsDisabled, c.handsDisabled) << c.what;
    EXPECT_EQ(h.falling, c.falling) << c.what;
    EXPECT_FALSE(h.atApex) << c.what;
    EXPECT_GE(h.phase, 0.0f);
    EXPECT_LE(h.phase, 1.0001f);
    const Renderable& after = GetEntity(id).get<Renderable>();
    EXPECT_EQ(after.offset, sf::Vector2<double>(0.0, 0.0)) << c.what;
    EXPECT_EQ(after.rotation, 0.0) << c.what;
  }

  // The template's order: legs tors head larm rarm rhan itmr itml hat cape
  // capm swoo lshl rshl.
  const EntityID id = makeHumanoid().id;
  controller().buildBody(humanoid(id));
  const Humanoid& h = humanoid(id);
  const HumanoidParts& p = h.parts;
  EXPECT_EQ(p.legs, 0);
  EXPECT_EQ(p.tors, 1);
  EXPECT_EQ(p.head, 2);
  EXPECT_EQ(p.larm, 3);
  EXPECT_EQ(p.rarm, 4);
  EXPECT_EQ(p.rhan, 5);
  EXPECT_EQ(p.itmr, 6);
  EXPECT_EQ(p.itml, 7);
  EXPECT_EQ(p.hat, 8) << "the three-letter name matches";
  EXPECT_EQ(p.cape, 9);
  EXPECT_EQ(p.capm, 10);
  EXPECT_EQ(p.swoo, 11);
  EXPECT_EQ(p.lshl, 12);
  EXPECT_EQ(p.rshl, 13);
  const int body[] = {0, 2, 1, 3, 4, 5};
  for (int i = 0; i < Humanoid::kBodyPartCount; ++i) EXPECT_EQ(h.bodyPartList[i], body[i]) << i;
  const int all[] = {0, 2, 8, 1, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 0, 0, 0, 0, 0};
  for (int i = 0; i < Humanoid::kAllPartCount; ++i) EXPECT_EQ(h.allPartList[i], all[i]) << i;

  EXPECT_EQ(GetCompositePartAnimation(id, p.rhan), FourCC("side"));
  EXPECT_EQ(GetCompositePartAnimation(id, p.head), FourCC("side"));
  EXPECT_TRUE(h.headUnder) << "the test head offers \"undr\"";
  const Renderable& trail = partRenderable(id, p.swoo);
  EXPECT_FALSE(trail.inheritPalette);
  EXPECT_TRUE(trail.paletteOverride[0]);
  EXPECT_EQ(trail.palette[0], sf::Color::White);
  EXPECT_EQ(trail.paletteVectors[0].x, 1.0f);
  EXPECT_EQ(trail.paletteVectors[0].w, 1.0f);
}

TEST_F(HumanoidBody, ABodyWithoutItsPhysicsBodyIsBuiltWithAWarning) {
  const EntityID id = makeHumanoid().id;
  ASSERT_FALSE(GetEntity(id).get<Physics>().init);
  LogCapture log;
  controller().buildBody(humanoid(id));
  EXPECT_EQ(log.count("Physics not initialised!"), 1);
  EXPECT_EQ(humanoid(id).parts.rshl, 13);
}

TEST_F(HumanoidBody, AMissingPartIsAGameError) {
  const EntityID id = makeHumanoid().id;
  LogCapture log;
  EXPECT_THROW(controller().getPartIndex(humanoid(id), "tail"), GameError);
  EXPECT_EQ(log.count("Check failed: (res != -1): Part tail doesn't exist in humanoid template!"), 1);
  EXPECT_EQ(controller().getPartIndex(humanoid(id), "hat"), 8);
}

TEST_F(HumanoidBody, TweensRestartFromTheDefault) {
  struct Case {
    const char* what;
    std::function<void(EntityID)> start;
    bool facingRight;
    int slot;
    float duration;
    sf::Vector2f from, to;
  };
  HumanoidController& c = controller();
  const Case cases[] = {
      {"squash facing right", [&](EntityID e) { c.squash(e); }, true, 2, 0.15f, {1.0f, 1.0f}, {1.2f, 0.7f}},
      {"squash facing left", [&](EntityID e) { c.squash(e); }, false, 2, 0.15f, {-1.0f, 1.0f}, {-1.2f, 0.7f}},
      {"brace facing right", [&](EntityID e) { c.brace(e); }, true, 3, 1.0f, {1.1f, 0.92f}, {1.1f, 0.92f}},
      {"brace facing left", [&](EntityID e) { c.brace(e); }, false, 3, 1.0f, {-1.1f, 0.92f}, {-1.1f, 0.92f}},
      {"stretch 1", [&](EntityID e) { c.stretch(e, 1.0f); }, true, 7, 0.1f, {1.0f, 1.0f},
       {1.0f - 0.19999999f, 1.0f + 0.049999952f}},
      {"stretch 0.5", [&](EntityID e) { c.stretch(e, 0.5f); }, false, 7, 0.1f, {1.0f, 1.0f}, {0.9f, 1.025f}},
      {"stretch 0", [&](EntityID e) { c.stretch(e, 0.0f); }, true, 7, 0.1f, {1.0f, 1.0f}, {1.0f, 1.0f}},
      {"nod", [&](EntityID e) { c.nod(e); }, true, 8, 0.15f, {1.0f, 1.0f}, {0.95f, 1.02f}},
      {"widen 1", [&](EntityID e) { c.widen(e, 1.0f); }, true, 9, 0.2f, {1.0f, 1.0f}, {1.10000002f, 0.89999998f}},
  };
  const EntityID id = makeHumanoid().id;
  for (const Case& k : cases) {
    Tween& t = humanoid(id).tweens[k.slot];
    t.progress = 0.5f;
    t.finished = true;
    t.easing = 1;
    t.from.rotation = 40.0;
    t.to.position = {3.0, 3.0};
    humanoid(id).facingRight = k.facingRight ? 1 : 0;
    k.start(id);
    const Tween& after = humanoid(id).tweens[k.slot];
    EXPECT_TRUE(after.active) << k.what;
    EXPECT_TRUE(after.pingPong) << k.what;
    EXPECT_FALSE(after.finished) << k.what;
    EXPECT_EQ(after.progress, 0.0f) << k.what;
    EXPECT_EQ(after.easing, 0) << k.what;
    EXPECT_EQ(after.duration, k.duration) << k.what;
    EXPECT_FLOAT_EQ(after.from.scale.x, k.from.x) << k.what;
    EXPECT_FLOAT_EQ(after.from.scale.y, k.from.y) << k.what;
    EXPECT_FLOAT_EQ(after.to.scale.x, k.to.x) << k.what;
    EXPECT_FLOAT_EQ(after.to.scale.y, k.to.y) << k.what;
    EXPECT_EQ(after.from.rotation, 0.0) << k.what;
    EXPECT_EQ(after.to.position, sf::Vector2<double>(0.0, 0.0)) << k.what;
  }
  // The stated single-precision factors, exactly.
  EXPECT_EQ(humanoid(id).tweens[9].to.scale.x, 1.0f + 0.10000002f);
  c.stretch(id, 1.0f);
  EXPECT_EQ(humanoid(id).tweens[7].to.scale.x, 1.0f - 0.19999999f);
  EXPECT_EQ(humanoid(id).tweens[7].to.scale.y, 1.0f + 0.049999952f);

  Tween& offset = humanoid(id).tweens[11];
  offset.pingPong = true;
  c.startOffsetTween(id, {0.0, -0.25}, 0.2f);
  EXPECT_TRUE(offset.active);
  EXPECT_FALSE(offset.pingPong) << "the offset tween runs one way";
  EXPECT_EQ(offset.duration, 0.2f);
  EXPECT_EQ(offset.from.position, sf::Vector2<double>(0.0, -0.25));
  EXPECT_EQ(offset.to.position, sf::Vector2<double>(0.0, -0.25));
  EXPECT_EQ(offset.to.scale, sf::Vector2f(1.0f, 1.0f));
  EXPECT_TRUE(humanoid(id).offsetTweenStarted);
}

TEST_F(HumanoidBody, TweensOfAnEntityOutOfControl) {
  const EntityID rock = makeEntity("rock").id;
  HumanoidController& c = controller();
  LogCapture log;
  c.stretch(rock, 1.0f);
  c.nod(rock);
  c.widen(rock, 1.0f);
  c.startOffsetTween(rock, {1.0, 1.0}, 0.2f);
  EXPECT_TRUE(log.lines().empty()) << "the common rule is silent";
  c.squash(rock);
  c.brace(InvalidID);
  EXPECT_EQ(log.count("No humanoid control for entity "), 2);
  EXPECT_EQ(log.count("Info: "), 2);
  const Humanoid& blank = entities().getComponent<Humanoid>(InvalidComponentID);
  for (const Tween& t : blank.tweens) EXPECT_FALSE(t.active);
  EXPECT_FALSE(blank.offsetTweenStarted);
}

TEST_F(HumanoidBody, TheRagdollTakesTheHeadTheLegsTheItemAndTheShield) {
  const EntityID id = makeHumanoid().id;
  buildBodies();
  Humanoid& h = humanoid(id);
  ASSERT_TRUE(h.initialised);
  const EntityID item = spriteEntity("sprite/test/itmr", "sword", false);
  const EntityID shield = spriteEntity("sprite/test/itml", "shield", false);
  AttachToCompositePart(id, h.parts.itmr, item, -1, false, -1);
  AttachToCompositePart(id, h.parts.itml, shield, -1, false, -1);
  frame(kFrame);  // links them
  Humanoid& ready = humanoid(id);
  ready.wielding = true;
  ready.wieldedItem = item;
  ready.heldItemHasEPose = true;
  ready.wornGroups[2].worn = true;
  ready.wornGroups[2].itemId = shield;
  for (const EntityID piece : {item, shield}) GetEntity(piece).get<SpriteDriver>().playing = true;
  // The poses the render system last drew, made distinct.
  auto pose = [](Renderable& r, double x, double rotation) {
    r.renderPosition = {x, 301.0};
    r.renderRotation = rotation;
    r.renderPivot = {0.25f, 0.5f};
    r.renderScale = {-1.0f, 1.0f};
  };
  pose(partRenderable(id, ready.parts.head), 384.0, 10.0);
  pose(partRenderable(id, ready.parts.legs), 385.0, 20.0);
  pose(GetEntity(item).get<Renderable>(), 386.0, 30.0);
  pose(GetEntity(shield).get<Renderable>(), 387.0, 40.0);

  controller().startRagdoll(id);
  const Humanoid& after = humanoid(id);
  EXPECT_TRUE(after.ragdoll);
  for (int i = 0; i < 14; ++i) EXPECT_FALSE(partDriver(id, i).playing) << "part " << i;

  const HumanoidBodyState& s = after.bodyState;
  EXPECT_EQ(s.headEntity, part(id, after.parts.head));
  EXPECT_EQ(s.head.position, sf::Vector2<double>(384.0, 301.0));
  EXPECT_EQ(s.head.rotation, 10.0);
  EXPECT_EQ(s.head.offset, sf::Vector2f(0.25f, 0.5f));
  EXPECT_EQ(s.head.scale, sf::Vector2f(-1.0f, 1.0f));
  const Renderable& head = partRenderable(id, after.parts.head);
  EXPECT_FALSE(head.attachToParent) << "the head no longer follows the body";
  EXPECT_TRUE(head.hasParent) << "but stays linked";

  EXPECT_EQ(s.bodyEntity, part(id, after.parts.legs));
  EXPECT_EQ(s.body.position.x, 385.0);
  EXPECT_EQ(s.body.rotation, 20.0);
  EXPECT_FALSE(partRenderable(id, after.parts.legs).hasParent) << "the legs are detached";

  EXPECT_EQ(s.item.position.x, 386.0);
  EXPECT_EQ(s.item.rotation, 30.0 - 90.0) << "an item in its e-pose";
  EXPECT_EQ(s.shield.position.x, 387.0);
  EXPECT_EQ(s.shield.rotation, 40.0);
  for (const EntityID piece : {item, shield}) {
    EXPECT_FALSE(GetEntity(piece).get<SpriteDriver>().playing);
    EXPECT_FALSE(GetEntity(piece).get<Renderable>().hasParent);
  }
  EXPECT_TRUE(GetEntity(id).get<Physics>().ragdollActive);

  // Once only.
  humanoid(id).bodyState.head.rotation = 99.0;
  partDriver(id, 0).playing = true;
  controller().startRagdoll(id);
  EXPECT_EQ(humanoid(id).bodyState.head.rotation, 99.0);
  EXPECT_TRUE(partDriver(id, 0).playing);
  controller().startRagdoll(makeEntity("rock").id);  // no humanoid: nothing
}

TEST_F(HumanoidBody, SpriteFramesWrapAndKeepTheirTime) {
  const EntityID id = makeHumanoid().id;
  buildBodies();
  SpriteDriver& driver = partDriver(id, 3);
  ASSERT_TRUE(driver.initialised);
  driver.speed = 2.0;
  struct Case {
    int frame;
    int expected;
    bool changed;
  };
  // Eight frames at ten a second.
  const Case cases[] = {{3, 3, true}, {3, 3, false}, {-1, 7, true}, {9, 1, true}, {8, 0, true}, {-9, 7, true}};
  for (const Case& c : cases) {
    driver.frameChanged = false;
    SetSpriteFrame(driver, c.frame);
    EXPECT_EQ(driver.frame, c.expected) << c.frame;
    EXPECT_EQ(driver.frameChanged, c.changed) << c.frame;
    EXPECT_NEAR(driver.clock, c.expected * 0.1 * 2.0, 1e-6) << c.frame;
    EXPECT_EQ(driver.frameStart, driver.clock) << c.frame;
  }

  // An animation without frames never divides: nothing changes.
  const EntityID blank = makeEntity("blank").id;
  GetEntity(blank).add(SpriteDriver());
  SpriteDriver& empty = GetEntity(blank).get<SpriteDriver>();
  empty.frame = 2;
  empty.clock = 0.5;
  SetSpriteFrame(empty, 5);
  EXPECT_EQ(empty.frame, 2);
  EXPECT_EQ(empty.clock, 0.5);
  EXPECT_FALSE(empty.frameChanged);
}

TEST_F(HumanoidBody, SpriteAnimationsStartFromTheirFirstFrame) {
  const EntityID id = makeHumanoid().id;
  buildBodies();
  SpriteDriver& driver = partDriver(id, 3);
  for (const bool loop : {true, false}) {
    driver.frame = 4;
    driver.clock = driver.frameStart = 0.4;
    driver.playOnce = true;
    driver.playing = !loop;
    SetSpriteAnimation(driver, loop, FourCC("jump"));
    EXPECT_EQ(driver.animation, FourCC("jump"));
    EXPECT_EQ(driver.playing, loop);
    EXPECT_FALSE(driver.playOnce);
    EXPECT_EQ(driver.frame, 0);
    EXPECT_EQ(driver.clock, 0.0);
    EXPECT_EQ(driver.frameStart, 0.0);
  }
}

TEST_F(HumanoidBody, ADriverWithoutItsEntityWarnsAndStaysAsItWas) {
  SpriteDriver loose;
  loose.frame = 1;
  LogCapture log;
  SetSpriteFrame(loose, 3);
  SetSpriteAnimation(loose, true, FourCC("jump"));
  EXPECT_EQ(loose.frame, 1);
  EXPECT_FALSE(loose.animation == FourCC("jump"));
  EXPECT_EQ(log.count("No sprite in entity ID(0)"), 2);
  EXPECT_EQ(log.count("Info: "), 2);

  const EntityID id = makeHumanoid().id;  // the body itself has no SpriteDriver
  Renderable& r = GetEntity(id).get<Renderable>();
  log.clear();
  SetEntityRenderRotation(GetEntity(id), r, 45);
  EXPECT_EQ(r.rotation, 0.0);
  EXPECT_EQ(log.count("No sprite in entity ID(" + std::to_string(id.value) + ")"), 1);
  EXPECT_EQ(log.count("Info: "), 1);

  const EntityID sword = spriteEntity("sprite/test/itmr", "sword");
  SetEntityRenderRotation(GetEntity(sword), GetEntity(sword).get<Renderable>(), -30);
  EXPECT_EQ(GetEntity(sword).get<Renderable>().rotation, -30.0);
}

TEST_F(HumanoidBody, APieceCopiesItsPartsSpriteFrameAndMirroring) {
  const EntityID id = makeHumanoid().id;
  buildBodies();
  const EntityID sleeve = spriteEntity("sprite/test/larm", "sleeve");
  const int larm = humanoid(id).parts.larm;
  SetCompositePartAnimation(id, larm, FourCC("runa"));
  SetCompositePartFrame(id, larm, 5);
  SpriteDriver& target = GetEntity(sleeve).get<SpriteDriver>();
  Renderable& r = GetEntity(sleeve).get<Renderable>();
  target.playing = true;
  r.scale = {2.0f, 3.0f};
  for (const bool flipped : {true, false}) {
    SetCompositePartFlipped(id, larm, flipped);
    CopyPartSprite(id, larm, target, r);
    EXPECT_EQ(target.animation, FourCC("runa"));
    EXPECT_EQ(target.frame, 5);
    EXPECT_FALSE(target.playing) << "the piece follows the part, it does not play";
    EXPECT_EQ(r.scale, sf::Vector2f(flipped ? -2.0f : 2.0f, 3.0f));
  }

  target.frame = 2;
  CopyPartSprite(id, -1, target, r);
  EXPECT_EQ(target.frame, 2) << "no part, no copy";
  LogCapture log;
  CopyPartSprite(sleeve, 0, target, r);
  EXPECT_EQ(log.count("Entity ID(" + std::to_string(sleeve.value) + ") has no CompositeDriver!"), 1);
  EXPECT_EQ(target.frame, 2);
}

TEST_F(HumanoidBody, PartRotationAndFrameChanges) {
  const EntityID id = makeHumanoid().id;
  buildBodies();
  Humanoid& h = humanoid(id);
  SetHumanoidPartRotation(h, h.parts.larm, 25);
  EXPECT_EQ(GetCompositePartRotation(id, h.parts.larm), 25.0);

  partDriver(id, h.parts.rarm).frameChanged = false;
  SetCompositePartFrame(id, h.parts.rarm, GetCompositePartFrame(id, h.parts.rarm) + 1);
  EXPECT_TRUE(HasHumanoidPartFrameChanged(h, h.parts.rarm));
  partDriver(id, h.parts.rarm).frameChanged = false;
  EXPECT_FALSE(HasHumanoidPartFrameChanged(h, h.parts.rarm));
  EXPECT_FALSE(HasHumanoidPartFrameChanged(h, -1));

  Humanoid stray;
  stray.entityId = makeEntity("stray").id;
  LogCapture log;
  EXPECT_FALSE(HasHumanoidPartFrameChanged(stray, 1));
  EXPECT_EQ(log.count("Entity ID(" + std::to_string(stray.entityId.value) + ") has no CompositeDriver!"), 1);
}

TEST_F(HumanoidBody, AttachedRenderablesFollowTheirParent) {
  const EntityID sword = spriteEntity("sprite/test/itmr", "sword");
  GetEntity(sword).get<Renderable>().depth = 104;
  const EntityID plume = makeEntity("plume").id;
  GetEntity(plume).add(Renderable());
  AttachRenderable(-5, sword, plume);
  const Renderable& r = GetEntity(plume).get<Renderable>();
  EXPECT_TRUE(r.hasParent);
  EXPECT_EQ(r.parent, sword);
  EXPECT_EQ(r.attachPoint, 0);
  EXPECT_FALSE(r.inheritPalette);
  EXPECT_FALSE(r.inheritScale);
  EXPECT_EQ(r.depth, 99);

  const EntityID bare = makeEntity("no sprite").id;
  GetEntity(bare).add(Renderable());
  const EntityID loose = makeEntity("loose").id;
  GetEntity(loose).add(Renderable());
  for (const auto& [parent, child] : {std::pair{bare, loose}, std::pair{sword, InvalidID}}) {
    LogCapture log;
    EXPECT_THROW(AttachRenderable(1, parent, child), GameError);
    EXPECT_EQ(log.count("Check failed: (e.valid() && e.has<SpriteDriver>() && childE.valid() && "
                        "childE.has<Renderable>()): "),
              1);
  }
  EXPECT_FALSE(GetEntity(loose).get<Renderable>().hasParent);
}

}  // namespace
}  // namespace tq::test
