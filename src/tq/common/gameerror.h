#pragma once
#include <stdexcept>
#include <string>

namespace tq {

// A recoverable error: the game catches it and restarts the region.
class GameError : public std::runtime_error {
 public:
  GameError() : std::runtime_error("Game Error") {}
  explicit GameError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace tq
