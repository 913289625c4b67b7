#include "tq/common/random/noise.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace tq {

namespace {

// Ken Perlin's reference permutation of 0..255.
constexpr std::uint8_t kPermutation[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225,
    140, 36,  103, 30,  69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148,
    247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203, 117, 35,  11,  32,
    57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175,
    74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122,
    60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,
    65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169,
    200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,
    52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212,
    207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213,
    119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104,
    218, 246, 97,  228, 251, 34,  242, 193, 238, 210, 144, 12,  191, 179, 162, 241,
    81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,  181, 199, 106, 157,
    184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,
    222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180,
};

// The permutation twice over, so that p[i + 1] and p[p[i] + j] never need a
// wrap. Built at compile time: there is no first-call fill to race on.
constexpr std::array<int, 512> kTable = [] {
  std::array<int, 512> table{};
  for (int i = 0; i < 256; ++i) {
    table[i] = kPermutation[i];
    table[i + 256] = kPermutation[i];
  }
  return table;
}();

inline double fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

inline double lerp(double t, double a, double b) { return a + t * (b - a); }

// The gradient of a corner hash: the low four bits pick two of the three
// coordinates (first x for h < 8 else y; second y for h < 4, x for 12 and 14,
// else z) and bits 0 and 1 negate them. Table-driven rather than branching:
// the hashes are unpredictable. Negating is exact, so adding the picked
// signed coordinates gives bit for bit what the branching form gives.
//
// The coordinates a corner of the unit cube reads are kept side by side as
// {x, x - 1, y, y - 1, z, z - 1}, followed by the same six negated; for each
// corner (bit 0 the far side in x, bit 1 in y, bit 2 in z) and hash the table
// holds the places of the two it adds.
struct CornerPick {
  std::uint8_t first;
  std::uint8_t second;
};

constexpr std::array<std::array<CornerPick, 16>, 8> kCornerPicks = [] {
  std::array<std::array<CornerPick, 16>, 8> table{};
  for (int corner = 0; corner < 8; ++corner) {
    const auto coordinate = [corner](int axis) { return 2 * axis + ((corner >> axis) & 1); };
    for (int h = 0; h < 16; ++h) {
      CornerPick& pick = table[corner][h];
      pick.first = static_cast<std::uint8_t>(coordinate(h < 8 ? 0 : 1) + ((h & 1) == 0 ? 0 : 6));
      pick.second = static_cast<std::uint8_t>(coordinate(h < 4 ? 1 : (h == 12 || h == 14 ? 0 : 2)) +
                                              ((h & 2) == 0 ? 0 : 6));
    }
  }
  return table;
}();

// The hashes of the corners of the lattice cube (X, Y, Z).
[[gnu::always_inline]] inline void CubeHashes(int X, int Y, int Z, int (&hashes)[8]) {
  const auto& p = kTable;
  const int A = p[X] + Y;
  const int AA = p[A] + Z;
  const int AB = p[A + 1] + Z;
  const int B = p[X + 1] + Y;
  const int BA = p[B] + Z;
  const int BB = p[B + 1] + Z;
  hashes[0] = p[AA];
  hashes[1] = p[BA];
  hashes[2] = p[AB];
  hashes[3] = p[BB];
  hashes[4] = p[AA + 1];
  hashes[5] = p[BA + 1];
  hashes[6] = p[AB + 1];
  hashes[7] = p[BB + 1];
}

// The noise of a point with offsets (x, y, z) inside its cube and their
// fades (u, v, w); pick(corner) answers the corner's CornerPick.
template <typename Pick>
[[gnu::always_inline]] inline double Blend(double x, double y, double z, double u, double v, double w, Pick&& pick) {
  const double c[12] = {x, x - 1, y, y - 1, z, z - 1, -x, -(x - 1), -y, -(y - 1), -z, -(z - 1)};
  // The gradient at a corner: the two signed coordinates its hash picked.
  const auto grad = [&](int corner) {
    const CornerPick picked = pick(corner);
    return c[picked.first] + c[picked.second];
  };
  return lerp(w, lerp(v, lerp(u, grad(0), grad(1)), lerp(u, grad(2), grad(3))),
              lerp(v, lerp(u, grad(4), grad(5)), lerp(u, grad(6), grad(7))));
}

// One coordinate's share of the noise: its lattice cell and its place and
// fade inside it.
[[gnu::always_inline]] inline void Split(double coordinate, PerlinCell::Axis& axis) {
  const double floor = std::floor(coordinate);
  axis.input = coordinate;
  axis.lattice = static_cast<int>(floor) & 255;
  axis.offset = coordinate - floor;
  axis.fade = fade(axis.offset);
}

}  // namespace

double PerlinNoise(double x, double y, double z) {
  const double fx = std::floor(x);
  const double fy = std::floor(y);
  const double fz = std::floor(z);
  const int X = static_cast<int>(fx) & 255;
  const int Y = static_cast<int>(fy) & 255;
  const int Z = static_cast<int>(fz) & 255;
  x -= fx;
  y -= fy;
  z -= fz;
  int hashes[8];
  CubeHashes(X, Y, Z, hashes);
  return Blend(x, y, z, fade(x), fade(y), fade(z),
               [&](int corner) { return kCornerPicks[corner][hashes[corner] & 15]; });
}

double PerlinNoise(double x, double y, double z, PerlinCell& cell) {
  // Compared bit for bit: a coordinate equal to the last one (not NaN) has
  // the same share.
  PerlinCell::Axis& ax = cell.axes[0];
  PerlinCell::Axis& ay = cell.axes[1];
  PerlinCell::Axis& az = cell.axes[2];
  if (!(ax.input == x)) Split(x, ax);
  if (!(ay.input == y)) Split(y, ay);
  if (!(az.input == z)) Split(z, az);
  const int key = ax.lattice | ay.lattice << 8 | az.lattice << 16;
  if (cell.key != key) {
    int hashes[8];
    CubeHashes(ax.lattice, ay.lattice, az.lattice, hashes);
    for (int corner = 0; corner < 8; ++corner) {
      const CornerPick pick = kCornerPicks[corner][hashes[corner] & 15];
      cell.picks[2 * corner] = pick.first;
      cell.picks[2 * corner + 1] = pick.second;
    }
    cell.key = key;
  }
  return Blend(ax.offset, ay.offset, az.offset, ax.fade, ay.fade, az.fade, [&](int corner) {
    return CornerPick{cell.picks[2 * corner], cell.picks[2 * corner + 1]};
  });
}

double PerlinNoise2D(double x, double y) { return PerlinNoise(x, y, 0.0); }

}  // namespace tq
