#pragma once

#include <memory>

namespace tq {
class BlockSpriteManager;
class World;
}  // namespace tq

namespace tq::test {

// A fresh world put into a core started over the built default package, and
// what it replaced put back afterwards. A headless core makes no sheet
// texture to cut block pictures from, so the block pictures are taken out
// while the world is in.
struct PackageWorld {
  // After the core has started: makes the world chunks when nobody has,
  // installs the world and resets the physics world over it.
  void install();
  // Before the fixture's core goes down.
  void restore();
  // After it: frees the chunks install made.
  void freeChunks();

  std::unique_ptr<World> world;
  World* savedWorld = nullptr;
  BlockSpriteManager* blockSprites = nullptr;
  bool ownsChunks = false;
  bool installed = false;
};

}  // namespace tq::test
