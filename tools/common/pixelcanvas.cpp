#include "pixelcanvas.h"

#include <algorithm>
#include <cstdlib>

#include <SFML/Graphics/Image.hpp>

namespace tq::tools {

PixelCanvas::PixelCanvas(int width, int height, sf::Color fill)
    : mWidth(std::max(width, 0)),
      mHeight(std::max(height, 0)),
      mPixels(static_cast<std::size_t>(mWidth) * static_cast<std::size_t>(mHeight), fill) {}

sf::Color PixelCanvas::get(int x, int y) const {
  if (!inside(x, y)) return sf::Color::Transparent;
  return mPixels[static_cast<std::size_t>(y) * mWidth + x];
}

void PixelCanvas::set(int x, int y, sf::Color colour) {
  if (inside(x, y)) mPixels[static_cast<std::size_t>(y) * mWidth + x] = colour;
}

void PixelCanvas::blend(int x, int y, sf::Color colour) {
  if (!inside(x, y)) return;
  sf::Color& p = mPixels[static_cast<std::size_t>(y) * mWidth + x];
  const int a = colour.a;
  const int outA = a + p.a * (255 - a) / 255;
  if (outA == 0) {
    p = sf::Color::Transparent;
    return;
  }
  auto mix = [&](int src, int dst) { return static_cast<sf::Uint8>((src * a + dst * p.a * (255 - a) / 255) / outA); };
  p = sf::Color(mix(colour.r, p.r), mix(colour.g, p.g), mix(colour.b, p.b), static_cast<sf::Uint8>(outA));
}

void PixelCanvas::fillRect(int x, int y, int w, int h, sf::Color colour) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) set(i, j, colour);
}

void PixelCanvas::strokeRect(int x, int y, int w, int h, sf::Color colour) {
  if (w <= 0 || h <= 0) return;
  for (int i = x; i < x + w; ++i) {
    set(i, y, colour);
    set(i, y + h - 1, colour);
  }
  for (int j = y; j < y + h; ++j) {
    set(x, j, colour);
    set(x + w - 1, j, colour);
  }
}

void PixelCanvas::fillEllipse(int x, int y, int w, int h, sf::Color colour) {
  if (w <= 0 || h <= 0) return;
  const double cx = x + w / 2.0;
  const double cy = y + h / 2.0;
  const double rx = w / 2.0;
  const double ry = h / 2.0;
  for (int j = y; j < y + h; ++j) {
    for (int i = x; i < x + w; ++i) {
      const double dx = (i + 0.5 - cx) / rx;
      const double dy = (j + 0.5 - cy) / ry;
      if (dx * dx + dy * dy <= 1.0 + 1e-9) set(i, j, colour);
    }
  }
}

void PixelCanvas::line(int x0, int y0, int x1, int y1, sf::Color colour) {
  const int dx = std::abs(x1 - x0);
  const int dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1;
  const int sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    set(x0, y0, colour);
    if (x0 == x1 && y0 == y1) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void PixelCanvas::outline(sf::Color colour) {
  std::vector<std::pair<int, int>> edge;
  for (int y = 0; y < mHeight; ++y) {
    for (int x = 0; x < mWidth; ++x) {
      if (get(x, y).a != 0) continue;
      const bool near = get(x - 1, y).a >= 128 || get(x + 1, y).a >= 128 || get(x, y - 1).a >= 128 ||
                        get(x, y + 1).a >= 128;
      if (near) edge.emplace_back(x, y);
    }
  }
  for (const auto& [x, y] : edge) set(x, y, colour);
}

void PixelCanvas::copyTo(sf::Image& image, int left, int top) const {
  for (int y = 0; y < mHeight; ++y)
    for (int x = 0; x < mWidth; ++x)
      image.setPixel(static_cast<unsigned>(left + x), static_cast<unsigned>(top + y), get(x, y));
}

}  // namespace tq::tools
