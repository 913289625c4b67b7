#pragma once
// How a region sets up its camera, shared by the region scene and the tests
// that work out where the window shows a region's cells.

#include <SFML/Graphics/Rect.hpp>

namespace tq {

class CameraController;

// The limits the camera keeps inside: the region's bounds, two cells wider
// each way below the surface.
sf::IntRect RegionCameraLimits(const sf::IntRect& bounds, int regionType);

// The camera's look for a region of the type: the default and greatest look
// (higher under the open sky), the rest at the reference height in towns,
// and that height (the horizon's whole cell).
void SetRegionCameraLook(CameraController& controller, int regionType, double horizon);

}  // namespace tq
