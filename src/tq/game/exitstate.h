#pragma once
// A request to leave the current region: what ended it and where the game
// enters next. The region scene keeps it and the game polls it.

#include <cstdint>

#include <SFML/System/Vector2.hpp>

namespace tq {

enum class ExitType : std::int32_t {
  None = 0,
  QuitToMenu = 1,
  Door = 2,
  Died = 3,
  GameOver = 4,
  GameCompleted = 5,
  QuickTravel = 6,
  WorldGenerationError = 7,
  SystemError = 8,
};

// Where a door exit left from and the door to arrive at.
struct ExitDetails {
  std::int32_t door = 0;
  sf::Vector2<double> position{0.0, 0.0};
  std::int32_t targetDoor = 0;
};

struct ExitState {
  explicit ExitState(ExitType exitType = ExitType::QuitToMenu) : type(exitType) {}

  ExitType type;
  std::int32_t targetRegion = -1;
  std::int32_t targetCheckpoint = -1;
  ExitDetails details;
};

}  // namespace tq
