// The completing steps of world objects that are not built yet: each leaves
// the entity as the common road made it. Listed in core_systems.cpp with the
// other calls not built yet.

#include "tq/game/worldobjectentities.h"

namespace tq {

// ---- interactive ----
void SetUpInteractiveParts(const WorldObjectBuild& /*build*/) {}
void AddDoorBodies(const WorldObjectBuild& /*build*/) {}
void AddInternalDoorEmitterAndIcons(const WorldObjectBuild& /*build*/) {}

// ---- light, fire and glow ----
void ApplyHealthOrIndestructible(const WorldObjectBuild& /*build*/) {}
void AddForgeSmoke(const WorldObjectBuild& /*build*/) {}
void AddEnvironmentReactionAndFlames(const WorldObjectBuild& /*build*/) {}
void AddMoonstoneGlow(const WorldObjectBuild& /*build*/) {}
void AddObjectLight(const WorldObjectBuild& /*build*/) {}
void AddGlowAndDrawFlags(const WorldObjectBuild& /*build*/) {}
void AddAdditiveOverlay(const WorldObjectBuild& /*build*/) {}
void AddLightBeams(const WorldObjectBuild& /*build*/) {}
void SetDetailLevel(const WorldObjectBuild& /*build*/) {}

// ---- state, signs and sensors ----
void AddDroppedItem(const WorldObjectBuild& /*build*/) {}
void SetUpWorldObjectRecord(const WorldObjectBuild& /*build*/) {}
void SetSignText(const WorldObjectBuild& /*build*/) {}
void ApplyFlipOrWallShift(const WorldObjectBuild& /*build*/) {}
void SetSensorTarget(const WorldObjectBuild& /*build*/) {}
void AddSensors(const WorldObjectBuild& /*build*/) {}
void SetRecipeList(const WorldObjectBuild& /*build*/) {}
void SetCollisionBox(const WorldObjectBuild& /*build*/) {}
void AddWallBackingCells(const WorldObjectBuild& /*build*/) {}
void SetFogAndFluidBlocking(const WorldObjectBuild& /*build*/) {}

}  // namespace tq
