#pragma once
// tq::EffectSystem: gives status effects their meaning. ApplyStatusEffect
// events put a status into the target's Effectable; the system applies it in
// its next phase-2 update (healing, damage over time, fire, freezing,
// curses, light, resistances, movement, screen effects, companions ...),
// re-applies it on its own timer, posts its removal when its time is up and
// undoes it when a RemoveStatusEffect event arrives. Shows the player's
// statuses in the heads-up display. Main thread only.

#include <deque>
#include <string>

#include <SFML/System/Vector2.hpp>

#include "tq/common/strongalias.h"
#include "tq/renderer/colourlevels.h"
#include "tq/system/entity/componentsystem.h"

namespace tq {

struct Effectable;
struct Health;
struct Status;

class EffectSystem final : public ComponentSystem {
 public:
  bool handlesComponentType(int typeIndex) override;
  void onComponentEnabled(Entity& entity, ComponentID id) override;
  void update(int phase, double dt) override;
  void onEvent(EventType kind, void* record) override;
  std::string getName() override { return "effect system"; }

  int mNextStatusId = 1;
  // Colour levels and distortion switches saved by the screen effects,
  // restored when they end; they live as long as the system.
  std::deque<ColourLevels> mColourLevelsStack;
  std::deque<bool> mDistortionStack;

  // What one application of a status works with; filled by applyEffect's
  // common part and handed to the per-type work.
  struct Application {
    Entity& entity;
    Effectable& effectable;
    Status& status;
    bool isPlayer;   // the entity has a PlayerControl
    bool first;      // the status has not been applied before
    bool takesHold;  // the resistance roll of this application
    bool show;       // the status may appear in the heads-up display
  };

  void applyEffect(Entity& entity, Effectable& effectable, Status& status);
  void removeEffect(Entity& entity, Effectable& effectable, Status& status);
  bool takesHold(Status& status, Entity& entity, Effectable& effectable);
  void showStatusNotice(Status& status, int statusId, bool show, bool notify, const std::string& word,
                        const std::string& altName, EntityID entity);
  // The notice of an application under its default word: shown when the
  // application may show and the entity is the player.
  void notice(const Application& a, const std::string& word);
  void notice(const Application& a, const std::string& word, bool notify);
  EntityID spawnAttachedMob(Status& status, Entity& entity, ResourceID mob, sf::Vector2<double> at);
  bool burnWornItem(Entity& entity, int slot);
  void applyKnockback(EntityID entity, sf::Vector2f direction, double strength);
  void updateLight(Entity& entity, Effectable& effectable, int excludedStatusId);
  void updateWounds(Entity& entity, Effectable& effectable, Health& health, int excludedStatusId);

  // The per-type work and the undoing of the statuses that change movement,
  // light, breath, resistances, wounds and the screen
  // (effectsystem_modifiers.cpp); another: a status of the same type other
  // than this one remains.
  void applyModifier(const Application& a);
  void removeModifier(Entity& entity, Effectable& effectable, Status& status, bool another);

  // The per-type work of the statuses that hurt, heal, burn, freeze, curse
  // or bring companions (effectsystem_harm.cpp, effectsystem_spawns.cpp).
  void applyHeal(const Application& a);
  void applyDamage(const Application& a);
  void applyBleed(const Application& a);
  void applyIgnite(const Application& a);
  void applyFreeze(const Application& a);
  void applyPoison(const Application& a);
  void applyCurse(const Application& a);
  void applyUncurse(const Application& a);
  void applyHaggle(const Application& a);
  void applyPoisonous(const Application& a);
  void applyHellfire(const Application& a);
  void applyPolymorph(const Application& a);
  void applyButterflies(const Application& a);
};

}  // namespace tq
