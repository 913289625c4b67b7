#include "tq/renderer/sprites/compositespritesystem.h"

#include <cmath>

#include <SFML/Graphics/Transform.hpp>

#include "tq/common/log.h"
#include "tq/component/compositedriver.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/renderer/sprites/spriteresource.h"
#include "tq/renderer/sprites/spritesystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq {

namespace {

// The composite's record of a part, or null. A negative index, or one past
// the parts, is no part and says nothing; a composite without a driver warns.
CompositeDriver::SubDriver* FindPart(EntityID composite, int index) {
  if (index < 0) return nullptr;
  Entity& e = GetEntity(composite);
  if (!e.has<CompositeDriver>()) {
    TQ_LOG(WARN) << "Entity " << composite << " has no CompositeDriver!";
    return nullptr;
  }
  CompositeDriver& driver = e.get<CompositeDriver>();
  if (index >= static_cast<int>(driver.parts.size())) return nullptr;
  return &driver.parts[static_cast<std::size_t>(index)];
}

// A component of the part's entity, or null when the part (or its entity,
// or that component) is gone: never the store's shared null component.
template <class C>
C* PartComponent(const CompositeDriver::SubDriver* part) {
  if (part == nullptr) return nullptr;
  Entity& pe = GetEntity(part->entity);
  if (!pe.has<C>()) return nullptr;
  return &pe.get<C>();
}

template <class C>
C* PartComponent(EntityID composite, int index) {
  return PartComponent<C>(FindPart(composite, index));
}

}  // namespace

// ---- composite sprite system ----

bool CompositeSpriteSystem::handlesComponentType(int typeIndex) {
  return typeIndex == ComponentTypeIndex<CompositeDriver>();
}

void CompositeSpriteSystem::onComponentEnabled(Entity& entity, ComponentID id) { (void)entity, (void)id; }

void CompositeSpriteSystem::update(int phase, double dt) {
  if (phase == 2 && !mPaused) mTime += dt;
}

std::string CompositeSpriteSystem::getName() { return "composite sprite system"; }

// ---- part functions ----

int GetCompositePartIndex(EntityID entity, const std::string& name) {
  Entity& e = GetEntity(entity);
  if (!e.has<CompositeDriver>()) {
    TQ_LOG(WARN) << "Entity " << entity << " has no CompositeDriver!";
    return -1;
  }
  const vek::fixed_string<32> key(name);  // a longer name throws here
  return e.get<CompositeDriver>().partNames.find(key);
}

void SetCompositePartSprite(EntityID entity, int part, const SpriteMap& map) {
  CompositeDriver::SubDriver* record = FindPart(entity, part);
  if (record == nullptr) return;
  record->spriteReplaced = true;
  Entity& pe = GetEntity(record->entity);
  if (!pe.has<SpriteDriver>()) return;
  SpriteDriver& driver = pe.get<SpriteDriver>();
  driver.spriteMap = map;
  // Re-announced so that the sprite system picks the animation again; a
  // disabled driver comes back enabled.
  if (driver.enabled) pe.disable<SpriteDriver>();
  pe.enable<SpriteDriver>();
}

FourCC GetCompositePartAnimation(EntityID entity, int part) {
  const SpriteDriver* driver = PartComponent<SpriteDriver>(entity, part);
  return driver == nullptr ? FourCC{} : driver->animation;
}

void SetCompositePartAnimation(EntityID entity, int part, FourCC animation) {
  SpriteDriver* driver = PartComponent<SpriteDriver>(entity, part);
  if (driver == nullptr) return;
  driver->animation = animation;
  driver->playOnce = false;
  driver->frame = 0;
  driver->clock = 0.0;
  driver->frameStart = 0.0;
}

int GetCompositePartFrame(EntityID entity, int part) {
  const SpriteDriver* driver = PartComponent<SpriteDriver>(entity, part);
  return driver == nullptr ? 0 : driver->frame;
}

void SetCompositePartFrame(EntityID entity, int part, int frame) {
  SpriteDriver* driver = PartComponent<SpriteDriver>(entity, part);
  if (driver != nullptr) SpriteSystem::setFrame(*driver, frame);
}

void SetCompositePartSpeed(EntityID entity, int part, double speed) {
  SpriteDriver* driver = PartComponent<SpriteDriver>(entity, part);
  if (driver != nullptr) driver->speed = speed;
}

void SetCompositePartPlaying(EntityID entity, int part, bool playing) {
  SpriteDriver* driver = PartComponent<SpriteDriver>(entity, part);
  if (driver != nullptr) driver->playing = playing;
}

void SetCompositePartPlayOnce(EntityID entity, int part, bool once, bool flag) {
  SpriteDriver* driver = PartComponent<SpriteDriver>(entity, part);
  if (driver == nullptr) return;
  if (once) {
    driver->playing = true;
    driver->playOnce = true;
    driver->playOnceFlag = flag;
  } else {
    driver->playOnce = false;
  }
}

bool IsCompositePartFlipped(EntityID entity, int part) {
  const CompositeDriver::SubDriver* record = FindPart(entity, part);
  return record != nullptr && record->flippedX;
}

void SetCompositePartFlipped(EntityID entity, int part, bool flipped) {
  CompositeDriver::SubDriver* record = FindPart(entity, part);
  if (record == nullptr) return;
  record->flippedX = flipped;
  if (Renderable* r = PartComponent<Renderable>(record)) {
    r->scale.x = flipped ? -std::fabs(r->scale.x) : std::fabs(r->scale.x);
  }
}

void UpdateCompositePartFlipY(EntityID entity, int part) {
  CompositeDriver::SubDriver* record = FindPart(entity, part);
  if (record == nullptr) return;
  record->flippedY = false;
  if (Renderable* r = PartComponent<Renderable>(record)) {
    r->scale.y = record->flippedX ? -std::fabs(r->scale.y) : std::fabs(r->scale.y);
  }
}

double GetCompositePartRotation(EntityID entity, int part) {
  const Renderable* r = PartComponent<Renderable>(entity, part);
  return r == nullptr ? 0.0 : r->rotation;
}

void SetCompositePartRotation(EntityID entity, int part, double degrees) {
  Renderable* r = PartComponent<Renderable>(entity, part);
  if (r != nullptr) r->rotation = degrees;
}

void SetCompositePartShown(EntityID entity, int part, bool shown) {
  Renderable* r = PartComponent<Renderable>(entity, part);
  if (r != nullptr) r->show = shown;
}

EntityID GetCompositePartEntity(EntityID entity, int part) {
  const CompositeDriver::SubDriver* record = FindPart(entity, part);
  return record == nullptr ? InvalidID : GetEntity(record->entity).id;
}

void AttachToCompositePart(EntityID entity, int part, EntityID item, int depthOffset, bool asDelegate, int attachPoint) {
  Entity& e = GetEntity(entity);
  Entity& it = GetEntity(item);
  EntityID pid = InvalidID;
  if (part >= 0 && e.has<CompositeDriver>()) {
    const CompositeDriver& driver = e.get<CompositeDriver>();
    if (part < static_cast<int>(driver.parts.size())) {
      pid = GetEntity(driver.parts[static_cast<std::size_t>(part)].entity).id;
    }
  }
  TQ_GCHECK(e.valid() && e.has<CompositeDriver>() && it.valid() && it.has<Renderable>() && pid != InvalidID);
  // After an earlier fatal check the check no longer throws: change nothing.
  if (!(e.valid() && e.has<CompositeDriver>() && it.valid() && it.has<Renderable>() && pid != InvalidID)) return;

  Entity& partEntity = GetEntity(pid);
  const std::int32_t partDepth = partEntity.has<Renderable>() ? partEntity.get<Renderable>().depth : Renderable().depth;
  Renderable& r = it.get<Renderable>();
  r.hasParent = true;
  r.parent = pid;
  r.attachPoint = attachPoint;
  r.inheritPalette = false;
  r.inheritRotation = true;
  r.inheritScale = false;
  r.depth = partDepth + depthOffset;
  r.isDelegate = asDelegate;
}

sf::Vector2<double> GetCompositePartPoint(EntityID entity, int part, int pivot, sf::Vector2<double> fallback) {
  const EntityID pid = GetCompositePartEntity(entity, part);
  Entity& pe = GetEntity(pid);
  if (!pe.valid() || gCore->entitySystem->isMarkedForRemoval(pid) || !pe.has<Renderable>()) return fallback;
  const Renderable& r = pe.get<Renderable>();
  if (!r._visible) return fallback;
  if (pivot == -1 || !pe.has<SpriteDriver>()) return r.renderPosition;

  const SpriteDriver& driver = pe.get<SpriteDriver>();
  const SpriteResource& sprite = driver.getSpriteResource();
  TQ_GCHECK(sprite.valid());
  if (pivot < 0 || pivot >= sprite.pivotCount || pivot >= MaxSpritePivots) return fallback;

  // A frame outside the animation (a negative one among them) reads frame 0.
  const int frameCount = static_cast<int>(sprite.frames.size());
  if (frameCount == 0) return fallback;
  const int frame = driver.frame >= 0 && driver.frame < frameCount ? driver.frame : 0;
  const SpriteFrame& f = sprite.frames[static_cast<std::size_t>(frame)];
  const SpriteFrame::Pivot& at = f.pivots[pivot];

  // Sheet pixels (y down) to blocks (y up) from the origin, then the part's
  // render scale and rotation.
  const sf::Vector2f p(static_cast<float>(at.x - f.originX) * 0.125f, static_cast<float>(f.originY - at.y) * 0.125f);
  sf::Transform transform;
  transform.scale(r.renderScale);
  transform.rotate(static_cast<float>(r.renderRotation));
  const sf::Vector2f turned = transform.transformPoint(p);
  return r.renderPosition + sf::Vector2<double>(turned);
}

}  // namespace tq
