// The main menu's pictures: the title, "Velmora" in glowing block letters
// (drawn with additive blending over the night sky, so only light colours on
// transparency), and the controller page's game pad, whose call-out lines end
// where the page writes its labels.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../common/pixelcanvas.h"
#include "../common/toolsupport.h"
#include "pictures.h"

namespace tq::tools {

namespace {

sf::Image Finish(const PixelCanvas& c) {
  sf::Image image;
  image.create(static_cast<unsigned>(c.width()), static_cast<unsigned>(c.height()), sf::Color::Transparent);
  c.copyTo(image, 0, 0);
  for (unsigned y = 0; y < image.getSize().y; ++y) {
    for (unsigned x = 0; x < image.getSize().x; ++x) image.setPixel(x, y, AvoidKeyColour(image.getPixel(x, y)));
  }
  return image;
}

// ---- The title ----

constexpr int kTitleW = 640;
constexpr int kTitleH = 200;
constexpr int kCell = 13;  // one pixel of the 5 x 7 letters
constexpr int kGlowRadius = 10;

const char* const* TitleGlyph(char letter) {
  static const char* const v[] = {"#...#", "#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."};
  static const char* const e[] = {"#####", "#....", "#....", "####.", "#....", "#....", "#####"};
  static const char* const l[] = {"#....", "#....", "#....", "#....", "#....", "#....", "#####"};
  static const char* const m[] = {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"};
  static const char* const o[] = {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."};
  static const char* const r[] = {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"};
  static const char* const a[] = {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"};
  switch (letter) {
    case 'V': return v;
    case 'E': return e;
    case 'L': return l;
    case 'M': return m;
    case 'O': return o;
    case 'R': return r;
    default: return a;
  }
}

sf::Image MakeTitle() {
  const std::string word = "VELMORA";
  const int letterW = 5 * kCell;
  const int letterH = 7 * kCell;
  const int gap = kCell;
  const int wordW = static_cast<int>(word.size()) * letterW + (static_cast<int>(word.size()) - 1) * gap;
  const int left = (kTitleW - wordW) / 2;
  // The word and its rule sit in the upper part of the picture: the main
  // menu's first button stands not far below the picture's centre.
  const int top = kGlowRadius + 14;

  // Which pixels the letters cover, and each letter cell's open sides.
  std::vector<char> solid(static_cast<std::size_t>(kTitleW * kTitleH), 0);
  PixelCanvas c(kTitleW, kTitleH);
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char* const* glyph = TitleGlyph(word[i]);
    const auto on = [&](int gx, int gy) { return gx >= 0 && gx < 5 && gy >= 0 && gy < 7 && glyph[gy][gx] == '#'; };
    const int lx = left + static_cast<int>(i) * (letterW + gap);
    for (int gy = 0; gy < 7; ++gy) {
      for (int gx = 0; gx < 5; ++gx) {
        if (!on(gx, gy)) continue;
        for (int y = 0; y < kCell; ++y) {
          for (int x = 0; x < kCell; ++x) {
            const int px = lx + gx * kCell + x;
            const int py = top + gy * kCell + y;
            // Warm gold, lighter at the top of the word.
            const double t = static_cast<double>(py - top) / letterH;
            sf::Color colour(255, static_cast<sf::Uint8>(245 - 70 * t), static_cast<sf::Uint8>(200 - 130 * t));
            if (y < 2 && !on(gx, gy - 1)) colour = sf::Color(255, 252, 235);  // a lit upper edge
            if (y >= kCell - 2 && !on(gx, gy + 1)) colour = sf::Color(225, 130, 50);  // the shaded lower edge
            c.set(px, py, colour);
            solid[static_cast<std::size_t>(py * kTitleW + px)] = 1;
          }
        }
      }
    }
  }

  // A soft glow around the letters.
  for (int y = 0; y < kTitleH; ++y) {
    for (int x = 0; x < kTitleW; ++x) {
      if (solid[static_cast<std::size_t>(y * kTitleW + x)]) continue;
      double nearest = kGlowRadius + 1.0;
      for (int dy = -kGlowRadius; dy <= kGlowRadius; ++dy) {
        const int yy = y + dy;
        if (yy < 0 || yy >= kTitleH) continue;
        for (int dx = -kGlowRadius; dx <= kGlowRadius; ++dx) {
          const int xx = x + dx;
          if (xx < 0 || xx >= kTitleW || !solid[static_cast<std::size_t>(yy * kTitleW + xx)]) continue;
          nearest = std::min(nearest, std::hypot(dx, dy));
        }
      }
      if (nearest <= kGlowRadius) {
        const double f = 1.0 - nearest / (kGlowRadius + 1.0);
        c.set(x, y, sf::Color(255, 190, 110, static_cast<sf::Uint8>(120.0 * f * f)));
      }
    }
  }

  // A thin rule under the word with a diamond at its middle.
  const int ruleY = top + letterH + 12;
  const int mid = kTitleW / 2;
  for (int x = left + 20; x < left + wordW - 20; ++x) {
    const double fade = 1.0 - std::abs(x - mid) / (wordW / 2.0);
    c.blend(x, ruleY, sf::Color(255, 220, 160, static_cast<sf::Uint8>(60 + 180 * fade)));
  }
  for (int d = 0; d <= 5; ++d) {
    c.line(mid - 5 + d, ruleY - d, mid + 5 - d, ruleY - d, sf::Color(255, 240, 200));
    c.line(mid - 5 + d, ruleY + d, mid + 5 - d, ruleY + d, sf::Color(255, 240, 200));
  }
  return Finish(c);
}

// ---- The controller ----

constexpr int kPadW = 230;
constexpr int kPadH = 150;

void Disc(PixelCanvas& c, int cx, int cy, int r, sf::Color colour) {
  c.fillEllipse(cx - r, cy - r, 2 * r + 1, 2 * r + 1, colour);
}

// A call-out: from the part to its label's end, with a dot at the part.
void CallOut(PixelCanvas& c, std::vector<std::pair<int, int>> points, sf::Color colour) {
  for (std::size_t i = 1; i < points.size(); ++i) {
    c.line(points[i - 1].first, points[i - 1].second, points[i].first, points[i].second, colour);
  }
  Disc(c, points.front().first, points.front().second, 1, colour);
}

sf::Image MakeControllerPicture() {
  const sf::Color body(70, 76, 88);
  const sf::Color bodyLight(104, 112, 128);
  const sf::Color rim(150, 158, 176);
  const sf::Color well(40, 44, 52);
  const sf::Color stick(120, 126, 140);
  const sf::Color stickTop(170, 176, 190);
  const sf::Color callOut(220, 224, 232);

  PixelCanvas c(kPadW, kPadH);

  // Shoulders: triggers behind, bumpers in front.
  c.fillRect(120, 26, 20, 10, well);
  c.fillRect(180, 26, 20, 10, well);
  c.fillRect(116, 34, 30, 7, bodyLight);
  c.fillRect(174, 34, 30, 7, bodyLight);

  // The body: a wide middle and two grips.
  c.fillEllipse(108, 38, 104, 62, body);
  c.fillEllipse(108, 60, 44, 70, body);
  c.fillEllipse(168, 60, 44, 70, body);
  c.fillRect(130, 44, 60, 50, body);
  c.outline(rim);
  // A faint light across the upper half.
  for (int y = 40; y < 60; ++y) {
    for (int x = 112; x < 208; ++x) {
      if (c.get(x, y) == body) c.set(x, y, sf::Color(78, 85, 98));
    }
  }

  // Left stick (move), D-pad (wield), right stick (target).
  Disc(c, 128, 66, 11, well);
  Disc(c, 128, 66, 8, stick);
  Disc(c, 127, 65, 5, stickTop);
  c.fillRect(133, 96, 15, 5, well);
  c.fillRect(138, 91, 5, 15, well);
  c.fillRect(134, 97, 13, 3, stick);
  c.fillRect(139, 92, 3, 13, stick);
  Disc(c, 180, 99, 11, well);
  Disc(c, 180, 99, 8, stick);
  Disc(c, 179, 98, 5, stickTop);

  // Back (inventory) and start (menu).
  c.fillRect(147, 56, 8, 5, bodyLight);
  c.fillRect(165, 56, 8, 5, bodyLight);

  // Face buttons: Y, X, B, A.
  Disc(c, 194, 55, 4, sf::Color(230, 190, 60));
  Disc(c, 186, 63, 4, sf::Color(70, 130, 230));
  Disc(c, 202, 63, 4, sf::Color(220, 70, 60));
  Disc(c, 194, 71, 4, sf::Color(80, 190, 90));

  // The call-outs, each ending beside its label: the page writes a label
  // 4 pixels above its point, so a side label's middle is about 2 above it.
  CallOut(c, {{128, 66}, {118, 74}, {104, 74}}, callOut);                        // Move Player
  CallOut(c, {{140, 98}, {140, 118}, {133, 133}}, callOut);                      // Wield
  CallOut(c, {{180, 99}, {187, 118}, {187, 133}}, callOut);                      // Target
  CallOut(c, {{190, 30}, {208, 30}, {212, 34}, {218, 34}}, callOut);             // Attack: right trigger
  CallOut(c, {{200, 37}, {208, 45}, {218, 45}}, callOut);                        // Eat Food: right bumper
  CallOut(c, {{194, 55}, {218, 56}}, callOut);                                   // Attack | Use: Y
  CallOut(c, {{186, 63}, {186, 82}, {210, 82}, {214, 67}, {218, 67}}, callOut);  // Interact: X
  CallOut(c, {{202, 63}, {206, 78}, {218, 78}}, callOut);                        // Cancel: B
  CallOut(c, {{194, 71}, {198, 89}, {218, 89}}, callOut);                        // Jump: A
  CallOut(c, {{151, 56}, {146, 40}, {140, 22}}, callOut);                        // Inventory
  CallOut(c, {{169, 56}, {176, 40}, {182, 20}}, callOut);                        // Menu
  return Finish(c);
}

}  // namespace

const std::vector<NamedPicture>& MenuPictures() {
  static const std::vector<NamedPicture> pictures = {
      {"png/velmora.png", &MakeTitle},
      {"png/gui/controller.png", &MakeControllerPicture},
  };
  return pictures;
}

}  // namespace tq::tools
