// A world object's record and state: the item it yields, its WorldObject,
// sign texts, mirroring and wall shift, sensors, recipe list, collision box,
// the cells that hold it and what it blocks.

#include "tq/game/worldobjectentities.h"

#include "tq/component/worldobject.h"
#include "tq/system/entity.h"

namespace tq {

void AddDroppedItem(WorldObjectBuild& /*build*/) {}
void SetUpWorldObjectRecord(WorldObjectBuild& /*build*/) {}
void SetSignText(WorldObjectBuild& /*build*/) {}
void ApplyFlipOrWallShift(WorldObjectBuild& /*build*/) {}
void SetSensorTarget(WorldObjectBuild& /*build*/) {}
void AddSensors(WorldObjectBuild& /*build*/) {}
void SetRecipeList(WorldObjectBuild& /*build*/) {}
void SetCollisionBox(WorldObjectBuild& /*build*/) {}

void AppendExtraCells(WorldObjectBuild& build) {
  if (!build.entity.has<WorldObject>()) return;
  WorldObject& object = build.entity.get<WorldObject>();
  for (const sf::Vector2<int>& cell : build.extraCells) {
    object.extraAttachCells.push_back(sf::Vector2u(static_cast<unsigned>(cell.x), static_cast<unsigned>(cell.y)));
  }
}

void AddWallBackingCells(WorldObjectBuild& /*build*/) {}
void SetFogAndFluidBlocking(WorldObjectBuild& /*build*/) {}

}  // namespace tq
