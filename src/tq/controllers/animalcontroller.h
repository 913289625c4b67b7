#pragma once
// tq::AnimalController: the component system of every tq::Animal. Per frame
// it sets each animal up once its body exists, ages it, puts it to sleep far
// from the view and wakes it near, frees it when stuck, stuns it after
// damage, runs the movement routine of its mobility (walking, leaping,
// flying, darting, hovering, crawling, swimming or standing still), lets it
// bite the player, emote and fire lasers, and plays its tweens; it reacts to
// deaths, damage, landings, contact with the player and submersion. The
// routines steer through the Physics movement inputs only. Main thread only.
//
// Sources: animalcontroller.cpp (the system, the frame, lasers, the pose
// tween, debug states, startJump), animalsetup.cpp (species set-up),
// animalevents.cpp (events), animalmovement.cpp (the shared helpers and the
// walker, slug and immobile), animalflight.cpp (flyer, darter, hoverer,
// swimmer and their direction searches), animalleaping.cpp (the leaper, webs
// and spitting), projectilelaunchtable.cpp (the spit's launch table).

#include <cstdint>
#include <string>

#include <SFML/System/Vector2.hpp>

#include "tq/common/strongalias.h"
#include "tq/system/entity/componentsystem.h"

namespace tq {

class Entity;
struct Animal;
struct Mob;
struct Physics;
struct Renderable;
struct SpriteDriver;

// The first solid cell on each side of an animal, by its size.
struct WallScan {
  bool leftBlocked = false;
  bool rightBlocked = false;
  std::int32_t leftX = 0;
  std::int32_t leftY = 0;
  std::int32_t rightX = 0;
  std::int32_t rightY = 0;
};

class AnimalController final : public ComponentSystem {
 public:
  AnimalController();
  ~AnimalController() override;

  // ---- the component system and its frame (animalcontroller.cpp) ----
  bool handlesComponentType(int typeIndex) override;
  void onComponentEnabled(Entity& entity, ComponentID id) override;
  void onComponentDisabled(Entity& entity, ComponentID id) override;
  void update(int phase, double dt) override;
  void clearFrameState() override;
  void onEvent(EventType kind, void* record) override;  // animalevents.cpp
  std::string getName() override { return "animal controller"; }

  // The region editor's mode switch: 0 wander, 2 flee.
  void debugSetState(EntityID entity, int state);
  // There is a player and nothing hides it from animals.
  bool playerNoticeable() const;
  // Noticeable and not recovering from a hit.
  bool playerAttackable() const;
  void fireLaser(Entity& entity, sf::Vector2<double> aim);
  void updatePoseTween(Entity& entity, Animal& animal, double dt);
  // A startled animal's hop (the health system).
  void startJump(Entity& entity);

  // ---- species set-up (animalsetup.cpp) ----
  void setUpAnimal(Entity& entity, Animal& animal, Mob& mob);

  // ---- movement: shared helpers, walker, slug, immobile (animalmovement.cpp) ----
  void updateWalker(Entity& entity, Animal& animal, Mob& mob, double dt);
  void decideWalk(Entity& entity, Animal& animal, Mob& mob, Physics& physics, double dt);
  void applyWalk(Entity& entity, Animal& animal, Mob& mob, Physics& physics, double dt);
  void updateSlug(Entity& entity, Animal& animal, Mob& mob, double dt);
  void updateImmobile(Entity& entity, Animal& animal, Mob& mob, double dt);
  void stand(Entity& entity, Animal& animal);
  void startWalking(Entity& entity, Animal& animal, bool right);
  void startHop(Entity& entity, Mob& mob, Animal& animal);
  // The wandering walker's and slug's end of a show, wake, sleep or hop.
  void settleWanderAction(Entity& entity, Animal& animal);
  // Steps the fleeing and the hostile walker share (animalmovement.cpp).
  void showOrKeepHopping(Entity& entity, Mob& mob, Animal& animal);
  // Off the ground: stands, false. At a ledge (tested every 0.025 s): hops on
  // toward the wanted side, else stands.
  bool walkOnToward(Entity& entity, Mob& mob, Animal& animal, const Physics& physics, bool towardRight, double dt);
  // When the idle timer runs out: walks or hops off toward the wanted side.
  void setOffToward(Entity& entity, Mob& mob, Animal& animal, bool towardRight, bool near, bool noJumping);
  void hide(Entity& entity, Animal& animal);
  void emote(EntityID entity);
  void setAirAnimation(Entity& entity, Animal& animal, float vy);
  void playTakeoffEffects(Entity& entity, Mob& mob, Animal& animal, float volume);
  void resetTwoStep(Entity& entity, Animal& animal);
  double walkStyleFactor(Entity& entity, Animal& animal, double dt);

  // ---- flight and swimming (animalflight.cpp) ----
  void updateFlyer(Entity& entity, Animal& animal, Mob& mob, double dt);
  void updateDarter(Entity& entity, Animal& animal, Mob& mob, double dt);
  void updateHoverer(Entity& entity, Animal& animal, Mob& mob, double dt);
  void updateSwimmer(Entity& entity, Animal& animal, Mob& mob, double dt);

  // ---- leaping and spitting (animalleaping.cpp) ----
  void updateLeaper(Entity& entity, Animal& animal, Mob& mob, double dt);

  // ---- members ----
  bool mHasPlayer = false;  // written by the region scene every world step
  EntityID mPlayerId = InvalidID;
  sf::Vector2<double> mPlayerPosition{0.0, 0.0};
};

// ---- helpers (animalmovement.cpp; the vector helpers are common/angles.h's) ----
int EmoteSoundToSfx(int emoteSound);
WallScan ScanForWalls(Entity& entity);
// An element picked with rand() mod count; the first of a range of one.
sf::Vector2i PickRandomCell(const sf::Vector2i* first, const sf::Vector2i* last);

// ---- direction searches (animalflight.cpp) ----
sf::Vector2<double> FindFlightDirection(double x, double y, double dx, double dy, double reach);
sf::Vector2<double> FindDartDirection(double x, double y, double dx, double dy, double reach);

// ---- sprites (animalcontroller.cpp, animalsetup.cpp) ----
// The world point of the first attach point of the driver's current frame
// (the muzzle, or a charger's front); the drawn position without one.
sf::Vector2<double> GetSpriteMuzzlePosition(Renderable& renderable, SpriteDriver& driver);
void AttachToParentSprite(EntityID parent, EntityID child);

// Test hooks: the 2-second tick starts afresh and the fifth-of-a-second tick
// reads the given clock (seconds since some start; null: a real clock).
void ResetAnimalTimersForTests();
void SetAnimalClockForTests(double (*now)());

}  // namespace tq
