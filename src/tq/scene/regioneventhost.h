#pragma once
// What the event pump's handlers read of, and ask of, the region scene that
// runs them: the scene's state record and the scene operations they call.
// The region scene implements it; tests stand in with a recording fake.

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/common/strongalias.h"

namespace tq {

namespace gui {
class InGameGUI;
}

// The scene's fields the handlers read and write.
struct RegionEventState {
  EntityID mPlayerId;
  bool mHasPlayer = false;
  // Show damage numbers over hit blocks and creatures.
  bool mShowDamageNumbers = false;
  // Fluids and fire are not simulated (the editor's pause).
  bool mFluidsAndFirePaused = false;
  // The current region's type (a tq::RegionType).
  int mRegionType = 0;

  // Auto-targeting for the game controller: 0 none, 1 to 6 (2 mining,
  // 6 placing); the target cell, its layer, whether a target was found, and
  // the flag that asks for the target to follow changes of its cell.
  int mAutoTargetMode = 0;
  sf::Vector2i mAutoTargetCell{0, 0};
  bool mAutoTargetWall = false;
  bool mAutoTargetValid = false;
  bool mAutoTargetRefresh = false;

  // The hotbar cell the player last wielded, and the aiming set-up of the
  // wielded item.
  int mSelectedHotbarIndex = 0;
  bool mAimMode = false;
  double mAimDistance = 4.0;
  double mZoom = 0.0;
};

class RegionEventHost {
 public:
  virtual ~RegionEventHost() = default;

  virtual RegionEventState& eventState() = 0;
  // The scene's heads-up display; null while there is none.
  virtual gui::InGameGUI* inGameGui() = 0;

  // Restarts the short white flash over the cell the player just hit.
  virtual void flashHitBlock(int x, int y) = 0;
  // The hit-freeze timer becomes strength x 0.06 s.
  virtual void triggerMeleeFreeze(double strength) = 0;
  virtual void shakeCamera(double strength, double falloff) = 0;
  // False without a player, else a line-of-sight test from the player's
  // position + (0, 1.5) to the point.
  virtual bool isInPlayerSight(EntityID ignore, double x, double y) = 0;
  // Queues the mini-map cell (x div 2, y div 2) for redrawing.
  virtual void queueMinimapCell(int x, int y) = 0;
  // Recomputes the auto-target; does nothing unless mode is the scene's.
  virtual void refreshAutoTarget(int mode) = 0;
  // Setting the current mode again does nothing; mode 0 resets the record.
  virtual void setAutoTargetMode(int mode, bool flag) = 0;
  // 0 to 4: the class of the player's wielded item that picks the
  // auto-target mode (0 without a player).
  virtual int wieldedItemClass() = 0;
  // The scene's map state from the navigation items the player holds.
  virtual void refreshMapItems() = 0;
  // Sprite debris of a kind in the given colours; nothing for kind 0, while
  // particles are off or out of view.
  virtual void spawnDebris(int kind, const sf::Color* colours, int colourCount, int count, bool flag, double x,
                           double y, float dx, float dy) = 0;
  // After a foreground block is set: the emitter objects of glowing blocks.
  virtual void updateBlockEmitter(int x, int y) = 0;
};

// Whether the entity is the scene's player (false without a scene).
inline bool IsScenePlayer(RegionEventHost* host, EntityID entity) {
  if (host == nullptr || entity == EntityID()) return false;
  const RegionEventState& state = host->eventState();
  return state.mHasPlayer && entity == state.mPlayerId;
}

}  // namespace tq
