#include "tq/generator/rooms/roomshell.h"

#include <array>
#include <cstdint>

#include "tq/common/random/random.h"
#include "tq/generator/framework/blockdecoration.h"
#include "tq/world/blockdatabase.h"
#include "tq/world/vectorhash.h"

namespace tq {

namespace {

struct ShellBlocks {
  std::uint16_t graystone = FindForegroundBlockId("GRAYSTONE");
  std::array<std::uint16_t, 4> big = {
      FindForegroundBlockId("GRAYSTONE_BIG_1"), FindForegroundBlockId("GRAYSTONE_BIG_2"),
      FindForegroundBlockId("GRAYSTONE_BIG_3"), FindForegroundBlockId("GRAYSTONE_BIG_4")};
  std::uint16_t decorative = FindForegroundBlockId("GRAYSTONE_DECORATIVE");
  std::uint16_t floor = FindForegroundBlockId("GRAYSTONE_FLOOR");
  std::uint16_t floorEdge = FindForegroundBlockId("GRAYSTONE_FLOOR_EDGE");
  std::uint16_t step = FindForegroundBlockId("GRAYSTONE_STEP");
  std::uint16_t pyreslab = FindForegroundBlockId("PYRESLAB");
  std::uint16_t redstone = FindForegroundBlockId("REDSTONE");
  std::uint16_t redRoof = FindForegroundBlockId("REDSTONE_ROOF_TILES");
  std::uint16_t bluestoneWall = FindWallBlockId("BLUESTONE_WALL");
  std::uint16_t redstoneWall = FindWallBlockId("REDSTONE_ALT2_WALL");
};

const ShellBlocks& Blocks() {
  static const ShellBlocks blocks;
  return blocks;
}

// The stone at the end of a floor or ceiling row, on the outer side of the
// wall column: variant 0 faces left, 1 right.
void PlaceLedge(Array2D<BlockData>& blocks, int x, int y, std::uint8_t variant) {
  if (!blocks.inBounds(x, y) || !blocks.at(x, y).empty()) return;
  Block ledge(Blocks().floorEdge);
  ledge.variant = variant;
  blocks.at(x, y).writeForeground(ledge);
}

}  // namespace

void BuildRoomShell(const sf::Rect<int>& room, Array2D<BlockData>& blocks, Random& random, int mode) {
  // Taken in every mode, so the caller's sequence does not depend on it.
  (void)random.uniform();
  if (mode != 0 && mode != 1) return;

  const ShellBlocks& ids = Blocks();
  const int left = room.left - 1;
  const int right = room.left + room.width;
  const int floorRow = room.top - room.height;
  const int ceilingRow = room.top + 1;

  for (int i = left; i <= right; ++i) {
    for (int j = floorRow; j <= ceilingRow; ++j) {
      const bool inGrid = blocks.inBounds(i, j);
      if (inGrid) blocks.at(i, j).writeBackground(Block(mode == 0 ? ids.bluestoneWall : ids.redstoneWall));

      const bool horizontal = j == floorRow || j == ceilingRow;
      const bool side = i == left || i == right;
      if (!horizontal && !side) continue;  // interior

      if (mode == 1) {
        const std::uint16_t type = j == floorRow ? ids.pyreslab : j == ceilingRow ? ids.redRoof : ids.redstone;
        if (inGrid) blocks.at(i, j).writeForeground(Block(type));
        continue;
      }

      if (!horizontal) {
        if (inGrid) blocks.at(i, j).writeForeground(Block(ids.graystone));
        continue;
      }
      // The noise field is fixed at seeding, so a room's steps depend on
      // where it is, not on what was drawn before.
      const double n = random.noise(i * 0.2, j * 0.2, 0.0);
      Block block(n > 0.2 ? ids.step : ids.floor);
      // Drawn for cells off the grid too, so the sequence does not depend on
      // where the grid ends.
      SetRandomVariant(random, block, true);
      if (inGrid) blocks.at(i, j).writeForeground(block);
      if (i == left) PlaceLedge(blocks, i - 1, j, 0);
      if (i == right) PlaceLedge(blocks, i + 1, j, 1);
    }
  }
}

void PlaceGraystoneCornerStones(const sf::Rect<int>& room, Array2D<BlockData>& blocks,
                                std::function<bool(sf::Vector2<int>)> mayPlace) {
  const ShellBlocks& ids = Blocks();
  struct Group {
    sf::Vector2<int> first;
    int dx;
    int dy;
  };
  const int left = room.left - 1;
  const int right = room.left + room.width;
  const int floorRow = room.top - room.height;
  const int ceilingRow = room.top + 1;
  const std::array<Group, 4> groups = {Group{{left, ceilingRow}, 1, -1}, Group{{left, floorRow}, 1, -1},
                                       Group{{right, ceilingRow}, -1, -1}, Group{{right, floorRow}, -1, -1}};

  for (const Group& group : groups) {
    const sf::Vector2<int> f = group.first;
    const std::uint32_t v = VectorHash(f.x, f.y);
    const Block stone(ids.big[(v >> 2) & 3u]);
    const bool decorated = ((v >> 4) & 3u) == 0;

    auto place = [&](sf::Vector2<int> cell, const Block& block) {
      if (!blocks.inBounds(cell.x, cell.y) || !mayPlace(cell)) return;
      BlockData& data = blocks.at(cell);
      data.writeForeground(block);
      data.writeBackground(Block(ids.bluestoneWall));
    };

    if (decorated) {
      Block decorative(ids.decorative);
      decorative.aux1 = static_cast<std::uint8_t>((v >> 8) & 7u);
      place(f, decorative);
    } else {
      place(f, stone);
    }
    place({f.x + group.dx, f.y}, stone);
    place({f.x, f.y + group.dy}, stone);
    place({f.x + group.dx, f.y + group.dy}, stone);
  }
}

}  // namespace tq
