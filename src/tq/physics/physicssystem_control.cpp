// Humanoid and walking-creature movement control: once per fixed step, before
// the world steps, the inputs, contact counters and nearby blocks of a body
// become velocity changes, impulses and forces. A walking creature follows
// the humanoid's walking, jumping and knockback rules without ladders,
// step-ups, cobweb drag or the apex hang, so both controllers share those
// pieces below.

#include <algorithm>
#include <cmath>
#include <numbers>

#include <box2d/b2_body.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include "tq/component/animal.h"
#include "tq/generator/shapes/rectangles.h"
#include "tq/physics/box2dcompat.h"
#include "tq/physics/physicscallbacks.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicscontrol.h"
#include "tq/physics/physicsoperations.h"
#include "tq/physics/physicssystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"
#include "tq/world/worldobjectsystem.h"

namespace tq {

namespace {

using Vec = sf::Vector2<double>;

// Foot contact slots of Physics::FootContacts.
constexpr int kFootFull = 0;
constexpr int kFootPlatform = 1;
constexpr int kFootLeftSlope = 2;
constexpr int kFootRightSlope = 3;
constexpr int kFootLowBlock = 4;

constexpr double kGravityScale = 10.0;
constexpr double kMaxSpeed = 60.0;
// Milliseconds after a ladder grab before the body moves on it.
constexpr double kClimbDelayMs = 50.0;
// Swimming up: with jump or up held in water the body is driven toward this
// rising speed, at most this much faster each second; against gravity and
// the water's lift and drag it rises about 6 blocks a second.
constexpr double kSwimUpSpeed = 8.0;
constexpr double kSwimUpAccel = 120.0;

const double kSqrt2 = std::sqrt(2.0);
const double kSlopeLength = std::sqrt(2.69);
// Along a surface rising to the left, and along one rising to the right.
const Vec kDirDown{1.0 / kSlopeLength, -1.3 / kSlopeLength};
const Vec kDirUp{1.3 / kSlopeLength, 1.0 / kSlopeLength};

double Dot(const Vec& a, const Vec& b) { return a.x * b.x + a.y * b.y; }

Vec Velocity(const b2Body* body) {
  const b2Vec2& v = body->GetLinearVelocity();
  return {v.x, v.y};
}

Vec Position(const b2Body* body) {
  const b2Vec2& p = body->GetPosition();
  return {p.x, p.y};
}

void Wake(b2Body* body) { body->SetAwake(true); }

void RestoreGravity(const Physics& physics, b2Body* body) {
  body->SetGravityScale(static_cast<float>(kGravityScale * physics.gravityFactor));
}

// ---- block cells ----

Block CellAt(int x, int y) {
  const World* world = gCore != nullptr ? gCore->world : nullptr;
  if (world == nullptr || x < 0 || y < 0) return Block();
  return world->getBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
}

bool DoorAt(int x, int y) {
  return x >= 0 && y >= 0 && WorldObjectClosedDoorAt(static_cast<unsigned>(x), static_cast<unsigned>(y));
}

// Nothing a climber or a stepping walker would bump into.
bool CellPassable(int x, int y) {
  return IsPassableCollision(GetBlockInfo(CellAt(x, y).type, true).collision) && !DoorAt(x, y);
}

// ---- the state both controllers evaluate ----

struct StepState {
  bool jump = false;     // J: jump held (a ladder probe may set it)
  bool request = false;  // R: jump requested (drop through platforms)
  bool grounded = false;
  bool platformOnly = false;
  bool leftLadderByJump = false;
  bool surfaced = false;  // a humanoid just out of the water: it may jump off the surface
  double vy0 = 0.0;
};

bool HasSolidFootContact(const Physics::FootContacts& foot) {
  return foot[kFootFull] != 0 || foot[kFootLeftSlope] != 0 || foot[kFootRightSlope] != 0;
}

StepState ReadStepState(const Physics& physics, const b2Vec2& v0) {
  StepState s;
  s.jump = physics.jumpPressed;
  s.request = physics.jumpRequested;
  s.grounded = physics.footContacts > 0;
  s.platformOnly =
      physics.platformsSolid && !HasSolidFootContact(physics.leftFoot) && !HasSolidFootContact(physics.rightFoot);
  s.vy0 = v0.y;
  return s;
}

// The speed cap and, for a floating body, the fall cap; both judge the
// velocity the step started with.
void CapVelocity(const Physics& physics, b2Body* body, const b2Vec2& v0) {
  const double speed = std::hypot(static_cast<double>(v0.x), static_cast<double>(v0.y));
  if (speed > kMaxSpeed) SetBodyVelocity(body, v0.x * kMaxSpeed / speed, v0.y * kMaxSpeed / speed);
  const double rate = physics.floatRate;
  if (rate != 0.0 && v0.y < -rate) {
    const double limit = 5.0 * std::fabs(rate);
    SetBodyVelocity(body, std::clamp(static_cast<double>(v0.x), -limit, limit), -rate);
  }
}

struct JumpDecision {
  bool start = false;
  bool drop = false;
  bool boost = false;
};

// Coyote time, the drop through platforms and the boost window. A creature
// jumps on a request made on solid ground and needs no fall for its late
// jump; a humanoid notes a request it cannot honour.
JumpDecision EvaluateJump(Physics& physics, const StepState& s, bool creature) {
  if (physics.groundedBefore && !s.grounded) physics.airTime = 0.0;
  physics.groundedBefore = s.grounded;

  const bool late = !physics.coyoteBlocked && physics.airTime * 1000.0 < 20.0 && (creature || s.vy0 < 0.0);
  const bool canJump = s.jump && physics.platformsSolid && (s.leftLadderByJump || s.grounded || s.surfaced || late) &&
                       physics.headContacts == 0 && physics.jumpTimer * 1000.0 > physics.jumpWindow;
  JumpDecision d;
  d.drop = s.request && s.grounded && s.platformOnly;
  if (!creature) physics.dropUnavailable = s.request && !(s.grounded && s.platformOnly);
  d.start = (canJump && !d.drop) || (creature && s.request && s.grounded && !s.platformOnly);
  if (d.start) {
    physics.jumpTimer = 0.0;
    physics.jumpBoosting = true;
  }
  if (d.drop) {
    physics.coyoteBlocked = true;
  } else if (physics.coyoteBlocked && !d.start && physics.platformsSolid && s.grounded) {
    physics.coyoteBlocked = false;
  }
  if (physics.jumpBoosting) {
    if (s.jump && physics.jumpTimer * 1000.0 < physics.jumpWindow) {
      d.boost = true;
    } else {
      physics.jumpBoosting = false;
    }
  }
  return d;
}

struct WalkTarget {
  Vec dir{1.0, 0.0};
  double target = 0.0;
};

// The slope or flat direction to walk along and the target speed along it,
// clamped to the body's speed limit, then the edge assist that pulls a body
// whose trailing foot has lost the ground onto the surface.
WalkTarget EvaluateWalk(const Physics& physics, const Vec& v, bool grounded, bool creature) {
  const auto& lf = physics.leftFoot;
  const auto& rf = physics.rightFoot;
  const bool left = physics.moveLeft && !physics.moveRight;
  const bool right = physics.moveRight && !physics.moveLeft;
  WalkTarget w;
  double accel = 4.0 * kSqrt2;
  bool uphill = false;
  bool settling = false;  // braking or coasting: very slow becomes still
  if (left) {
    if (grounded && v.x > 0.0) {
      w.target = -3.5 * v.x;
      settling = true;
    } else if (!grounded) {
      w.target = v.x - PhysicsSystem::kAirControlPush;
    } else {
      if (lf[kFootLeftSlope] > 0) {
        w.dir = kDirDown;
        accel = 8.0 * kSqrt2;
        uphill = true;
      } else if (rf[kFootRightSlope] > 0 && lf[kFootFull] == 0 && lf[kFootPlatform] == 0) {
        w.dir = kDirUp;
      }
      w.target = Dot(w.dir, v) - accel;
    }
  } else if (right) {
    if (grounded && v.x < 0.0) {
      w.target = -3.5 * v.x;
      settling = true;
    } else if (!grounded) {
      w.target = v.x + PhysicsSystem::kAirControlPush;
    } else {
      if (rf[kFootRightSlope] > 0) {
        w.dir = kDirUp;
        accel = 8.0 * kSqrt2;
        uphill = true;
      } else if (lf[kFootLeftSlope] > 0 && rf[kFootFull] == 0 && rf[kFootPlatform] == 0) {
        w.dir = kDirDown;
      }
      w.target = Dot(w.dir, v) + accel;
    }
  } else {
    w.target = grounded ? 0.65 * v.x : 0.9 * v.x;
    settling = true;
  }
  if (settling && std::fabs(v.x) < 0.3) w.target = 0.0;

  const double factor = std::clamp(physics.moveFactor * 1.2, -100.0, 100.0);
  double limit = physics.walkSpeed * factor;
  if (physics.submerged) limit *= (physics.fluidType == 1 || physics.fluidType == 4) ? 0.5 : 0.7;
  if (!creature && physics.cobwebContacts > 0) limit *= 0.6;
  if (uphill) limit *= 1.25;
  if (creature) w.target *= factor;
  // A negative move factor flips the limit's sign; the bound is its size.
  limit = std::fabs(limit);
  w.target = std::clamp(w.target, -limit, limit);

  const Vec n{physics.groundNormal.x, physics.groundNormal.y};
  if (right && lf[kFootLeftSlope] == 0 && lf[kFootFull] == 0 && lf[kFootPlatform] == 0 && rf[kFootRightSlope] == 0 &&
      (rf[kFootLeftSlope] != 0 || rf[kFootFull] != 0 || rf[kFootPlatform] != 0)) {
    if (n.x <= 0.0 && (n.x == 0.0 || n.y >= 0.0)) {
      if (n.x > -0.8) {
        w.dir = {n.y, -n.x};
        w.target = Dot(w.dir, v) + 3.2 * kSqrt2;
      } else {
        w.dir = {-1.0, 0.0};
        w.target = -v.x + 0.8 * kSqrt2;
      }
    }
  } else if (left && rf[kFootRightSlope] == 0 && rf[kFootFull] == 0 && rf[kFootPlatform] == 0 &&
             lf[kFootLeftSlope] == 0 && (lf[kFootRightSlope] != 0 || lf[kFootFull] != 0 || lf[kFootPlatform] != 0)) {
    if (n.x >= 0.0 && (n.x == 0.0 || n.y >= 0.0)) {
      if (n.x < 0.8) {
        w.dir = {-n.y, n.x};
        w.target = Dot(w.dir, v) + 3.2 * kSqrt2;
      } else {
        w.dir = {1.0, 0.0};
        w.target = v.x + 0.8 * kSqrt2;
      }
    }
  }
  return w;
}

// The start impulse, the drop through platforms or the boost; not while a
// knockback flies the body through the air.
void ApplyJumpImpulses(Entity& entity, Physics& physics, b2Body* body, const JumpDecision& d, bool creature) {
  if (physics.hasPendingImpulse && !physics.onGround) return;
  const double m = body->GetMass();
  const double base = physics.jumpSpeed * m * physics.jumpStrength * 1.2;
  if (d.start) {
    SetBodyVelocity(body, body->GetLinearVelocity().x, 0.0);
    double impulse = base;
    if (!creature && physics.submerged) impulse *= 1.3;
    if (!creature && physics.cobwebContacts > 0) impulse *= 0.5;
    ApplyImpulseToCenter(body, 0.0, impulse);
  } else if (d.drop) {
    physics.platformsSolid = false;
    physics.dropStart = entity.position;
    ApplyImpulseToCenter(body, 0.0, -3.168 * m);
  } else if (d.boost) {
    const double left = 1.0 - physics.jumpTimer * 1000.0 / physics.jumpWindow;
    ApplyImpulseToCenter(body, 0.0, left * left * left * left * base);
  }
}

// A queued knockback fades out over 0.125 s: weights 2.1511, 0.8711 and 0.16
// of the impulse on three steps of 1/30 s.
void ApplyKnockback(Physics& physics, b2Body* body, double dt) {
  if (!physics.hasPendingImpulse) return;
  physics.knockbackTime += static_cast<float>(dt);
  if (physics.knockbackTime > 0.125f) {
    physics.hasPendingImpulse = false;
    return;
  }
  const double fade = 1.0 - 8.0 * physics.knockbackTime;
  const double scale = 4.0 * fade * fade * body->GetMass();
  ApplyImpulseToCenter(body, physics.pendingImpulse.x * scale, physics.pendingImpulse.y * scale);
}

void TrackHighestPoint(Physics& physics) {
  if (!physics.onGround) physics.maxY = std::max(physics.maxY, physics.position.y - physics.offset.y);
}

// ---- ladders ----

b2Fixture* LadderOnRay(PhysicsSystem& system, double x0, double y0, double x1, double y1) {
  SpecialBlockCheckCallback callback(&system, FixtureKind::Ladder);
  CastRay(system.bodyWorld(), callback, b2Vec2(static_cast<float>(x0), static_cast<float>(y0)),
          b2Vec2(static_cast<float>(x1), static_cast<float>(y1)));
  return callback.mHit ? callback.mFixture : nullptr;
}

Vec FixtureCentre(b2Fixture* fixture) {
  const b2Vec2 c = fixture->GetAABB(0).GetCenter();
  return {c.x, c.y};
}

// Probe offsets across the body, nearest first.
constexpr int kProbeSteps[] = {0, -1, 1, -2, 2};

// The world's blocking fixtures by the shared query rule (no opened door, no
// platform, ladder or web, not the body's own) that are full boxes
// overlapping the box: a slope's bounds are its whole cell, and a ramp
// rising the way the body walks never blocks the step (the clearance's own
// rule).
class FullBoxInBox : public CollidableWorldCallback {
 public:
  FullBoxInBox(PhysicsSystem* system, EntityID self, const b2AABB& box) : CollidableWorldCallback(system), mBox(box) {
    mIgnore = self;
  }
  using CollidableWorldCallback::ReportFixture;
  bool ReportFixture(b2Fixture* fixture) override {
    if (FixtureKindOf(fixture) != FixtureKind::BlockFull || !b2TestOverlap(fixture->GetAABB(0), mBox)) return true;
    return CollidableWorldCallback::ReportFixture(fixture);
  }

 private:
  b2AABB mBox;
};

// Whether a body of that size, its feet on row y, would meet something
// solid on its way from x0 to x1: the step-up reads the block grid for its
// clearance, and an object's box (a chest two cells high) is not in it.
bool StepMeetsSolid(PhysicsSystem& system, EntityID self, const sf::Vector2f& size, double x0, double x1, double y) {
  b2World* world = system.bodyWorld();
  if (world == nullptr) return false;
  const float hw = size.x / 2.0f;
  b2AABB box;
  box.lowerBound = {static_cast<float>(std::min(x0, x1)) - hw + 0.05f, static_cast<float>(y) + 0.05f};
  box.upperBound = {static_cast<float>(std::max(x0, x1)) + hw - 0.05f, static_cast<float>(y) + size.y - 0.05f};
  FullBoxInBox query(&system, self, box);
  world->QueryAABB(&query, box);
  return query.mHit;
}

}  // namespace

bool BodyMoveMeetsSolid(EntityID entity, double x, double y) {
  if (gCore == nullptr || gCore->physicsSystem == nullptr || gCore->entitySystem == nullptr) return false;
  Entity& e = gCore->entitySystem->getEntity(entity);
  if (!e.valid() || !e.has<Physics>()) return false;
  // The box swept from the feet's lower height to the head's higher one.
  const sf::Vector2f& size = e.get<Physics>().size;
  const sf::Vector2f swept(size.x, size.y + static_cast<float>(std::fabs(y - e.position.y)));
  return StepMeetsSolid(*gCore->physicsSystem, entity, swept, e.position.x, x, std::min(y, e.position.y));
}

// ---- block tests ----

bool IsLadderColumnFree(const sf::Vector2<double>& point) {
  const int cx = static_cast<int>(point.x);
  const int cy = static_cast<int>(point.y);
  return CellPassable(cx, cy - 1) && CellPassable(cx, cy) && CellPassable(cx, cy + 1);
}

bool BodyFitsColumn(double x, double feet, double head) {
  const int cx = static_cast<int>(std::floor(x));
  for (int y = static_cast<int>(std::floor(feet + 0.05)); y <= static_cast<int>(std::floor(head - 0.05)); ++y) {
    if (!CellPassable(cx, y)) return false;
  }
  return true;
}

bool IsCellBelowPassable(const sf::Vector2i& cell) {
  const Block below = CellAt(cell.x, cell.y - 1);
  return below.type == 0 || GetBlockInfo(below.type, true).collision == COLLISION_TYPE_NONE;
}

bool HasStepClearance(const sf::Vector2i& cell, int dir) {
  auto open = [dir](int x, int y) {
    const Block block = CellAt(x, y);
    const BlockInfo& info = GetBlockInfo(block.type, true);
    // A ramp rising the way the body walks never blocks the step.
    if (info.isSloped() && !block.flipV && block.flipH == (dir < 0)) return true;
    return CellPassable(x, y);
  };
  for (int y = cell.y; y <= cell.y + 3; ++y) {
    if (!open(cell.x, y)) return false;
  }
  for (int y = cell.y + 1; y <= cell.y + 3; ++y) {
    if (!open(cell.x + dir, y)) return false;
  }
  return true;
}

// ---- humanoid and walker control ----

void PhysicsSystem::controlHumanoid(Entity& entity, Physics& physics, double dt) {
  b2Body* body = physics.body;
  if (body == nullptr) return;
  const b2Vec2 v0 = body->GetLinearVelocity();
  CapVelocity(physics, body, v0);
  StepState s = ReadStepState(physics, v0);
  s.surfaced = physics.submergedBefore && !physics.submerged && !physics.climbing;
  physics.submergedBefore = physics.submerged;
  const bool left = physics.moveLeft;
  const bool right = physics.moveRight;
  const bool up = physics.moveUp;
  const bool down = physics.moveDown;
  const bool wasClimbing = physics.climbing;
  const Vec offset{physics.offset.x, physics.offset.y};

  // Grabbing a ladder the body touches; it climbs from the next step.
  if (down || up || physics.groundRecheck) {
    if (physics.ladderContacts > 0) {
      bool grab = false;
      if (down && !wasClimbing) {
        const Vec feet = Position(body) - offset;
        grab = LadderOnRay(*this, feet.x, feet.y, feet.x, feet.y - 1.5) != nullptr;
      } else if (wasClimbing) {
        grab = physics.groundRecheck;
      } else {
        grab = true;
      }
      if (grab) {
        physics.groundRecheck = false;
        physics.ladderTime = 0.0;
        physics.climbing = true;
        body->SetGravityScale(0.0f);
        SetBodyVelocity(body, 0.0, 0.0);
      }
    }
    if (physics.groundRecheck) {
      physics.groundRecheckTime -= static_cast<float>(dt);
      if (physics.groundRecheckTime < 0.0f) physics.groundRecheck = false;
    }
  }

  // A ladder below the feet: snap onto its column and drop through the
  // platform at its top.
  if (down && physics.ladderContacts == 0 && !wasClimbing) {
    const Vec p = Position(body);
    const double feet = p.y - offset.y;
    for (int k : kProbeSteps) {
      const double x = p.x - 0.33 * k;
      b2Fixture* ladder = LadderOnRay(*this, x, feet - 0.1, x, feet - 0.6);
      if (ladder == nullptr) continue;
      const Vec centre = FixtureCentre(ladder);
      if (IsLadderColumnFree(centre) && BodyFitsColumn(centre.x, feet, p.y + offset.y)) {
        s.request = true;
        physics.offsetTweenRequest[1] = true;
        SetBodyPosition(body, centre.x, p.y);
        Wake(body);
      }
      break;
    }
  }

  if (up && physics.ladderContacts == 0 && !wasClimbing) {
    // A ladder above the head: snap under it and jump toward it.
    const Vec p = Position(body);
    const double head = p.y + offset.y + 0.1;
    for (int k : kProbeSteps) {
      const double x = p.x + 0.33 * k;
      b2Fixture* ladder = LadderOnRay(*this, x, head, x, head + 1.0);
      if (ladder == nullptr) continue;
      const Vec centre = FixtureCentre(ladder);
      if (!IsLadderColumnFree(centre) || !BodyFitsColumn(centre.x, p.y - offset.y, p.y + offset.y)) continue;
      physics.offsetTweenRequest[1] = true;
      SetBodyPosition(body, centre.x, p.y);
      Wake(body);
      s.jump = true;
      break;
    }
  } else if (wasClimbing) {
    if (physics.ladderContacts == 0 || s.jump || s.request) {
      physics.climbing = false;
      Wake(body);
      RestoreGravity(physics, body);
      s.leftLadderByJump = s.jump;
    } else {
      const double t = physics.ladderTime * 1000.0;
      const double speed = physics.walkSpeed;
      const Vec v = Velocity(body);
      double side = 0.0;
      if (t > kClimbDelayMs) {
        if (left) {
          side = v.x > 0.0 ? 0.0 : (v.x >= -0.36 * speed ? v.x - 3.6 * speed * dt : -0.36 * speed);
        } else if (right) {
          side = v.x < 0.0 ? 0.0 : (v.x <= 0.36 * speed ? v.x + 3.6 * speed * dt : 0.36 * speed);
        }
      }
      // The climb pulses: fast and slow phases of 0.125 s.
      const double pulse = std::sin(8.0 * std::numbers::pi * physics.ladderTime) > 0.0 ? 0.75 : 0.25;
      if (up && t > kClimbDelayMs) {
        SetBodyVelocity(body, side, 8.0 * pulse);
      } else if (down && t > kClimbDelayMs) {
        const Vec feet = Position(body) - offset;
        const bool more = LadderOnRay(*this, feet.x, feet.y, feet.x, feet.y - 1.5) != nullptr;
        if (more || physics.footContacts <= 0 || s.platformOnly) {
          SetBodyVelocity(body, side, -8.0 * pulse);
        } else {
          // Down at the ground: off the ladder.
          physics.climbing = false;
          Wake(body);
          RestoreGravity(physics, body);
          SetBodyVelocity(body, side, 0.0);
        }
      } else {
        const double drift = 0.65 * side;
        SetBodyVelocity(body, std::fabs(drift) < 0.3 ? 0.0 : drift, 0.0);
      }
    }
  }

  const JumpDecision jump = EvaluateJump(physics, s, false);

  if (!physics.humanoidHold) {
    const Vec v = Velocity(body);
    const WalkTarget walk = EvaluateWalk(physics, v, s.grounded, false);

    // Onto a low block in the way, at most once per 0.2 s.
    physics.stepUpCooldown = std::max(physics.stepUpCooldown - static_cast<float>(dt), 0.0f);
    if (physics.stepUpCooldown == 0.0f) {
      int dir = 0;
      if (right && !left && physics.rightFoot[kFootRightSlope] == 0 && physics.rightFoot[kFootLowBlock] > 0) dir = 1;
      if (left && !right && physics.leftFoot[kFootLeftSlope] == 0 && physics.leftFoot[kFootLowBlock] > 0) dir = -1;
      if (dir != 0) {
        physics.stepUpCooldown = 0.2f;
        const Vec p = Position(body);
        if ((physics.onGround || std::fmod(p.y, 1.0) < 0.33) && !wasClimbing && !s.jump) {
          const sf::Vector2i cell(static_cast<int>(std::floor(p.x)),
                                  static_cast<int>(std::floor(p.y - offset.y + 0.25)));
          const World* world = gCore != nullptr ? gCore->world : nullptr;
          const sf::Vector2i landing(static_cast<int>(p.x + 2.0 * dir), static_cast<int>(cell.y + 0.9));
          const double stepX = cell.x + 0.5 + 0.6 * dir;
          const double stepY = cell.y + 1.0;
          if (world != nullptr && HasStepClearance(cell, dir) && !IsCellBelowPassable(cell) &&
              InsideRect(world->bounds, landing, 0) &&
              !StepMeetsSolid(*this, entity.id, physics.size, stepX, cell.x + dir + 0.5, stepY)) {
            EvSetPosition position;
            position.entity = entity.id;
            position.x = stepX;
            position.y = stepY;
            position.instant = true;
            stream(position);
            EvSetVelocity velocity;
            velocity.entity = entity.id;
            velocity.vx = 8.0 * dir;
            velocity.vy = 0.0;
            stream(velocity);
            physics.offsetTweenRequest[0] = true;
            return;
          }
        }
      }
    }

    const double change = walk.target - Dot(walk.dir, v);
    if (change != 0.0) {
      const double m = body->GetMass();
      ApplyImpulseToCenter(body, change * m * walk.dir.x, change * m * walk.dir.y);
    }
  }

  ApplyJumpImpulses(entity, physics, body, jump, false);
  ApplyKnockback(physics, body, dt);

  if (physics.submerged) {
    ApplyFluidDrag(body, (physics.fluidType == 1 || physics.fluidType == 4) ? 0.25 : 0.2);
    if (!wasClimbing) ApplyFluidLift(body);
    // The lift alone does not carry a player up: holding jump or up swims.
    if (!wasClimbing && !jump.start && (s.jump || up)) {
      const double vy = body->GetLinearVelocity().y;
      const double gain = std::min(kSwimUpSpeed - vy, kSwimUpAccel * dt);
      if (gain > 0.0) ApplyImpulseToCenter(body, 0.0, gain * body->GetMass());
    }
  }

  if (physics.cobwebContacts > 0) {
    const Vec v = Velocity(body);
    const double speed = std::hypot(v.x, v.y);
    const Vec n = speed < 1.1920929e-7 ? v : v / speed;
    const double m = body->GetMass();
    const double fx = -n.x * speed * speed * 10.0 * m * (0.1 * std::sin(8.0 * mTime) + 0.1);
    const double fy = -n.y * speed * speed * 0.25 * m;
    if (std::fabs(fx) > 0.0 || std::fabs(fy) > 0.0) ApplyForceToCenter(body, fx, fy);
  }

  if (physics.humanoidClimbPose) {
    physics.maxY = physics.position.y - physics.offset.y;
  } else {
    TrackHighestPoint(physics);
  }

  // One step of weightlessness at the top of a rise.
  if (!physics.submerged && !physics.humanoidClimbPose && !physics.humanoidHold && !physics.onGround &&
      physics.previousVelocity.y > 0.0f && physics.bodyVelocity.y <= 0.0f && !physics.apexHang) {
    physics.apexHang = true;
    physics.apexHangTime = 0.05f;
    body->SetGravityScale(0.0f);
    SetBodyVelocity(body, body->GetLinearVelocity().x, 0.0);
  }
  if (physics.apexHang) {
    physics.apexHangTime -= static_cast<float>(dt);
    if (physics.apexHangTime < 0.0f) {
      physics.apexHang = false;
      if (!physics.climbing) RestoreGravity(physics, body);
    }
  }

  if (!physics.platformsSolid && entity.position.y <= physics.dropStart.y - 0.6) physics.platformsSolid = true;
}

void PhysicsSystem::controlWalker(Entity& entity, Physics& physics, double dt) {
  b2Body* body = physics.body;
  if (body == nullptr) return;
  const b2Vec2 v0 = body->GetLinearVelocity();
  CapVelocity(physics, body, v0);
  const StepState s = ReadStepState(physics, v0);
  const JumpDecision jump = EvaluateJump(physics, s, true);

  const bool held = entity.has<Animal>() && entity.get<Animal>().hold;
  if (!held) {
    const Vec v = Velocity(body);
    const WalkTarget walk = EvaluateWalk(physics, v, s.grounded, true);
    // Creatures only push toward the way they walk; they never brake.
    const double change = walk.target - Dot(walk.dir, v);
    if ((change < 0.0 && physics.moveLeft) || (change > 0.0 && physics.moveRight)) {
      const double m = body->GetMass();
      const double push = physics.walkPush * m * (change > 0.0 ? 1.0 : -1.0) + m * change;
      Wake(body);
      ApplyImpulseToCenter(body, push * walk.dir.x, push * walk.dir.y);
    }
  }

  ApplyJumpImpulses(entity, physics, body, jump, true);
  ApplyKnockback(physics, body, dt);

  if (physics.submerged) {
    ApplyFluidDrag(body, 0.4);
    ApplyFluidLift(body);
  }
  TrackHighestPoint(physics);
}

}  // namespace tq
