// The credits' pictures: the logo of the makers' fund that the roll thanks, a
// lantern on a dark plaque beside three lines that stand for its name.

#include <cmath>

#include "../common/pixelcanvas.h"
#include "../common/toolsupport.h"
#include "pictures.h"

namespace tq::tools {

namespace {

constexpr int kLogoW = 160;
constexpr int kLogoH = 80;

sf::Image MakeFundLogo() {
  const sf::Color plaque(28, 52, 64);
  const sf::Color rim(120, 170, 180);
  const sf::Color brass(210, 170, 80);
  const sf::Color flame(255, 220, 120);
  const sf::Color glass(250, 240, 200);
  const sf::Color ink(230, 236, 240);

  PixelCanvas c(kLogoW, kLogoH);
  // The plaque with a one-pixel rim and clipped corners.
  c.fillRect(4, 2, kLogoW - 8, kLogoH - 4, plaque);
  c.fillRect(2, 4, kLogoW - 4, kLogoH - 8, plaque);
  c.strokeRect(2, 4, kLogoW - 4, kLogoH - 8, rim);
  c.line(4, 2, kLogoW - 5, 2, rim);
  c.line(4, kLogoH - 3, kLogoW - 5, kLogoH - 3, rim);

  // The lantern: ring, cap, glass with its flame, base.
  const int lx = 20;
  c.strokeRect(lx + 10, 10, 8, 6, brass);
  c.fillRect(lx + 4, 16, 20, 5, brass);
  c.fillRect(lx + 6, 21, 16, 32, glass);
  c.strokeRect(lx + 6, 21, 16, 32, brass);
  c.line(lx + 14, 21, lx + 14, 52, brass);
  c.fillEllipse(lx + 10, 30, 8, 14, flame);
  c.fillRect(lx + 4, 53, 20, 6, brass);
  c.fillRect(lx + 8, 59, 12, 3, brass);
  // A halo of light around it.
  for (int y = 6; y < kLogoH - 6; ++y) {
    for (int x = 6; x < 60; ++x) {
      const double d = std::hypot(x - (lx + 14.0), y - 37.0);
      if (d > 18.0 && d < 26.0 && c.get(x, y) == plaque) {
        const auto a = static_cast<sf::Uint8>(60.0 * (1.0 - (d - 18.0) / 8.0));
        c.blend(x, y, sf::Color(flame.r, flame.g, flame.b, a));
      }
    }
  }

  // Three lines of "lettering", the first the widest.
  c.fillRect(62, 24, 84, 8, ink);
  c.fillRect(62, 38, 70, 6, rim);
  c.fillRect(62, 50, 56, 6, rim);

  sf::Image image;
  image.create(kLogoW, kLogoH, sf::Color::Transparent);
  c.copyTo(image, 0, 0);
  for (unsigned y = 0; y < kLogoH; ++y) {
    for (unsigned x = 0; x < kLogoW; ++x) image.setPixel(x, y, AvoidKeyColour(image.getPixel(x, y)));
  }
  return image;
}

}  // namespace

const std::vector<NamedPicture>& CreditsPictures() {
  static const std::vector<NamedPicture> pictures = {
      {"png/credits/fund_logo.png", &MakeFundLogo},
  };
  return pictures;
}

}  // namespace tq::tools
