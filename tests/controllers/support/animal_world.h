#pragma once
// Animals over a small world: the headless core with its systems, a stone
// floor whose top is y = 300 across the live chunk, the camera over the
// stage, one placeholder sprite map "sprite/animal/test" offering every
// animation the animal routines play (four frames each, an attach point,
// a first rectangle for the muzzle), mob types of the test's own (looked up
// through the mob manager's test seam), animals made by the mob spawner as
// in play, a player the controller is told about, and frames stepped as the
// region scene steps them.

#include <map>
#include <string>

#include <SFML/System/Vector2.hpp>

#include "physics/support/physics_world.h"
#include "renderer/installed_sprites.h"
#include "tq/common/gametypes.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/strongalias.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/system/mobs/mobspawner.h"

namespace tq {
class AnimalController;
struct Animal;
}  // namespace tq

namespace tq::test {

class AnimalWorldTest : public PhysicsWorldTest {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override;
  void TearDown() override;

  AnimalController& controller();
  // A mob type "mob/<key>" drawn with the test sprite map.
  MobInfo& defineMob(const std::string& name, Mobility mobility, MobSize size = MobSize::Small);
  // An animal of that type made by the mob spawner at the position.
  Entity& makeAnimal(const std::string& name, sf::Vector2<double> position = {384.5, 300.0});
  Animal& animalOf(Entity& e);
  // A player (Effectable, Health, PlayerControl) at the position; the
  // controller follows it on every step.
  Entity& makePlayer(sf::Vector2<double> position);
  // One frame: the controller learns whether and where the player is, then
  // every system updates.
  void step(double dt = kFrame);
  // Steps until the animal is set up (its body exists) or a second passes.
  void settle(Entity& animal);

  std::map<ResourceID, MobInfo> infos;
  InstalledSprites sprites;
  MobSpawner spawner;
  std::uint16_t stone = 0;
  EntityID player = InvalidID;
};

}  // namespace tq::test
