// The physics system itself: its component-system operations, the fixed
// step with its interpolation, body initialisation and the rectangle
// fixtures, and the events it listens to.

#include "tq/physics/physicssystem.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include "tq/common/random/crandom.h"
#include "tq/common/log.h"
#include "tq/common/profiler.h"
#include "tq/component/animal.h"
#include "tq/component/humanoid.h"
#include "tq/component/item.h"
#include "tq/component/mob.h"
#include "tq/component/projectile.h"
#include "tq/component/worldobject.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/physics/box2dcompat.h"
#include "tq/physics/mycontactlistener.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicsoperations.h"
#include "tq/physics/physicsseams.h"
#include "tq/physics/physicsshapetests.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/core/graphicssettings.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"

namespace tq {

namespace {

constexpr float kStepSeconds = static_cast<float>(PhysicsSystem::kFixedStep);
// Foot contact slots.
constexpr int kFootFull = 0;
constexpr int kFootPlatform = 1;
constexpr int kFootLeftSlope = 2;
constexpr int kFootRightSlope = 3;
// Where a lost body is put back: the middle of the live centre chunk.
constexpr double kWorldMiddle = 384.0;
constexpr std::int32_t kStuckDamageCause = 11;
constexpr std::int32_t kMobTypeHumanoidMob = 1;

EntitySystem& Entities() { return *gCore->entitySystem; }

double Lerp(double a, double b, double t) { return a + (b - a) * t; }

sf::Vector2<double> ToDouble(const b2Vec2& v) { return {static_cast<double>(v.x), static_cast<double>(v.y)}; }

// The body the step follows: the torso while the ragdoll is active.
b2Body* SteppedBody(Physics& physics) { return physics.ragdollActive ? physics.ragdoll[2].body : physics.body; }

bool IsFlyingMobility(Mobility m) { return m == Mobility::Fly || m == Mobility::Dart || m == Mobility::Hover; }

bool IsHumanoidMob(Entity& entity) { return entity.has<Mob>() && entity.get<Mob>().type == kMobTypeHumanoidMob; }

void CopyFeet(Physics::FootContacts& to, const Physics::FootContacts& from) { std::copy(from, from + 5, to); }

bool FootGrounded(const Physics::FootContacts& foot, bool platformsSolid) {
  return foot[kFootFull] > 0 || (foot[kFootPlatform] > 0 && platformsSolid) || foot[kFootLeftSlope] > 0 ||
         foot[kFootRightSlope] > 0;
}

void PostStuckDamage(PhysicsSystem& system, EntityID entity) {
  EvDamageEntity damage;
  damage.entity = entity;
  damage.amount = 2.0f;
  damage.dx = 0.0f;
  damage.dy = 1.0f;
  damage.damageCause = static_cast<DamageCause>(kStuckDamageCause);
  system.stream(damage);
}

// Box2D aborts when bodies or fixtures are made while it steps.
bool RefuseWhileLocked(const b2World* world, const char* what) {
  if (!IsWorldLocked(world)) return false;
  TQ_LOG(FATAL) << "Check failed: (!world->IsLocked()): Trying to create " << what << " during world step!";
  return true;
}

}  // namespace

// ---- component system and fixed step ----

PhysicsSystem::PhysicsSystem() = default;

PhysicsSystem::~PhysicsSystem() {
  if (mBodyWorld) mBodyWorld->SetContactListener(nullptr);
  for (auto& row : mPhysicsChunks) {
    for (auto& table : row) table.reset();
  }
  mPendingPickups.clear();
  mActive.clear();
  mRetryCollisions.clear();
  mContactListener.reset();
  mBodyWorld.reset();
}

bool PhysicsSystem::handlesComponentType(int typeIndex) { return typeIndex == ComponentTypeIndex<Physics>(); }

void PhysicsSystem::onComponentEnabled(Entity& entity, ComponentID id) {
  (void)entity;
  Physics& physics = Entities().getComponent<Physics>(id);
  if (physics.id == InvalidComponentID) return;
  physics.init = false;
  physics.body = nullptr;
}

void PhysicsSystem::onComponentDisabled(Entity& entity, ComponentID id) {
  if (mContactListener) mContactListener->removeEntity(entity.id);
  Physics& physics = Entities().getComponent<Physics>(id);
  if (physics.id == InvalidComponentID || !physics.init) return;
  // Without a world its bodies went with it.
  if (mBodyWorld) {
    if (physics.body != nullptr) destroyBody(physics.body);
    if (physics.pair.body != nullptr) destroyBody(physics.pair.body);
    if (physics.ragdollActive) {
      for (Physics::RagdollPart& part : physics.ragdoll) {
        if (part.body != nullptr) destroyBody(part.body);
      }
    }
  }
  physics.fixtures.clear();
  physics.init = false;
  physics.ragdollActive = false;
  physics.body = nullptr;
  physics.pair.body = nullptr;
  for (Physics::RagdollPart& part : physics.ragdoll) part = Physics::RagdollPart{};
}

void PhysicsSystem::clearFrameState() {
  if (mContactListener) mContactListener->clearLists();
  mBodyWorld.reset();
  mActive.clear();
  for (auto& row : mPhysicsChunks) {
    for (auto& table : row) table.reset();
  }
}

void PhysicsSystem::applyIterationSettings() {
  mPositionIterations = 2;
  mVelocityIterations = gCore->graphicsSettings.betterPhysics ? 6 : 4;
}

void PhysicsSystem::onGraphicsSettingsChanged(const GraphicsSettings& previous, const GraphicsSettings& current) {
  const bool levelChanged = previous.graphicsLevel != current.graphicsLevel;
  if (!levelChanged && previous.betterPhysics == current.betterPhysics) return;
  mPositionIterations = 2;
  mVelocityIterations = current.betterPhysics ? 6 : 4;
  if (mWorld == nullptr || !levelChanged) return;
  for (Physics& physics : Entities().getComponentArray<Physics>()) {
    if (physics.body == nullptr) continue;
    Entity& entity = physics.getEntity();
    SetEntityBodyActive(entity.id, current.graphicsLevel >= entity.mMinGraphicsLevel);
  }
}

void PhysicsSystem::resetWorld() {
  mWorld = gCore->world;
  mTime = 0.0;
  mAccumulator = 0.0;
  mWorldBuilt = false;
  mRetryCollisions.clear();
  mParticles.oldest = 0;
  mParticles.count = 0;
  mBulletCount = 0;
  mBulletPhase = 0;
  // The static tables point into the world being replaced.
  for (auto& row : mPhysicsChunks) {
    for (auto& table : row) table.reset();
  }
  mBodyWorld = std::make_unique<b2World>(b2Vec2(0.0f, -10.0f));
  mContactListener = std::make_unique<MyContactListener>();
  mBodyWorld->SetContactListener(mContactListener.get());
  mBodyWorld->SetContinuousPhysics(true);
}

void PhysicsSystem::update(int phase, double dt) {
  if (mWorld == nullptr || mBodyWorld == nullptr) {
    TQ_LOG(FATAL) << "Check failed: (mWorld): Physics system update called without a valid world!";
    return;
  }
  dt = std::min(dt, kMaxFrameTime);
  if (!mWorldBuilt) {
    buildStaticWorld();
    mWorldBuilt = true;
  }
  if (mPaused) return;
  switch (phase) {
    case 0:
      mActive.clear();
      for (Physics& physics : Entities().getComponentArray<Physics>()) mActive.push_back(&physics);
      break;
    case 1:
      stepFrame(dt);
      break;
    case 2:
      interpolate();
      break;
    default:
      break;
  }
}

void PhysicsSystem::stepFrame(double dt) {
  ProfileScope scope("Physics");
  mStepsThisFrame = 0;
  mTime += dt;
  mAccumulator += dt;
  mSteppedThisFrame = mAccumulator >= kFixedStep;
  mScanCountdown -= dt;

  mContactListener->mCollisions = mRetryCollisions;
  mRetryCollisions.clear();

  if (mAccumulator < kFixedStep) {
    for (Physics* physics : mActive) {
      if (!physics->init) initialiseBody(physics->getEntity(), *physics);
    }
  }

  while (mAccumulator >= kFixedStep && mStepsThisFrame < kMaxStepsPerFrame) {
    const bool lastStep = mStepsThisFrame >= 1 || mAccumulator < 2.0 * kFixedStep;
    for (Physics* physics : mActive) prepareStep(*physics);
    takeBulletReach();
    for (int i = 0; i < 4; ++i) {
      updateParticles(kSubStep);
      updateBullets(kSubStep);
    }
    mBulletReach.drop();
    mBodyWorld->Step(kStepSeconds, mVelocityIterations, mPositionIterations);
    raisePendingGameError();
    mAccumulator -= kFixedStep;
    for (Physics* physics : mActive) {
      if (physics->frozen) continue;
      updateGround(*physics);
      if (lastStep) checkStuck(*physics, dt);
    }
    ++mStepsThisFrame;
  }

  if (mScanCountdown < 0.0) mScanCountdown = 1.0;

  processPickups();
  processSensors();
  processCollisions();

  for (Physics* physics : mActive) physics->solidContacts = 0;
  mContactListener->clearLists();

  mAlpha = std::clamp(mAccumulator / kFixedStep, 0.0, 1.0);
}

void PhysicsSystem::raisePendingGameError() {
  if (mContactListener->mPendingGameError.empty()) return;
  const std::string text = std::exchange(mContactListener->mPendingGameError, std::string());
  TQ_LOG(G_FATAL) << text;
}

void PhysicsSystem::prepareStep(Physics& physics) {
  Entity& entity = physics.getEntity();
  if (!physics.init) initialiseBody(entity, physics);
  if (physics.frozen) return;
  b2Body* body = SteppedBody(physics);
  if (body != nullptr) checkFinite(physics, body);
  physics.wasOnGround = physics.onGround;
  physics.steppedDown = false;
  CopyFeet(physics.prevLeftFoot, physics.leftFoot);
  CopyFeet(physics.prevRightFoot, physics.rightFoot);
  if (body != nullptr) {
    physics.previousVelocity = physics.bodyVelocity;
    physics.position = ToDouble(body->GetPosition());
    const b2Vec2& v = body->GetLinearVelocity();
    physics.bodyVelocity = {v.x, v.y};
    physics.lowestVy = v.y;
  }
  if (physics.ragdollActive) {
    for (Physics::RagdollPart& part : physics.ragdoll) {
      if (part.body == nullptr) continue;
      part.position = ToDouble(part.body->GetPosition());
      part.angle = part.body->GetAngle();
    }
  }
  dispatchMovement(entity, physics);
  if (mStepsThisFrame == 0 && mScanCountdown < 0.0 && physics.pickupScan && entity.has<Item>() &&
      entity.get<Item>().pickupable) {
    collectPickupSensorOverlaps(entity, physics);
  }
}

void PhysicsSystem::checkFinite(Physics& physics, b2Body* body) {
  const b2Vec2 v = body->GetLinearVelocity();
  if (!std::isfinite(v.x) || !std::isfinite(v.y)) {
    TQ_LOG(WARN) << "Body found with non-finite velocity";
    if (body->GetType() != b2_staticBody) {
      body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
      body->SetAngularVelocity(0.0f);
    }
    body->SetAwake(true);
  }
  const b2Vec2 p = body->GetPosition();
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
    TQ_LOG(WARN) << "Body found with non-finite position";
    const double u = static_cast<double>(CRand()) / 32767.0 * 40.0 - 20.0;
    const double w = static_cast<double>(CRand()) / 32767.0 * 40.0 - 20.0;
    const sf::Vector2<double> to(kWorldMiddle + u, kWorldMiddle + w);
    body->SetTransform(b2Vec2(static_cast<float>(to.x), static_cast<float>(to.y)), 0.0f);
    physics.position = to;
    body->SetAwake(true);
  }
}

void PhysicsSystem::dispatchMovement(Entity& entity, Physics& physics) {
  if (!physics.onGround) physics.airTime += kFixedStep;
  switch (physics.kind) {
    case PHYSICS_KIND_HUMANOID:
      physics.jumpTimer += kFixedStep;
      physics.ladderTime += kFixedStep;
      if (!physics.ragdollActive) {
        const Humanoid& humanoid = entity.get<Humanoid>();
        physics.humanoidHold = humanoid.hold;
        physics.humanoidClimbPose = humanoid.climbingPose;
        controlHumanoid(entity, physics, kFixedStep);
      }
      break;
    case PHYSICS_KIND_CREATURE:
    case PHYSICS_KIND_CRITTER:
      physics.jumpTimer += kFixedStep;
      if (physics.flying || (physics.swimmer && physics.submerged)) {
        controlFlyer(physics, kFixedStep);
      } else {
        controlWalker(entity, physics, kFixedStep);
      }
      break;
    case PHYSICS_KIND_PROJECTILE:
      controlProjectile(physics);
      break;
    case PHYSICS_KIND_OBJECT:
      if (!physics.frozen && physics.settles) settleObject(physics, kFixedStep);
      physics.maxY = std::max(physics.maxY, physics.position.y - physics.offset.y);
      break;
    case PHYSICS_KIND_PAIR:
      controlPair(physics);
      break;
    default:  // sensors are not stepped
      break;
  }
}

void PhysicsSystem::updateGround(Physics& physics) {
  b2Body* body = physics.body;
  bool grounded = false;
  if (physics.kind != PHYSICS_KIND_HUMANOID) {
    grounded = physics.footContacts > 0;
  } else {
    if (physics.ragdollActive) return;
    grounded = (physics.footContacts > 0 && physics.platformsSolid) ||
               FootGrounded(physics.leftFoot, physics.platformsSolid) ||
               FootGrounded(physics.rightFoot, physics.platformsSolid);
    if (!grounded && body != nullptr) {
      const float vx = body->GetLinearVelocity().x;
      const bool offRightSlope =
          physics.rightFoot[kFootRightSlope] == 0 && physics.prevRightFoot[kFootRightSlope] > 0 && vx >= 0.0f;
      const bool offLeftSlope =
          physics.leftFoot[kFootLeftSlope] == 0 && physics.prevLeftFoot[kFootLeftSlope] > 0 && vx <= 0.0f;
      if (offRightSlope || offLeftSlope) grounded = stepDown(physics, body);
    }
  }
  physics.onGround = grounded;
  if (body != nullptr) physics.lowestVy = std::min(physics.lowestVy, body->GetLinearVelocity().y);
  if (grounded && !physics.wasOnGround && !physics.landed) {
    physics.jumpHeld = false;
    physics.landed = true;
  }
}

bool PhysicsSystem::stepDown(Physics& physics, b2Body* body) {
  const b2Vec2 p = body->GetPosition();
  const double cx = std::floor(static_cast<double>(p.x));
  const double cy = std::floor(static_cast<double>(p.y) - physics.size.y / 2.0) - 1.0;
  if (!(cx >= 0.0 && cy >= 0.0 && cx < WorldWidth * kChunkCells && cy < WorldHeight * kChunkCells)) return false;
  const Block block = mWorld->getBlock(static_cast<std::uint32_t>(cx), static_cast<std::uint32_t>(cy));
  if (!GetBlockInfo(block.type, true).isFullGeometry()) return false;
  const float vx = body->GetLinearVelocity().x;
  body->SetTransform(b2Vec2(p.x, std::round(p.y)), 0.0f);
  body->SetLinearVelocity(b2Vec2(vx, 0.0f));
  physics.steppedDown = true;
  return true;
}

void PhysicsSystem::checkStuck(Physics& physics, double dt) {
  if (physics.heartContacts <= 0 && physics.solidContacts < 24) {
    physics.stuckTime = 0.0f;
    return;
  }
  physics.stuckTime += static_cast<float>(dt);
  const bool act = physics.stuckTime > 1.0f || (physics.solidContacts > 100 && physics.stuckTime > 0.25f);
  if (!act) return;
  physics.stuckTime = 0.0f;

  Entity& entity = physics.getEntity();
  if (entity.has<PlayerControl>()) {
    PostStuckDamage(*this, entity.id);
    return;
  }
  const int w = std::max(1, static_cast<int>(std::ceil(physics.freeSpaceSize.x)));
  const int h = std::max(1, static_cast<int>(std::ceil(physics.freeSpaceSize.y)));
  const int cx = static_cast<int>(entity.position.x);
  const int cy = static_cast<int>(entity.position.y);
  for (int half : {1, 2, 4, 8}) {
    const CellRect search{cx - half, cy + half, 2 * half, 2 * half};
    const FreeSpot spot = FindFreeSpot(search, CellRect{}, w, h);
    if (!spot.found) continue;
    const sf::Vector2<double> to(spot.x, spot.y);
    const sf::Vector2<double> d = to - entity.position;
    const double length = std::sqrt(d.x * d.x + d.y * d.y);
    const sf::Vector2<double> direction = length < 0.01 ? sf::Vector2<double>() : d / length;
    b2Body* body = physics.body;
    if (body != nullptr) {
      SetBodyPosition(body, to.x + physics.offset.x, to.y + physics.offset.y);
      body->SetAwake(true);
    }
    physics.position = to;
    SetEntityVelocity(entity.id, direction.x * 12.0, direction.y * 12.0);
    return;
  }
  PostStuckDamage(*this, entity.id);
}

void PhysicsSystem::interpolate() {
  for (Physics* physics : mActive) {
    if (physics->frozen) continue;
    Entity& entity = physics->getEntity();
    if (mSteppedThisFrame) {
      physics->moveLeft = physics->moveRight = physics->moveUp = physics->moveDown = false;
      physics->jumpPressed = physics->jumpRequested = false;
      if (physics->offsetTweenRequest[0] || physics->offsetTweenRequest[1]) {
        if (physics->offsetTweenRequest[0] && entity.has<Humanoid>()) entity.get<Humanoid>().offsetTween = 0.0;
        if (gCore->humanoidController != nullptr) {
          gCore->humanoidController->startOffsetTween(entity.id, entity.position, 0.2f);
        }
        physics->offsetTweenRequest[0] = physics->offsetTweenRequest[1] = false;
      }
    }
    b2Body* body = SteppedBody(*physics);
    if (body == nullptr) continue;

    const sf::Vector2<double> now = ToDouble(body->GetPosition());
    const sf::Vector2<double> offset(physics->offset.x, physics->offset.y);
    const sf::Vector2<double> render(Lerp(physics->position.x, now.x, mAlpha) - offset.x,
                                     Lerp(physics->position.y, now.y, mAlpha) - offset.y);
    if (now != physics->position) {
      if (entity.has<PlayerControl>()) countWalk(*physics, render.x);
      entity.position = render;
    }
    if (physics->ragdollActive) {
      for (Physics::RagdollPart& part : physics->ragdoll) {
        if (part.body == nullptr) continue;
        const sf::Vector2<double> partNow = ToDouble(part.body->GetPosition());
        part.renderPosition = {Lerp(part.position.x, partNow.x, mAlpha), Lerp(part.position.y, partNow.y, mAlpha)};
        part.renderAngle = part.angle + (part.body->GetAngle() - part.angle) * static_cast<float>(mAlpha);
      }
      if (physics->ragdoll[2].body != nullptr) entity.position = physics->ragdoll[2].renderPosition;
    }
    interpolatePair(*physics);

    if (mSteppedThisFrame) {
      if (physics->landed) {
        EvEntityLanded landed;
        landed.entity = entity.id;
        landed.vy = std::min(physics->prevLowestVy, physics->lowestVy);
        landed.maxY = static_cast<float>(physics->maxY);
        landed.submerged = physics->submerged;
        stream(landed);
        physics->landed = false;
        physics->maxY = 0.0;
        physics->landingCounter = 0;
      }
      physics->stepPosition = physics->position - offset;
      const b2Vec2& v = body->GetLinearVelocity();
      physics->velocity = {v.x, v.y};
      physics->prevLowestVy = physics->lowestVy;
    }
  }
}

void PhysicsSystem::countWalk(Physics& physics, double x) {
  if (physics.walkLastX < 0.0) physics.walkLastX = x;
  physics.walkDistance += static_cast<float>(std::abs(physics.walkLastX - x));
  physics.walkLastX = x;
  if (physics.walkDistance > 1.5f) {
    IncrementWalkedDistance();
    physics.walkDistance = 0.0f;
    physics.walkLastX = -1.0;
  }
}

void PhysicsSystem::interpolatePair(Physics& physics) {
  Physics::Pair& pair = physics.pair;
  if (physics.body == nullptr || pair.body == nullptr) return;
  const sf::Vector2<double> second = ToDouble(pair.body->GetPosition());
  const double angle = pair.body->GetAngle();
  switch (physics.pairInterpolation) {
    case 0:
      pair.position = {Lerp(pair.previousPosition.x, second.x, mAlpha),
                       Lerp(pair.previousPosition.y, second.y, mAlpha)};
      pair.angle = Lerp(pair.previousAngle, angle, mAlpha);
      break;
    case 1: {
      const sf::Vector2<double> main = ToDouble(physics.body->GetPosition());
      const sf::Vector2<double> d = second - main;
      pair.position = {Lerp(pair.previousPosition.x, main.x, mAlpha), Lerp(pair.previousPosition.y, main.y, mAlpha)};
      pair.angle = Lerp(pair.previousAngle, angle, mAlpha);
      pair.distance = Lerp(pair.previousDistance, std::sqrt(d.x * d.x + d.y * d.y), mAlpha);
      break;
    }
    default:
      break;
  }
}

void PhysicsSystem::initialiseBody(Entity& entity, Physics& physics) {
  if (physics.init) {
    TQ_LOG(FATAL) << "Check failed: (ph.init == false): ";
    return;
  }
  if (physics.body != nullptr) {
    TQ_LOG(FATAL) << "Check failed: (ph.body == nullptr): ";
    return;
  }
  physics.init = true;
  physics.stepPosition = entity.position;
  physics.previousVelocity = {0.0f, 0.0f};
  physics.bodyVelocity = {0.0f, 0.0f};

  const bool hasWorldObject = entity.has<WorldObject>();
  const WorldObject& worldObject = entity.get<WorldObject>();
  // Untargetable: a floor trap that dissolves under a step. The world-object
  // collision filter every placed object carries says nothing about
  // targeting, or no door or chest could be used.
  physics.worldObjectFlag = hasWorldObject && worldObject.dissolvesWhenSteppedOn;

  if (physics.kind == PHYSICS_KIND_PROJECTILE) {
    if (!entity.has<Projectile>()) {
      TQ_LOG(G_FATAL) << "Check failed: (e.has<Projectile>()): ";
      return;
    }
    const Projectile& projectile = entity.get<Projectile>();
    physics.ignoreOwner = true;
    physics.projectileRadius = projectile.radius;
    physics.projectileOwner = projectile.owner;
    physics.size = {0.0f, 0.0f};
  } else {
    physics.ignoreOwner = false;
    physics.projectileRadius = 0.0f;
    physics.projectileOwner = InvalidID;
  }
  if (hasWorldObject && worldObject.isStatic) physics.frozen = true;

  const bool creature = physics.kind == PHYSICS_KIND_CREATURE || physics.kind == PHYSICS_KIND_CRITTER;
  const Mobility mobility = entity.has<Animal>() ? entity.get<Animal>().mSpawnMobility : Mobility::Walk;
  if (creature && IsFlyingMobility(mobility)) {
    physics.flying = true;
  } else {
    physics.jumpWindow = 300.0f;
    physics.flying = false;
  }
  if (physics.kind == PHYSICS_KIND_CREATURE && mobility == Mobility::Swim) {
    physics.swimmer = true;
  }

  switch (physics.kind) {
    case PHYSICS_KIND_HUMANOID:
      createHumanoidBody(entity, physics, IsHumanoidMob(entity));
      break;
    case PHYSICS_KIND_CREATURE:
      createCreatureBody(entity, physics);
      break;
    case PHYSICS_KIND_CRITTER:
      createCritterBody(entity, physics);
      break;
    case PHYSICS_KIND_PROJECTILE:
      createProjectileBody(entity, physics);
      break;
    case PHYSICS_KIND_SENSOR:
      createSensorBody(entity, physics);
      break;
    case PHYSICS_KIND_OBJECT:
      if (physics.frozen) {
        createStaticObjectBody(entity, physics);
      } else {
        createObjectBody(entity, physics);
      }
      break;
    case PHYSICS_KIND_PAIR:
      createPairBody(physics);
      break;
    default:
      break;
  }

  if (physics.body != nullptr) physics.position = ToDouble(physics.body->GetPosition());
  const sf::FloatRect& area = physics.areaRect;
  if (area.width > 0.0f && area.height > 0.0f) {
    physics.areaAABB[0] = area.left;
    physics.areaAABB[1] = area.top - area.height;
    physics.areaAABB[2] = area.left + area.width;
    physics.areaAABB[3] = area.top;
  }
  for (const sf::FloatRect& rect : physics.hitboxRects) addHitboxRect(entity, rect);
  for (const sf::FloatRect& rect : physics.solidRects) addSolidRect(entity, rect);
  for (const sf::FloatRect& rect : physics.platformRects) addPlatformRect(entity, rect);

  b2Body* body = physics.body;
  if (body != nullptr) {
    SetBodyActive(body, gCore->graphicsSettings.graphicsLevel >= entity.mMinGraphicsLevel);
    const sf::Vector2f v = physics.pendingVelocity;
    if (physics.hasPendingVelocity && std::isfinite(v.x) && std::isfinite(v.y) && body->GetType() != b2_staticBody) {
      if (v.x != 0.0f || v.y != 0.0f) body->SetAwake(true);
      body->SetLinearVelocity(b2Vec2(v.x, v.y));
    }
  }
  if (physics.pendingSubmerge) {
    applySubmergeState(entity, physics, physics.pendingSubmergeFull != 0, physics.pendingSubmergeHead != 0,
                       physics.pendingSubmergeFluid);
    physics.pendingSubmerge = false;
  }
}

void PhysicsSystem::addRectFixture(Entity& entity, const sf::FloatRect& rect, RectFixture which) {
  if (!entity.has<Physics>()) return;
  Physics& physics = entity.get<Physics>();
  if (!physics.init) {
    TQ_LOG(G_FATAL) << "Check failed: (o.init): ";
    return;
  }
  b2Body* body = physics.body;
  if (body == nullptr) return;
  if (RefuseWhileLocked(body->GetWorld(), "fixture")) return;

  // Hitbox and solid rectangles hang down from y, measured from the bottom
  // of the body's box; platform rectangles are in body coordinates.
  const float base = which == RectFixture::Platform ? 0.0f : -physics.size.y / 2.0f;
  const float x0 = rect.left;
  const float x1 = rect.left + rect.width;
  const float y1 = rect.top + base;
  const float y0 = y1 - rect.height;
  const b2Vec2 points[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  if (!IsUsablePolygon(points, 4)) {
    TQ_LOG(WARN) << "Skipping degenerate physics rectangle (" << rect.left << ", " << rect.top << ", " << rect.width
                 << ", " << rect.height << ") of " << entity.name.str();
    return;
  }
  b2PolygonShape shape;
  shape.Set(points, 4);

  const bool mob = IsHumanoidMob(entity);
  b2FixtureDef def;
  def.shape = &shape;
  def.restitution = 0.0f;
  def.filter.groupIndex = 0;
  switch (which) {
    case RectFixture::Hitbox:
      SetFixtureKind(def, FixtureKind::Hitbox);
      def.friction = 0.2f;
      def.density = 0.0f;
      def.isSensor = true;
      def.filter.categoryBits = mob ? 0x0001 : 0x0020;
      def.filter.maskBits = mob ? 0x0160 : 0x0141;
      break;
    case RectFixture::Solid:
      SetFixtureKind(def, FixtureKind::SensoryBody);
      def.friction = 0.0f;
      def.density = 1.0f;
      def.isSensor = false;
      def.filter.categoryBits = mob ? 0x0001 : 0x0020;
      def.filter.maskBits = 0x4004;
      break;
    case RectFixture::Platform:
      SetFixtureKind(def, FixtureKind::BlockPlatform);
      def.friction = 1.0f;
      def.density = 0.0f;
      def.isSensor = false;
      def.filter.categoryBits = 0x4000;
      def.filter.maskBits = 0xFFFF;
      break;
  }
  KeepFixtureFilter(def);
  body->CreateFixture(&def);
}

void PhysicsSystem::addHitboxRect(Entity& entity, const sf::FloatRect& rect) {
  addRectFixture(entity, rect, RectFixture::Hitbox);
}
void PhysicsSystem::addSolidRect(Entity& entity, const sf::FloatRect& rect) {
  addRectFixture(entity, rect, RectFixture::Solid);
}
void PhysicsSystem::addPlatformRect(Entity& entity, const sf::FloatRect& rect) {
  addRectFixture(entity, rect, RectFixture::Platform);
}

void PhysicsSystem::onEvent(EventType kind, void* record) {
  switch (kind) {
    case EV_REMOVED_ENTITY:
      onEntityGone(static_cast<EvRemovedEntity*>(record)->entity);
      break;
    case EV_KILL_ENTITY:
      onEntityGone(static_cast<EvKillEntity*>(record)->entity);
      break;
    case EV_SET_BLOCK: {
      const auto* event = static_cast<EvSetBlock*>(record);
      onBlockChanged(static_cast<int>(event->x), static_cast<int>(event->y));
      break;
    }
    case EV_CLEAR_BLOCK: {
      const auto* event = static_cast<EvClearBlock*>(record);
      onBlockChanged(static_cast<int>(event->x), static_cast<int>(event->y));
      break;
    }
    case EV_SUBMERGE_ENTITY: {
      const auto* event = static_cast<EvSubmergeEntity*>(record);
      if (event->entity == InvalidID) break;
      Entity& entity = Entities().getEntity(event->entity);
      if (!entity.has<Physics>()) break;
      Physics& physics = entity.get<Physics>();
      const auto fluid = static_cast<std::uint8_t>(event->fluidType);
      if (physics.init) {
        applySubmergeState(entity, physics, event->full, event->head, fluid);
      } else {
        physics.pendingSubmerge = true;
        physics.pendingSubmergeFull = event->full ? 1 : 0;
        physics.pendingSubmergeHead = event->head ? 1 : 0;
        physics.pendingSubmergeFluid = fluid;
      }
      break;
    }
    default:
      break;
  }
}

void PhysicsSystem::onBlockChanged(int x, int y) {
  // Nothing to rebuild before a region's world exists.
  if (mBodyWorld == nullptr) return;
  for (Physics& physics : Entities().getComponentArray<Physics>()) {
    if (!physics.climbing) continue;
    physics.groundRecheck = true;
    physics.groundRecheckTime = 0.1f;
  }
  rebuildChunk4Groups(x, y);
  // A group's top row also shapes the group below it.
  if (y % 4 == 0 && y > 0) rebuildChunk4Groups(x, y - 1);
}

}  // namespace tq
