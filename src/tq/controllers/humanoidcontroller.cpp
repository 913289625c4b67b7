// The humanoid controller as a component system: the per-frame visit of
// every humanoid, the lifecycle of its body and the control checks.

#include "tq/controllers/humanoidcontroller.h"

#include <memory>

#include "tq/common/log.h"
#include "tq/component/compositedriver.h"
#include "tq/component/renderable.h"
#include "tq/controllers/humanoidcontroller_internal.h"
#include "tq/physics/physicscomponent.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq {

HumanoidController::HumanoidController() : mDeferredEvents(std::make_unique<DeferredEvents>()) {}

HumanoidController::~HumanoidController() = default;

bool HumanoidController::handlesComponentType(int typeIndex) { return typeIndex == ComponentTypeIndex<Humanoid>(); }

void HumanoidController::onComponentEnabled(Entity& entity, ComponentID id) {
  (void)id;
  if (!entity.has<CompositeDriver>()) TQ_LOG(G_FATAL) << "Check failed: (e.has<CompositeDriver>()): ";
  if (!entity.has<Physics>()) TQ_LOG(G_FATAL) << "Check failed: (e.has<Physics>()): ";
}

void HumanoidController::onComponentDisabled(Entity& entity, ComponentID id) {
  (void)id;
  Humanoid& h = entity.get<Humanoid>();
  if (h.initialised && h.dead && h.ragdoll) {
    EntitySystem& entities = *gCore->entitySystem;
    const EntityID piece = h.bodyState.bodyEntity;
    if (piece != InvalidID && entities.getEntity(piece).valid() && !entities.isMarkedForRemoval(piece)) {
      entities.removeEntity(piece, 3);
    }
  }
  h.initialised = false;
  h.ragdoll = false;
  h.bodyState = HumanoidBodyState();
}

Entity& HumanoidEntity(Humanoid& h) { return h.getEntity(); }

void HumanoidController::update(int phase, double dt) {
  if (phase != 2) return;
  if (!mPaused) mClock += dt;
  for (Humanoid& h : gCore->entitySystem->getComponentArray<Humanoid>()) {
    Entity& entity = HumanoidEntity(h);
    if (entity.removing) continue;
    if (!h.initialised) {
      if (entity.get<Physics>().init) {
        buildBody(h);
        h.initialised = true;
      }
      continue;
    }
    if (h.frozen) continue;
    if (h.awaitPhysics) {
      if (!entity.get<Physics>().init) continue;
      h.awaitPhysics = false;
    }
    if (h.ragdoll) {
      if (!mPaused) syncRagdollPose(h);
      continue;
    }
    if (h.dead) {
      // Without a Renderable there is no pose to hold; never write the
      // store's shared empty record.
      if (!entity.has<Renderable>()) continue;
      Renderable& renderable = entity.get<Renderable>();
      Tween& fall = h.tweens[0];
      if (!fall.active) {
        SetRenderTransform(renderable, fall.to);
      } else if (fall.finished) {
        fall.active = false;
        SetRenderTransform(renderable, fall.to);
      } else {
        SetRenderTransform(renderable, fall.step(mPaused ? 0.0 : dt));
      }
      renderable.scaleMultiplier.x *= h.scale.x * 1.05f;
      renderable.scaleMultiplier.y *= h.scale.y * 1.05f;
      continue;
    }
    if (!mPaused) {
      updateActions(h, dt);
      updateMovement(h, dt);
    }
    updateAnimation(h, mPaused ? 0.0 : dt);
  }
}

void HumanoidController::clearFrameState() {
  mDeferredEvents->wield.clear();
  mDeferredEvents->wear.clear();
}

bool HumanoidController::hasHumanoidControl(EntityID id) {
  EntitySystem& entities = *gCore->entitySystem;
  Entity& entity = entities.getEntity(id);
  return entity.valid() && !entities.isMarkedForRemoval(id) && entity.has<Humanoid>();
}

Humanoid* ControlledHumanoid(EntityID id) {
  if (!HumanoidController::hasHumanoidControl(id)) return nullptr;
  return &GetEntity(id).get<Humanoid>();
}

bool HumanoidController::requireHumanoidControl(EntityID id) {
  if (hasHumanoidControl(id)) return true;
  TQ_LOG(WARN) << "No humanoid control for entity " << id;
  TQ_LOG(WARN) << "Info: " << gCore->entitySystem->getEntity(id);
  return false;
}

TweenState RenderTransform(const Renderable& renderable) {
  TweenState state;
  state.position = renderable.offset;
  state.rotation = renderable.rotation;
  state.offset = renderable.pivot;
  state.scale = renderable.scale;
  return state;
}

void SetRenderTransform(Renderable& renderable, const TweenState& state) {
  renderable.offset = state.position;
  renderable.rotation = state.rotation;
  renderable.pivot = state.offset;
  renderable.scale = state.scale;
}

Renderable* EntityRenderable(EntityID id) {
  if (id == InvalidID) return nullptr;
  Entity& e = GetEntity(id);
  return e.valid() && e.has<Renderable>() ? &e.get<Renderable>() : nullptr;
}

bool IsRangedType(ItemType type) {
  return type == ItemType::Ranged || type == ItemType::Staff || type == ItemType::Wand;
}

void MarkAsDecoration(Renderable& r) {
  r.killWithParent = true;
  r.inheritPalette = false;
  r.inheritScale = false;
}

double BodyHeight(Entity& entity) {
  return entity.has<Renderable>() ? static_cast<double>(entity.get<Renderable>().bodySize.y) : 0.0;
}

void ResetHumanoidTimersForTests() {
  ResetHeldItemTimers();
  ResetCapeFrameTable();
}

}  // namespace tq
