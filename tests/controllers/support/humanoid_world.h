#pragma once
// Humanoids over a small world: the headless core with its systems, the
// physics world over a 3 x 3 world of the test's blocks (a stone floor whose
// top is y = 300 from x = 256 to 511), a body template with the fourteen
// humanoid parts (each part's map "sprite/test/<part>" offers every pose the
// controller plays, eight frames each, one attach point), and humanoids
// built like the spawner's: a Renderable, the composite body, an Inventory,
// a Mob, an Effectable, a Physics body and the Humanoid, added last.

#include <string>
#include <vector>

#include <SFML/System/Vector2.hpp>

#include "physics/support/physics_world.h"
#include "renderer/installed_sprites.h"
#include "renderer/sprite_fixtures.h"
#include "tq/renderer/sprites/spriteresource.h"

namespace tq {
class HumanoidController;
struct Humanoid;
}  // namespace tq

namespace tq::test {

// The modes every test part map offers.
std::vector<SpriteDbFile::Mode> HumanoidPartModes();

class HumanoidWorldTest : public PhysicsWorldTest {
 protected:
  static constexpr double kFrame = 1.0 / 30.0;

  void SetUp() override;
  void TearDown() override;

  HumanoidController& controller();
  // A humanoid standing with its feet at the position (on the floor by
  // default); its body is built in the first frame after its physics body
  // exists (see buildBodies).
  Entity& makeHumanoid(sf::Vector2<double> feet = {384.5, 300.0}, bool player = false);
  Humanoid& humanoidOf(Entity& e);
  // Two frames: the physics system makes the bodies, then the controller
  // builds them.
  void buildBodies();

  // Sprite maps a test adds before SetUp installs them (items, worn pieces).
  std::vector<SpriteDbFile::Map> extraMaps;
  InstalledSprites sprites;
  CompositeSprite body;
  std::uint16_t stone = 0;
};

}  // namespace tq::test
