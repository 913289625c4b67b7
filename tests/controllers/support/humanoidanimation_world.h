#pragma once
// One built humanoid whose body the tests pose by hand: they set the physics
// state the animation reads and call the animation (or a pose step) directly,
// without stepping the physics. Worn pieces are plain sprite entities hung in
// the worn groups.

#include <SFML/System/Vector2.hpp>

#include "controllers/support/humanoid_world.h"
#include "tq/common/fourcc.h"
#include "tq/common/strongalias.h"

namespace tq {
struct Humanoid;
struct Physics;
struct Renderable;
struct SpriteDriver;
}  // namespace tq

namespace tq::test {

class HumanoidAnimationTest : public HumanoidWorldTest {
 protected:
  void SetUp() override;

  Humanoid& h();
  Physics& body();
  Renderable& renderable();
  Renderable& partRenderable(int part);
  SpriteDriver& partDriver(int part);
  FourCC animation(int part);
  int frameOf(int part);
  bool flipped(int part);

  // The body's motion as the physics would leave it.
  void move(float vx, float vy, bool onGround, bool climbing = false, bool apexHang = false);
  // One animation step; the per-frame draw factors start at (1, 1) as the
  // render system leaves them.
  void animate(double dt = kFrame);

  // A sprite entity (Renderable and SpriteDriver of the given test map).
  EntityID makePiece(const char* map = "sprite/test/itml");
  EntityID wearShield();
  EntityID wearHelmet();
  // Armour with the given pieces made; returns nothing, the ids are in the
  // armour group.
  void wearArmour(bool bulky);

  EntityID id = InvalidID;
};

}  // namespace tq::test
