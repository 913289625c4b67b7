// Stamping a template into the running region at the cursor: the stamp runs
// on a copy of the cells around the spot, and every changed cell becomes an
// ordinary block, removal or fluid event, so every system learns of it as it
// learns of mining and building. The template's objects follow once those
// events have been carried out.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/generator/toolkit/templatestamp.h"
#include "tq/generator/framework/worldobjectpopulation.h"
#include "tq/scene/editor/editorpaintutil.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/events/events.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/world/array2d.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/wgarch.h"
#include "tq/world/world.h"

namespace tq {

void RegionScene::stampTemplate(const Template& t) {
  if (gCore == nullptr || gCore->world == nullptr) return;
  World& world = *gCore->world;

  const WorldPosition target(mCursorPosition);
  const int cx = target.x;
  const int cy = target.y;
  Random random(static_cast<std::uint32_t>(RandSeed()));
  const int w = t.w;
  const int h = t.h;
  int ax = t.anchorX;
  const int ay = t.anchorY;  // counted from the top row
  StampOptions options;
  options.flip = mFlipTemplate;
  if (mFlipTemplate) ax = w - ax - 1;

  // The template's box with a margin of three cells; grid cell (i, j) is
  // this world cell, so the anchor lands on the target cell.
  const auto worldX = [&](int i) { return cx - ax - 3 + i; };
  const auto worldY = [&](int j) { return cy + ay - h - 2 + j; };
  Array2D<BlockData> grid(w + 6, h + 6, BlockData());
  const sf::IntRect& bounds = world.bounds;
  for (int i = 0; i < w + 6; ++i) {
    for (int j = 0; j < h + 6; ++j) {
      const int x = worldX(i);
      const int y = worldY(j);
      if (x < bounds.left || x >= bounds.left + bounds.width || y > bounds.top || y <= bounds.top - bounds.height) {
        continue;
      }
      BlockData& cell = grid.at(i, j);
      cell.foreground = world.getBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
      cell.background = world.getBackgroundBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
    }
  }

  const bool treeMode = t.path.find("/tree/") != std::string::npos;
  TQ_LOG(INFO) << "Stamping " << t.name << " " << (treeMode ? "[tree mode]" : "");
  StampResult result = StampTemplate(grid, random, &t, ax + 3, h - ay + 2,
                                     treeMode ? StampMode::Tree : StampMode::Normal, std::move(options));
  if (!result.success) {
    TQ_LOG(WARN) << "Couldn't stamp template!";
    return;
  }

  const int innerRight = kChunkCells * (world.chunksWide() - 1);
  const int innerTop = kChunkCells * (world.chunksHigh() - 1);
  for (int i = 0; i < w + 6; ++i) {
    for (int j = 0; j < h + 6; ++j) {
      const int x = worldX(i);
      const int y = worldY(j);
      // Nothing is written into the border chunks.
      if (x < kChunkCells || x >= innerRight || y < kChunkCells || y >= innerTop) continue;
      const auto ux = static_cast<std::uint32_t>(x);
      const auto uy = static_cast<std::uint32_t>(y);
      BlockData& cell = grid.at(i, j);
      Block& block = cell.foreground;
      const Block current = world.getBlock(ux, uy);
      const BlockInfo& info = GetBlockInfo(block.type, true);
      // A sloped template block never replaces a full block already there.
      const bool heldBack = info.geometry == GEOMETRY_TYPE_SLOPED && current.type != 0 &&
                            GetBlockInfo(current.type, true).geometry == GEOMETRY_TYPE_FULL;
      if (block.type != 0 && !heldBack) {
        EvSetBlock set;
        set.x = ux;
        set.y = uy;
        set.type = block.type;
        set.data = block.getPackedState();
        set.wall = false;
        stream(set, 0);
        if (info.collision == COLLISION_TYPE_FULL) editorpaint::KillWorldObjectsAt(*this, x, y);
      } else if (cell.spare != 0 && current.type != 0) {
        // A template's air cell leaves the block alone unless it clears it.
        EvSetBlock clear;
        clear.x = ux;
        clear.y = uy;
        clear.type = 0;
        clear.data = 0;
        clear.wall = false;
        stream(clear, 0);
      }
      // A background air cell never removes a wall.
      if (cell.background.type != 0) {
        EvSetBlock wall;
        wall.x = ux;
        wall.y = uy;
        wall.type = cell.background.type;
        wall.data = cell.background.getPackedState();
        wall.wall = true;
        stream(wall, 0);
      }
      if (cell.fluid) {
        EvSetWater water;
        water.x = ux;
        water.y = uy;
        water.amount = 7;
        water.source = true;
        water.type = static_cast<Fluid>(cell.fluidKind);
        stream(water, 0);
      }
    }
  }

  // The blocks, removals and fluids first, then the objects.
  processEvents();

  // Grid cells to region cells (world cells less the border chunk).
  const int dx = cx - 3 - ax - kChunkCells;
  const int dy = cy - 2 - h + ay - kChunkCells;
  for (WorldObjectInfo& object : result.objects) {
    object.x += dx;
    object.y += dy;
    object.attachX += dx;
    object.attachY += dy;
  }
  PopulateWorldWithWorldObjects(random, this, getRegion(), world, result.objects);
}

}  // namespace tq
