#pragma once
// What the event pump's handlers read of, and ask of, the region scene that
// runs them: the scene's state record and the scene operations they call.
// The region scene implements it; tests stand in with a recording fake.

#include <functional>
#include <string>

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/common/strongalias.h"
#include "tq/game/exitstate.h"

namespace tq {

class GameMenu;

namespace gui {
class InGameGUI;
}

// An attachment cell and the direction of the surface it rests on.
struct AttachSpot {
  int x = 0;
  int y = 0;
  int dx = 0;
  int dy = 0;
  bool operator==(const AttachSpot& o) const { return x == o.x && y == o.y && dx == o.dx && dy == o.dy; }
};

// The controller's aim lock: what the right stick's aim is snapped onto.
// Cleared by copying a default record over it.
struct AimLock {
  // 0 idle, 1 free aim, 2 block locked, 3 entity locked, 4 entity locked
  // (tool kinds 2 and 4), 5 aiming a weapon, 6 placement or attachment locked.
  int state = 0;
  bool resetRequested = false;  // drop the lock at the start of the next frame
  sf::Vector2<double> aimOffset{0.0, 0.0};
  sf::Vector2<double> lockOffset{0.0, 0.0};  // lock point minus the aim origin
  // The drawn copies follow the lock only while freshLock is set: a lock
  // moved by a re-target keeps the cursor on the point first locked.
  sf::Vector2<double> drawnLockOffset{0.0, 0.0};
  sf::Vector2<double> lockPoint{0.0, 0.0};
  sf::Vector2<double> drawnLockPoint{0.0, 0.0};
  float switchTimer = 0.0f;  // since the lock last changed
  float lostTimer = 0.0f;    // the stick has found nothing while locked
  bool freshLock = false;  // set by the lock writers, cleared by a re-target
  bool lockedBlock = false;
  bool background = false;
  sf::Vector2i cell{0, 0};
  bool entityLocked = false;
  EntityID entity;
  sf::Vector2<double> entityOffset{0.0, 0.0};
  bool placeLocked = false;
  bool attachLocked = false;
  AttachSpot attachPoint;
  float markerPulseTime = 0.0f;
};

// The scene's fields the handlers read and write.
struct RegionEventState {
  EntityID mPlayerEntity;
  bool mAlive = false;
  // Show damage numbers over hit blocks and creatures.
  bool mShowDamageNumbers = false;
  // Fluids and fire are not simulated (the editor's pause).
  bool mFluidsAndFirePaused = false;
  // The current region's type (a tq::RegionType).
  int mRegionType = 0;

  // The controller's aim lock; the block and placing handlers keep it in
  // step with the world.
  AimLock mAimLock;

  // The hotbar cell the player last wielded.
  int mSelectedHotbarIndex = 0;

  // While set, a death that keeps the inventory loses every unreserved item.
  bool mDeathFlag3 = false;
  // The player's inventory as written at death, restored at the respawn.
  std::string mSavedInventory;
  // Seconds since the player was last hurt by someone (counted down by the
  // scene), and since it last attacked.
  double mDamageTimer = 0.0;
  double mAttackTimer = 0.0;
  // What the respawn with keep-inventory gives back: the item types of the
  // held item and of the helm, armour and shield, and where the player was.
  ResourceID mRememberedItems[4];
  sf::Vector2<double> mRememberedPosition{0.0, 0.0};
  double mElementCharge = 0.0;
  // The entity the scene keeps beside the player; shown again at a respawn.
  EntityID mPlayerCompanion;
  // Cleared by a respawn in the region.
  bool mRespawnFlag = false;
  // New checkpoints are not lit while set.
  bool mCheckpointLock = false;
  // The partner and variant of the running story dialogue.
  EntityID mStoryPartner;
  int mStoryVariant = 0;
  // The white flash over the whole screen.
  bool mScreenFlash = false;
  double mScreenFlashTimer = 0.0;
  double mScreenFlashDuration = 0.0;
  // Slow motion: while set, the frame time is multiplied by the factor; the
  // phase (0 to 3) says how it moves on.
  bool mSlowMotion = false;
  int mSlowMotionPhase = 0;
  double mSlowMotionFactor = 1.0;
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
  // The light shake of a projectile hit: amplitude 0.5 x (0.05 + 0.08 r),
  // decay 0.8.
  virtual void shakeCameraLight() = 0;
  // The push of an activated object on what stands in its way: an impulse of
  // (3 x strength with the sign of x, y x 3 x strength).
  virtual void applyActivationImpulse(EntityID entity, sf::Vector2f direction, double strength) = 0;
  // False without a player, else a line-of-sight test from the player's
  // position + (0, 1.5) to the point.
  virtual bool isInPlayerSight(EntityID ignore, double x, double y) = 0;
  // Queues the mini-map cell (x div 2, y div 2) for redrawing.
  virtual void queueMinimapCell(int x, int y) = 0;
  // Moves the aim lock onto what the target query finds around the old lock
  // point: a block lock (state 2), a placement or an attachment lock
  // (state 6); without a find the lock drops to idle. Nothing in other states.
  virtual void retargetBlock() = 0;
  virtual void retargetPlace() = 0;
  virtual void retargetAttach() = 0;
  // Setting the current state again does nothing; state 0 clears the lock.
  virtual void setAimState(int state, bool quiet) = 0;
  // 0 without a player, 1 nothing or a mining tool, 2 another item, 3 a
  // weapon, 4 a block, wall block or attachable item.
  virtual int getPlayerToolKind() = 0;
  // The scene's map state from the navigation items the player holds.
  virtual void refreshMapItems() = 0;
  // Sprite debris of a kind in the given colours; nothing for kind 0, while
  // particles are off or out of view.
  virtual void spawnDebris(int kind, const sf::Color* colours, int colourCount, int count, bool flag, double x,
                           double y, float dx, float dy) = 0;
  // After a foreground block is set: the emitter objects of glowing blocks.
  virtual void updateBlockEmitter(int x, int y) = 0;

  // The scene's pause menu; null while there is none.
  virtual GameMenu* gameMenu() = 0;
  // Runs the action once, in the first update whose game clock is past now
  // plus the delay (slowed time counts slowed); dropDelayedActions empties
  // the list without running them.
  virtual void addDelayedAction(std::function<void()> action, double delay) = 0;
  virtual void dropDelayedActions() = 0;
  // On the player's death without keep-inventory: a stash world object near the
  // place of death.
  virtual void buildDeathStash() = 0;
  // Whether the player may use an object there now; the reason is shown
  // after "Cannot open. " or "Cannot exit. ".
  virtual bool canActivate(sf::Vector2<double> position, bool near, std::string& reason) = 0;
  // Removes every inventory flagged as the player's stash with its items
  // (only the old ones when onlyOld is set).
  virtual void destroyPlayerStashes(bool onlyOld) = 0;
  // Ends the player's spawning status effects.
  virtual void endSpawnProtection() = 0;
  virtual void initCamera() = 0;
  // The camera's aim look-ahead for the wielded item (on, its distance) and
  // the widening of the mouse look-ahead's edge zones.
  virtual void setAimLookAhead(bool on, double distance, double lookAheadStrength) = 0;
  virtual bool isOnScreen(sf::Vector2<double> position) = 0;
  // Off the ground for more than 0.3 s; the humanoid's busy flag (false
  // without a player).
  virtual bool isPlayerAirborne() = 0;
  virtual bool isPlayerBusy() = 0;
  // The player's inventory to and from the text the scene keeps.
  virtual void savePlayerInventory(std::string& out) = 0;
  virtual void loadPlayerInventory(const std::string& saved) = 0;
  // Opens (or closes) the inventory screen for an object, playing the sound
  // (0 none).
  virtual void openInventoryScreen(bool open, EntityID object, int sound) = 0;
  // Moves the entity's body by a quarter of the offset and pushes it.
  virtual void recoilEntity(EntityID entity, sf::Vector2<double> offset) = 0;
  virtual void refreshTargetMarks(bool force) = 0;
  // On the player's death: breaks, drops and destroys belongings and
  // injures the body.
  virtual void reportDeathDamage() = 0;
  // The scene's death rules: a death while the debug mode and the editor's
  // character swap are both on keeps the inventory; a respawn while the swap
  // is on keeps the camera, shows no respawn dialogue and ends the swap.
  virtual bool debugMode() = 0;
  virtual bool characterSwap() = 0;
  virtual void endCharacterSwap() = 0;
  virtual void showGameMenu(bool show) = 0;
  virtual void startStoryDialogue(int number) = 0;
  // Carries out a region exit or a respawn elsewhere.
  virtual void respawnPlayer(const ExitState& exit) = 0;
  // A respawn in this region: marks the scene as respawning, clears its
  // pending spawn target and creates and sets up the player's body at the
  // spawn location (the state's player id then names it).
  virtual void createRespawnedPlayer() = 0;
  // The fluid-contact status effects from the entity's submersion flags.
  virtual void updateFluidEffects(EntityID entity) = 0;
  // Debris of the block in the cell (nothing for an empty cell).
  virtual void spawnBlockDebris(int x, int y) = 0;
};

// Whether the entity is the scene's player (false without a scene).
inline bool IsScenePlayer(RegionEventHost* host, EntityID entity) {
  if (host == nullptr || entity == EntityID()) return false;
  const RegionEventState& state = host->eventState();
  return state.mAlive && entity == state.mPlayerEntity;
}

}  // namespace tq
