#pragma once
// Constants shared by the overworld's source files.

namespace tq {

// The saved form's version.
constexpr int kOverworldVersion = 1;
// Nodes are snapped to a square grid of this many cells a side.
constexpr int kLayoutGridSize = 17;
// The widest map a layout makes: the grid and a margin of two cells a side.
constexpr int kMaxMapSide = kLayoutGridSize + 4;

}  // namespace tq
