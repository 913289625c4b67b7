// How a world object lives, burns and shines: health, smoke, flames,
// moonstone glow, light, glow and draw flags, overlays, beams and the detail
// level.

#include "tq/game/worldobjectentities.h"

namespace tq {

void ApplyHealthOrIndestructible(WorldObjectBuild& /*build*/) {}
void AddForgeSmoke(WorldObjectBuild& /*build*/) {}
void AddEnvironmentReactionAndFlames(WorldObjectBuild& /*build*/) {}
void AddMoonstoneGlow(WorldObjectBuild& /*build*/) {}
void AddObjectLight(WorldObjectBuild& /*build*/) {}
void AddGlowAndDrawFlags(WorldObjectBuild& /*build*/) {}
void AddAdditiveOverlay(WorldObjectBuild& /*build*/) {}
void AddLightBeams(WorldObjectBuild& /*build*/) {}
void SetDetailLevel(WorldObjectBuild& /*build*/) {}

}  // namespace tq
