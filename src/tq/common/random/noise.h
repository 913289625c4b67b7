#pragma once
// Improved three-dimensional gradient noise (Perlin, 2002). Pure functions of
// their arguments: the permutation table is a compile-time constant, so the
// same point gives the same value in every run, on every thread.

namespace tq {

// Noise at (x, y, z), roughly in [-1, 1]; exactly 0 on every integer lattice
// point.
double PerlinNoise(double x, double y, double z);

// PerlinNoise(x, y, 0).
double PerlinNoise2D(double x, double y);

}  // namespace tq
