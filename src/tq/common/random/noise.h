#pragma once
// Improved three-dimensional gradient noise (Perlin, 2002). Pure functions of
// their arguments: the permutation table is a compile-time constant, so the
// same point gives the same value in every run, on every thread.

namespace tq {

// Noise at (x, y, z), roughly in [-1, 1]; exactly 0 on every integer lattice
// point.
double PerlinNoise(double x, double y, double z);

// The lattice cube a run of noise calls last fell in, with its corners'
// hashes. Points close together mostly share a cube: a call given the cell
// of the previous one skips the hashing when they do. Only a cache: any cell
// (a fresh one, one of another caller) gives the same value as none.
struct PerlinCell {
  int key = -1;  // the cube's masked lattice coordinates; -1 for none yet
  unsigned char hashes[8] = {};
};

// PerlinNoise(x, y, z), through the cell.
double PerlinNoise(double x, double y, double z, PerlinCell& cell);

// PerlinNoise(x, y, 0).
double PerlinNoise2D(double x, double y);

}  // namespace tq
