#pragma once
// Improved three-dimensional gradient noise (Perlin, 2002). Pure functions of
// their arguments: the permutation table is a compile-time constant, so the
// same point gives the same value in every run, on every thread.

#include <limits>

namespace tq {

// Noise at (x, y, z), roughly in [-1, 1]; exactly 0 on every integer lattice
// point.
double PerlinNoise(double x, double y, double z);

// What a run of noise calls last worked out: each coordinate's lattice cell
// and its place in it, and what the hashes of the last lattice cube pick. Points
// close together mostly share their cube and often a coordinate: a call
// given the cell of the previous one reuses what they share. Only a cache:
// any cell (a fresh one, one of another caller) gives the same value as
// none.
struct PerlinCell {
  struct Axis {
    double input = std::numeric_limits<double>::quiet_NaN();  // none yet
    int lattice = 0;      // the lattice cell, masked to 0 .. 255
    double offset = 0.0;  // the coordinate's place inside it, in [0, 1)
    double fade = 0.0;    // the fade curve at that place
  };
  Axis axes[3];
  int key = -1;  // the last cube's masked lattice cells; -1 for none yet
  unsigned char picks[16] = {};  // what the cube's corners' hashes make of the coordinates
};

// PerlinNoise(x, y, z), through the cell.
double PerlinNoise(double x, double y, double z, PerlinCell& cell);

// PerlinNoise(x, y, 0).
double PerlinNoise2D(double x, double y);

}  // namespace tq
