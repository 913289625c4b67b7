#pragma once
// tq::DecorationSystem: places decorations (plumes, flail heads, chest and
// back pieces) at an attach point of their carrier's current sprite frame,
// once a frame in phase 2. Rigid decorations follow the attach point
// exactly; hanging and driven ones get a small two-body physics entity of
// their own that chases the attach point, and show where it is. It also
// updates while the game is paused, so carried sprites stay on their
// carriers. Posts no events. Main thread only.

#include <string>

#include "tq/common/tween.h"
#include "tq/system/entity/componentsystem.h"

namespace tq {

struct Decoration;
struct Physics;
struct Renderable;

class DecorationSystem final : public ComponentSystem {
 public:
  bool handlesComponentType(int typeIndex) override;
  void onComponentEnabled(Entity& e, ComponentID id) override;
  void onComponentDisabled(Entity& entity, ComponentID id) override;
  void update(int phase, double dt) override;
  std::string getName() override { return "decoration system"; }

  // Where a carrier's attach point is: position (blocks), rotation (degrees)
  // and scale (a negative x mirrors) as in a Renderable's draw transforms;
  // `offset` is not used. Anchor -1 is the carrier's own draw transform. All
  // zero (scale too) when the carrier, its Renderable, its shown sprite or
  // the attach point is missing.
  static TweenState getAttachTransform(Entity& carrier, Renderable& renderable, int anchor);
  // The decoration's attach transform moved by its offset (x mirrored with
  // the carrier) and turned by its angle.
  static TweenState getOffsetTransform(Decoration& decoration);
  // The body's shown position, at most 0.125 blocks (0 with placement 0)
  // from its target.
  static sf::Vector2<double> leash(const Decoration& decoration, const Physics& physics);

 private:
  void createBody(Entity& entity, Decoration& decoration);
  void placeRigid(Entity& entity, Decoration& decoration, Renderable& renderable);
  void placeHanging(Entity& entity, Decoration& decoration, Renderable& renderable);
  void placeDriven(Entity& entity, Decoration& decoration, Renderable& renderable);
  void applyPlacement(Entity& entity, Decoration& decoration, Renderable& renderable);
};

}  // namespace tq
