// Body creation: the Box2D bodies, fixtures and filters of every kind of
// entity. The fixture kinds and filter words decide how an entity touches the
// world: the contact listener counts contacts by kind and movement control
// reads the counts.
//
// Filter bits: 0x0001 humanoid mobs and body sensors, 0x0002 loose objects,
// 0x0004 solid world, 0x0008 pickup sensors, 0x0010 creature edge and block
// sensors, 0x0020 creatures and other humanoids, 0x0040 projectiles, 0x0080
// static-object hit boxes, 0x0100 area sensors, 0x0200 colliding objects and
// ragdoll head and item, 0x0400 and 0x0800 creature circles, 0x1000 non-mob
// humanoid bodies, 0x2000 overlap sensors, 0x4000 platforms and world, 0x8000
// ragdoll torso.

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "tq/common/random/crandom.h"
#include "tq/common/log.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/animal.h"
#include "tq/component/humanoid.h"
#include "tq/component/item.h"
#include "tq/component/mob.h"
#include "tq/component/projectile.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/component/worldobject.h"
#include "tq/physics/box2dcompat.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicsshapetests.h"
#include "tq/physics/physicssystem.h"
#include "tq/renderer/sprites/spriteloader.h"
#include "tq/renderer/sprites/spriteresource.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/world/mobspawnrequest.h"

namespace tq {

namespace {

constexpr float kGravityScale = 10.0f;
constexpr float kBodySensorDensity = 0.05f;
constexpr float kPi = 3.14159265358979323846f;
// Sprite sheet pixels per block.
constexpr float kPixelsPerBlock = 8.0f;

// Ragdoll part slots of the component.
constexpr int kRagdollHead = 0;
constexpr int kRagdollTorso = 2;
constexpr int kRagdollItem = 3;
constexpr int kRagdollShield = 4;

// Ragdoll parts and pair bodies carry no kind: the contact listener ignores
// them.
constexpr FixtureKind kNoKind = static_cast<FixtureKind>(0);

struct Filter {
  std::uint16_t category;
  std::uint16_t mask;
};

// The filters of a walking creature's sensors and of pickup sensors keep out
// of the step's contacts every pair that the contact listener counts nothing
// for: each contact is walked on every continuous-collision pass of a step.
// A creature's foot-side sensors count the world (blocks, platforms, ladders,
// cobwebs) and find pickups; its edge and block sensors count the world only,
// and keep the pickup bit of their mask for the pickup scan of new items.
constexpr Filter kCreatureFootSideFilter{0x0001, 0x400C};
constexpr Filter kCreatureEdgeFilter{0x0010, 0x400C};
// Its foot counts the world (other creatures' feet count nothing).
constexpr Filter kCreatureFootFilter{0x0020, 0x4004};
// A pickup sensor is found by the body sensors that collect (category 0x0001).
constexpr Filter kPickupSensorFilter{0x0008, 0x0001};

struct FixtureSpec {
  FixtureKind kind;
  Filter filter;
  float friction = 0.0f;
  float density = kBodySensorDensity;
  bool sensor = true;
};

// Widths and heights just under 1.5, 2.5, 3.5 and 4.5 blocks shrink to fit
// the gap below the next whole size, so bodies pass openings of their size.
float SnapSize(float value) {
  if (value > 0.9f && value < 1.5f) return 0.9f;
  if (value > 1.9f && value < 2.5f) return 1.9f;
  if (value > 2.9f && value < 3.5f) return 2.9f;
  if (value > 3.9f && value < 4.5f) return 3.9f;
  return value;
}

bool IsAirborne(Mobility mobility) {
  return mobility == Mobility::Fly || mobility == Mobility::Dart || mobility == Mobility::Hover;
}

b2Vec2 FiniteOrZero(b2Vec2 v) {
  if (!std::isfinite(v.x) || !std::isfinite(v.y)) return b2Vec2(0.0f, 0.0f);
  return v;
}

// The entity position plus the component's offset, as Box2D floats.
b2Vec2 BodyPosition(const Entity& entity, const Physics& physics) {
  return FiniteOrZero(b2Vec2(static_cast<float>(entity.position.x + physics.offset.x),
                             static_cast<float>(entity.position.y + physics.offset.y)));
}

// FATAL when a body was not made (the world was locked, or there is none).
bool RequireBody(const b2Body* body, const char* expression) {
  if (body == nullptr) TQ_LOG(FATAL) << "Check failed: (" << expression << "): ";
  return body != nullptr;
}

b2Body* MakeBody(b2World* world, const b2BodyDef& def) {
  if (world == nullptr || IsWorldLocked(world)) return nullptr;
  return world->CreateBody(&def);
}

// The body of an entity at its position (plus the component's offset),
// carrying its id; a moving one keeps upright, falls at the usual scale and
// starts with the component's (finite) velocity.
b2BodyDef EntityBodyDef(const Entity& entity, const Physics& pd, b2BodyType type) {
  b2BodyDef def;
  def.type = type;
  def.position = BodyPosition(entity, pd);
  SetBodyEntity(def, entity.id);
  if (type == b2_dynamicBody) {
    def.fixedRotation = true;
    def.gravityScale = kGravityScale;
    def.linearVelocity = FiniteOrZero(b2Vec2(pd.velocity.x, pd.velocity.y));
  }
  return def;
}

b2Fixture* AddFixture(b2Body* body, const b2Shape& shape, const FixtureSpec& spec) {
  b2FixtureDef def;
  def.shape = &shape;
  def.friction = spec.friction;
  def.density = spec.density;
  def.isSensor = spec.sensor;
  def.filter.categoryBits = spec.filter.category;
  def.filter.maskBits = spec.filter.mask;
  def.filter.groupIndex = 0;
  SetFixtureKind(def, spec.kind);
  KeepFixtureFilter(def);
  return body->CreateFixture(&def);
}

// A polygon Box2D accepts, or false (with a warning naming the entity) for a
// degenerate one, which Box2D would assert on.
bool MakePolygon(const b2Vec2* points, int count, EntityID entity, b2PolygonShape& out) {
  if (!IsUsablePolygon(points, count)) {
    TQ_LOG(WARN) << "Skipping degenerate polygon of entity " << entity;
    return false;
  }
  out.Set(points, count);
  return true;
}

b2Fixture* AddPolygon(b2Body* body, std::initializer_list<b2Vec2> points, EntityID entity, const FixtureSpec& spec) {
  b2PolygonShape shape;
  if (!MakePolygon(points.begin(), static_cast<int>(points.size()), entity, shape)) return nullptr;
  return AddFixture(body, shape, spec);
}

// A box of half-size hx by hy centred at c.
b2Fixture* AddBox(b2Body* body, float hx, float hy, b2Vec2 c, EntityID entity, const FixtureSpec& spec) {
  return AddPolygon(body, {{c.x - hx, c.y - hy}, {c.x + hx, c.y - hy}, {c.x + hx, c.y + hy}, {c.x - hx, c.y + hy}},
                    entity, spec);
}

b2Fixture* AddRect(b2Body* body, float left, float bottom, float right, float top, EntityID entity,
                   const FixtureSpec& spec) {
  return AddPolygon(body, {{left, bottom}, {right, bottom}, {right, top}, {left, top}}, entity, spec);
}

b2Fixture* AddCircle(b2Body* body, float radius, b2Vec2 centre, const FixtureSpec& spec) {
  b2CircleShape circle;
  circle.m_radius = radius;
  circle.m_p = centre;
  return AddFixture(body, circle, spec);
}

// The quad scaled by (sx, sy) about its centre.
PhysicsQuad ScaleQuad(const PhysicsQuad& quad, float sx, float sy) {
  const float mx = (quad.left + quad.right) / 2.0f;
  const float my = (quad.top + quad.bottom) / 2.0f;
  PhysicsQuad out;
  out.left = mx + (quad.left - mx) * sx;
  out.right = mx + (quad.right - mx) * sx;
  out.bottom = my + (quad.bottom - my) * sy;
  out.top = my + (quad.top - my) * sy;
  return out;
}

// The hit quad of solid and static objects, inset on each axis by at most
// 0.15 (a quad under half a block wide grows instead).
PhysicsQuad InsetQuad(const PhysicsQuad& quad) {
  const float ix = std::min(0.15f, (quad.right - quad.left) / 2.0f - 0.25f);
  const float iy = std::min(0.15f, (quad.top - quad.bottom) / 2.0f - 0.25f);
  return PhysicsQuad{quad.left + ix, quad.right - ix, quad.top - iy, quad.bottom + iy};
}

b2Fixture* AddQuad(b2Body* body, const PhysicsQuad& q, EntityID entity, const FixtureSpec& spec) {
  return AddRect(body, q.left, q.bottom, q.right, q.top, entity, spec);
}

float DensityForScale(float sx, float sy) { return 1.0f / std::clamp(sx * sy, 0.33f, 3.0f); }

// The frame's sprite polygons in body space (blocks, y up), scaled by
// (sx, sy); degenerate ones are skipped with a warning, a ninth dropped.
void AppendFramePolygons(const SpriteFrame& frame, float sx, float sy, EntityID entity,
                         std::vector<b2PolygonShape>& out) {
  const bool reversed = sx * sy < 0.0f;
  for (unsigned short index : frame.polygons) {
    if (index >= gSpritePolygons.size()) continue;
    const SpritePolygon& polygon = gSpritePolygons[index];
    b2Vec2 points[MaxPolygonPoints];
    const int count = static_cast<int>(polygon.points.size());
    for (int i = 0; i < count; ++i) {
      const sf::Vector2<double>& p = polygon.points[reversed ? count - 1 - i : i];
      points[i].Set(static_cast<float>(p.x) / kPixelsPerBlock * sx, -static_cast<float>(p.y) / kPixelsPerBlock * sy);
    }
    b2PolygonShape shape;
    if (!MakePolygon(points, count, entity, shape)) continue;
    if (out.size() >= static_cast<std::size_t>(MaxFramePolygons)) {
      TQ_LOG(WARN) << "inlined_vector::push_back exceeded capacity";
      continue;
    }
    out.push_back(shape);
  }
}

void CopyToActivePolygons(const std::vector<b2PolygonShape>& set, Physics& physics) {
  physics.polygons.clear();
  for (const b2PolygonShape& shape : set) physics.polygons.push_back(shape);
}

// The frame of the mode to show for a frame index: nothing for a negative
// index or a mode without frames.
const SpriteFrame* CurrentFrame(const SpriteResource& resource, std::int32_t frame, std::int32_t* index) {
  const std::int32_t count = static_cast<std::int32_t>(resource.frames.size());
  if (frame < 0 || count <= 0) return nullptr;
  *index = frame % count;
  return &resource.frames[static_cast<std::size_t>(*index)];
}

void PostSensorTrigger(EventStreamer& stream, Physics& sensor, EntityID entity) {
  sensor.triggered = true;
  for (EntityID& slot : sensor.triggers) {
    if (slot == InvalidID) {
      slot = entity;
      break;
    }
  }
  EvSensorTriggered ev;
  ev.sensor = sensor.sensorOwner;
  ev.trigger = entity;
  ev.entered = true;
  ev.numTriggers = static_cast<std::int32_t>(
      std::count_if(std::begin(sensor.triggers), std::end(sensor.triggers), [](EntityID id) { return id != InvalidID; }));
  stream.stream(ev);
}

}  // namespace

// ---- humanoid and ragdoll ----

void PhysicsSystem::createHumanoidBody(Entity& entity, Physics& pd, bool mobVariant) {
  Humanoid& humanoid = entity.get<Humanoid>();
  const float sx = humanoid.scale.x;
  const float sy = humanoid.scale.y;
  const float w = pd.size.x;
  const float h = pd.size.y;
  const float hw = w / 2.0f;
  const float hh = h / 2.0f;
  const float d = hw - hh;
  const EntityID id = entity.id;
  pd.freeSpaceSize = {w, h};
  pd.offset = {0.0f, hh};

  const b2BodyDef def = EntityBodyDef(entity, pd, b2_dynamicBody);
  pd.body = MakeBody(mBodyWorld.get(), def);
  if (!RequireBody(pd.body, "pd.body != nullptr")) return;
  b2Body* body = pd.body;

  const Filter sensorFilter{0x0001, 0x4004};
  if (mobVariant) {
    AddPolygon(body, {{-hw, d}, {hw, d}, {hw, hh - 0.8f * hw}, {0.2f * hw, hh}, {-0.2f * hw, hh}, {-hw, hh - 0.8f * hw}},
               id, {FixtureKind::SensoryBody, {0x0001, 0x420C}, 0.0f, 1.0f, false});
  } else {
    AddPolygon(body, {{-hw, d}, {hw, d}, {hw, hh}, {-hw, hh}}, id,
               {FixtureKind::SensoryBody, {0x1020, 0x4204}, 0.0f, 1.0f, false});
    AddRect(body, -hw + 0.05f, d + 0.05f, hw - 0.05f, hh - 0.05f, id,
            {FixtureKind::SensorMobOverlap, {0x2000, 0x2000}, 0.2f});
  }
  const sf::Vector2f heart = HumanoidHeartHalfSize({w, h});
  AddBox(body, heart.x, heart.y, {0.0f, 0.0f}, id, {FixtureKind::SensorHeart, sensorFilter});
  AddBox(body, hw - 0.1f, 0.15f, {0.0f, -hh}, id, {FixtureKind::SensorFoot, sensorFilter});
  const float footHalf = (hw - 0.02f) / 2.0f;
  AddBox(body, footHalf, 0.15f, {-hw / 2.0f, -hh}, id, {FixtureKind::SensorLeftFoot, sensorFilter});
  AddBox(body, footHalf, 0.15f, {hw / 2.0f, -hh}, id, {FixtureKind::SensorRightFoot, sensorFilter});
  if (mobVariant) {
    AddBox(body, hw, 0.15f, {-2.0f * hw, -hh / 2.0f}, id, {FixtureKind::SensorLeftLowBlock, sensorFilter});
    AddBox(body, hw, 0.15f, {2.0f * hw, -hh / 2.0f}, id, {FixtureKind::SensorRightLowBlock, sensorFilter});
  } else {
    const float e = sx * hw;
    const float sideHalf = (e - 0.02f) / 2.0f;
    AddBox(body, sideHalf, 0.6f, {-2.0f * e, -hh - 0.6f}, id, {FixtureKind::SensorLeftEdge, sensorFilter});
    AddBox(body, sideHalf, 0.6f, {2.0f * e, -hh - 0.6f}, id, {FixtureKind::SensorRightEdge, sensorFilter});
    AddBox(body, sideHalf, 0.2f, {-e, 0.5f - hh}, id, {FixtureKind::SensorLeftBlock, sensorFilter});
    AddBox(body, sideHalf, 0.2f, {e, 0.5f - hh}, id, {FixtureKind::SensorRightBlock, sensorFilter});
  }
  AddBox(body, hw - 0.11f, 0.4f, {0.0f, hh + 0.4f}, id, {FixtureKind::SensorHead, sensorFilter, 0.2f});
  pd.circleFixture = AddCircle(body, hw, {0.0f, d},
                               {FixtureKind::SensorCircle, {mobVariant ? std::uint16_t(0x0001) : std::uint16_t(0x0020), 0x4004},
                                1.0f, 1.0f, false});

  // Hit boxes: the hit quad scaled about its horizontal middle and upwards
  // from its bottom, measured from the body's feet.
  const Filter hitFilter = mobVariant ? Filter{0x0001, 0x0160} : Filter{0x0020, 0x0141};
  const PhysicsQuad& q = pd.hitQuad;
  const float mx = (q.left + q.right) / 2.0f;
  const float left = mx + (q.left - mx) * sx;
  const float right = mx + (q.right - mx) * sx;
  const float bottom = q.bottom - hh;
  const float top = q.bottom + (q.top - q.bottom) * sy - hh;
  const FixtureSpec hitSpec{FixtureKind::Hitbox, hitFilter, 0.2f};
  pd.hitboxFixture = AddRect(body, left, bottom, right, top, id, hitSpec);
  pd.wideHitboxFixture = AddRect(body, left - 0.3f * sx, bottom, right + 0.3f * sx, top + 0.3f * sy, id, hitSpec);

  // The shield's size is its whole width and height (its diagonal is checked
  // against 0.2), as the shield operations rebuild it when the humanoid turns.
  sf::Vector2f shieldSize{0.2f, 0.2f};
  sf::Vector2f shieldCentre{0.0f, 0.0f};
  if (pd.shieldEnabled) {
    shieldSize = pd.shieldSize;
    shieldCentre = {pd.facingRight != 0 ? pd.shieldOffset.x : -pd.shieldOffset.x, pd.shieldOffset.y};
    if (std::hypot(shieldSize.x, shieldSize.y) < 0.2f) {
      TQ_LOG(WARN) << "Shield dimensions too small!";
      shieldSize = {0.2f, 0.2f};
    }
  }
  pd.shieldFixture =
      AddBox(body, shieldSize.x / 2.0f, shieldSize.y / 2.0f, {shieldCentre.x, shieldCentre.y}, id, hitSpec);
}

void PhysicsSystem::createRagdoll(Entity& entity, Physics& pd) {
  Humanoid& humanoid = entity.get<Humanoid>();
  const b2Vec2 mainVelocity =
      pd.body != nullptr ? pd.body->GetLinearVelocity() : FiniteOrZero(b2Vec2(pd.velocity.x, pd.velocity.y));
  const b2Vec2 partVelocity = FiniteOrZero(0.5f * mainVelocity);

  auto makePart = [&](int slot, const TweenState& pose, const char* expression) -> b2Body* {
    float angle = static_cast<float>(pose.rotation) * kPi / 180.0f;
    if (pose.scale.x < 0.0f) angle = -angle;
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = FiniteOrZero(b2Vec2(static_cast<float>(pose.position.x), static_cast<float>(pose.position.y)));
    def.angle = std::isfinite(angle) ? angle : 0.0f;
    def.linearVelocity = partVelocity;
    def.fixedRotation = false;
    def.gravityScale = kGravityScale;
    b2Body* body = MakeBody(mBodyWorld.get(), def);
    if (!RequireBody(body, expression)) return nullptr;
    Physics::RagdollPart& part = pd.ragdoll[slot];
    part.body = body;
    part.position = part.renderPosition = {def.position.x, def.position.y};
    part.angle = part.renderAngle = def.angle;
    return body;
  };
  // A push of s (1 + 2 u1) sideways and `up` upwards at a random height of the
  // part, so that it tumbles away.
  auto push = [](b2Body* body, float up, float baseHeight) {
    const float s = CRand() % 2 == 0 ? -1.0f : 1.0f;
    const float u1 = static_cast<float>(CRand()) / static_cast<float>(CRAND_MAX);
    const float u2 = static_cast<float>(CRand()) / static_cast<float>(CRAND_MAX);
    body->ApplyLinearImpulse(b2Vec2(s * (1.0f + 2.0f * u1), up),
                             body->GetWorldPoint(b2Vec2(0.0f, baseHeight + 0.4f * u2)), true);
  };
  const EntityID id = entity.id;

  b2Body* head = makePart(kRagdollHead, humanoid.bodyState.head, "pd.ragdoll.head.body != nullptr");
  if (head == nullptr) return;
  const float headRadius = std::max(std::fabs(humanoid.bodyState.head.scale.x), std::fabs(humanoid.bodyState.head.scale.y)) / 2.0f;
  AddCircle(head, headRadius, {0.0f, 0.5f}, {kNoKind, {0x0200, 0x0004}, 1.0f, 1.0f, false});

  b2Body* item = nullptr;
  if (humanoid.wielding) {
    item = makePart(kRagdollItem, humanoid.bodyState.item, "pd.ragdoll.item.body != nullptr");
    if (item == nullptr) return;
    AddPolygon(item, {{-0.125f, 0.75f}, {0.125f, 0.75f}, {0.125f, 1.5f}, {-0.125f, 1.5f}}, id,
               {kNoKind, {0x0200, 0x0004}, 1.0f, 0.3f, false});
    push(item, 3.0f, 0.55f);
  }
  b2Body* shield = nullptr;
  if (humanoid.wornGroups[2].worn) {
    shield = makePart(kRagdollShield, humanoid.bodyState.shield, "pd.ragdoll.shield.body != nullptr");
    if (shield == nullptr) return;
    AddPolygon(shield, {{-0.5f, -1.0f}, {0.5f, -1.0f}, {0.5f, 1.0f}, {-0.5f, 1.0f}}, id,
               {kNoKind, {0x0000, 0x0000}, 1.0f, 0.3f, false});
    push(shield, 5.0f, 0.8f);
  }

  b2Body* torso = makePart(kRagdollTorso, humanoid.bodyState.body, "pd.ragdoll.body.body != nullptr");
  if (torso == nullptr) return;
  const float e = 1.2f * humanoid.scale.x;
  const float f = 2.0f * humanoid.scale.y;
  AddPolygon(torso, {{-e / 2, f / 8}, {-e / 8, 0.0f}, {e / 8, 0.0f}, {e / 2, f / 8}, {e / 2, f}, {-e / 2, f}}, id,
             {kNoKind, {0x8000, 0x0004}, 1.0f, 1.0f, false});

  auto join = [&](b2Body* part, bool motor) {
    if (part == nullptr || IsWorldLocked(mBodyWorld.get())) return;
    b2RevoluteJointDef joint;
    joint.Initialize(torso, part, part->GetPosition());  // reference angle: part - torso
    joint.enableLimit = true;
    joint.lowerAngle = -kPi / 4.0f;
    joint.upperAngle = kPi / 4.0f;
    joint.collideConnected = false;
    joint.enableMotor = motor;
    joint.motorSpeed = 0.0f;
    joint.maxMotorTorque = motor ? 2.0f : 0.0f;
    mBodyWorld->CreateJoint(&joint);
  };
  join(head, false);
  join(item, true);
  join(shield, true);
}

// ---- creatures ----

void PhysicsSystem::createCreatureBody(Entity& entity, Physics& pd) {
  Animal& animal = entity.get<Animal>();
  const float sx = animal.mSizeFactorX;
  const float sy = animal.mSizeFactorY;
  bool airborne = false;
  if (entity.has<Mob>()) {
    const Mob& mob = entity.get<Mob>();
    if (mob.type == static_cast<std::int32_t>(MobType::Mob)) {
      const MobInfo* info = MOB_INFO(mob.info);
      airborne = info != nullptr && IsAirborne(info->mobility);
    }
  }
  const float density = DensityForScale(sx, sy);
  const float s = SnapSize(pd.size.x * sx) - 0.05f;
  const float hs = s / 2.0f;
  const EntityID id = entity.id;
  pd.freeSpaceSize = {s, s};

  b2BodyDef def = EntityBodyDef(entity, pd, b2_dynamicBody);
  if (airborne) def.gravityScale = 0.0f;
  pd.body = MakeBody(mBodyWorld.get(), def);
  if (!RequireBody(pd.body, "pd.body != nullptr")) return;
  b2Body* body = pd.body;

  AddCircle(body, hs, {0.0f, hs},
            {FixtureKind::SensorCircle, {0x0420, airborne ? std::uint16_t(0x0004) : std::uint16_t(0x4204)}, 1.0f, density,
             false});
  AddRect(body, -hs, 0.05f, hs, 2.0f * hs + 0.05f, id, {FixtureKind::SensoryBody, {0x0020, 0x4004}, 0.0f, density, false});
  if (!airborne) {
    const float a = std::min(0.02f, hs / 2.0f);
    const float sideHalf = (hs - a) / 2.0f;
    auto with = [density](FixtureKind kind) {
      const bool foot = kind == FixtureKind::SensorLeftFoot || kind == FixtureKind::SensorRightFoot;
      return FixtureSpec{kind, foot ? kCreatureFootSideFilter : kCreatureEdgeFilter, 0.2f, density};
    };
    AddBox(body, sideHalf, 0.15f, {-hs / 2.0f, 0.0f}, id, with(FixtureKind::SensorLeftFoot));
    AddBox(body, sideHalf, 0.15f, {hs / 2.0f, 0.0f}, id, with(FixtureKind::SensorRightFoot));
    AddBox(body, sideHalf, 0.6f, {-2.0f * hs, -0.6f}, id, with(FixtureKind::SensorLeftEdge));
    AddBox(body, sideHalf, 0.6f, {2.0f * hs, -0.6f}, id, with(FixtureKind::SensorRightEdge));
    AddBox(body, sideHalf, 0.2f, {-hs, 0.5f}, id, with(FixtureKind::SensorLeftBlock));
    AddBox(body, sideHalf, 0.2f, {hs, 0.5f}, id, with(FixtureKind::SensorRightBlock));
    const float b = hs < 0.1f ? hs / 2.0f : 0.1f;
    AddBox(body, hs - b, 0.15f, {0.0f, 0.0f}, id, {FixtureKind::SensorFoot, kCreatureFootFilter});
  }
  AddBox(body, 0.1f, 0.1f, {0.0f, hs}, id, {FixtureKind::SensorHeart, {0x0020, 0x4004}});
  AddQuad(body, ScaleQuad(pd.hitQuad, sx, sy), id, {FixtureKind::Hitbox, {0x0020, 0x0141}, 0.2f, density});

  if (pd.flag) {
    // A fixed mass that keeps the centre and the rotational inertia about it.
    b2MassData mass;
    body->GetMassData(&mass);
    const float centreSq = b2Dot(mass.center, mass.center);
    const float inertia = mass.I - mass.mass * centreSq;
    mass.mass = static_cast<float>(pd.factor);
    mass.I = inertia + mass.mass * centreSq;
    body->SetMassData(&mass);
  }

  if (!entity.has<SpriteDriver>()) return;
  // Outlines of every frame of every mode for the precise hit tests; the
  // current frame's set is the active one.
  SpriteDriver& driver = entity.get<SpriteDriver>();
  const SpriteMap& map = driver.spriteMap;
  for (FourCC mode : map.modeList) {
    const SpriteResource& resource = map.getSprite(mode);
    for (std::size_t f = 0; f < resource.frames.size(); ++f) {
      std::vector<b2PolygonShape>& set = pd.polygonCache[PolygonCacheKey(mode.value, static_cast<std::int32_t>(f))];
      set.clear();
      AppendFramePolygons(resource.frames[f], sx, sy, id, set);
    }
  }
  std::int32_t index = 0;
  OutlineKey key;
  if (CurrentFrame(map.getSprite(driver.animation), driver.frame, &index) != nullptr &&
      CurrentOutlineKey(entity, &key)) {
    const auto found = pd.polygonCache.find(PolygonCacheKey(driver.animation.value, index));
    if (found != pd.polygonCache.end()) {
      CopyToActivePolygons(found->second, pd);
      StoreOutlineKey(pd, key);
    }
  }
}

void PhysicsSystem::createCritterBody(Entity& entity, Physics& pd) {
  const bool airborne = entity.has<Animal>() && IsAirborne(entity.get<Animal>().mSpawnMobility);
  const float hs = std::max(0.125f, (SnapSize(pd.size.x) - 0.05f) / 2.0f);
  const EntityID id = entity.id;
  pd.freeSpaceSize = {2.0f * hs, 2.0f * hs};

  b2BodyDef def = EntityBodyDef(entity, pd, b2_dynamicBody);
  if (airborne) def.gravityScale = 0.0f;
  pd.body = MakeBody(mBodyWorld.get(), def);
  if (!RequireBody(pd.body, "pd.body != nullptr")) return;
  b2Body* body = pd.body;

  AddCircle(body, hs, {0.0f, hs},
            {FixtureKind::SensorCircle, {0x0820, airborne ? std::uint16_t(0x0004) : std::uint16_t(0x4004)}, 1.0f, 1.0f,
             false});
  AddRect(body, -hs, 0.05f, hs, 2.0f * hs + 0.05f, id, {FixtureKind::SensoryBody, {0x0020, 0x4004}, 0.0f, 1.0f, false});
  if (!airborne) {
    const float a = std::min(0.02f, hs / 2.0f);
    const float sideHalf = (hs - a) / 2.0f;
    auto side = [](FixtureKind kind) {
      const bool foot = kind == FixtureKind::SensorLeftFoot || kind == FixtureKind::SensorRightFoot;
      return FixtureSpec{kind, foot ? kCreatureFootSideFilter : kCreatureEdgeFilter, 0.2f, 0.0f};
    };
    AddBox(body, sideHalf, 0.15f, {-hs / 2.0f, 0.0f}, id, side(FixtureKind::SensorLeftFoot));
    AddBox(body, sideHalf, 0.15f, {hs / 2.0f, 0.0f}, id, side(FixtureKind::SensorRightFoot));
    AddBox(body, sideHalf, 0.6f, {-2.0f * hs, -0.6f}, id, side(FixtureKind::SensorLeftEdge));
    AddBox(body, sideHalf, 0.6f, {2.0f * hs, -0.6f}, id, side(FixtureKind::SensorRightEdge));
    AddBox(body, sideHalf, 0.2f, {-hs, 0.5f}, id, side(FixtureKind::SensorLeftBlock));
    AddBox(body, sideHalf, 0.2f, {hs, 0.5f}, id, side(FixtureKind::SensorRightBlock));
    const float b = hs < 0.1f ? hs / 2.0f : 0.1f;
    AddBox(body, hs - b, 0.15f, {0.0f, 0.0f}, id, {FixtureKind::SensorFoot, kCreatureFootFilter, 0.0f, 1.0f});
  }
  AddBox(body, 0.1f, 0.1f, {0.0f, hs}, id, {FixtureKind::SensorHeart, {0x0020, 0x4004}, 0.0f, 0.0f});
}

// ---- objects ----

void PhysicsSystem::createObjectBody(Entity& entity, Physics& pd) {
  const WorldObject& wo = entity.get<WorldObject>();
  const bool hasWorldObject = entity.has<WorldObject>();
  const bool solid = hasWorldObject && wo.solid;
  const bool fixtureless = hasWorldObject && wo.fixtureless;
  const bool damped = hasWorldObject && wo.damped;
  const bool reducedGravity = hasWorldObject && wo.reducedGravity;
  const bool item = entity.has<Item>() && entity.get<Item>().pickupable;
  const bool creature = entity.has<Humanoid>() || entity.has<Animal>();
  const float hw = SnapSize(pd.size.x) / 2.0f;
  const float hh = SnapSize(pd.size.y) / 2.0f;
  const EntityID id = entity.id;
  pd.freeSpaceSize = {2.0f * hw, 2.0f * hh};

  b2BodyDef def = EntityBodyDef(entity, pd, b2_dynamicBody);
  def.gravityScale = kGravityScale * (fixtureless && reducedGravity ? 0.5625f : 0.75f);
  def.linearDamping = damped ? 0.8f : 0.0f;
  pd.body = MakeBody(mBodyWorld.get(), def);
  if (!RequireBody(pd.body, "pd.body != nullptr")) return;
  b2Body* body = pd.body;
  pd.settles = damped && !item;

  if (!fixtureless || damped) {
    FixtureSpec spec{FixtureKind::Other, {0x4004, 0xFFFF}, 1.0f, 1.0f, false};
    if (!solid) {
      spec.filter = {0x0002, 0x4004};
      spec.friction = damped ? 0.8f : 1.0f;
      if (gCore != nullptr && gCore->graphicsSettings.betterPhysics) {
        // Some loose objects collide with each other: odd items, and one in
        // four damped objects.
        if (item && id.value % 2 == 1) spec.filter.mask = 0x4006;
        if (damped && !creature) {
          spec.filter.category = 0x0202;
          if (id.value % 4 == 0) spec.filter.mask |= 0x0200;
        }
      }
    }
    pd.passiveFixture = creature ? AddBox(body, hw, hh, {0.0f, hh}, id, spec) : AddCircle(body, hw, {0.0f, hw}, spec);
    pd.passiveMask = spec.filter.mask;
    pd.passiveFriction = pd.passiveFixture->GetFriction();
  }
  if (solid) {
    AddQuad(body, InsetQuad(pd.hitQuad), id, {FixtureKind::Hitbox, {0x4004, 0x0000}, 0.2f, 0.0f});
  }
  if (item) {
    AddCircle(body, 1.9f, {0.0f, hh}, {FixtureKind::PickupSensor, kPickupSensorFilter, 0.2f, 0.0f});
    AddBox(body, 0.65f, 0.65f, {0.0f, 0.5f}, id, {FixtureKind::Pickupable, {0x0000, 0x0000}, 0.2f, 0.0f});
    AddBox(body, 0.1f, 0.1f, {0.0f, hh}, id, {FixtureKind::SensorHeart, {0x0020, 0x4004}, 0.0f, 1.0f});
    collectPickupSensorOverlaps(entity, pd);
  }
}

void PhysicsSystem::createStaticObjectBody(Entity& entity, Physics& pd) {
  const Renderable& renderable = entity.get<Renderable>();
  const float sx = renderable.scale.x;
  const float sy = renderable.scale.y;
  const float density = DensityForScale(sx, sy);
  const EntityID id = entity.id;

  const b2BodyDef def = EntityBodyDef(entity, pd, b2_staticBody);
  pd.body = MakeBody(mBodyWorld.get(), def);
  if (!RequireBody(pd.body, "pd.body != nullptr")) return;
  b2Body* body = pd.body;

  AddQuad(body, InsetQuad(pd.hitQuad), id, {FixtureKind::Hitbox, {0x0080, 0x0000}, 0.2f, 0.01f});
  if (pd.solidQuad) {
    pd.passiveFixture =
        AddQuad(body, pd.secondQuad, id, {FixtureKind::BlockFull, {0x4004, 0xFFFF}, 1.0f, density, false});
    pd.passiveMask = 0xFFFF;
    pd.passiveFriction = pd.passiveFixture->GetFriction();
  }
  if (entity.has<Item>() && entity.get<Item>().pickupable) {
    AddCircle(body, 1.9f, {0.0f, 0.0f}, {FixtureKind::PickupSensor, kPickupSensorFilter, 0.2f, 0.01f});
  }
  const bool hasWorldObject = entity.has<WorldObject>();
  const WorldObject& wo = entity.get<WorldObject>();
  if (hasWorldObject && wo.passiveHitbox) {
    AddQuad(body, ScaleQuad(pd.hitQuad, sx, sy), id, {FixtureKind::HitboxPassive, {0x0020, 0x0041}, 0.2f, 0.01f});
  }
  if ((hasWorldObject && wo.noSpritePolygons) || !entity.has<SpriteDriver>()) return;

  SpriteDriver& driver = entity.get<SpriteDriver>();
  const SpriteMap& map = driver.spriteMap;
  if (!map.modes.contains(driver.animation)) {
    TQ_LOG(WARN) << "Sprite map has wrong mode! Should be " << driver.animation << " but first mode is "
                 << map.firstMode;
    TQ_LOG(WARN) << "Spritemap: " << GetResourceName(driver.spriteId) << " entity " << entity;
    driver.animation = map.firstMode;
  }
  if (map.modeList.empty()) return;
  std::int32_t index = 0;
  const SpriteFrame* frame = CurrentFrame(map.getSprite(driver.animation), driver.frame, &index);
  if (frame == nullptr) return;
  std::vector<b2PolygonShape> set;
  AppendFramePolygons(*frame, sx, sy, id, set);
  CopyToActivePolygons(set, pd);
}

// ---- sensors, projectiles and pairs ----

void PhysicsSystem::createSensorBody(Entity& entity, Physics& pd) {
  const EntityID id = entity.id;
  const b2BodyDef def = EntityBodyDef(entity, pd, b2_staticBody);
  pd.body = MakeBody(mBodyWorld.get(), def);
  if (!RequireBody(pd.body, "pd.body != nullptr")) return;
  b2Body* body = pd.body;

  const FixtureSpec spec{FixtureKind::Sensor, {0x0100, 0x0021}, 0.2f, 0.0f};
  b2Fixture* sensor = nullptr;
  if (pd.sensorBox) {
    const float x = pd.sensorRect[0];
    const float top = pd.sensorRect[1];
    const float w = pd.sensorRect[2];
    const float h = pd.sensorRect[3];
    sensor = AddRect(body, x, top - h, x + w, top, id, spec);
  } else {
    sensor = AddCircle(body, pd.sensorRadius, {0.0f, 0.0f}, spec);
  }
  if (sensor == nullptr || gCore == nullptr || gCore->entitySystem == nullptr) return;

  // Box2D reports only contacts that begin after this step, so whatever
  // stands inside already is registered now, once per entity.
  EntitySystem& entities = *gCore->entitySystem;
  const b2Transform& sensorTransform = body->GetTransform();
  std::vector<EntityID> found;
  for (b2Body* other = mBodyWorld->GetBodyList(); other != nullptr; other = other->GetNext()) {
    if (other == body) continue;
    const EntityID otherId = BodyEntity(other);
    for (b2Fixture* fixture = other->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext()) {
      const FixtureKind kind = FixtureKindOf(fixture);
      if (kind != FixtureKind::Hitbox && kind != FixtureKind::HitboxPassive) continue;
      if ((fixture->GetFilterData().maskBits & 0x0100) == 0) continue;
      if (!b2TestOverlap(sensor->GetShape(), 0, fixture->GetShape(), 0, sensorTransform, other->GetTransform())) {
        continue;
      }
      if (std::find(found.begin(), found.end(), otherId) != found.end()) continue;
      if (!entities.has(otherId) || entities.isMarkedForRemoval(otherId)) continue;
      Entity& target = entities.getEntity(otherId);
      if (!target.valid() || !target.has<Physics>() || !target.get<Physics>().enabled) continue;
      found.push_back(otherId);
      PostSensorTrigger(*this, pd, otherId);
    }
  }
}

void PhysicsSystem::createProjectileBody(Entity& entity, Physics& pd) {
  const EntityID id = entity.id;
  const b2BodyDef def = EntityBodyDef(entity, pd, b2_dynamicBody);
  pd.body = MakeBody(mBodyWorld.get(), def);
  if (!RequireBody(pd.body, "pd.body != nullptr")) return;
  b2Body* body = pd.body;

  const float r = pd.projectileRadius;
  if (!(r > 0.0f) || !std::isfinite(r)) return;
  AddCircle(body, r, {0.0f, 0.0f}, {FixtureKind::Projectile, {0x0040, 0x4004}, 3.0f, 1.0f, false});
  AddCircle(body, r, {0.0f, 0.0f}, {FixtureKind::Projectile, {0x0040, 0x4025}, 3.0f, 1.0f, true});
  AddBox(body, 0.05f, 0.05f, {0.0f, 0.0f}, id, {FixtureKind::SensorHeart, {0x0020, 0x4004}, 0.0f, 1.0f});
}

namespace {

// The fixed point a pair swings about; collides with nothing.
b2Body* CreatePivotBody(b2World* world, b2Vec2 pivot) {
  b2BodyDef def;
  def.type = b2_kinematicBody;
  def.fixedRotation = true;
  def.gravityScale = 1.0f;
  def.position = pivot;
  b2Body* body = MakeBody(world, def);
  if (body != nullptr) AddCircle(body, 0.5f, {0.0f, 0.0f}, {kNoKind, {0, 0}, 0.2f, 0.01f, false});
  return body;
}

// Hangs below the pivot and swings a little (a lamp, a sign).
b2Body* CreateHangingBody(b2World* world, b2Body* pivotBody, b2Vec2 pivot) {
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.angularDamping = 15.0f;
  def.gravityScale = 1.0f;
  def.position = pivot;
  b2Body* body = MakeBody(world, def);
  if (body == nullptr) return nullptr;
  AddCircle(body, 0.25f, {0.0f, -0.25f}, {kNoKind, {0, 0}, 0.2f, 0.001f, false});
  const float u = static_cast<float>(CRand()) / static_cast<float>(CRAND_MAX);
  body->ApplyAngularImpulse(2.0f * u - 1.0f, true);
  b2RevoluteJointDef joint;
  joint.Initialize(pivotBody, body, pivot);
  joint.enableLimit = true;
  joint.lowerAngle = -0.0942478f;
  joint.upperAngle = 0.0942478f;
  joint.enableMotor = false;
  world->CreateJoint(&joint);
  return body;
}

// Stands above the pivot, pulled upwards (a plant, a flag).
b2Body* CreateUprightBody(b2World* world, b2Body* pivotBody, b2Vec2 pivot, bool stiff) {
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position = pivot + b2Vec2(0.0f, 2.0f);
  def.gravityScale = -50.0f;
  def.linearDamping = stiff ? 10.0f : 3.0f;
  def.angularDamping = stiff ? 500.0f : 300.0f;
  b2Body* body = MakeBody(world, def);
  if (body == nullptr) return nullptr;
  AddCircle(body, 0.25f, {0.0f, 0.0f}, {kNoKind, {0, 0}, 0.2f, 0.1f, false});
  const float limit = stiff ? 0.0628319f : 0.1570796f;
  b2RevoluteJointDef joint;
  joint.Initialize(pivotBody, body, pivot);
  joint.enableLimit = true;
  joint.lowerAngle = -limit;
  joint.upperAngle = limit;
  world->CreateJoint(&joint);
  return body;
}

}  // namespace

void PhysicsSystem::createPairBody(Physics& pd) {
  const b2Vec2 pivot = FiniteOrZero(b2Vec2(static_cast<float>(pd.pair.pivot.x), static_cast<float>(pd.pair.pivot.y)));
  pd.body = CreatePivotBody(mBodyWorld.get(), pivot);
  if (!RequireBody(pd.body, "pd.body != nullptr")) return;
  if (pd.pairInterpolation == 0) {
    pd.pair.body = CreateHangingBody(mBodyWorld.get(), pd.body, pivot);
  } else if (pd.pairInterpolation == 1) {
    pd.pair.body = CreateUprightBody(mBodyWorld.get(), pd.body, pivot, pd.pair.stiff);
  }
}

}  // namespace tq
