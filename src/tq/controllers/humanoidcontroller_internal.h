#pragma once
// What the humanoid controller's sources share among themselves and nothing
// else includes.

#include <vector>

#include "tq/common/fourcc.h"
#include "tq/game/items/iteminfo.h"

#include "tq/controllers/humanoidcontroller.h"
#include "tq/system/events/events.h"

namespace tq {

// WieldItem and WearItem records kept for humanoids whose body is not made
// yet, in arrival order.
struct HumanoidController::DeferredEvents {
  std::vector<EvWieldItem> wield;
  std::vector<EvWearItem> wear;
};

class Entity;
struct Renderable;
struct TweenState;

// The Humanoid of a valid entity that is not queued for removal (the
// control functions' common rule), else null; no warning.
Humanoid* ControlledHumanoid(EntityID id);

// The humanoid's entity through its cache, refetched when the entity system
// has changed since.
Entity& HumanoidEntity(Humanoid& h);

// A Renderable's local transform as a tween pose and back: position is the
// offset, offset the pivot.
TweenState RenderTransform(const Renderable& renderable);
void SetRenderTransform(Renderable& renderable, const TweenState& state);

// The height (blocks) of the humanoid's body as its Renderable gives it; 0
// without one.
double BodyHeight(Entity& entity);

// The Renderable of an entity, or null when the id names no live entity
// with one.
Renderable* EntityRenderable(EntityID id);

// Ranged, Staff or Wand: items that are aimed and shot rather than swung.
bool IsRangedType(ItemType type);

// 0 helmet, 1 armour, 2 shield.
inline bool IsWornPart(int part) { return part >= 0 && part < Humanoid::kWornParts; }

// The body's poses that several steps play.
namespace poses {
inline constexpr FourCC kSide = FourCCOf("side");
inline constexpr FourCC kRun = FourCCOf("run_");
inline constexpr FourCC kRunArmed = FourCCOf("runa");
inline constexpr FourCC kJump = FourCCOf("jump");
inline constexpr FourCC kApex = FourCCOf("jmpi");
inline constexpr FourCC kFall = FourCCOf("fall");
inline constexpr FourCC kLadder = FourCCOf("ladd");
inline constexpr FourCC kWhack = FourCCOf("wack");
inline constexpr FourCC kJab = FourCCOf("jab_");
inline constexpr FourCC kItemPose = FourCCOf("e___");
}  // namespace poses

// Process-wide state of the held items (recharge and drain timers) and of
// the cape poses (frame counts and durations), put back by the test hook.
void ResetHeldItemTimers();
void ResetCapeFrameTable();

}  // namespace tq
