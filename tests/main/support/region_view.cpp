#include "main/support/region_view.h"

#include <cmath>

#include "main/support/saved_game.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/cameracontroller.h"
#include "tq/renderer/renderhost.h"
#include "tq/scene/region/view/regioncamera.h"
#include "tq/system/core/windowmaths.h"

namespace tq::test {

sf::Vector2i RegionView::toWindow(double x, double y) const {
  return {static_cast<int>(std::floor(window.x / 2.0 + (x - centre.x) * cellPixels)),
          static_cast<int>(std::floor(window.y / 2.0 - (y - centre.y) * cellPixels))};
}

RegionView SettledView(const SavedRegionState& region, sf::Vector2<double> feet, sf::Vector2u window) {
  // The camera reads the window's size from the render host.
  const sf::Vector2u kept = gRenderHost.windowSize;
  gRenderHost.windowSize = window;

  // The core sets the camera's zoom to the window's pixel scale (default
  // settings: no "zoom", no debug mode) before the region sets it up.
  Camera camera;
  camera.setZoom(static_cast<float>(PixelScale(static_cast<int>(window.x), false, 0)));
  CameraController controller;
  controller.setCamera(&camera);
  controller.setLimits(RegionCameraLimits({region.left, region.top, region.width, region.height}, region.type));
  controller.setClampToLimits(true);
  SetRegionCameraLook(controller, region.type, region.horizon);
  controller.setEntityLookup([feet](EntityID, sf::Vector2<double>& position, bool& moving) {
    position = feet;
    moving = false;
    return true;
  });
  controller.setTargetEntity(EntityID(1), false);
  controller.reset(window.x, window.y);
  // Ten seconds of frames: long enough for every slow return to rest.
  for (int frame = 0; frame < 600; ++frame) controller.update(1.0 / 60.0, 1.0 / 60.0);

  RegionView view;
  view.centre = camera.getSnappedCentre();
  view.cellPixels = 8.0 * controller.getZoom();
  view.window = window;
  gRenderHost.windowSize = kept;
  return view;
}

}  // namespace tq::test
