// The humanoid controller: body, tweens, part and sprite helpers. (skeleton: filled by its owner)

#include "tq/controllers/humanoidcontroller.h"
#include "tq/controllers/humanoidcontroller_internal.h"

#include <SFML/System/Vector2.hpp>

namespace tq {

void HumanoidController::buildBody(Humanoid&) {}

int HumanoidController::getPartIndex(Humanoid&, const std::string&) { return -1; }

void HumanoidController::startRagdoll(EntityID) {}

void HumanoidController::squash(EntityID) {}

void HumanoidController::brace(EntityID) {}

void HumanoidController::stretch(EntityID, float) {}

void HumanoidController::nod(EntityID) {}

void HumanoidController::widen(EntityID, float) {}

void HumanoidController::startOffsetTween(EntityID, sf::Vector2<double>, float) {}

void SetHumanoidPartRotation(Humanoid&, int, int) {}

bool HasHumanoidPartFrameChanged(Humanoid&, int) { return false; }

void SetSpriteAnimation(SpriteDriver&, bool, FourCC) {}

void SetEntityRenderRotation(Entity&, Renderable&, int) {}

void SetSpriteFrame(SpriteDriver&, int) {}

void CopyPartSprite(EntityID, int, SpriteDriver&, Renderable&) {}

void AttachRenderable(int, EntityID, EntityID) {}

}  // namespace tq
