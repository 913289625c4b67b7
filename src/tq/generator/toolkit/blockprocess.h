#pragma once
// Weathering and enriching the blocks of a generator's grid after its terrain
// is laid out: erode exposed blocks, grow blocks into the air beside them,
// run veins of another block through clusters, wrap clusters in a shell.

#include <cstdint>
#include <vector>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/world/array2d.h"
#include "tq/world/wgarch.h"

namespace tq {

class Random;

struct BlockProcess {
  enum Kind : int { Erode = 0, Grow = 1, Veins = 2, Shell = 3 };

  int kind = Erode;
  std::uint16_t block = 0;
  // Erode and Grow: the foreground (true) or background layer. Veins and
  // Shell always work on the foreground.
  bool foreground = true;
  // Erode and Grow: passes; Veins: veins per cluster; Shell: the radius.
  int count = 0;
  // Erode and Grow: the chance per exposed cell.
  double chance = 0.0;
  // Erode: above 1, the size of the extra patch eroded around a cell.
  double spread = 0.0;
  std::uint16_t veinBlock = 0;
  std::uint16_t shellBlock = 0;
};

// A 4-connected group of foreground cells of one block type.
struct BlockCluster {
  int x = 0;  // the mean of the cells' coordinates
  int y = 0;
  int count = 0;
  // y-up with its top one above the highest row: rows top - height ..
  // top - 1 (the cave passes read the numbers as they come).
  sf::IntRect bounds;
  std::vector<sf::Vector2i> cells;  // in the order they were reached
};

// Runs the process over the grid; rect limits where a vein may head for. An
// unknown block type warns and leaves the grid alone. Nothing outside the
// grid is written; reads outside it see air.
void PerformProcessOnBlocks(Array2D<BlockData>& blocks, const sf::IntRect& rect, const BlockProcess& process,
                            Random& random);

// PerformProcessOnBlocks with each process of the list in turn, leaving out
// the erosions and growths of a block that no cell of their layer holds
// (they would change nothing and draw nothing).
void PerformProcessesOnBlocks(Array2D<BlockData>& blocks, const sf::IntRect& rect,
                              const std::vector<BlockProcess>& processes, Random& random);

// The clusters of the block type (its sloped variant counts as the same
// type) with at least minimumSize cells, in a random order.
std::vector<BlockCluster> FindBlockClusters(const Array2D<BlockData>& blocks, std::uint16_t block, int minimumSize,
                                            Random& random);

// Whether the foreground block stops a body: anything but no collision,
// platforms, stackables and ladders.
bool IsSolidBlock(std::uint16_t block);

}  // namespace tq
