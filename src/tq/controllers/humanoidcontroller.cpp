// The humanoid controller: the component system and its frame. (skeleton: filled by its owner)

#include "tq/controllers/humanoidcontroller.h"
#include "tq/controllers/humanoidcontroller_internal.h"

#include <SFML/System/Vector2.hpp>

#include "tq/common/log.h"
#include "tq/system/core.h"
#include "tq/system/entity.h"

namespace tq {

HumanoidController::HumanoidController() : mDeferredEvents(std::make_unique<DeferredEvents>()) {}

HumanoidController::~HumanoidController() = default;

bool HumanoidController::handlesComponentType(int) { return false; }

void HumanoidController::onComponentEnabled(Entity&, ComponentID) {}

void HumanoidController::onComponentDisabled(Entity&, ComponentID) {}

void HumanoidController::update(int, double) {}

void HumanoidController::clearFrameState() {}

bool HumanoidController::hasHumanoidControl(EntityID id) {
  EntitySystem& entities = *gCore->entitySystem;
  Entity& entity = entities.getEntity(id);
  return entity.valid() && !entities.isMarkedForRemoval(id) && entity.has<Humanoid>();
}

bool HumanoidController::requireHumanoidControl(EntityID id) {
  if (hasHumanoidControl(id)) return true;
  TQ_LOG(WARN) << "No humanoid control for entity " << id;
  TQ_LOG(WARN) << "Info: " << gCore->entitySystem->getEntity(id);
  return false;
}

void ResetHumanoidTimersForTests() {
  ResetHeldItemTimers();
  ResetCapeFrameTable();
}

}  // namespace tq
