#pragma once
// The animal controller. Only the operations that their first callers need
// are declared so far; the controller comes with its issue.

namespace tq {

class Entity;

class AnimalController {
 public:
  // Puts an animal into its jump state: its startled hop.
  void startJump(Entity& entity);
};

}  // namespace tq
