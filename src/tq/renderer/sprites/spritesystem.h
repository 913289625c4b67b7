#pragma once
// tq::SpriteSystem: the component system of tq::SpriteDriver, an entity's
// animated sprite. Once a frame (phase 2) it advances every driver by at most
// one frame, ends play-once animations (removing the entity when asked),
// turns projectiles to face their flight, and offers the operations by which
// controllers, items, mobs and world objects start and steer animations.
// Main thread only.

#include <string>

#include "tq/common/fourcc.h"
#include "tq/common/strongalias.h"
#include "tq/system/entity/componentsystem.h"

namespace tq {

struct SpriteDriver;

class SpriteSystem : public ComponentSystem {
 public:
  SpriteSystem() = default;
  ~SpriteSystem() override = default;

  bool handlesComponentType(int typeIndex) override;
  void onComponentEnabled(Entity& entity, ComponentID id) override;
  void onComponentDisabled(Entity& entity, ComponentID id) override;
  void update(int phase, double dt) override;
  std::string getName() override;

  // Whether the entity's driver has the animation; the entity must have one.
  bool hasAnimation(EntityID entity, FourCC animation);
  // Starts the animation at frame 0; returns play (false without a driver).
  bool setAnimation(EntityID entity, FourCC animation, bool play);
  static void setAnimation(SpriteDriver& driver, FourCC animation, bool play);
  void setAnimationSpeed(EntityID entity, double speed);
  // The renderable's horizontal scale: -|x| when flipped, |x| when not.
  void setFlipped(EntityID entity, bool flip);
  void playOnce(EntityID entity, bool flag);
  // Frame f of the current animation, wrapped into its frames.
  static void setFrame(SpriteDriver& driver, int frame);
  void setFrame(EntityID entity, int frame);
  bool isPlayingOnce(EntityID entity);
  void setRemoveOnAnimationEnd(EntityID entity);

  double time() const { return mTime; }

 private:
  void initialise(Entity& entity, SpriteDriver& driver);
  void turnToFlight(Entity& entity, SpriteDriver& driver);

  double mTime = 0.0;  // seconds of unpaused updates
};

}  // namespace tq
