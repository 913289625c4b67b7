#pragma once
// What the renderer reads of the application core: the graphics settings it
// looks at, the window size, the camera, the default textured program and the
// ways to reach the resource package. The core fills this in (when it starts,
// applies graphics settings, resizes the window, makes the camera); tests fill
// it with their own values.

#include <functional>
#include <string>

#include <SFML/System/Vector2.hpp>

#include "tq/common/strongalias.h"

namespace tq {

class Camera;
class Shader;
struct ImageResource;
struct ShaderSource;

struct RenderHost {
  // The graphics settings that the renderer core reads.
  bool legacyRenderer = false;
  bool lighting = false;
  bool distortion = false;
  bool enableParticles = false;
  bool motionBlur = false;
  bool glow = false;
  bool tileModeFBO = false;
  int resolutionScale = 1;
  // Forces the camera to snap to steps of 2 window pixels.
  bool forcePixelSnap = false;

  // Size of the render window in pixels.
  sf::Vector2u windowSize{0, 0};
  // The core's camera while a region is shown, else null.
  Camera* camera = nullptr;
  // The core's built-in textured program, the fallback of drawWithShader.
  Shader* defaultTexturedShader = nullptr;

  // The fragment text resource ("frag") of a shader name's id, or null.
  std::function<const ShaderSource*(ResourceID)> findShaderSource;
  // The image resource ("png") of an id, or null.
  std::function<ImageResource*(ResourceID)> findImage;
  // Reads a file of the resource package into bytes; false when it cannot.
  // Empty while there is no package.
  std::function<bool(const std::string& path, std::string& bytes)> readPackageFile;
};

// The one host the renderer reads; main thread only.
extern RenderHost gRenderHost;

}  // namespace tq
