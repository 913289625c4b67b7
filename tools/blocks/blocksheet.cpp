// Placeholder pixel art for the block sprite sheet: every block gets its own
// 8 x 8 tiles in its colour with a simple texture by material, so that block
// types can be told apart in the game before real art exists. Walls are
// painted as their block would be and then pushed back (see AsWall), so that
// a player tells the ground from the wall behind it.

#include "blocksheet.h"

#include <algorithm>
#include <cstdint>

#include "tq/common/hexcolour.h"

namespace velmora::blocks {

namespace {

// The renderer's fixed tiles: the fog (0, 0) and the fill (0, 8), slope
// masks in the 16..31 x 0..15 square, crack stages at (32..63, 32), fog edge
// pieces around (984, 672). The fog tiles are black: the image tile renderer
// paints hidden cells with them in white, so the sheet gives the fog its
// colour.
constexpr int kFirstRow = 16;
constexpr int kFogLeft = 960;
constexpr int kFogTop = 640;
// The mining highlight's four crack stages, at (32 + 8 i, 32): the blocks'
// rows are laid around them.
constexpr int kCrackLeft = 32;
constexpr int kCrackTop = 32;
constexpr int kCrackStages = 4;
constexpr int kCrackRight = kCrackLeft + 8 * kCrackStages;
// Walls against their blocks (AsWall); luminance by the Rec. 601 weights.
constexpr float kWallChroma = 0.5f;
constexpr float kWallLuminance = 0.5f;
constexpr float kLumaRed = 0.299f;
constexpr float kLumaGreen = 0.587f;
constexpr float kLumaBlue = 0.114f;

std::uint32_t Hash(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

std::uint32_t HashText(const std::string& text) {
  std::uint32_t h = 2166136261u;
  for (char c : text) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

sf::Color Shade(sf::Color c, int amount) {
  auto channel = [amount](int v) { return static_cast<sf::Uint8>(std::clamp(v + amount, 0, 255)); };
  sf::Color out(channel(c.r), channel(c.g), channel(c.b), c.a);
  // Pure magenta is the package's transparent key colour.
  if (out.r == 255 && out.g == 0 && out.b == 255) out.g = 1;
  return out;
}

sf::Color WithAlpha(sf::Color c, int alpha) {
  c.a = static_cast<sf::Uint8>(alpha);
  return c;
}

// A wall's pixel: the block's pixel with half its chroma and half its
// luminance, so that every wall reads darker and duller than the block of its
// material whatever the table gives it and whatever the light.
sf::Color AsWall(sf::Color c) {
  const float luma = kLumaRed * c.r + kLumaGreen * c.g + kLumaBlue * c.b;
  auto channel = [luma](sf::Uint8 v) {
    const float dulled = luma + (static_cast<float>(v) - luma) * kWallChroma;
    return static_cast<sf::Uint8>(std::clamp(dulled * kWallLuminance + 0.5f, 0.0f, 255.0f));
  };
  return sf::Color(channel(c.r), channel(c.g), channel(c.b), c.a);
}

// The colour of pixel (x, y) of variant v of a block; transparent pixels have alpha 0.
sf::Color Pixel(const BlockRow& r, sf::Color base, std::uint32_t seed, int v, int x, int y) {
  const std::uint32_t h = Hash(seed + static_cast<std::uint32_t>(v) * 977u, static_cast<std::uint32_t>(x),
                               static_cast<std::uint32_t>(y));
  const int jitter = static_cast<int>(h % 25) - 12;
  const sf::Color clear(0, 0, 0, 0);
  const std::string& t = r.texture;
  if (t == "noise") return Shade(base, jitter + ((h >> 8) % 11 == 0 ? -30 : 0));
  if (t == "grain") return Shade(base, static_cast<int>(Hash(seed, 99, static_cast<std::uint32_t>(y)) % 21) - 10 + jitter / 3);
  if (t == "brick") {
    const bool mortar = y % 4 == 0 || x == ((y / 4) % 2 == 0 ? (v % 4) : (v % 4) + 4);
    return mortar ? Shade(base, -45) : Shade(base, jitter / 2 + (y % 4 == 1 ? 12 : 0));
  }
  if (t == "planks") {
    if (y % 3 == 0) return Shade(base, -40);
    return Shade(base, jitter / 2 + ((x + v * 3 + y / 3 * 5) % 8 == 0 ? -25 : 0));
  }
  if (t == "stripes") return Shade(base, ((x + y + v) / 2) % 2 == 0 ? 18 : -18);
  if (t == "smooth") {
    if (x == 0 || y == 0) return Shade(base, 40);
    if (x == 7 || y == 7) return Shade(base, -40);
    return Shade(base, (x + y + v) % 5 == 0 ? 10 : 0);
  }
  if (t == "ore") {
    const sf::Color rock(110, 108, 112);
    const bool speck = (h % 7) == 0 || ((x + 2 * v) % 4 == 1 && (y + v) % 3 == 1);
    return speck ? Shade(base, jitter) : Shade(rock, jitter);
  }
  if (t == "leaves") {
    if (h % 5 == 0) return clear;
    return Shade(base, (h >> 4) % 4 == 0 ? 30 : jitter);
  }
  if (t == "dots") return Shade(base, (h % 6 == 0) ? 35 : jitter / 2);
  if (t == "crystal") return Shade(base, (x == y || x + y == 7 || (x + v) % 4 == 0) ? 45 : jitter / 2 - 10);
  if (t == "goo") {
    const int dx = x - 3 - v % 3;
    const int dy = y - 4;
    return Shade(base, dx * dx + dy * dy < 5 ? 35 : jitter / 2);
  }
  if (t == "glass") {
    if (x == 0 || y == 0 || x == 7 || y == 7) return Shade(base, -30);
    if (x == y + 1 || x == y + 2) return sf::Color(245, 250, 255, 255);
    return WithAlpha(base, 150);
  }
  if (t == "ladder") {
    if (x == 1 || x == 6) return Shade(base, -20);
    if (y % 3 == 1) return Shade(base, 15);
    return clear;
  }
  if (t == "platform") return y < 3 ? Shade(base, y == 2 ? -35 : jitter / 2) : clear;
  if (t == "cover") {
    const int top = 5 + static_cast<int>(Hash(seed + static_cast<std::uint32_t>(v), static_cast<std::uint32_t>(x), 7) % 2);
    return y >= top ? Shade(base, jitter / 2) : clear;
  }
  if (t == "lattice") return (x % 4 == 0 || y % 4 == 0) ? Shade(base, jitter / 2) : clear;
  if (t == "chain") return (x == 3 || x == 4) && y % 4 != 3 ? Shade(base, y % 4 == 0 ? 25 : -10) : clear;
  if (t == "hanging") return ((x + v) % 3 == 0 && static_cast<int>(h % 8) + y < 11) ? Shade(base, jitter) : clear;
  if (t == "web") return (x == y || x + y == 7 || y == 3) ? WithAlpha(base, 255) : clear;
  if (t == "invisible") return clear;
  return Shade(base, jitter);
}

// A decorator is drawn over its block: a few bright specks and a short
// sprig, different for each decorator, clear elsewhere.
sf::Color DecoratorPixel(sf::Color base, std::uint32_t seed, int d, int x, int y) {
  const std::uint32_t h = Hash(seed + 977u * static_cast<std::uint32_t>(d + 1), static_cast<std::uint32_t>(x),
                               static_cast<std::uint32_t>(y));
  const bool sprig = x == 1 + d % 6 && y >= 4 - d % 3;
  if (sprig || h % 11 == 0) return Shade(base, sprig ? 60 : 45);
  return sf::Color(0, 0, 0, 0);
}

void PaintFixedTiles(sf::Image& sheet) {
  const sf::Color white(255, 255, 255, 255);
  const sf::Color fog(0, 0, 0, 255);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) sheet.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y), y < 8 ? fog : white);
  }
  // Slope masks for orientation o = flip x + 2 flip y: the solid half under the diagonal.
  const int origins[4][2] = {{16, 0}, {24, 0}, {16, 8}, {24, 8}};
  for (int o = 0; o < 4; ++o) {
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        const int mx = (o & 1) ? 7 - x : x;
        const int my = (o & 2) ? 7 - y : y;
        if (my >= mx) sheet.setPixel(static_cast<unsigned>(origins[o][0] + x), static_cast<unsigned>(origins[o][1] + y), white);
      }
    }
  }
  // Crack stages: stage 0 (nearly mined) has the most cracks, stage 3 one.
  const sf::Color crack(24, 20, 28, 255);
  for (int i = 0; i < kCrackStages; ++i) {
    const int left = kCrackLeft + 8 * i;
    auto set = [&](int x, int y) {
      sheet.setPixel(static_cast<unsigned>(left + x), static_cast<unsigned>(kCrackTop + y), crack);
    };
    const int cracks = kCrackStages - i;
    // Each crack runs from near the centre towards its own corner.
    const int ends[4][2] = {{0, 0}, {7, 7}, {7, 1}, {1, 7}};
    for (int c = 0; c < cracks; ++c) {
      int x = 3 + c % 2;
      int y = 3 + c / 2;
      set(x, y);
      while (x != ends[c][0] || y != ends[c][1]) {
        if (x != ends[c][0]) x += ends[c][0] > x ? 1 : -1;
        if (y != ends[c][1] && (x == ends[c][0] || (x + y + c) % 2 == 0)) y += ends[c][1] > y ? 1 : -1;
        set(x, y);
      }
    }
  }
  // Fog edge pieces (e, f) at (984 + 16 e, 672 - 16 f): solid in the middle,
  // fading out towards the open side.
  for (int e = -1; e <= 1; ++e) {
    for (int f = -1; f <= 1; ++f) {
      const int left = 984 + 16 * e;
      const int top = 672 - 16 * f;
      for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
          int alpha = 255;
          if (e < 0) alpha = std::min(alpha, 32 * x + 16);
          if (e > 0) alpha = std::min(alpha, 32 * (7 - x) + 16);
          if (f > 0) alpha = std::min(alpha, 32 * y + 16);
          if (f < 0) alpha = std::min(alpha, 32 * (7 - y) + 16);
          sheet.setPixel(static_cast<unsigned>(left + x), static_cast<unsigned>(top + y),
                         sf::Color(0, 0, 0, static_cast<sf::Uint8>(alpha)));
        }
      }
    }
  }
}

}  // namespace

std::vector<TilePlace> LayOutTiles(const std::vector<BlockRow>& rows, std::string& error) {
  std::vector<TilePlace> places;
  int x = 0;
  int y = kFirstRow;
  for (const BlockRow& r : rows) {
    const int width = 8 * (r.variants + r.decorators);
    for (;;) {
      if (x + width > kSheetWidth) {
        x = 0;
        y += 8;
      }
      const bool onCracks = y < kCrackTop + 8 && y + 8 > kCrackTop && x < kCrackRight && x + width > kCrackLeft;
      if (!onCracks) break;
      x = kCrackRight;
    }
    if (y + 8 > kFogTop && x + width > kFogLeft) {
      error = "the block sprite sheet is full at " + r.key;
      return {};
    }
    places.push_back(TilePlace{x, y});
    x += width;
  }
  return places;
}

sf::Image PaintSheet(const std::vector<BlockRow>& rows, const std::vector<TilePlace>& places) {
  sf::Image sheet;
  sheet.create(kSheetWidth, kSheetHeight, sf::Color(0, 0, 0, 0));
  PaintFixedTiles(sheet);
  for (std::size_t i = 0; i < rows.size() && i < places.size(); ++i) {
    const BlockRow& r = rows[i];
    const sf::Color base = tq::ColorFromHex(r.colour);
    const std::uint32_t seed = HashText(r.key);
    auto paint = [&](sf::Color c) { return r.wall ? AsWall(c) : c; };
    for (int v = 0; v < r.variants; ++v) {
      for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
          sheet.setPixel(static_cast<unsigned>(places[i].x + 8 * v + x), static_cast<unsigned>(places[i].y + y),
                         paint(Pixel(r, base, seed, v, x, y)));
        }
      }
    }
    for (int d = 0; d < r.decorators; ++d) {
      for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
          sheet.setPixel(static_cast<unsigned>(places[i].x + 8 * (r.variants + d) + x),
                         static_cast<unsigned>(places[i].y + y), paint(DecoratorPixel(base, seed, d, x, y)));
        }
      }
    }
  }
  return sheet;
}

}  // namespace velmora::blocks
