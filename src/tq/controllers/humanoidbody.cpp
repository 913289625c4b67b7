// The humanoid controller: the body build, the body tweens and the small
// part and sprite helpers. (the tweens and helpers: skeleton, filled by their owner)

#include "tq/controllers/humanoidcontroller.h"
#include "tq/controllers/humanoidcontroller_internal.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/common/log.h"
#include "tq/common/random.h"
#include "tq/common/tween.h"
#include "tq/component/renderable.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/compositespritesystem.h"
#include "tq/renderer/spritesystem.h"
#include "tq/system/core.h"
#include "tq/system/entity.h"
#include "tq/system/events.h"

namespace tq {

void HumanoidController::buildBody(Humanoid& h) {
  Entity& entity = HumanoidEntity(h);
  const EntityID id = entity.id;
  SetRenderTransform(entity.get<Renderable>(), TweenState());
  const Physics& physics = entity.get<Physics>();
  if (!physics.init) TQ_LOG(WARN) << "Physics not initialised!";
  h.phase = static_cast<float>(RandUnit());
  h.moveFacingRight = h.facingRight = physics.velocity.x > 0.0f ? 1u : 0u;
  // Seeded opposite to the body's state so that the first animation frame
  // sees a change and builds the initial pose.
  h.standing = !physics.onGround;
  h.handsDisabled = !physics.climbing;
  h.falling = physics.onGround && physics.velocity.y < 0.0f;
  h.atApex = false;

  HumanoidParts& p = h.parts;
  p.legs = getPartIndex(h, "legs");
  p.head = getPartIndex(h, "head");
  p.hat = getPartIndex(h, "hat");
  p.tors = getPartIndex(h, "tors");
  p.larm = getPartIndex(h, "larm");
  p.rarm = getPartIndex(h, "rarm");
  p.rhan = getPartIndex(h, "rhan");
  p.itmr = getPartIndex(h, "itmr");
  p.itml = getPartIndex(h, "itml");
  p.cape = getPartIndex(h, "cape");
  p.capm = getPartIndex(h, "capm");
  p.swoo = getPartIndex(h, "swoo");
  p.lshl = getPartIndex(h, "lshl");
  p.rshl = getPartIndex(h, "rshl");
  const int body[Humanoid::kBodyPartCount] = {p.legs, p.head, p.tors, p.larm, p.rarm, p.rhan};
  std::copy(std::begin(body), std::end(body), h.bodyPartList);
  const int all[Humanoid::kAllPartCount] = {p.legs, p.head, p.hat,  p.tors, p.larm, p.rarm, p.rhan,
                                            p.itmr, p.itml, p.cape, p.capm, p.swoo, p.lshl, p.rshl,
                                            0,      0,      0,      0,      0};
  std::copy(std::begin(all), std::end(all), h.allPartList);

  SetCompositePartAnimation(id, p.rhan, FourCC("side"));
  SetCompositePartAnimation(id, p.head, FourCC("side"));
  h.headUnder = gCore->spriteSystem->hasAnimation(GetCompositePartEntity(id, p.head), FourCC("undr"));

  // The swing trail is drawn in plain white, not in the humanoid's colours.
  Entity& swoosh = GetEntity(GetCompositePartEntity(id, p.swoo));
  if (swoosh.valid() && swoosh.has<Renderable>()) {
    Renderable& trail = swoosh.get<Renderable>();
    trail.inheritPalette = false;
    trail.paletteOverride[0] = true;
    trail.palette[0] = sf::Color(0xFFFFFFFFu);
    trail.updatePaletteVectors();
  }

  refreshWieldState(h);

  // The records that arrived before the body existed, wear first, each list
  // in arrival order; those of other humanoids stay.
  std::vector<EvWearItem>& wear = mDeferredEvents->wear;
  for (auto it = wear.begin(); it != wear.end();) {
    if (it->entity != id) {
      ++it;
      continue;
    }
    stream(*it, 0);
    it = wear.erase(it);
  }
  std::vector<EvWieldItem>& wield = mDeferredEvents->wield;
  for (auto it = wield.begin(); it != wield.end();) {
    if (it->entity != id) {
      ++it;
      continue;
    }
    stream(*it, 0);
    it = wield.erase(it);
  }
}

int HumanoidController::getPartIndex(Humanoid& h, const std::string& name) {
  const int index = GetCompositePartIndex(h.entityId, name);
  if (index == -1) {
    TQ_LOG(G_FATAL) << "Check failed: (res != -1): " << "Part " << name << " doesn't exist in humanoid template!";
  }
  return index;
}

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
