#pragma once
// tq::PhysicsSystem: the component system that gives entities rigid bodies.
// It owns the Box2D world of the current region, the contact listener, the
// static block collision of the inner chunks and the fixed-step clock: phase
// 0 collects the active Physics components, phase 1 creates missing bodies
// and steps the world at 30 Hz (at most two steps a frame), phase 2 moves the
// entities to positions interpolated between the last two steps and reports
// landings. Contacts become events on the system's own stream after the
// steps. Main thread only.
//
// The work is split by file: physicssystem.cpp (the system and the fixed
// step), physicsoperations.cpp (operations on entities), physicsupkeep.cpp
// (body upkeep, pickup scan, free spots), mycontactlistener.cpp (contacts and
// their events), physicsblocks.cpp (block collision), physicssystem_create.cpp
// (body creation), physicsshapetests.cpp (precise tests, submersion),
// physicssystem_control.cpp and physicssystem_control_bodies.cpp (movement
// control), physicsbullets.cpp (bullets).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/common/strongalias.h"
#include "tq/physics/fixturereach.h"
#include "tq/physics/physicsdrawdata.h"
#include "tq/physics/physicsparticles.h"
#include "tq/system/entity/componentsystem.h"
#include "vek/inlined_vector.h"

class b2Body;
class b2Fixture;
class b2World;

namespace tq {

class Entity;
class FluidView;
class MeleeShapeCallback;
class MyContactListener;
class RenderContext;
class World;
struct GraphicsSettings;
struct Physics;
struct WorldChunk;

// An entity collision to report: {first, second, velocity, tries}; also the
// foot-on-entity and overlap records (first two fields used).
struct ContactRecord {
  EntityID first = InvalidID;
  EntityID second = InvalidID;
  float vx = 0.0f;
  float vy = 0.0f;
  std::int32_t tries = 0;
};

class PhysicsSystem final : public ComponentSystem {
 public:
  static constexpr double kFixedStep = 1.0 / 30.0;
  // In the air, a held direction adds this to the sideways speed each step.
  static constexpr double kAirControlPush = 1.5;
  static constexpr int kMaxStepsPerFrame = 2;
  static constexpr double kMaxFrameTime = 0.25;
  static constexpr double kSubStep = 1.0 / 120.0;
  // Chunk4 groups (4 x 4 cells) per chunk side.
  static constexpr int kGroupsPerChunk = 64;

  // The static bodies of one inner chunk's Chunk4 groups, slot gy * 64 + gx;
  // the Box2D world owns the bodies.
  struct Chunk4Table {
    b2Body* slots[kGroupsPerChunk * kGroupsPerChunk] = {};
  };

  // An entity pair found by the pickup scan: {other, item}.
  struct PickupPair {
    EntityID other = InvalidID;
    EntityID item = InvalidID;
  };

  PhysicsSystem();
  ~PhysicsSystem() override;
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  // ---- component system and fixed step ----
  bool handlesComponentType(int typeIndex) override;
  void onComponentEnabled(Entity& entity, ComponentID id) override;
  void onComponentDisabled(Entity& entity, ComponentID id) override;
  void update(int phase, double dt) override;
  void clearFrameState() override;
  void onEvent(EventType kind, void* record) override;
  std::string getName() override { return "physics system"; }

  // Velocity and position iterations from the core's graphics settings.
  void applyIterationSettings();
  void onGraphicsSettingsChanged(const GraphicsSettings& previous, const GraphicsSettings& current);
  // A new Box2D world (and contact listener) for the core's world.
  void resetWorld();
  // Creates the body (or bodies) of one component by its kind.
  void initialiseBody(Entity& entity, Physics& physics);
  // The hitbox, solid and platform rectangles of the component as fixtures.
  void addHitboxRect(Entity& entity, const sf::FloatRect& rect);
  void addSolidRect(Entity& entity, const sf::FloatRect& rect);
  void addPlatformRect(Entity& entity, const sf::FloatRect& rect);

  b2World* bodyWorld() const { return mBodyWorld.get(); }
  MyContactListener* contactListener() const { return mContactListener.get(); }

  World* mWorld = nullptr;
  int mVelocityIterations = 8;
  int mPositionIterations = 3;
  std::unique_ptr<b2World> mBodyWorld;
  std::unique_ptr<MyContactListener> mContactListener;
  double mAlpha = 1.0;
  bool mSteppedThisFrame = false;
  double mTime = 0.0;
  double mAccumulator = 0.0;
  int mWorldChunksWide = 0;
  int mWorldChunksHigh = 0;
  std::unique_ptr<Chunk4Table> mPhysicsChunks[3][3];
  bool mWorldBuilt = false;
  int mStepsThisFrame = 1;
  double mScanCountdown = 1.0;
  std::vector<PickupPair> mPendingPickups;
  std::vector<Physics*> mActive;

  // ---- contacts and their events ----
  // The frame-end passes, in this order after the steps.
  void processPickups();
  void processSensors();
  void processCollisions();
  // RemovedEntity and KillEntity: sensors forget the entity; a sensor whose
  // owner it was dies with it.
  void onEntityGone(EntityID entity);

  // Entity collisions waiting for their projectile's swept test. The step
  // copies them into the listener's collisions at the start of a frame;
  // processCollisions refills it.
  std::vector<ContactRecord> mRetryCollisions;
  // A waiting collision is dropped after this many further frames.
  static constexpr std::int32_t kMaxCollisionRetries = 500;
  // The block a projectile's world contact hit, found by a small fan of rays
  // towards its hit point; posts ProjectileWorldCollision once.
  void reportProjectileWorldHit(EntityID entity, Physics& projectile);

  // ---- operations on entities (free functions in physicsoperations.h) ----
  void applyAngularImpulse(EntityID entity, double impulse);
  void setPassivePlatformCollisionFixtureActive(EntityID entity, bool active);
  // Puts back the filter every fixture of the entity's body was made with.
  void resetBodyFilters(EntityID entity);

  // ---- body upkeep ----
  void destroyBody(b2Body* body);
  // Pairs every body whose pickup-capable sensor overlaps the item's pickup
  // sensor with the item (mPendingPickups).
  void collectPickupSensorOverlaps(Entity& item, Physics& physics);

  // ---- block collision ----
  void buildStaticWorld();
  void createSolidChunk4(const WorldChunk& chunk, int cx, int cy, int gx, int gy);
  void createCellChunk4(const WorldChunk& chunk, int cx, int cy, int gx, int gy);
  // The body of one group by its cells: merged, per cell, or none for air.
  void buildChunk4Group(const WorldChunk& chunk, int cx, int cy, int gx, int gy);
  // Rebuilds the groups at x - 4, x and x + 4 in row y after a block change.
  void rebuildChunk4Groups(int x, int y);

  // ---- body creation ----
  void createHumanoidBody(Entity& entity, Physics& physics, bool mobVariant);
  void createCreatureBody(Entity& entity, Physics& physics);
  void createCritterBody(Entity& entity, Physics& physics);
  void createProjectileBody(Entity& entity, Physics& physics);
  void createSensorBody(Entity& entity, Physics& physics);
  void createObjectBody(Entity& entity, Physics& physics);
  void createStaticObjectBody(Entity& entity, Physics& physics);
  void createPairBody(Physics& physics);
  void createRagdoll(Entity& entity, Physics& physics);

  // ---- movement control, particles and bullets ----
  // The fixed step's movement dispatch calls the controller of each body's
  // kind once per step (physicssystem_control.cpp for humanoids and walking
  // creatures, physicssystem_control_bodies.cpp for the others).
  void controlHumanoid(Entity& entity, Physics& physics, double dt);
  void controlWalker(Entity& entity, Physics& physics, double dt);
  void controlFlyer(Physics& physics, double dt);
  void controlProjectile(Physics& physics);
  void settleObject(Physics& physics, double dt);
  void controlPair(Physics& physics);
  void updateParticles(double dt);

  // ---- queries and ray casts ----
  // Coordinates in blocks, y up. Rays pass through one-way platforms,
  // ladders, cobwebs and mineable decorations unless told otherwise.
  using EntityList = vek::inlined_vector<EntityID, 8>;
  // Whether blocks (or entity fixtures that join them) lie on the segment; a
  // zero-length segment is never blocked.
  bool rayCastWorld(double x0, double y0, double x1, double y1);
  // The fraction of the nearest blocking fixture along the segment, or -1
  // (also for a zero-length segment).
  double rayCastWorldFraction(bool skipPassable, EntityID ignore, double x0, double y0, double x1, double y1);
  // Whether a blocking fixture overlaps the box (x, y)-(x + w, y + h).
  bool queryWorldBlocked(double x, double y, double w, double h);
  // Interactive world objects within r of the point; an object with two
  // hitboxes may be listed twice.
  EntityList queryInteractables(bool precise, double x, double y, double r);
  // Creatures and items at the point (each once).
  EntityList queryEntitiesAtPoint(bool precise, double x, double y, double r);
  // Creatures and items whose hitboxes reach into the middle of the cell.
  EntityList queryEntitiesInBlock(unsigned x, unsigned y);

  // ---- fixed step internals ----
 private:
  enum class RectFixture { Hitbox, Solid, Platform };
  void stepFrame(double dt);
  void prepareStep(Physics& physics);
  // Repairs a body whose velocity or position is not finite.
  void checkFinite(Physics& physics, b2Body* body);
  void dispatchMovement(Entity& entity, Physics& physics);
  void updateGround(Physics& physics);
  // Snaps a humanoid leaving a slope onto the full block below; true when it did.
  bool stepDown(Physics& physics, b2Body* body);
  void checkStuck(Physics& physics, double dt);
  // A failed check the contact listener kept during the step.
  void raisePendingGameError();
  void interpolate();
  void interpolatePair(Physics& physics);
  void countWalk(Physics& physics, double x);
  void addRectFixture(Entity& entity, const sf::FloatRect& rect, RectFixture which);
  void onBlockChanged(int x, int y);

  // ---- physics particles ----
  // Debris, sparks and splashes: plain records in a ring the renderer draws,
  // moved by updateParticles, never Box2D bodies. A full ring overwrites its
  // oldest particle.
 public:
  using Particle = PhysicsParticle;
  // A plain particle of 0.125 x 0.125 blocks.
  void addParticle(sf::Color colour, double x, double y, float vx, float vy);
  // One fluid drop of the fluid kind.
  void spawnParticle(std::uint8_t fluidKind, double x, double y, float vx, float vy);
  // The pieces of a broken block at the cell; density (0..16) sets how many.
  void spawnBlockDebris(unsigned cellX, unsigned cellY, sf::Color colour, int density);
  // A burst of count particles around (x, y) flying off at about speed; more
  // than MaxNumberOfParticles is a game error and spawns nothing.
  void spawnParticles(float speed, int count, sf::Color colour, bool sticky, double x, double y, float width,
                      float height);
  // Slots, the oldest's index and the count.
  PhysicsParticleRing mParticles;

 private:
  // The next slot with age 0 and active set; the other fields are the
  // spawner's to fill.
  Particle& claimParticle();
  // A particle that entered a solid block bounces off it or stops.
  void bounce(Particle& particle);

  // ---- bullets ----
  // Shots are plain records the fixed step moves four times per step and
  // tests against hitboxes, blocks and fluids with rays; hits become
  // BulletEntityCollision, BulletWorldCollision and BulletFluidCollision
  // events. The array is kept dense: live records are the first
  // mBulletCount, and removal moves the last record into the gap.
 public:
  using Bullet = PhysicsBullet;
  static constexpr int kMaxBullets = 512;
  // Velocity in the caller's units; the shot flies at a tenth of it. Dropped
  // silently when all slots are taken.
  void spawnBullet(int type, EntityID owner, float level, EntityID sourceItem, double x, double y, float vx, float vy,
                   float wavyness);
  void updateBullets(double dt);

  std::array<Bullet, kMaxBullets> mBullets{};
  int mBulletCount = 0;
  // 0..3, advanced per update: a shot checks for fluids on one sub-step in four.
  int mBulletPhase = 0;
  // Where shots read fluid cells; null: the core's fluid manager.
  const FluidView* mBulletFluids = nullptr;

 private:
  // Where the tree holds blocks and hitboxes the shots' tests may meet,
  // around the live shots: taken once for the sub-steps of a fixed step
  // (nothing moves the tree between them), or by updateBullets when called
  // alone; not taken for a few shots.
  FixtureReach mBulletReach;
  void takeBulletReach();
  // One live record's sub-step after its wobble; false when it is done
  // without the fluid check.
  bool moveBullet(Bullet& bullet, double dt);
  // The entity and world tests of the segment p0 -> p1; false when the
  // record is done without the fluid check.
  bool hitTestBullet(Bullet& bullet, const sf::Vector2f& p0, const sf::Vector2f& p1);
  void fluidTestBullet(Bullet& bullet, const sf::Vector2f& p0, const sf::Vector2f& p1);

  // ---- melee tests ----
 public:
  // One entity a stroke touched: the hit point and surface normal (blocks;
  // the normal is zero when the stroke started inside the entity or no finer
  // test applied).
  struct MeleeTestResult {
    EntityID entity = InvalidID;
    double x = 0.0;
    double y = 0.0;
    double nx = 0.0;
    double ny = 0.0;
  };
  // Owned by the caller; an entity is listed at most once.
  using MeleeResults = vek::inlined_vector<MeleeTestResult, 256>;
  using MeleeBoxResults = vek::inlined_vector<EntityID, 16, true>;

  // One stroke from start to end (blocks, y up); appends to results. A
  // stroke that starts inside a solid block finds nothing.
  void meleeTestSegment(MeleeShapeCallback& callback, MeleeResults& results, const float start[2],
                        const float end[2], bool debugDraw);
  // A fan of strokes around angle (radians, counter-clockwise from +x): rays
  // -(n/2) .. n/2, each reaching from 0.2 length behind (x, y) to a length
  // ahead of it, spread across width.
  void meleeTestArc(double angle, EntityID attacker, double x, double y, double width, double length,
                    MeleeResults& results, bool staticMaskZero, bool debugDraw, int n);
  // Parallel strokes of the given length along angle, spread over 1.3 width.
  void meleeTestSweep(double angle, EntityID attacker, double x, double y, double width, double length,
                      MeleeResults& results, bool staticMaskZero, bool debugDraw, int n);
  // Every entity the box (x, y)-(x + w, y + h) touches.
  void meleeTestBox(MeleeBoxResults& results, EntityID attacker, double x, double y, double w, double h);
};

// The world centre of the entity's body (blocks); (0, 0) without a live body.
sf::Vector2<double> GetBodyPosition(Entity& entity, Physics& physics);
sf::Vector2<double> GetEntityBodyPosition(EntityID entity);
// The body centre of an entity with a Physics component, else its position.
sf::Vector2<double> GetBodyOrEntityPosition(Entity& entity);

// The world box of the body's first Hitbox or Pickupable fixture (not the
// wide hitbox or the shield): left, top (the upper y; blocks, y up), width,
// height; all zero for a component without a body.
sf::Rect<double> GetPhysicsBounds(const Physics& physics);

// The half-size of a humanoid body's heart sensor, a box at the body's centre
// (the body of the given size, blocks). A block touching it buries the body.
sf::Vector2f HumanoidHeartHalfSize(const sf::Vector2f& bodySize);
// Whether a solid block placed in the cell (x, y) would touch the heart
// sensor of the humanoid's body, as the contacts count touching (the shapes'
// skins included), from where the body is now along the way it goes before
// the block is solid; false for a component without a humanoid body.
bool HeartWouldTouchCell(const Physics& physics, int x, int y);

// Whether the entity's body touches an enemy's attack fixture with its
// sensory body (touching or only overlapping boxes).
bool IsInContactWithEnemy(EntityID entity);

// The box around an active ragdoll's torso and head, grown 2.5 times about
// its centre; all zero without one.
struct RagdollBounds {
  double x = 0.0;  // centre
  double y = 0.0;
  double halfWidth = 0.0;
  double halfHeight = 0.0;
};
RagdollBounds GetRagdollBounds(EntityID entity);

// Draws every fixture of the physics world that overlaps the box from lower
// to upper (world blocks, y up) into the context, in its current view.
void DrawPhysicsFixtures(RenderContext& context, const sf::Vector2<double>& lower, const sf::Vector2<double>& upper);

}  // namespace tq
