#pragma once
// The AI's small value types: the behaviour kind of an AI and one step of the
// plan it follows (built by the path search, executed by the AI controller).

#include <cstdint>

#include <SFML/System/Vector2.hpp>

namespace tq {

enum class AIAttitude : std::int32_t {
  WanderLocal = 0,  // roam around a local area
  Guard = 1,        // hold a guard post
};

enum class AIActionKind : std::int32_t { None = 0, Walk = 1, Jump = 2, Drop = 3, OpenDoor = 4 };

// One step of a plan. A default action has kind None and everything else zero.
struct AIAction {
  AIActionKind kind = AIActionKind::None;
  sf::Vector2<double> walkPoint{0.0, 0.0};  // Walk: point to reach
  bool precise = false;                     // Walk: tighter arrival tolerance
  bool paced = false;                       // Walk: speed follows the step's length
  sf::Vector2<double> jumpPoint{0.0, 0.0};  // Jump: landing point
  double jumpApex = 0.0;
  double jumpHoldTime = 0.0;  // seconds the jump button is held
  double jumpMoveTime = 0.0;  // seconds the horizontal button is held
  sf::Vector2<double> dropPoint{0.0, 0.0};  // Drop: landing point
  sf::Vector2i doorCell{0, 0};              // OpenDoor: world cell of the door
};

}  // namespace tq
