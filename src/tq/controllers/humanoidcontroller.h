#pragma once
// The humanoid controller. Only the operations that their first callers need
// are declared so far; the controller comes with its issue.

namespace tq {

class Entity;

class HumanoidController {
 public:
  // The controller's precondition for every humanoid call: the entity is
  // under humanoid control (it has a Humanoid).
  void checkHumanoid(Entity& entity);
  // Restarts the body's squash-and-stretch (a flinch at strength 1).
  void stretch(Entity& entity, float strength);
};

}  // namespace tq
