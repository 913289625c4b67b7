#pragma once
// World objects as entities: the item factory's createWorldObject turns one
// placement record (world/worldobjectinfo.h) into a door, chest, sign, torch,
// support or decoration of the world-object table. The common road chooses
// the sprite, finds the further blocks that hold the object, places it by its
// attachment (placedobjects.h) with every refusal, picks the animation that
// faces away from its anchor and names it; the steps below complete the
// entity by the type's flags, in the order CreateWorldObject runs them.

#include "tq/common/fourcc.h"
#include "tq/common/strongalias.h"
#include "vek/inlined_vector.h"

#include <SFML/System/Vector2.hpp>

namespace tq {

class Entity;
struct WOInfo;
struct WorldObjectInfo;

// A stub kept for the debug spawner: warns that it is deprecated and makes
// nothing (the invalid id).
EntityID TryCreateAttachedTurret();

// The animation a placed world object shows: by its attachment, facing away
// from its anchor (direction as AttachDirection gives it). False when the
// entity's sprite map is not loaded: then it warns and queues the entity for
// removal, since an object that cannot be drawn must not stay in the world.
// An entity without a SpriteDriver keeps "wrld".
bool ChooseWorldObjectAnimation(Entity& entity, const WOInfo& info, int direction, FourCC& animation);

// What the completing steps know of the object being built; the steps note
// here what later steps need.
struct WorldObjectBuild {
  Entity& entity;
  const WOInfo& info;
  const WorldObjectInfo& record;  // world cells
  ResourceID sprite;
  int direction = 1;  // the anchor's side (AttachDirection)
  FourCC animation;   // chosen by ChooseWorldObjectAnimation
  // The further foreground cells that hold it, appended to attachCells after
  // a door's own.
  vek::inlined_vector<sf::Vector2<int>, 8> extraCells;
  // The cell its wall backing is measured from: the record's, or the cell
  // a wall object was shifted into (ApplyFlipOrWallShift).
  sf::Vector2<int> backingCell{0, 0};
  // Sensors came from the sprite map's rectangles (AddSensors): such an
  // object is always drawn (SetDetailLevel).
  bool spriteSensorsMade = false;
};

// The interaction kind of the entity's Interactive, 0 without one.
int InteractiveKindOf(Entity& entity);

// ---- interactive (worldobjectinteractive.cpp) ----
// Inventories, keys, locks, region links and states by interactive type.
void SetUpInteractiveParts(WorldObjectBuild& build);
// The bodies that close a door's column or a hatch's row.
void AddDoorBodies(WorldObjectBuild& build);
// A checkpoint's glow emitter, dark until it is lit; run by
// AddGlowAndDrawFlags right after the inherited glow.
void AddCheckpointParticles(WorldObjectBuild& build);
// The internal door's emitter and the interaction icons.
void AddInternalDoorEmitterAndIcons(WorldObjectBuild& build);

// ---- light, fire and glow (worldobjectlight.cpp) ----
void ApplyHealthOrIndestructible(WorldObjectBuild& build);
void AddForgeSmoke(WorldObjectBuild& build);
void AddEnvironmentReactionAndFlames(WorldObjectBuild& build);
void AddMoonstoneGlow(WorldObjectBuild& build);
void AddObjectLight(WorldObjectBuild& build);
// Glow, checkpoint crystals and draw flags.
void AddGlowAndDrawFlags(WorldObjectBuild& build);
void AddAdditiveOverlay(WorldObjectBuild& build);
void AddLightBeams(WorldObjectBuild& build);
void SetDetailLevel(WorldObjectBuild& build);

// ---- state, signs and sensors (worldobjectstate.cpp) ----
void AddDroppedItem(WorldObjectBuild& build);
void SetUpWorldObjectRecord(WorldObjectBuild& build);
void SetSignText(WorldObjectBuild& build);
void ApplyFlipOrWallShift(WorldObjectBuild& build);
void SetSensorTarget(WorldObjectBuild& build);
// Sensors from the sprite, the nozzle and the checkpoint sensor.
void AddSensors(WorldObjectBuild& build);
void SetRecipeList(WorldObjectBuild& build);
void SetCollisionBox(WorldObjectBuild& build);
// The extra cells after a door's own, in attachCells.
void AppendExtraCells(WorldObjectBuild& build);
void AddWallBackingCells(WorldObjectBuild& build);
void SetFogAndFluidBlocking(WorldObjectBuild& build);

}  // namespace tq
