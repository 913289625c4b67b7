#pragma once
// The pieces of block collision that the Chunk4 builders share: one cell of a
// 4 x 4 group, the open-top test and the one-way ledges beside exposed cells.

#include <cstdint>

class b2Body;

namespace tq {

// Block ids kept out of merged groups, and the cobweb's.
constexpr std::uint16_t kUnmergedBlockIds[] = {105, 106, 109};
constexpr std::uint16_t kCobwebBlockId = 38;

// One cell of a Chunk4 group: its world cell and the body coordinates of its
// lower-left corner (a merged body sits at the group's centre, a per-cell one
// at its lower-left corner).
struct Chunk4Cell {
  int x = 0;
  int y = 0;
  float left = 0.0f;
  float bottom = 0.0f;
};

// Whether nothing stands on the cell (x, y) of chunk (cx, cy), chunk-local
// coordinates: the cell above is the default empty block or a cover block.
bool IsCellTopOpen(int cx, int x, int cy, int y);

// One-way ledges poking out of the cell's top on each side with two empty
// cells beside it.
void AddLedgePlatforms(const Chunk4Cell& cell, b2Body* body);

}  // namespace tq
