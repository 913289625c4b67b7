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

// What the completing steps know of the object being built.
struct WorldObjectBuild {
  Entity& entity;
  const WOInfo& info;
  const WorldObjectInfo& record;
  ResourceID sprite;
  int direction = 1;  // the anchor's side (AttachDirection)
  FourCC animation;   // chosen by ChooseWorldObjectAnimation
};

// ---- interactive ----
// Inventories, keys, locks, region links and states by interactive type.
void SetUpInteractiveParts(const WorldObjectBuild& build);
// The bodies that close a door's column or a hatch's row.
void AddDoorBodies(const WorldObjectBuild& build);
// The internal door's emitter and the interaction icons.
void AddInternalDoorEmitterAndIcons(const WorldObjectBuild& build);

// ---- light, fire and glow ----
void ApplyHealthOrIndestructible(const WorldObjectBuild& build);
void AddForgeSmoke(const WorldObjectBuild& build);
void AddEnvironmentReactionAndFlames(const WorldObjectBuild& build);
void AddMoonstoneGlow(const WorldObjectBuild& build);
void AddObjectLight(const WorldObjectBuild& build);
// Glow, checkpoint crystals and draw flags.
void AddGlowAndDrawFlags(const WorldObjectBuild& build);
void AddAdditiveOverlay(const WorldObjectBuild& build);
void AddLightBeams(const WorldObjectBuild& build);
void SetDetailLevel(const WorldObjectBuild& build);

// ---- state, signs and sensors ----
void AddDroppedItem(const WorldObjectBuild& build);
void SetUpWorldObjectRecord(const WorldObjectBuild& build);
void SetSignText(const WorldObjectBuild& build);
void ApplyFlipOrWallShift(const WorldObjectBuild& build);
void SetSensorTarget(const WorldObjectBuild& build);
// Sensors from the sprite, the nozzle and the checkpoint sensor.
void AddSensors(const WorldObjectBuild& build);
void SetRecipeList(const WorldObjectBuild& build);
void SetCollisionBox(const WorldObjectBuild& build);
void AddWallBackingCells(const WorldObjectBuild& build);
void SetFogAndFluidBlocking(const WorldObjectBuild& build);

}  // namespace tq
