#pragma once
// tq::Physics: an entity's rigid body. Creators fill in the configuration
// (kind, size, offset, quads, rectangle lists, start velocity) and add a copy;
// the physics system makes the Box2D body from it and keeps its per-step
// state here. The Box2D pointers are not owned: bodies and fixtures are made
// and destroyed only by the physics system.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <box2d/b2_polygon_shape.h>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/common/strongalias.h"
#include "tq/component/component.h"
#include "vek/inlined_vector.h"

class b2Body;
class b2Fixture;

namespace tq {

// Which creator builds the body and which movement code steps it.
enum PhysicsKind : std::int32_t {
  PHYSICS_KIND_HUMANOID = 0,
  PHYSICS_KIND_CREATURE = 1,
  PHYSICS_KIND_CRITTER = 2,
  PHYSICS_KIND_PROJECTILE = 3,
  PHYSICS_KIND_SENSOR = 4,
  PHYSICS_KIND_OBJECT = 5,
  PHYSICS_KIND_PAIR = 6,
};

// The user data of every fixture (0: no kind).
enum class FixtureKind : std::int32_t {
  SensoryBody = 2,
  SensorFoot = 3,
  SensorHead = 4,
  SensorMobOverlap = 5,
  SensorLeftFoot = 6,
  SensorRightFoot = 7,
  SensorCircle = 8,
  SensorLeftEdge = 9,
  SensorRightEdge = 10,
  SensorLeftBlock = 11,
  SensorRightBlock = 12,
  SensorHeart = 13,
  SensorLeftLowBlock = 14,
  SensorRightLowBlock = 15,
  BlockFull = 256,
  BlockRightSlope = 257,
  BlockLeftSlope = 258,
  BlockPlatform = 259,
  Other = 512,
  PickupSensor = 513,
  Ladder = 514,
  Enemy = 515,
  Hitbox = 516,
  Projectile = 517,
  Sensor = 518,
  HitboxPassive = 519,
  Pickupable = 520,
  Cobweb = 521,
  UncollidableButMineable = 522,
  SensorStartSentinal = 2,
  SensorEndSentinal = 15,
  BlockStartSentinal = 256,
  BlockEndSentinal = 259,
};

// Box extents relative to the body.
struct PhysicsQuad {
  float left = -0.5f;
  float right = 0.5f;
  float top = 0.5f;
  float bottom = -0.5f;
};

// The polygon cache's key of one frame of one mode of the entity's sprite.
inline std::uint64_t PolygonCacheKey(std::uint32_t mode, std::int32_t frame) {
  return (static_cast<std::uint64_t>(mode) << 32) | static_cast<std::uint32_t>(frame);
}

// The body box of the player and of every humanoid creature, never varied
// (cells).
constexpr float kHumanoidBodyWidth = 0.7f;
constexpr float kHumanoidBodyHeight = 2.4f;

struct Physics : Component {
  // Second body of PHYSICS_KIND_PAIR bodies.
  struct Pair {
    sf::Vector2<double> pivot{0.0, 0.0};  // the point the pair swings about
    double pivotAngle = 0.0;
    bool stiff = false;  // an upright body swings less
    bool flag = true;
    sf::Vector2<double> previousPosition{0.0, 0.0};
    double previousAngle = 0.0;
    double previousDistance = 0.0;
    b2Body* body = nullptr;
    sf::Vector2<double> position{0.0, 0.0};
    double angle = 0.0;
    double distance = 0.0;
  };

  struct RagdollPart {
    sf::Vector2<double> position{0.0, 0.0};
    sf::Vector2<double> renderPosition{0.0, 0.0};
    float angle = 0.0f;
    float renderAngle = 0.0f;
    b2Body* body = nullptr;
  };

  // The physics system's contact counters of one foot side: BlockFull,
  // BlockPlatform, BlockLeftSlope, BlockRightSlope, low block.
  using FootContacts = std::int32_t[5];

  using PolygonSet = vek::inlined_vector<b2PolygonShape, 8, true>;

  // Defined in one place (physicscomponent.cpp): the record is big, and
  // made inline these were compiled again in every file that copies one.
  Physics();
  Physics(const Physics&);
  Physics(Physics&&);  // takes over the polygon cache
  Physics& operator=(const Physics&);
  Physics& operator=(Physics&&);
  ~Physics();

  // Empties the fixture list, the polygon set, the polygon cache and the
  // four rectangle lists. Never touches Box2D objects.
  void reset();

  bool init = false;  // the body has been created
  float walkSpeed = 9.0f;
  float jumpSpeed = 13.2f;
  float tuningFactor = 2.0f;  // 4.0 for a playable character's body
  float walkPush = 1.0f;
  float jumpStrength = 1.0f;
  bool flag = false;
  double factor = 1.0;
  sf::Vector2<double> stepPosition{0.0, 0.0};
  double maxY = 0.0;
  sf::Vector2f velocity{0.0f, 0.0f};
  bool onGround = false;
  bool climbing = false;
  std::uint32_t landingCounter = 0;
  // Bounces on creatures' heads since the body last landed.
  std::int32_t bounceCount = 0;
  bool pickupScan = false;
  bool frozen = false;
  bool solidQuad = false;
  sf::Vector2f size{1.0f, 1.0f};
  sf::Vector2f offset{0.0f, 0.0f};
  PhysicsQuad hitQuad;
  PhysicsQuad secondQuad;
  sf::FloatRect areaRect{0.0f, 0.0f, 0.0f, 0.0f};
  vek::inlined_vector<sf::FloatRect, 4> hitboxRects;
  vek::inlined_vector<sf::FloatRect, 4> solidRects;
  vek::inlined_vector<sf::FloatRect, 4> platformRects;
  vek::inlined_vector<sf::FloatRect, 4> extraRects;
  std::int32_t kind = PHYSICS_KIND_OBJECT;
  // Sensor bodies: a box {x, top, width, height} (blocks, y up, relative to
  // the body) when sensorBox is set, else a circle of sensorRadius.
  bool sensorBox = false;
  float sensorRect[4] = {};
  float sensorRadius = 0.0f;
  EntityID sensorOwner = InvalidID;
  float gravityFactor = 1.0f;
  float floatRate = 0.0f;
  float floatAmount = 0.0f;
  bool useWideHitbox = false;
  bool shieldEnabled = false;
  std::uint32_t facingRight = 1;
  sf::Vector2f shieldSize{0.0f, 0.0f};
  sf::Vector2f shieldOffset{0.0f, 0.0f};
  b2Fixture* hitboxFixture = nullptr;
  b2Fixture* wideHitboxFixture = nullptr;
  b2Fixture* shieldFixture = nullptr;
  Pair pair;
  std::uint32_t pairInterpolation = 0;
  bool steppedDown = false;
  bool dropUnavailable = false;
  bool opened = false;
  std::int32_t solidContacts = 0;
  sf::Vector2f pendingVelocity{0.0f, 0.0f};
  bool hasPendingVelocity = false;
  sf::Vector2<double> position{0.0, 0.0};
  sf::Vector2f bodyVelocity{0.0f, 0.0f};
  float walkDistance = 0.0f;
  double walkLastX = -1.0;
  bool wasOnGround = false;
  bool landed = false;
  float lowestVy = 0.0f;
  float prevLowestVy = 0.0f;
  float jumpWindow = 300.0f;  // 0 for flying creatures (set by their creator)
  bool moveLeft = false;
  bool moveRight = false;
  bool moveDown = false;
  bool moveUp = false;
  bool jumpPressed = false;
  bool jumpRequested = false;
  bool jumpHeld = false;
  double moveFactor = 1.0;
  double jumpTimer = 0.0;
  double airTime = 0.0;
  double ladderTime = 0.0;
  bool coyoteBlocked = false;
  bool groundedBefore = false;
  bool jumpBoosting = false;
  bool hasPendingImpulse = false;
  sf::Vector2<double> pendingImpulse{0.0, 0.0};
  float knockbackTime = 0.0f;
  bool apexHang = false;
  float apexHangTime = 0.0f;
  bool offsetTweenRequest[2] = {false, false};
  b2Body* body = nullptr;
  b2Fixture* circleFixture = nullptr;
  sf::Vector2f freeSpaceSize{1.0f, 1.0f};
  b2Fixture* passiveFixture = nullptr;
  std::uint16_t passiveMask = 0;
  float passiveFriction = 0.0f;  // the passive fixture's own friction
  bool triggered = false;
  EntityID triggers[16] = {};
  float projectileRadius = 0.0f;
  EntityID projectileOwner = InvalidID;
  bool ignoreOwner = false;
  sf::Vector2f previousVelocity{0.0f, 0.0f};
  sf::Vector2<double> hitPoint{0.0, 0.0};
  sf::Vector2f hitNormal{0.0f, 0.0f};
  bool worldHitReported = false;
  bool asleepReported = false;
  bool worldObjectFlag = false;
  bool submerged = false;
  std::uint8_t fluidType = 0;
  std::int32_t heartContacts = 0;
  float stuckTime = 0.0f;
  std::int32_t footContacts = 0;
  std::int32_t headContacts = 0;
  std::int32_t ladderContacts = 0;
  std::int32_t cobwebContacts = 0;
  bool groundRecheck = false;
  float groundRecheckTime = 0.0f;
  bool platformsSolid = true;
  sf::Vector2<double> dropStart{0.0, 0.0};
  sf::Vector2f groundNormal{0.0f, 0.0f};
  std::int32_t leftEdgeContacts = 0;
  std::int32_t rightEdgeContacts = 0;
  std::int32_t leftBlockContacts = 0;
  std::int32_t rightBlockContacts = 0;
  FootContacts leftFoot = {};
  FootContacts rightFoot = {};
  FootContacts prevLeftFoot = {};
  FootContacts prevRightFoot = {};
  float stepUpCooldown = 0.0f;
  bool flying = false;
  sf::Vector2f steer{0.0f, 0.0f};
  bool swimmer = false;
  bool ragdollActive = false;
  RagdollPart ragdoll[5];  // head, spare, body (torso), item, shield
  float areaAABB[4] = {1.0f, 1.0f, 0.0f, 0.0f};  // min x, min y, max x, max y: empty
  // Polygon sets per sprite frame, keyed by PolygonCacheKey.
  std::unordered_map<std::uint64_t, std::vector<b2PolygonShape>> polygonCache;
  PolygonSet polygons;
  bool settles = false;
  double restTime = 0.0;
  ResourceID polygonCacheSprite{};
  std::int32_t polygonCacheFrame = -1;
  bool polygonCacheFlipped = false;
  vek::inlined_vector<b2Fixture*, 8> fixtures;
  bool pendingSubmerge = false;
  std::uint8_t pendingSubmergeFull = 0;
  std::uint8_t pendingSubmergeHead = 0;
  std::uint8_t pendingSubmergeFluid = 0;
  bool humanoidHold = false;
  bool humanoidClimbPose = false;
  // Humanoid control: `submerged` at the previous control step; a swimmer
  // that has just come out of the water may still jump off its surface.
  bool submergedBefore = false;
};

}  // namespace tq
