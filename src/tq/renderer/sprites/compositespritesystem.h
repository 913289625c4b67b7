#pragma once
// tq::CompositeSpriteSystem: the component system of tq::CompositeDriver, a
// figure drawn from several part entities (a humanoid body, a multi-part
// creature). It has no per-frame work of its own beyond its clock: the parts
// animate through the sprite system and are placed by the render system. The
// free functions below address one part of a composite entity by index, for
// the controllers, the combat and health code and the mobs. Main thread only.
//
// Every part function returns its default at once for a negative index, and
// warns "Entity <id> has no CompositeDriver!" and returns its default when the
// entity has no driver. An index at or past the part count is treated like a
// negative one.

#include <string>

#include <SFML/System/Vector2.hpp>

#include "tq/common/fourcc.h"
#include "tq/common/strongalias.h"
#include "tq/system/entity/componentsystem.h"

namespace tq {

struct SpriteMap;

class CompositeSpriteSystem : public ComponentSystem {
 public:
  CompositeSpriteSystem() = default;
  ~CompositeSpriteSystem() override = default;

  bool handlesComponentType(int typeIndex) override;
  void onComponentEnabled(Entity& entity, ComponentID id) override;
  void update(int phase, double dt) override;
  std::string getName() override;

  double time() const { return mTime; }

 private:
  double mTime = 0.0;
};

int GetCompositePartIndex(EntityID entity, const std::string& name);
void SetCompositePartSprite(EntityID entity, int part, const SpriteMap& map);
FourCC GetCompositePartAnimation(EntityID entity, int part);
void SetCompositePartAnimation(EntityID entity, int part, FourCC animation);
int GetCompositePartFrame(EntityID entity, int part);
void SetCompositePartFrame(EntityID entity, int part, int frame);
void SetCompositePartSpeed(EntityID entity, int part, double speed);
void SetCompositePartPlaying(EntityID entity, int part, bool playing);
void SetCompositePartPlayOnce(EntityID entity, int part, bool once, bool flag);
bool IsCompositePartFlipped(EntityID entity, int part);
void SetCompositePartFlipped(EntityID entity, int part, bool flipped);
void UpdateCompositePartFlipY(EntityID entity, int part);
double GetCompositePartRotation(EntityID entity, int part);
void SetCompositePartRotation(EntityID entity, int part, double degrees);
void SetCompositePartShown(EntityID entity, int part, bool shown);
EntityID GetCompositePartEntity(EntityID entity, int part);

// Hangs entity `it` on a part: its renderable follows the part entity from
// the render system's next set-up.
void AttachToCompositePart(EntityID entity, int part, EntityID it, int depthOffset, bool asDelegate, int attachPoint);
// The world position (blocks) of a pivot of the part's current frame, or
// fallback when the part is not seen or has no such pivot; pivot -1 is the
// part's render position.
sf::Vector2<double> GetCompositePartPoint(EntityID entity, int part, int pivot, sf::Vector2<double> fallback);

}  // namespace tq
