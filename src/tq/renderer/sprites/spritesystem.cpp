#include "tq/renderer/sprites/spritesystem.h"

#include <cmath>
#include <numbers>

#include "tq/common/log.h"
#include "tq/component/projectile.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/physics/physicscomponent.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq {
namespace {


constexpr FourCC kFlight = FourCCOf("e___");
constexpr FourCC kWorld = FourCCOf("wrld");
constexpr FourCC kWalk = FourCCOf("walk");

// Frames the removal of an entity waits once its play-once animation ends.
constexpr int kRemovalDelayFrames = 3;

EntitySystem& Entities() { return *gCore->entitySystem; }

// The entity's driver, or null after the two warnings callers rely on to
// find a misplaced call.
SpriteDriver* DriverOf(EntityID id) {
  Entity& entity = Entities().getEntity(id);
  if (entity.has<SpriteDriver>()) return &entity.get<SpriteDriver>();
  TQ_LOG(WARN) << "No sprite in entity " << id;
  TQ_LOG(WARN) << "Info: " << entity.name;
  return nullptr;
}

void Restart(SpriteDriver& driver) {
  driver.frame = 0;
  driver.clock = 0.0;
  driver.frameStart = 0.0;
}

// A driver (re-)enabled may carry a new map at the same address: look its
// resource up afresh.
void Reset(SpriteDriver& driver) {
  driver.initialised = false;
  driver.resourceCache = SpriteDriver::ResourceCache{};
}

// One animation step: at most one frame, however large dt is.
void Advance(Entity& entity, SpriteDriver& driver, double dt, bool paused) {
  driver.frameChanged = false;
  const SpriteResource& sprite = driver.getSpriteResource();
  const int n = sprite.frameCount;
  if (n <= 0) return;
  if (!paused) driver.clock += driver.speed * dt;
  const double frameTime = sprite.frameTime;
  const int before = driver.frame;
  bool ended = false;
  if (driver.speed >= 0.0) {
    if (driver.clock > 0.0 && driver.clock - driver.frameStart >= frameTime) {
      if (driver.frame >= n - 1 && driver.playOnce) {
        ended = true;
      } else {
        driver.frame = (driver.frame + 1) % n;
        driver.frameStart += frameTime;
      }
    }
  } else if (driver.clock < 0.0 && driver.clock - driver.frameStart <= -frameTime) {
    // Backwards a play-once ends on frame 1: frame 0 is where it started.
    if (driver.frame == 1 && driver.playOnce) {
      ended = true;
    } else {
      driver.frame = (driver.frame + n - 1) % n;
      driver.frameStart -= frameTime;
    }
  }
  if (driver.frame != before) driver.frameChanged = true;
  if (ended) {
    driver.playing = false;
    if (driver.removeOnAnimationEnd) Entities().removeEntity(entity.id, kRemovalDelayFrames);
  }
}

}  // namespace

bool SpriteSystem::handlesComponentType(int typeIndex) { return typeIndex == ComponentTypeIndex<SpriteDriver>(); }

void SpriteSystem::onComponentEnabled(Entity& entity, ComponentID id) {
  (void)entity;
  Reset(Entities().getComponent<SpriteDriver>(id));
}

void SpriteSystem::onComponentDisabled(Entity& entity, ComponentID id) {
  (void)entity;
  Reset(Entities().getComponent<SpriteDriver>(id));
}

void SpriteSystem::update(int phase, double dt) {
  if (phase != 2) return;
  if (!mPaused) mTime += dt;
  for (SpriteDriver& driver : Entities().getComponentArray<SpriteDriver>()) {
    Entity& entity = driver.getEntity();
    if (entity.removing) continue;
    if (!driver.initialised) {
      initialise(entity, driver);
      driver.initialised = true;
    }
    if (driver.playing) Advance(entity, driver, dt, mPaused);
    if (driver.orientToVelocity && driver.hasFlightAnimation) turnToFlight(entity, driver);
  }
}

std::string SpriteSystem::getName() { return "sprite system"; }

void SpriteSystem::initialise(Entity& entity, SpriteDriver& driver) {
  const bool projectile = entity.has<Projectile>();
  if (projectile) {
    driver.orientToVelocity = true;
    driver.hasFlightAnimation = true;
  }
  const FixedMap<FourCC, int, 48>& modes = driver.spriteMap.modes;
  if (driver.animation == FourCC() || !modes.contains(driver.animation)) {
    if (projectile) {
      driver.hasFlightAnimation = modes.contains(kFlight);
      driver.animation = driver.hasFlightAnimation ? kFlight : driver.spriteMap.firstMode;
    } else {
      driver.animation = modes.contains(kWorld) ? kWorld : driver.spriteMap.firstMode;
    }
  }
  if (modes.contains(kWalk)) driver.walkFrameCount = driver.spriteMap.getSprite(kWalk).frameCount;
}

void SpriteSystem::turnToFlight(Entity& entity, SpriteDriver& driver) {
  const sf::Vector2f velocity = entity.get<Physics>().velocity;
  // Slow bodies (resting, bouncing) keep the last heading.
  if (velocity.x * velocity.x + velocity.y * velocity.y > 2.0f) driver.direction = velocity;
  const bool flip = driver.direction.x < 0.0f;
  setFlipped(entity.id, flip);
  const float angle = std::atan2(driver.direction.y, flip ? -driver.direction.x : driver.direction.x);
  if (std::isnan(angle)) return;
  driver.animation = kFlight;
  if (entity.has<Renderable>()) {
    entity.get<Renderable>().rotation = static_cast<double>(angle * 180.0f / std::numbers::pi_v<float>);
  }
}

bool SpriteSystem::hasAnimation(EntityID entity, FourCC animation) {
  return Entities().getEntity(entity).get<SpriteDriver>().spriteMap.modes.contains(animation);
}

bool SpriteSystem::setAnimation(EntityID entity, FourCC animation, bool play) {
  SpriteDriver* driver = DriverOf(entity);
  if (driver == nullptr) return false;
  setAnimation(*driver, animation, play);
  return play;
}

void SpriteSystem::setAnimation(SpriteDriver& driver, FourCC animation, bool play) {
  driver.animation = animation;
  driver.playing = play;
  driver.playOnce = false;
  Restart(driver);
}

void SpriteSystem::setAnimationSpeed(EntityID entity, double speed) {
  if (SpriteDriver* driver = DriverOf(entity)) driver->speed = speed;
}

void SpriteSystem::setFlipped(EntityID entity, bool flip) {
  if (DriverOf(entity) == nullptr) return;
  Entity& e = Entities().getEntity(entity);
  // Writing through a missing renderable would change the store's null record.
  if (!e.has<Renderable>()) return;
  float& x = e.get<Renderable>().scale.x;
  x = flip ? -std::fabs(x) : std::fabs(x);
}

void SpriteSystem::playOnce(EntityID entity, bool flag) {
  SpriteDriver* driver = DriverOf(entity);
  if (driver == nullptr) return;
  driver->playing = true;
  driver->playOnce = true;
  driver->playOnceFlag = flag;
  Restart(*driver);
}

void SpriteSystem::setFrame(SpriteDriver& driver, int frame) {
  const SpriteResource& sprite = driver.getSpriteResource();
  const int n = sprite.frameCount;
  if (n <= 0) return;
  // Any frame wraps, far negative ones included.
  const int wrapped = (frame % n + n) % n;
  driver.clock = driver.frameStart = wrapped * static_cast<double>(sprite.frameTime) * driver.speed;
  if (wrapped != driver.frame) driver.frameChanged = true;
  driver.frame = wrapped;
}

void SpriteSystem::setFrame(EntityID entity, int frame) {
  if (SpriteDriver* driver = DriverOf(entity)) setFrame(*driver, frame);
}

bool SpriteSystem::isPlayingOnce(EntityID entity) {
  const SpriteDriver* driver = DriverOf(entity);
  return driver != nullptr && driver->playOnce && driver->playing;
}

void SpriteSystem::setRemoveOnAnimationEnd(EntityID entity) {
  if (SpriteDriver* driver = DriverOf(entity)) driver->removeOnAnimationEnd = true;
}

}  // namespace tq
