// The humanoid controller: attachment poses. (skeleton: filled by its owner)

#include "tq/controllers/humanoidcontroller.h"
#include "tq/controllers/humanoidcontroller_internal.h"

#include <SFML/System/Vector2.hpp>

namespace tq {

void HumanoidController::chooseSwingFrame(Humanoid&, double&, double&, bool) {}

void HumanoidController::poseHelmetAttachments(Humanoid&, const TweenState&) {}

void HumanoidController::syncRagdollPose(Humanoid&) {}

void HumanoidController::updateHeadScale(Humanoid&) {}

void HumanoidController::poseArmourAttachments(Humanoid&) {}

void HumanoidController::followShieldAttachment(Humanoid&) {}

void HumanoidController::mirrorShield(Humanoid&) {}

void HumanoidController::swapLadderAttachments(Humanoid&) {}

void HumanoidController::setShieldRaised(Humanoid&, bool) {}

void ResetCapeFrameTable() {}

}  // namespace tq
