// The backdrop's pictures: parallax layers (silhouettes under a transparent
// sky, tiling horizontally), the rainbow, the clouds, the menu's star layer
// and panorama, and the moons with their glows and halos.

#include <algorithm>
#include <cmath>
#include <string>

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

// A silhouette whose top edge is a sum of whole waves across the width (so
// that it tiles), darker towards the bottom; `spikes` adds narrow peaks
// (trees, towers). The layer shows the rows above `cut` (its lift) over its
// base line, so the outline rises from there.
sf::Image Silhouette(const char* name, sf::Color colour, int cut, double amplitude, int waves, int spikes) {
  sf::Image image = Blank(kLayerW, kLayerH);
  const double base = std::min(kLayerH - cut - 16, kLayerH - 24);
  const double phase = (HashText(name) % 1000) / 1000.0 * kTau;
  for (int x = 0; x < kLayerW; ++x) {
    const double u = static_cast<double>(x) / kLayerW;
    const double wave = 0.6 * std::sin(kTau * waves * u + phase) + 0.4 * std::sin(kTau * (waves * 3 + 1) * u);
    double top = base - amplitude * (0.5 + 0.5 * wave);
    if (spikes > 0) top -= amplitude * std::pow(std::max(0.0, std::sin(kTau * spikes * u + phase)), 12.0);
    const int y0 = std::clamp(static_cast<int>(top), 0, kLayerH - 1);
    for (int y = y0; y < kLayerH; ++y) {
      const double shade = 1.0 - 0.5 * (y - y0) / static_cast<double>(kLayerH);
      Put(image, x, y,
          sf::Color(static_cast<sf::Uint8>(colour.r * shade), static_cast<sf::Uint8>(colour.g * shade),
                    static_cast<sf::Uint8>(colour.b * shade), 255));
    }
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
      if (band >= 0 && band < 6) Put(image, x, y, sf::Color(bands[band].r, bands[band].g, bands[band].b, 160));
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

// The menu's panorama hangs lowered below its base line, so the view shows
// the picture's last row stretched below it: that row stays transparent.
sf::Image MakePanorama() {
  sf::Image image = Silhouette("pan2", {60, 60, 90}, -50, 40, 2, 5);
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
      {"png/bg/new/path_fg.png", [] { return Silhouette("path_fg", {70, 90, 80}, 30, 14, 2, 0); }},
      {"png/bg/new/path_front.png", [] { return Silhouette("path_front", {50, 70, 60}, 60, 10, 3, 0); }},
      {"png/bg/new/rocky_hills.png", [] { return Silhouette("rocky_hills", {110, 100, 90}, 30, 30, 3, 0); }},
      {"png/bg/new/bluffs.png", [] { return Silhouette("bluffs", {150, 120, 90}, 50, 40, 1, 0); }},
      {"png/bg/new/town.png", [] { return Silhouette("town", {90, 80, 100}, 128, 6, 4, 16); }},
      {"png/bg/new/town_wall.png", [] { return Silhouette("town_wall", {120, 110, 100}, 128, 2, 1, 8); }},
      {"png/bg/new/town_wall_alt.png", [] { return Silhouette("town_wall_alt", {100, 100, 120}, 128, 2, 1, 12); }},
      {"png/bg/new/forest_hills.png", [] { return Silhouette("forest_hills", {40, 90, 50}, 50, 25, 2, 0); }},
      {"png/bg/new/trees_overgrowth.png",
       [] { return Silhouette("trees_overgrowth", {30, 70, 40}, 100, 20, 3, 24); }},
      {"png/bg/new/lumps_and_junk.png", [] { return Silhouette("lumps_and_junk", {100, 80, 60}, 30, 20, 5, 0); }},
      {"png/bg/new/trees.png", [] { return Silhouette("trees", {30, 80, 45}, 75, 30, 2, 20); }},
      {"png/bg/new/mesa_towers.png", [] { return Silhouette("mesa_towers", {170, 100, 70}, 24, 20, 1, 6); }},
      {"png/bg/new/mesa_stacks_bg.png", [] { return Silhouette("mesa_stacks_bg", {160, 110, 80}, 64, 30, 2, 0); }},
      {"png/bg/new/mesa_stacks_fg.png", [] { return Silhouette("mesa_stacks_fg", {140, 80, 60}, 76, 30, 3, 4); }},
      {"png/bg/new/basalt.png", [] { return Silhouette("basalt", {50, 45, 55}, 50, 25, 4, 10); }},
      {"png/bg/new/dunes.png", [] { return Silhouette("dunes", {220, 190, 120}, 120, 20, 2, 0); }},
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
