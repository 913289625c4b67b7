#pragma once
// tq::MyContactListener: hears Box2D's contacts during a world step. It never
// posts events itself: it counts contacts into the Physics components by
// fixture kind (movement control reads the counters), decides in pre-solve
// which one-way platform and projectile contacts are off for the step, and
// appends short records to its lists, which the physics system turns into
// events after the steps and then empties.

#include <cstdint>
#include <string>
#include <vector>

#include <box2d/b2_world_callbacks.h>

#include "tq/physics/physicssystem.h"

class b2Contact;
class b2Fixture;
struct b2ContactImpulse;
struct b2Manifold;

namespace tq {

struct EntityPair {
  EntityID first = InvalidID;
  EntityID second = InvalidID;
};

struct ProjectileHit {
  EntityID projectile = InvalidID;
  b2Fixture* fixture = nullptr;
};

// A contact's two fixtures ordered by kind (unsigned; fixture A first when
// equal).
struct OrderedFixtures {
  b2Fixture* low = nullptr;
  b2Fixture* high = nullptr;
  std::uint32_t lowKind = 0;
  std::uint32_t highKind = 0;
  // Fixture B had the smaller kind.
  bool swapped = false;
};
OrderedFixtures OrderContactFixtures(b2Contact* contact);

class MyContactListener : public b2ContactListener {
 public:
  static constexpr std::size_t kReserved = 256;

  MyContactListener();
  ~MyContactListener() override;

  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
  void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

  // Drops every record naming the entity; the others keep their order.
  void removeEntity(EntityID entity);
  // Empties all nine lists.
  void clearLists();

  std::vector<EntityPair> mPickupBegins;
  std::vector<EntityPair> mPickupEnds;
  std::vector<ContactRecord> mCollisions;
  std::vector<ContactRecord> mCollisionEnds;
  std::vector<ContactRecord> mFootOnEntity;
  std::vector<ContactRecord> mOverlaps;
  std::vector<ProjectileHit> mProjectileHits;
  std::vector<EntityPair> mSensorBegins;
  std::vector<EntityPair> mSensorEnds;

  // A failed check found inside a callback (the first one; empty: none).
  // Raising it there would unwind through the world step and leave the world
  // locked, so the physics system raises it once the step has returned.
  std::string mPendingGameError;

 private:
  // Keeps the first failed check of the step.
  void recordGameError(const char* text);
};

}  // namespace tq
