// The render system object, its component-system operations, the parent,
// child and delegate links between renderables and the render effects they
// own. The frame's update, drawing and particles live in the other
// rendersystem_*.cpp files.

#include "tq/renderer/rendersystem.h"

#include <memory>

#include "tq/common/log.h"
#include "tq/component/renderable.h"
#include "tq/renderer/effect/rendereffectdamageindicator.h"
#include "tq/renderer/rendereffect.h"
#include "tq/renderer/gl/shaders.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"

namespace tq {

namespace {

EntitySystem& Entities() { return *gCore->entitySystem; }

// Forgets the link a renderable made to its parent.
void ClearParentLink(Renderable& renderable) {
  renderable.linkedToParent = false;
  renderable.linkedParent = InvalidID;
}

}  // namespace

RenderSystem::QuadCache::QuadCache() : quads(sf::Quads, kVertexCapacity) {}

RenderSystem::RenderSystem() : mVertices(sf::Quads, kVertexCapacity) {
  mLights.reserve(kMaxLights);
  mTreeItems.reserve(kDrawListSize);
}

RenderSystem::~RenderSystem() { delete mSpriteShader; }

bool RenderSystem::handlesComponentType(int typeIndex) { return typeIndex == ComponentTypeIndex<Renderable>(); }

void RenderSystem::onComponentEnabled(Entity& entity, ComponentID id) {
  (void)id;
  // Set up (again) at the next update.
  Renderable& renderable = entity.get<Renderable>();
  renderable.initialised = false;
  renderable.linkedToParent = false;
  renderable.linkedAsDelegate = false;
  renderable.linkedParent = InvalidID;
}

void RenderSystem::setUpRenderable(Entity& entity, Renderable& renderable) {
  if (!entity.has<Shape>() && !entity.has<SimpleSprite>() && !entity.has<SpriteDriver>() &&
      !entity.has<CompositeDriver>() && !entity.has<ParticleEmitter>() && !renderable.pointLight &&
      !renderable.lineLight) {
    TQ_LOG(WARN) << "Entity " << entity.id << "(" << entity.name << ")"
                 << " doesn't have a visual component or light. Why is it renderable?";
  }

  if (!renderable.hasParent) return;
  renderable.linkedToParent = true;
  renderable.linkedParent = renderable.parent;
  renderable.linkedAsDelegate = renderable.isDelegate;

  Entity& parent = Entities().getEntity(renderable.parent);
  if (!parent.valid()) {
    if (renderable.killWithParent) {
      EvKillEntity kill;
      kill.entity = entity.id;
      stream(kill);
    } else {
      // The parent is gone: the renderable stands on its own from now on.
      renderable.linkedToParent = false;
      renderable.hasParent = false;
      renderable.linkedAsDelegate = false;
    }
    return;
  }

  TQ_GCHECK(parent.has<Renderable>());
  if (!parent.has<Renderable>()) return;  // the check only throws once per process
  Renderable& parentRenderable = parent.get<Renderable>();

  if (!renderable.isDelegate) {
    // A child past the list's capacity is left unlinked.
    if (parentRenderable.children.size() < static_cast<std::size_t>(Renderable::kMaxChildren)) {
      parentRenderable.children.push_back(entity.id);
    }
    return;
  }

  if (parentRenderable.hasDelegate) {
    Entity& old = Entities().getEntity(parentRenderable.delegate);
    if (!old.valid()) {
      TQ_LOG(WARN) << "Parent has an existing invalid delegate. Probably hasn't removed itself yet.";
      if (old.has<Renderable>()) {
        Renderable& oldRenderable = old.get<Renderable>();
        oldRenderable.linkedAsDelegate = false;
        ClearParentLink(oldRenderable);
      }
      parentRenderable.hasDelegate = false;
      parentRenderable.delegate = InvalidID;
    } else {
      TQ_LOG(G_FATAL) << "Parent already has a delegate: " << old.name;
      return;
    }
  }
  parentRenderable.hasDelegate = true;
  parentRenderable.delegate = entity.id;
}

void RenderSystem::onComponentDisabled(Entity& entity, ComponentID id) {
  EntitySystem& entities = Entities();
  // The record is still stored during the call; find it by its own id.
  Renderable& renderable = entities.getComponent<Renderable>(id);
  if (renderable.id == InvalidComponentID) return;

  // The renderable owns its effects whether or not it was ever set up.
  destroyEffects(renderable);
  if (!renderable.initialised) return;

  for (EntityID childId : renderable.children) {
    Entity& child = entities.getEntity(childId);
    if (!child.has<Renderable>()) continue;
    Renderable& childRenderable = child.get<Renderable>();
    ClearParentLink(childRenderable);
    if (childRenderable.killWithParent && child.valid()) entities.removeEntity(childId, 3);
  }
  renderable.children.clear();

  if (!renderable.linkedToParent) return;
  Entity& parent = entities.getEntity(renderable.linkedParent);
  if (!parent.valid() || !parent.has<Renderable>()) return;
  Renderable& parentRenderable = parent.get<Renderable>();
  if (renderable.linkedAsDelegate) {
    parentRenderable.hasDelegate = false;
    parentRenderable.delegate = InvalidID;
    return;
  }
  auto& siblings = parentRenderable.children;
  for (EntityID* it = siblings.begin(); it != siblings.end(); ++it) {
    if (*it == entity.id) {
      siblings.erase(it);
      return;
    }
  }
  TQ_LOG(WARN) << "Entity " << entity.id << " has " << parent.id << " as parent, but isn't in parent's child list!";
  TQ_LOG(WARN) << "Info (Entity): " << entity.name;
  TQ_LOG(WARN) << "Info (Parent): " << parent.name;
}

void RenderSystem::unlinkFromParent(EntityID entityId) {
  Entity& entity = Entities().getEntity(entityId);
  if (!entity.has<Renderable>()) return;
  Renderable& renderable = entity.get<Renderable>();
  if (!renderable.linkedToParent) return;
  Entity& parent = Entities().getEntity(renderable.linkedParent);
  if (!parent.valid() || !parent.has<Renderable>()) return;
  Renderable& parentRenderable = parent.get<Renderable>();
  if (!parentRenderable.initialised) return;

  if (renderable.linkedAsDelegate) {
    parentRenderable.hasDelegate = false;
    parentRenderable.delegate = InvalidID;
    renderable.linkedAsDelegate = false;
    renderable.isDelegate = false;
  }
  // A delegate is never in the child list, so it keeps its parent fields.
  auto& siblings = parentRenderable.children;
  for (EntityID* it = siblings.begin(); it != siblings.end(); ++it) {
    if (*it != entityId) continue;
    siblings.erase(it);
    ClearParentLink(renderable);
    renderable.hasParent = false;
    renderable.parent = InvalidID;
    renderable.attachPoint = -1;
    return;
  }
}

void RenderSystem::addEffect(EntityID entityId, RenderEffectBase* effect) {
  TQ_GCHECK(effect != nullptr);
  if (effect == nullptr) return;
  Entity& e = Entities().getEntity(entityId);
  if (!e.valid() || !e.has<Renderable>()) {
    // Ours from the call on: deleted even when the check throws.
    std::unique_ptr<RenderEffectBase> refused(effect);
    TQ_GCHECK(e.valid());
    TQ_GCHECK(e.has<Renderable>());
    return;
  }
  auto& effects = e.get<Renderable>().effects;
  const std::size_t before = effects.size();
  effects.push_back(effect);  // logs and refuses a 17th
  if (effects.size() == before) delete effect;
}

void RenderSystem::removeEffects(EntityID entityId) {
  Entity& e = Entities().getEntity(entityId);
  if (!e.valid() || !e.has<Renderable>()) return;
  destroyEffects(e.get<Renderable>());
}

void RenderSystem::removeBounceEffects(EntityID entityId) {
  Entity& e = Entities().getEntity(entityId);
  TQ_GCHECK(e.valid());
  TQ_GCHECK(e.has<Renderable>());
  if (!e.valid() || !e.has<Renderable>()) return;
  auto& effects = e.get<Renderable>().effects;
  for (std::size_t i = 0; i < effects.size();) {
    RenderEffectBase* effect = effects[i];
    if (effect->mKind != RenderEffectBase::kBounce) {
      ++i;
      continue;
    }
    effects.erase(effects.begin() + i);
    delete effect;
  }
}

bool RenderSystem::hasEffect(EntityID entityId, int kind) {
  Entity& e = Entities().getEntity(entityId);
  TQ_GCHECK(e.valid() && e.has<Renderable>());
  if (!e.valid() || !e.has<Renderable>()) return false;
  for (const RenderEffectBase* effect : e.get<Renderable>().effects) {
    if (effect->mKind == kind) return true;
  }
  return false;
}

RenderEffectBase* RenderSystem::getDamageIndicator(EntityID entityId) {
  Entity& e = Entities().getEntity(entityId);
  TQ_GCHECK(e.valid() && e.has<Renderable>());
  if (!e.valid() || !e.has<Renderable>()) return nullptr;
  for (RenderEffectBase* effect : e.get<Renderable>().effects) {
    if (effect->mKind == RenderEffectBase::kDamageIndicator) return effect;
  }
  return nullptr;
}

void RenderSystem::addToDamageIndicator(EntityID entity, double amount, bool flash, bool drawBar) {
  if (hasEffect(entity, RenderEffectBase::kDamageIndicator)) {
    if (auto* indicator = dynamic_cast<RenderEffectDamageIndicator*>(getDamageIndicator(entity))) {
      indicator->restart(amount);
    }
    return;
  }
  auto* indicator = new RenderEffectDamageIndicator(amount, entity, flash, drawBar);
  indicator->mKind = RenderEffectBase::kDamageIndicator;
  addEffect(entity, indicator);
}

void RenderSystem::updateEffects(Entity& entity, Renderable& renderable, double dt) {
  EntitySystem& entities = Entities();
  // A delegate draws in the renderable's place, so its effects are the ones
  // that run; the renderable's own stay still.
  Renderable* working = &renderable;
  if (renderable.hasDelegate) {
    Entity& delegate = entities.getEntity(renderable.delegate);
    working = delegate.has<Renderable>() ? &delegate.get<Renderable>() : nullptr;
    if (working != nullptr) updateEffects(delegate, *working, dt);
  }

  for (std::size_t i = 0; i < renderable.children.size(); ++i) {
    const EntityID childId = renderable.children[i];
    if (childId == entity.id) continue;  // a self-link would never end
    Entity& child = entities.getEntity(childId);
    if (!child.valid() || !child.has<Renderable>()) continue;
    updateEffects(child, child.get<Renderable>(), dt);
  }

  if (working == nullptr) return;
  auto& effects = working->effects;
  for (std::size_t i = 0; i < effects.size();) {
    RenderEffectBase* effect = effects[i];
    effect->update(*working, dt);
    if (!effect->mDone) {
      ++i;
      continue;
    }
    effects.erase(effects.begin() + i);
    delete effect;
  }
}

void RenderSystem::clearFrameState() {
  mDrawListCount = 0;
  mTime = 0.0;
  mGlowGrid.resize(kGlowGridSize, kGlowGridSize, 0);
  mAdditiveCount = 0;
  mEmitterKind2Count = 0;
  mEmitterKind3Count = 0;

  // Every stored record, set up or not, enabled or not: the stores are about
  // to be emptied without telling anyone, and the effects are ours.
  PackedArray<Renderable>& renderables = Entities().getComponentArray<Renderable>();
  for (std::int32_t d = 0; d < renderables.size(); ++d) {
    Renderable& renderable = renderables.at(d);
    if (renderable.id != InvalidComponentID) destroyEffects(renderable);
  }
}

void RenderSystem::onEvent(EventType kind, void* record) { (void)kind, (void)record; }

std::string RenderSystem::getName() { return "render system"; }

void RenderSystem::destroyEffects(Renderable& renderable) {
  // Out of the list before deleting, so that a destructor that looks at the
  // renderable never sees a dangling pointer.
  const vek::inlined_vector<RenderEffectBase*, Renderable::kMaxEffects> doomed = renderable.effects;
  renderable.effects.clear();
  for (RenderEffectBase* effect : doomed) delete effect;
}

}  // namespace tq
