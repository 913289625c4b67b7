#include "controllers/support/humanoidanimation_world.h"

#include "tq/common/data/resourceid.h"
#include "tq/component/compositedriver.h"
#include "tq/component/decoration.h"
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

void HumanoidAnimationTest::SetUp() {
  HumanoidWorldTest::SetUp();
  id = makeHumanoid().id;
  buildBodies();
  ASSERT_TRUE(h().initialised);
}

Humanoid& HumanoidAnimationTest::h() { return GetEntity(id).get<Humanoid>(); }

Physics& HumanoidAnimationTest::body() { return GetEntity(id).get<Physics>(); }

Renderable& HumanoidAnimationTest::renderable() { return GetEntity(id).get<Renderable>(); }

Renderable& HumanoidAnimationTest::partRenderable(int part) {
  return GetEntity(GetCompositePartEntity(id, part)).get<Renderable>();
}

SpriteDriver& HumanoidAnimationTest::partDriver(int part) {
  return GetEntity(GetCompositePartEntity(id, part)).get<SpriteDriver>();
}

FourCC HumanoidAnimationTest::animation(int part) { return GetCompositePartAnimation(id, part); }

int HumanoidAnimationTest::frameOf(int part) { return GetCompositePartFrame(id, part); }

bool HumanoidAnimationTest::flipped(int part) { return IsCompositePartFlipped(id, part); }

void HumanoidAnimationTest::move(float vx, float vy, bool onGround, bool climbing, bool apexHang) {
  Physics& p = body();
  p.velocity = {vx, vy};
  p.onGround = onGround;
  p.climbing = climbing;
  p.apexHang = apexHang;
}

void HumanoidAnimationTest::animate(double dt) {
  renderable().scaleMultiplier = {1.0f, 1.0f};
  for (const int part : h().allPartList) {
    if (part >= 0) partRenderable(part).scaleMultiplier = {1.0f, 1.0f};
  }
  controller().updateAnimation(h(), dt);
}

EntityID HumanoidAnimationTest::makePiece(const char* map) {
  const EntityID piece = makeEntity("piece", GetEntity(id).position).id;
  const SpriteMap* sprite = gCore->spriteLoader->findSpriteMap(GetResourceID(map));
  EXPECT_NE(sprite, nullptr) << map;
  GetEntity(piece).add(Renderable());
  GetEntity(piece).add(SpriteDriver(*sprite));
  return piece;
}

EntityID HumanoidAnimationTest::wearShield() {
  WornItem& shield = h().wornGroups[2];
  shield.worn = true;
  shield.itemId = makePiece();
  shield.raised = true;
  return shield.itemId;
}

EntityID HumanoidAnimationTest::wearHelmet() {
  WornItem& helmet = h().wornGroups[0];
  helmet.worn = true;
  helmet.itemId = makePiece("sprite/test/hat");
  helmet.backId = makePiece("sprite/test/hat");
  return helmet.itemId;
}

void HumanoidAnimationTest::wearArmour(bool bulky) {
  h().armourBulky = bulky;
  WornItem& armour = h().wornGroups[1];
  armour.worn = true;
  armour.chestId = makePiece("sprite/test/tors");
  armour.shoulderIds[0] = makePiece("sprite/test/lshl");
  armour.shoulderIds[1] = makePiece("sprite/test/rshl");
  armour.capeId = makePiece("sprite/test/cape");
  armour.capeMedalId = makePiece("sprite/test/capm");
  armour.backDecorationId = makePiece("sprite/test/tors");
  for (EntityID* decoration : {&armour.decorationId, &armour.chestDecorationId}) {
    *decoration = makePiece("sprite/test/tors");
    GetEntity(*decoration).add(Decoration());
  }
}

}  // namespace tq::test
