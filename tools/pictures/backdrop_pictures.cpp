// The backdrop's pictures: parallax layers (distant country under a
// transparent sky, tiling horizontally), the rainbow, the clouds, the menu's star layer
// and panorama, and the moons with their glows and halos.

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "../common/toolsupport.h"
#include "pictures.h"

namespace tq::tools {

namespace {

constexpr double kTau = 6.283185307179586;
constexpr int kLayerW = 256;
constexpr int kLayerH = 256;

sf::Image Blank(int w, int h) {
  sf::Image image;
  image.create(static_cast<unsigned>(w), static_cast<unsigned>(h), sf::Color::Transparent);
  return image;
}

void Put(sf::Image& image, int x, int y, sf::Color c) {
  image.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y), AvoidKeyColour(c));
}

// The scenery layers are distant country seen against the sky. The renderer
// shows a layer's picture at one texel a block, filtered smoothly, with the
// row 256 - lift on the layer's base line, about eight blocks below the
// middle of the view when the camera is at the region's horizon; rows past
// the picture's edges show nothing. So each picture is drawn for the lifts
// its layers are given: a band per lift, whose ridge stands a few blocks
// above that base line (low enough to be seen from the ground in a small
// window, with sky above it), whose body is solid under the ridge and fades
// out a little below the base line (the ground hides it there; where it does
// not, it reads as mist, and it never covers the band of the next lift). A
// texture that two or three layers share (the trees, the lumps) thus holds a
// band for each of them. Every outline is a sum of whole waves across the
// width, so the picture tiles.

enum class Outline { Hills, Crags, Bluffs, Canopy, Towers, Roofs, Wall, Columns, Dunes, Lumps };

struct Band {
  int lift;            // the layer's height: rows of the picture below its base line
  double low, high;    // the ridge's range, in blocks above the base line
  Outline outline;
  sf::Color colour;
};

// A wave of whole periods across the width, in -1..1.
double Wave(double u, int periods, double phase) { return std::sin(kTau * periods * u + phase); }

// Distance along the width from u to c, across the seam too.
double WrappedGap(double u, double c) {
  const double d = std::fabs(u - c);
  return std::min(d, 1.0 - d);
}

// A value 0..1 per item i of a picture, from its name.
double Pick(std::uint32_t seed, int i, int salt) {
  std::uint32_t h = seed ^ (static_cast<std::uint32_t>(i) * 0x9E3779B1u) ^ (static_cast<std::uint32_t>(salt) * 0x85EBCA77u);
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return (h % 100000u) / 100000.0;
}

// The ridge's height above the base line at u (0..1 across the width), in
// blocks: low..high, with the outline's shape.
double Ridge(const Band& band, double u, std::uint32_t seed) {
  const double p = (seed % 997) / 997.0 * kTau;
  const double span = band.high - band.low;
  // A rolling line 0..1 under everything.
  const double roll = 0.5 + 0.3 * Wave(u, 1, p) + 0.15 * Wave(u, 3, p * 2.0) + 0.05 * Wave(u, 7, p * 3.0);
  auto bumps = [&](int count, double widthBlocks, double lowShare, int salt, bool round) {
    double top = 0.0;
    for (int i = 0; i < count; ++i) {
      const double c = (i + 0.2 + 0.6 * Pick(seed, i, salt)) / count;
      const double w = widthBlocks * (0.7 + 0.6 * Pick(seed, i, salt + 1)) / kLayerW;
      const double g = WrappedGap(u, c) / w;
      if (g >= 1.0) continue;
      const double tall = lowShare + (1.0 - lowShare) * Pick(seed, i, salt + 2);
      top = std::max(top, tall * (round ? std::sqrt(1.0 - g * g) : 1.0));
    }
    return top;
  };
  switch (band.outline) {
    case Outline::Hills: return band.low + span * roll;
    case Outline::Crags: {
      // Hills broken by sharp peaks.
      const double tri = 1.0 - 2.0 * std::fabs(std::fmod(u * 11.0 + p, 1.0) - 0.5);
      return band.low + span * std::clamp(0.55 * roll + 0.45 * tri * tri, 0.0, 1.0);
    }
    case Outline::Bluffs: {
      // Flat tops with steep sides: a rolling line pressed into steps.
      const double level = std::clamp((roll - 0.35) * 3.0, 0.0, 1.0);
      const double step = level * level * (3.0 - 2.0 * level);
      return band.low + span * (0.2 + 0.8 * step);
    }
    case Outline::Canopy: {
      // Round crowns over a low line of undergrowth.
      const double crowns = bumps(18, 9.0, 0.45, 11, true);
      return band.low + span * std::max(0.35 * roll, crowns);
    }
    case Outline::Towers: return band.low + span * std::max(0.25 * roll, bumps(7, 7.0, 0.5, 21, false));
    case Outline::Roofs: {
      // Houses with pitched roofs, a few taller towers among them.
      double top = 0.0;
      const int houses = 16;
      for (int i = 0; i < houses; ++i) {
        const double c = (i + 0.5) / houses;
        const double half = (5.0 + 3.0 * Pick(seed, i, 31)) / kLayerW;
        const double g = WrappedGap(u, c) / half;
        if (g >= 1.0) continue;
        const double wall = 0.35 + 0.25 * Pick(seed, i, 32);
        const bool tower = Pick(seed, i, 33) < 0.25;
        const double roof = tower ? (g < 0.35 ? 1.0 - g * 0.5 : 0.0) : 0.3 * (1.0 - g);
        top = std::max(top, wall + roof);
      }
      return band.low + span * std::min(top, 1.0);
    }
    case Outline::Wall: {
      // A wall with merlons, and a tower every so often.
      const double merlon = std::fmod(u * kLayerW / 4.0, 1.0) < 0.5 ? 0.2 : 0.0;
      const double towers = bumps(4, 6.0, 1.0, 41, false);
      return band.low + span * std::max(0.55 + merlon, towers);
    }
    case Outline::Columns: {
      // Stacks of basalt columns: flat tops four blocks wide.
      const double column = std::floor(u * kLayerW / 4.0);
      const double h = Pick(seed, static_cast<int>(column), 51);
      return band.low + span * (0.4 * roll + 0.6 * h * h);
    }
    case Outline::Dunes: {
      // Long gentle windward slopes, short lee faces.
      const double f = std::fmod(u * 5.0 + p, 1.0);
      const double crest = f < 0.8 ? f / 0.8 : (1.0 - f) / 0.2;
      const double soft = crest * crest * (3.0 - 2.0 * crest);
      return band.low + span * (0.3 * roll + 0.7 * soft);
    }
    case Outline::Lumps: return band.low + span * std::max(0.3 * roll, bumps(12, 10.0, 0.4, 61, true));
  }
  return band.low;
}

// The picture of one or more bands, each at the rows its lift puts on its
// layer's base line. A band's body ends before the next band's ridge, or at
// the picture's bottom.
sf::Image Silhouette(const char* name, std::initializer_list<Band> bands) {
  sf::Image image = Blank(kLayerW, kLayerH);
  const std::uint32_t seed = HashText(name);
  std::vector<Band> list(bands);
  std::sort(list.begin(), list.end(), [](const Band& a, const Band& b) { return a.lift > b.lift; });
  // list[0] is the highest band in the picture (the largest lift).
  for (std::size_t k = 0; k < list.size(); ++k) {
    const Band& band = list[k];
    const int baseRow = kLayerH - band.lift;
    // How far below its base line this band may reach: to the bottom of the
    // picture, or to a few rows above the next band's highest ridge.
    double below = band.lift;
    if (k + 1 < list.size()) below = (kLayerH - list[k + 1].lift - list[k + 1].high - 4.0) - baseRow;
    const double solid = std::min(6.0, below * 0.3);
    // The last row's middle is clear.
    const double fade = std::max(1.0, std::min(24.0, below - solid - 0.5));
    const std::uint32_t bandSeed = seed + static_cast<std::uint32_t>(k) * 7919u;
    for (int x = 0; x < kLayerW; ++x) {
      const double ridge = Ridge(band, (x + 0.5) / kLayerW, bandSeed);
      for (int y = 0; y < kLayerH; ++y) {
        const double above = baseRow - (y + 0.5);
        // The ridge row is covered in part, so the smoothed edge lies where
        // the outline does.
        double a = std::clamp(ridge - above + 0.5, 0.0, 1.0);
        if (a <= 0.0) continue;
        const double depth = -above;
        if (depth > solid) a *= std::clamp(1.0 - (depth - solid) / fade, 0.0, 1.0);
        if (a <= 0.0) continue;
        // A lit rim along the ridge, darker down the body.
        const double fromRidge = ridge - above;
        const double lit = fromRidge < 1.0 ? 1.12 : 1.0 - 0.25 * std::min(1.0, (fromRidge - 1.0) / 16.0);
        auto c = [lit](sf::Uint8 v) { return static_cast<sf::Uint8>(std::clamp(v * lit, 0.0, 255.0)); };
        const sf::Color was = image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
        if (was.a >= static_cast<sf::Uint8>(std::lround(a * 255.0))) continue;
        Put(image, x, y, sf::Color(c(band.colour.r), c(band.colour.g), c(band.colour.b),
                                   static_cast<sf::Uint8>(std::lround(a * 255.0))));
      }
    }
  }
  // The clear texels take the colour of the body nearest below them (or
  // above, under the lowest band), so that filtering blends the edge into
  // clear sky, not into black.
  for (int x = 0; x < kLayerW; ++x) {
    const auto ux = static_cast<unsigned>(x);
    std::vector<sf::Color> column(kLayerH);
    for (int y = 0; y < kLayerH; ++y) column[static_cast<std::size_t>(y)] = image.getPixel(ux, static_cast<unsigned>(y));
    std::vector<bool> filled(kLayerH, false);
    auto carry = [&](int from, int to, int step) {
      const sf::Color* carried = nullptr;
      for (int y = from; y != to; y += step) {
        const auto i = static_cast<std::size_t>(y);
        if (column[i].a > 0) {
          carried = &column[i];
        } else if (carried != nullptr && !filled[i]) {
          image.setPixel(ux, static_cast<unsigned>(y), sf::Color(carried->r, carried->g, carried->b, 0));
          filled[i] = true;
        }
      }
    };
    carry(kLayerH - 1, -1, -1);
    carry(0, kLayerH, 1);
  }
  return image;
}

sf::Image MakeRainbow() {
  const int w = 256;
  const int h = 128;
  sf::Image image = Blank(w, h);
  const sf::Color bands[6] = {{230, 60, 60}, {240, 150, 50}, {240, 230, 80}, {80, 200, 90}, {70, 120, 230}, {150, 80, 200}};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const double r = std::hypot(x - w / 2.0, y - static_cast<double>(h));
      const int band = static_cast<int>((r - 90.0) / 5.0);
      // The bow fades in and out over its first and last few texels: seen at
      // a texel a block and filtered, a hard rim would be a block-wide step.
      const double rim = std::clamp(std::min(r - 90.0, 120.0 - r) / 3.0, 0.0, 1.0);
      if (band >= 0 && band < 6)
        Put(image, x, y,
            sf::Color(bands[band].r, bands[band].g, bands[band].b, static_cast<sf::Uint8>(std::lround(160.0 * rim))));
    }
  }
  return image;
}

// Soft blobs from whole waves, so the picture tiles both ways.
sf::Image MakeClouds() {
  sf::Image image = Blank(256, 192);
  for (int y = 0; y < 192; ++y) {
    for (int x = 0; x < 256; ++x) {
      const double u = x / 256.0;
      const double v = y / 192.0;
      const double d = std::sin(kTau * 2 * u) * std::sin(kTau * v) + 0.5 * std::sin(kTau * (5 * u + 2 * v));
      const double a = std::clamp(d, 0.0, 1.0);
      if (a > 0.0) Put(image, x, y, sf::Color(240, 244, 250, static_cast<sf::Uint8>(std::lround(a * 220.0))));
    }
  }
  return image;
}

// The menu's panorama hangs lowered below its base line (a lift of -50), its
// ridge high in the menu's view; its last row stays transparent as well.
sf::Image MakePanorama() {
  sf::Image image = Silhouette("pan2", {{-50, 74, 114, Outline::Hills, {60, 60, 90}}});
  for (int x = 0; x < kLayerW; ++x) image.setPixel(static_cast<unsigned>(x), kLayerH - 1, sf::Color::Transparent);
  return image;
}

sf::Image MakeStarsLayer() {
  sf::Image image = Blank(128, 128);
  std::uint32_t state = HashText("layer_stars");
  for (int i = 0; i < 90; ++i) {
    state = state * 1664525u + 1013904223u;
    const int x = static_cast<int>((state >> 8) % 128);
    state = state * 1664525u + 1013904223u;
    const int y = static_cast<int>((state >> 8) % 128);
    Put(image, x, y, sf::Color(240, 246, 210, static_cast<sf::Uint8>(120 + (state >> 24) % 136)));
  }
  return image;
}

// A round moon: a disc with a lighter rim and two darker spots.
sf::Image Moon(sf::Color colour) {
  const int size = 32;
  sf::Image image = Blank(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double r = std::hypot(x + 0.5 - size / 2.0, y + 0.5 - size / 2.0);
      if (r > 14.0) continue;
      double k = r > 12.0 ? 1.15 : 1.0;
      if (std::hypot(x - 11.0, y - 12.0) < 3.0 || std::hypot(x - 19.0, y - 20.0) < 2.0) k = 0.8;
      auto c = [k](int v) { return static_cast<sf::Uint8>(std::clamp(v * k, 0.0, 255.0)); };
      Put(image, x, y, sf::Color(c(colour.r), c(colour.g), c(colour.b), 255));
    }
  }
  return image;
}

// White light falling off from the centre (a glow), or round a ring.
sf::Image Radial(int size, double ringRadius, double width) {
  sf::Image image = Blank(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double r = std::hypot(x + 0.5 - size / 2.0, y + 0.5 - size / 2.0);
      const double a = std::exp(-std::pow((r - ringRadius) / width, 2.0));
      if (a > 0.01) Put(image, x, y, sf::Color(255, 255, 255, static_cast<sf::Uint8>(std::lround(a * 255.0))));
    }
  }
  return image;
}

template <sf::Uint8 R, sf::Uint8 G, sf::Uint8 B>
sf::Image MoonOf() {
  return Moon(sf::Color(R, G, B));
}

}  // namespace

const std::vector<NamedPicture>& BackdropPictures() {
  static const std::vector<NamedPicture> pictures = {
      // The layers, each band at the lift the renderer gives its layer.
      {"png/bg/new/path_fg.png", [] { return Silhouette("path_fg", {{30, 8, 12, Outline::Hills, {70, 90, 80}}}); }},
      {"png/bg/new/path_front.png",
       [] { return Silhouette("path_front", {{60, 4, 8, Outline::Hills, {50, 70, 60}}}); }},
      {"png/bg/new/rocky_hills.png",
       [] { return Silhouette("rocky_hills", {{30, 6, 12, Outline::Crags, {110, 100, 90}}}); }},
      {"png/bg/new/bluffs.png", [] { return Silhouette("bluffs", {{50, 6, 13, Outline::Bluffs, {150, 120, 90}}}); }},
      {"png/bg/new/town.png", [] { return Silhouette("town", {{128, 6, 14, Outline::Roofs, {90, 80, 100}}}); }},
      {"png/bg/new/town_wall.png",
       [] { return Silhouette("town_wall", {{128, 3, 7, Outline::Wall, {120, 110, 100}}}); }},
      {"png/bg/new/town_wall_alt.png",
       [] { return Silhouette("town_wall_alt", {{128, 3, 8, Outline::Wall, {100, 100, 120}}}); }},
      {"png/bg/new/forest_hills.png",
       [] { return Silhouette("forest_hills", {{50, 7, 12, Outline::Hills, {40, 90, 50}}}); }},
      {"png/bg/new/trees_overgrowth.png",
       [] { return Silhouette("trees_overgrowth", {{100, 3, 9, Outline::Canopy, {22, 56, 30}}}); }},
      {"png/bg/new/lumps_and_junk.png",
       [] {
         return Silhouette("lumps_and_junk",
                           {{5, 8, 12, Outline::Lumps, {100, 80, 60}}, {55, 3, 7, Outline::Lumps, {90, 70, 50}}});
       }},
      {"png/bg/new/trees.png",
       [] {
         return Silhouette("trees", {{25, 8, 13, Outline::Canopy, {30, 80, 45}},
                                     {75, 5, 10, Outline::Canopy, {28, 72, 42}},
                                     {125, 3, 8, Outline::Canopy, {25, 64, 38}}});
       }},
      {"png/bg/new/mesa_towers.png",
       [] { return Silhouette("mesa_towers", {{24, 8, 16, Outline::Towers, {170, 100, 70}}}); }},
      {"png/bg/new/mesa_stacks_bg.png",
       [] { return Silhouette("mesa_stacks_bg", {{64, 8, 14, Outline::Bluffs, {160, 110, 80}}}); }},
      {"png/bg/new/mesa_stacks_fg.png",
       [] { return Silhouette("mesa_stacks_fg", {{76, 4, 10, Outline::Towers, {140, 80, 60}}}); }},
      {"png/bg/new/basalt.png", [] { return Silhouette("basalt", {{50, 6, 12, Outline::Columns, {50, 45, 55}}}); }},
      {"png/bg/new/dunes.png", [] { return Silhouette("dunes", {{120, 4, 9, Outline::Dunes, {220, 190, 120}}}); }},
      {"png/bg/new/rainbow.png", &MakeRainbow},
      {"png/bg/new/clouds.png", &MakeClouds},
      {"png/bg/layer_stars.png", &MakeStarsLayer},
      {"png/pan2.png", &MakePanorama},
      {"png/bg/moon/water.png", &MoonOf<110, 150, 230>},
      {"png/bg/moon/water_glow.png", [] { return Radial(32, 0.0, 10.0); }},
      {"png/bg/moon/halo_ring.png", [] { return Radial(64, 24.0, 3.0); }},
      {"png/bg/moon/pale_fg.png", &MoonOf<220, 225, 230>},
      {"png/bg/moon/pale_low.png", &MoonOf<200, 205, 215>},
      {"png/bg/moon/halo.png", [] { return Radial(64, 0.0, 22.0); }},
      {"png/bg/moon/black.png", &MoonOf<20, 18, 26>},
      {"png/bg/moon/skull.png", &MoonOf<230, 225, 205>},
      {"png/bg/moon/ice.png", &MoonOf<170, 235, 245>},
      {"png/bg/moon/sand.png", &MoonOf<225, 200, 140>},
      {"png/bg/moon/blood.png", &MoonOf<190, 30, 40>},
      {"png/bg/moon/treasure.png", &MoonOf<240, 200, 80>},
      {"png/bg/moon/rock.png", &MoonOf<130, 120, 110>},
      {"png/bg/moon/frog.png", &MoonOf<90, 190, 80>},
      {"png/bg/moon/fire.png", &MoonOf<250, 120, 40>},
      {"png/bg/moon/bright_alt.png", &MoonOf<235, 245, 240>},
  };
  return pictures;
}

}  // namespace tq::tools
