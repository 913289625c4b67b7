#pragma once
// A small RGBA drawing surface for placeholder pixel art. Coordinates are
// pixels with y growing downwards; drawing outside the surface is clipped.

#include <vector>

#include <SFML/Graphics/Color.hpp>

namespace sf {
class Image;
}

namespace tq::tools {

class PixelCanvas {
 public:
  PixelCanvas(int width, int height, sf::Color fill = sf::Color::Transparent);

  int width() const { return mWidth; }
  int height() const { return mHeight; }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < mWidth && y < mHeight; }

  sf::Color get(int x, int y) const;
  void set(int x, int y, sf::Color colour);
  // Alpha-blends colour over the pixel.
  void blend(int x, int y, sf::Color colour);

  void fillRect(int x, int y, int w, int h, sf::Color colour);
  void strokeRect(int x, int y, int w, int h, sf::Color colour);
  // The ellipse inscribed in the rectangle (x, y, w, h).
  void fillEllipse(int x, int y, int w, int h, sf::Color colour);
  void line(int x0, int y0, int x1, int y1, sf::Color colour);
  // Every transparent pixel next to (4-neighbourhood) a pixel of alpha >= 128
  // becomes colour: a one-pixel outline around what was drawn.
  void outline(sf::Color colour);

  // Copies the surface into image at (left, top); the image must be large enough.
  void copyTo(sf::Image& image, int left, int top) const;

 private:
  int mWidth;
  int mHeight;
  std::vector<sf::Color> mPixels;
};

}  // namespace tq::tools
