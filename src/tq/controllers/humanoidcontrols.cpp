// The humanoid controller: the control interface. (skeleton: filled by its owner)

#include "tq/controllers/humanoidcontroller.h"
#include "tq/controllers/humanoidcontroller_internal.h"

#include <SFML/System/Vector2.hpp>

namespace tq {

void HumanoidController::setBlockTarget(EntityID, bool, std::uint8_t, std::uint8_t, std::uint32_t, std::uint32_t) {}

void HumanoidController::stopAction(EntityID, bool) {}

void SetHumanoidLeftPressed(EntityID, bool) {}

void SetHumanoidRightPressed(EntityID, bool) {}

void SetHumanoidUpPressed(EntityID, bool) {}

void SetHumanoidDownPressed(EntityID, bool) {}

void SetHumanoidJumpPressed(EntityID, bool, double) {}

void SetHumanoidMoveSpeed(EntityID, double) {}

void SetHumanoidLookDirection(EntityID, float) {}

void SetHumanoidAimTarget(EntityID, sf::Vector2<double>) {}

void SetHumanoidTarget(EntityID, bool, EntityID) {}

void SetHumanoidSecondaryTarget(EntityID, bool, EntityID) {}

void StartHumanoidAction(EntityID) {}

void StartHumanoidAttack(EntityID) {}

void StartHumanoidPlace(EntityID) {}

void StartHumanoidUse(EntityID) {}

void StartHumanoidSecondaryAction(EntityID) {}

bool IsHumanoidActing(EntityID) { return false; }

bool IsHumanoidAttackPending(EntityID) { return false; }

bool CanHumanoidAct(EntityID) { return false; }

bool IsHumanoidWielding(EntityID) { return false; }

bool IsHumanoidWieldingAttachable(EntityID) { return false; }

bool IsHumanoidWieldingUsable(EntityID) { return false; }

bool IsHumanoidWieldingWeapon(EntityID) { return false; }

bool IsHumanoidHoldingBlock(EntityID) { return false; }

bool IsHumanoidHoldingWallBlock(EntityID) { return false; }

const ItemInfo* GetHumanoidWieldedItemInfo(EntityID) { return nullptr; }

}  // namespace tq
