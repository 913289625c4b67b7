#pragma once
// A fluid manager bound to a small world of the test's own: a headless core,
// a block table with rock, a flippable ramp, a ramp that cannot be flipped
// and a porous block, and an empty 3 x 3 world. Cells are addressed in the
// centre chunk's own coordinates (0..255), as the fluid table keeps them.

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "system/support/core_fixture.h"
#include "tq/common/gametypes.h"
#include "tq/system/events/events.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/world/world.h"
#include "world/support/installed_world.h"

namespace tq::test {

// The byte a fluid kind is stored as in a cell.
constexpr std::uint8_t Kind(Fluid f) { return static_cast<std::uint8_t>(f); }

class FluidTest : public CoreTest {
 protected:
  void SetUp() override {
    start();
    blocks.simple("rock", R"("collision": "COLLISION_TYPE_FULL")");
    blocks.simple("ramp", R"("collision": "COLLISION_TYPE_FULL", "geometry": "GEOMETRY_TYPE_SLOPED",
                             "is_flippable_horizontally": true, "is_flippable_vertically": true)");
    blocks.simple("wedge", R"("collision": "COLLISION_TYPE_FULL", "geometry": "GEOMETRY_TYPE_SLOPED",
                              "is_flippable_horizontally": false, "is_flippable_vertically": false)");
    blocks.simple("sponge", R"("collision": "COLLISION_TYPE_FULL", "is_porous": true)");
    blocks.fg("rock").fg("ramp").fg("wedge").fg("sponge");
    installed.install();
    fluids.attachToRegion();
  }
  void TearDown() override {
    SetFluidBlockersForTests(nullptr);
    installed.uninstall();
  }

  // A block in the centre chunk's cell (x, y).
  void place(int x, int y, const char* key, bool flipH = false, bool flipV = false) {
    Block block(blocks.id(key));
    block.flipH = flipH;
    block.flipV = flipV;
    world->setBlock(static_cast<std::uint32_t>(256 + x), static_cast<std::uint32_t>(256 + y), block);
  }
  // Rock from x0 to x1 in row y.
  void floor(int x0, int x1, int y) {
    for (int x = x0; x <= x1; ++x) place(x, y, "rock");
  }

  FluidSubChunkData& sub(int sx, int sy) { return *fluids.getChunk(0, 0).getSubChunk(sx, sy); }
  // Fluid put into a cell the way other systems do it, its sub-chunk woken.
  void put(int x, int y, Fluid kind, int amount, bool source) {
    fluids.getChunk(0, 0).findCell(static_cast<unsigned>(x), y)->set(static_cast<std::uint8_t>(kind),
                                                                      static_cast<std::uint8_t>(amount), source);
    sub(x / 16, y / 16).asleep = false;
  }
  const FluidCell& at(int x, int y) const { return fluids.getCell(256 + x, 256 + y); }
  int amount(int x, int y) const { return at(x, y).amount; }

  void updates(int n) {
    for (int i = 0; i < n; ++i) fluids.update();
  }
  // Updates until everything sleeps; false when it never does.
  bool settle(int limit = 200) {
    for (int i = 0; i < limit; ++i) {
      if (fluids.update()) return true;
    }
    return false;
  }
  void sleepEverything() {
    ASSERT_TRUE(settle());
  }
  // The sub-chunks that are awake.
  std::set<std::pair<int, int>> awake() {
    std::set<std::pair<int, int>> found;
    for (int sx = 0; sx < 16; ++sx) {
      for (int sy = 0; sy < 16; ++sy) {
        if (!sub(sx, sy).asleep) found.insert({sx, sy});
      }
    }
    return found;
  }

  // The SetBlock events the manager posted since the last call.
  std::vector<EvSetBlock> postedSetBlocks() {
    std::vector<EvSetBlock> found;
    fluids.toggleWriteBuffer();
    EventInput& in = fluids.readInput();
    while (in.peek() != EventInput::kEnd) {
      const int kind = in.get();
      in.get();  // delay
      EXPECT_EQ(kind, EV_SET_BLOCK);
      EvSetBlock event;
      ReadEventBody(in, static_cast<EventType>(kind), &event);
      found.push_back(event);
    }
    in.clear();
    in.releaseConsumed();
    return found;
  }

  InstalledWorld installed;
  MiniBlocks& blocks = installed.blocks;
  std::unique_ptr<World>& world = installed.world;
  FluidManager fluids;
};

}  // namespace tq::test
