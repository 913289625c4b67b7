#pragma once
// A headless core over a package holding the game's real block table (as
// the build writes it into the default package from content/blocks, so ids,
// slopes, health, mining levels, collisions, flips, varying sprites and soil
// types are the game's own) plus whatever world objects, sprites and
// templates a test adds. For the generation toolkit's tests, which name
// blocks by their list names.

#include <cstdint>
#include <string>

#include "system/support/package_fixture.h"
#include "tq/common/random/random.h"
#include "tq/renderer/sprites/spritedb.h"
#include "tq/world/array2d.h"
#include "tq/world/wgarch.h"

namespace tq::test {

// The game's block definitions and index added to the package (read once
// per run from the built default package).
void AddGameBlocks(TestPackage& package);

class ToolkitTest : public ResourceCoreTest {
 protected:
  void SetUp() override;
  // The test's own resources (world objects, sprites, templates); called
  // before the package is written. withCoreFiles() is added afterwards.
  virtual void addContent(TestPackage& /*package*/) {}

  // This build's ids by list name; a name the lists lack fails the test.
  static std::uint16_t Fg(const char* name);
  static std::uint16_t Wall(const char* name);
  static Block FgBlock(const char* name) { return Block(Fg(name)); }
};

// A block grid of the given size, every cell empty.
Array2D<BlockData> EmptyGrid(int width, int height);

// A sprite of one "wrld" frame, width by height pixels, standing on its
// origin's row, centred, with a collision rectangle of the same size.
SpriteDbFile::Map StandingSprite(const char* name, int width, int height);

// Both grids have the same size and every field of every cell is equal.
bool SameCells(const Array2D<BlockData>& a, const Array2D<BlockData>& b);

// How many uniform draws lead from `before` to `after` (-1 beyond 100).
int DrawsBetween(Random before, const Random& after);

}  // namespace tq::test
