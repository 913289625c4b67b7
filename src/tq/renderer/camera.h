#pragma once
// The region's camera: the centre and zoom of the view, and the conversions
// between window pixels, world blocks (doubles over the 768 x 768-block world,
// y up) and render coordinates (floats relative to the origin of the centre's
// chunk, y mirrored). One block is 8 render pixels at zoom 1.

#include <SFML/System/Vector2.hpp>

namespace sf {
class View;
class RenderTarget;
}  // namespace sf

namespace tq {

class Camera {
 public:
  Camera() = default;

  // Sets the exact centre and, to the same point, the snapped centre.
  void setCentre(double x, double y);
  // Sets the centre snapped to whole screen pixels (and the render origin).
  void setSnappedCentre(double x, double y);
  // Window pixels per render pixel: the pixel scale the core derives from
  // the window width and the "zoom" setting, which a region narrower than the
  // window raises (the camera controller's reset).
  void setZoom(float zoom) { mZoom = zoom; }

  sf::Vector2<double> getCentre() const { return mCentre; }
  sf::Vector2<double> getSnappedCentre() const { return mSnappedCentre; }
  float getZoom() const { return mZoom; }
  sf::Vector2f getViewCentre() const { return mViewCentre; }
  sf::Vector2f getSnappedViewCentre() const { return mSnappedViewCentre; }
  sf::Vector2u getOriginChunk() const { return mOriginChunk; }

  // The view of render coordinates for a window of w x h pixels.
  sf::View getCameraView(float w, float h) const;
  // The view of absolute world coordinates (y up) for a window of w x h.
  sf::View getWorldView(float w, float h) const;

  // World blocks to render coordinates.
  sf::Vector2f worldToView(const sf::Vector2<double>& world) const;
  // Render coordinates to world blocks, each clamped to 0..767.
  sf::Vector2<double> viewToWorld(const sf::Vector2f& view) const;

  // World blocks to window pixels, and back (the window size is the host's).
  sf::Vector2i worldToScreen(const sf::Vector2<double>& world) const;
  // Pixels of a target whose pixels are k window pixels each.
  sf::Vector2i worldToScreen(const sf::Vector2<double>& world, const sf::RenderTarget& target, int k) const;
  sf::Vector2i worldToScreen(const sf::Vector2<double>& world, sf::Vector2u targetSize, int k) const;
  sf::Vector2<double> screenToWorld(const sf::Vector2i& pixel) const;
  // The same about the exact (unsnapped) view centre.
  sf::Vector2i worldToScreenExact(const sf::Vector2<double>& world) const;
  sf::Vector2<double> screenToWorldExact(const sf::Vector2i& pixel) const;

 private:
  sf::Vector2f toView(const sf::Vector2<double>& world, float mirrorY) const;
  sf::Vector2<double> fromPixel(const sf::Vector2i& pixel, sf::Vector2f centre) const;

  sf::Vector2<double> mCentre{0.0, 0.0};
  sf::Vector2<double> mSnappedCentre{0.0, 0.0};
  float mZoom = 1.f;
  sf::Vector2f mViewCentre{0.f, 0.f};
  sf::Vector2f mSnappedViewCentre{0.f, 0.f};
  sf::Vector2u mOriginChunk{0, 0};
};

}  // namespace tq
