#pragma once
// The graphics system's error: window, OpenGL context and render-texture
// failures. The game catches it, cleans up its GPU caches and leaves the
// region (or falls back to the legacy renderer at start-up).

#include <stdexcept>
#include <string>

class SystemError : public std::runtime_error {
 public:
  explicit SystemError(const std::string& what) : std::runtime_error(what) {}
};
