#pragma once
// The spreading of light inside one sub-chunk and across its sides, shared
// by the lighting manager's update passes. Cells of one sub-chunk are
// addressed by their local index ly * 16 + lx inside a 256-cell block.

#include <cstdint>

#include "tq/renderer/tiles/lightingmanager.h"

namespace tq::lighting {

// Waves of spreading inside one layer of one sub-chunk stop after this many.
constexpr int kMaxWaves = 32;

// The light a cell takes from its neighbour N, step = N - cell, given N's
// light, direction and falloff. Steps that reach outside the chunk are the
// caller's to refuse.
int LightStep(int light, int dirX, int dirY, int falloff, int stepX, int stepY);

// Recomputes the internal layer of sub-chunk (sx, sy) from its sources;
// whether any cell changed.
bool ComputeInternal(LightChunk& chunk, int sx, int sy);
// Takes the light entering sub-chunk (sx, sy) through its side d from the
// neighbour there, when its incoming flag asks for it; whether the border
// layer changed.
bool PullBorder(LightChunk& chunk, int sx, int sy, BorderDirection d);
// Spreads a re-seeded border layer inside the sub-chunk; whether it changed.
bool PropagateBorder(LightChunk& chunk, int sx, int sy, BorderDirection d);

}  // namespace tq::lighting
