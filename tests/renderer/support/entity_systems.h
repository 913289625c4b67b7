#pragma once
// A headless core with its systems loaded: the real entity store with the
// sprite, composite sprite and render systems registered, a sprite loader of
// the test's own, and frames stepped as the region scene steps them.

#include <memory>
#include <string>

#include <SFML/System/Vector2.hpp>

#include "renderer/sprite_fixtures.h"
#include "system/support/core_fixture.h"
#include "tq/common/strongalias.h"
#include "tq/renderer/sprites/spriteloader.h"

namespace tq {
class Entity;
class EntitySystem;
class RenderSystem;
class SpriteSystem;
}  // namespace tq

namespace tq::test {

class EntitySystemsTest : public CoreTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  EntitySystem& entities();
  RenderSystem& renderSystem();
  SpriteSystem& spriteSystem();

  Entity& makeEntity(const std::string& name = "entity", sf::Vector2<double> position = {0.0, 0.0});
  // Every registered system's update for phases 0, 1 and 2 (the physics
  // system only while a world is installed), then the entity system's own
  // update (removals).
  void frame(double dt);
  // The database becomes the active sprite loader's (and gCore's).
  const SpriteLoader& useSprites(const SpriteDbFile& file);
  // The sprite map named so in the active loader; fails the test when missing.
  const SpriteMap& spriteMap(const std::string& name);

  FakeSpriteFiles spriteFiles;
  std::unique_ptr<SpriteLoader> loader;
};

}  // namespace tq::test
