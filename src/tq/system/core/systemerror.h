#pragma once
#include <stdexcept>
#include <string>

namespace tq {

// A failure of the graphics system: window, OpenGL context, render textures.
class SystemError : public std::runtime_error {
 public:
  explicit SystemError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace tq
