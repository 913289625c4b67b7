#pragma once
// The gameplay scene of the region the player is in. The game makes one and
// reuses it for every region: reset, initialise, (the region is generated or
// loaded on the loading thread), prepare, the saved player state, enter,
// frames, shutdown. It is itself an event source, owns the event pump that
// runs the handlers, and is the handlers' host.

#include <climits>
#include <deque>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/View.hpp>
#include <SFML/System/Clock.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/common/statuseffect.h"
#include "tq/common/strongalias.h"
#include "tq/renderer/colourlevels.h"
#include "tq/renderer/cameracontroller.h"
#include "tq/scene/region/view/cutscenekind.h"
#include "tq/scene/editor/editorpalettes.h"
#include "tq/scene/editor/editortypes.h"
#include "tq/scene/region/scene/regioneventhost.h"
#include "tq/scene/region/scene/events.h"
#include "tq/scene/scene.h"
#include "tq/system/events/eventstreamer.h"
#include "tq/world/block.h"

namespace sf {
class Texture;
}

namespace vek {
template <typename T, int N, bool Growable>
class inlined_vector;
}

namespace tq {

class ComponentSystem;
class Entity;
class GameMenu;
struct WOInfo;
class GameServices;
struct BlockInfo;
struct Interactive;
struct Inventory;
struct Item;
struct Region;
struct Template;
class World;

namespace gui {
class HintBar;
class InGameGUI;
class ItemGrid;
class RichLabel;
}

// The mouse cursor the application's overlay draws, chosen each frame by the
// region scene (the core keeps it with a dim flag).
enum CursorKind : int {
  CURSOR_ARROW = 0,
  CURSOR_NONE = 1,
  CURSOR_UNREACHABLE = 2,
  CURSOR_BLOCK = 3,
  CURSOR_TALK = 4,
  CURSOR_INTERACT = 5,
  CURSOR_PEEK_UP = 6,
  CURSOR_PEEK_DOWN = 7,
  CURSOR_ATTACK = 8,
  CURSOR_DOOR = 9,
  CURSOR_LOCKED_DOOR = 10,
  CURSOR_AIM = 11,
};

// The result of the player safety check: safe, or why not.
struct PlayerSafety {
  bool safe = false;
  std::string reason;
};

// A rectangle of cells for the arrival search: left, top (the highest row),
// width, height; it covers rows top - height + 1 .. top. Width 0 is no
// rectangle.
struct SpawnRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// A block-break particle request (colours borrowed from the block's info).
struct BlockParticleRequest {
  int type = 0;  // a tq::BlockParticleType
  const sf::Color* colours = nullptr;
  int colourCount = 0;
  int amount = 0;
  bool small = false;
  double x = 0.0;
  double y = 0.0;
  float dirX = 0.0f;  // 0: either side at random
  float dirY = 0.0f;
};

// The player's state section as stored in a region's save data.
struct SerialisedPlayerState {
  static constexpr int kDoorPairs = 32;
  static constexpr int kEffects = 64;
  float health = 1.0f;
  int doorCount = 0;
  struct DoorPair {
    int region = -1;
    int door = -1;
  } doors[kDoorPairs];
  SerialisedStatusEffect effects[kEffects];

  void serialise(Archive& archive, std::uint32_t version);
};

// The wielded and worn slots ahead of a stored inventory.
struct MobInventoryState {
  int wieldIndex = 0;
  int helm = -2;  // -2: nothing worn
  int armour = -2;
  int shield = -2;

  void serialise(Archive& archive, std::uint32_t version);
};

// A door that was unlocked and is open whenever its region is entered.
struct UnlockedDoor {
  int region = -1;
  int door = -1;
};

// The searches of the arrival placement. onObjects: the top of a solid
// object counts as ground under a cell.
bool FindSpawnLocationInRect(const SpawnRect& square, const SpawnRect& exclusion, bool safe, sf::Vector2i& cell,
                             bool onObjects = false);
bool FindSpawnLocation(sf::Vector2<double> origin, int maxRadius, const SpawnRect& exclusion, sf::Vector2i& cell,
                       bool safe);
// The emitter world objects of the foreground block at the cell.
void CreateBlockEmitters(int x, int y);
// Grows the mini-map's solid cells once (cave-like regions): from a copy,
// every inner cell with more than 5 solid cells in its 3 x 3 becomes solid.
void SmoothMiniMap(gui::InGameGUI& gui);
// The renderer's view test (false without a renderer).
bool IsInView(sf::Vector2<double> position);
// left + m <= x < left + width - m and top - height + m < y <= top - m.
bool IsInsideRect(const sf::Rect<double>& rect, sf::Vector2<double> p, double margin);
// The four hotbar widget items: map, room map, compass, clock.
bool IsWidgetItem(ResourceID itemInfo);
// The nearest air cell of the inner chunks around the position (rings of
// 2 up to 60); false leaves the position as it was.
bool FindNearbyAirCell(sf::Vector2<double>& position);

// The editor's cell tests. Inner chunks: 256 <= x <= (chunks wide - 1) * 256,
// the same for y.
bool IsInsideInnerChunks(int x, int y);
// The same area without its upper edges: the cells painting writes to.
bool IsEditableCell(int x, int y);
// The foreground block is air; cells outside the inner chunks count as air.
bool IsAirInner(int x, int y);
// Cells outside the centre chunk count as free.
bool IsFreeOfWorldObjects(int x, int y);
// Whether the cell matches the flood fill's start type in the painted layer.
bool FillMatches(std::uint16_t startType, bool foreground, bool loose, int x, int y);
// A fluid may be painted into the cell: a block without collision or a
// porous one, and (in the centre chunk) no object there.
bool IsFluidFillable(int x, int y);
// Sets one fluid cell in the inner chunks (amount 0 creates no sub-chunk).
void PaintFluidCell(std::uint8_t amount, bool source, std::uint8_t fluidKind, int x, int y);
// Where an object of the attach kind would hang near the mouse's world point.
struct ObjectPlacement {
  bool found = false;
  sf::Vector2i cell{0, 0};
  sf::Vector2i side{0, 0};  // from the cell towards the block it hangs on
};
ObjectPlacement FindObjectPlacement(const WOInfo* info, int attachKind, sf::Vector2<double> mouse);
// The foreground block at the cell is solid ground for a template's base run.
bool IsSolidForBase(int x, int y);

// Placement tools: the editor's object, mob, item and template tools.
struct WorldObjectInfo;
// A resource name from the character at index from on ("wo/door_internal" from
// 2 gives "/door_internal"); empty when the name is not longer.
std::string NameFrom(const std::string& name, std::size_t from);
// A random region index other than current among count regions (the next
// one when there are at most two); -1 without regions.
int RandomOtherRegion(int current, int count);
// The cell side the point lies towards, by the four triangles the cell's
// diagonals cut: (+1, 0) right, (-1, 0) left, (0, +1) top, (0, -1) bottom
// (y up). A point on a diagonal counts as left or top, never right.
sf::Vector2i EditorAttachSide(sf::Vector2<double> point);
// What a tool hands the spawner: the line (empty: nothing to spawn), the
// item argument and the flip.
struct ToolSpawn {
  std::string text;
  ResourceID item;
  bool flip = false;
};
// A world object's name from its third character ("wo/door_internal" gives
// "/door_internal") with the chosen sprite, or a plant's sprite name from its
// eleventh; nothing for a special door or without the info.
ToolSpawn ObjectToolSpawn(const ObjectChoice& choice, bool flip);
// The mob kind's name from its fifth character, else the custom name.
ToolSpawn MobToolSpawn(ResourceID mobKind, const std::string& customName);
// One of the four special locked doors at the cell, leading to another
// region; false for any other name. Draws the C library generator. The
// DEBUG line goes to logLine.
bool FillSpecialDoor(const std::string& name, sf::Vector2i cell, bool flip, int currentRegion, int regionCount,
                     WorldObjectInfo& record, std::string& logLine);
// Hands the spawned items to the creature by item type (wielded, or worn in
// place of the worn slot's item) and posts InventoryChanged for each, into
// stream.
void HandItemsTo(EventStreamer& stream, EntityID creature, const std::vector<EntityID>& items);
// The ambient light of a region type with the player at height playerY; the
// depth for the renderer goes to depth.
double RegionAmbientLight(int regionType, double playerY, double groundLevel, double& depth);

// A re-made character's body and kit (weapon, then helm, armour, shield;
// invalid ids give nothing), its events on the streamer.
void GiveCharacterKit(EntityID player, std::int16_t character, const ResourceID (&kit)[4], std::uint32_t seed,
                      EventStreamer& streamer);

// Whether the editor's ImGui windows take the mouse or the keyboard (false
// without an ImGui context).
bool ImGuiWantsMouse();
bool ImGuiWantsKeyboard();

// The scene's player while it lives, else null.
Entity* LivePlayer(const RegionEventState& state);

// --- Death stash -------------------------------------------------------------
// One item lost at the player's last death, as the death screen lists it.
struct LostItemEntry {
  std::string name;
  bool isItem = false;  // an item of an item type; false for a block item
  ResourceID itemId;
  std::uint16_t blockType = 0;
  bool foreground = false;  // a foreground block item, not a wall
};
// What the player's carried items weigh against death: 1 per live item,
// plus 5 for a stack above 30, else plus 3 for one above 10.
int InventoryDeathWeight(const Inventory& inventory);
// The cells of the rectangle (columns x .. x + w - 1, rows y - h .. y - 1)
// whose foreground is air over firm ground, both inside the world's bounds;
// column by column, each upward.
std::vector<sf::Vector2i> FindStandingCells(int x, int y, int w, int h);
// A block item's block name, an item's type name, else "unknown".
std::string ItemDisplayName(const Item& item);
// The cell lies inside the world's bounds (whose top is the highest row).
bool InWorldBounds(const World& world, int x, int y);

// --- Wounds, death and respawn ----------------------------------------------
// How the player is told it died: by the cause (tq::DamageCause), with the
// damage type for causes 4 and 7 and the attacker for cause 1 (InvalidID:
// "something"); empty for an unknown cause. Draws the C library generator.
std::string DeathSentence(int cause, DamageType type, EntityID damager);

// --- Playing a region: input, targets, aim lock, markers ------------------
// False in controller mode; else whether the core's mouse position lies
// inside the window.
bool IsMouseInWindow();
// The mouse's world point; (0, 0) in controller mode.
sf::Vector2<double> GetMouseWorldPosition();
bool IsEitherActionDown(int a, int b);
// Whether the cell lies in the player's reach window around the reference
// cell: |x - px| <= 5 and py - 5 <= y <= py + 8.
bool IsInReachWindow(sf::Vector2i cell, sf::Vector2i reference);
bool playerCanMineBlock(const Block& block);
sf::Vector2<double> GetEntityTargetPoint(EntityID entity);
bool IsEntityInReach(EntityID entity, sf::Vector2<double> playerPosition);
bool IsBackgroundMineable(int x, int y);
bool CanPlaceBlockAt(std::uint16_t blockId, bool wall, int playerX, int playerY, int x, int y);
struct AttachmentPoint {
  bool found = false;
  AttachSpot spot;
};
AttachmentPoint FindAttachmentPoint(const WOInfo* info, int rings, sf::Vector2<double> origin,
                                    sf::Vector2<double> point);
struct EdgeSnap {
  bool found = false;
  bool snapped = false;
  sf::Vector2i cell{0, 0};
  Block block;
};
EdgeSnap FindEdgeSnapCell(bool foreground, sf::Vector2<double> position);
// The nearest neighbour of the position's cell that passes the mining test
// and that the position lies close to, on two passes (the first without
// diagonals or margin): close means within the larger of the pass's margin
// and the neighbour's sprite padding, times the scale. The mouse uses the
// full padding with a second-pass margin of 0.5, the aim query half of it
// with 0.125.
EdgeSnap FindSnapNeighbour(bool foreground, sf::Vector2<double> position, double secondPassMargin, double scale);
// true when b's render layer is below a's: sorts entity lists topmost first.
bool CompareRenderLayer(EntityID a, EntityID b);
// From the entity's position to where it is used: half the body's height for
// humanoids, else the centre of its sprite's collision rectangle.
sf::Vector2<double> GetInteractionOffset(EntityID entity);
sf::Vector2<double> ShapeStick(float x, float y);
bool HoldTargetLock(sf::Vector2<double> origin, sf::Vector2<double> aim, sf::Vector2<double> lockPoint,
                    sf::Vector2<double> candidate);
// "Swamp", "Lava", "Mud" or "Water" by the fluid type.
std::string FluidName(int fluidType);
bool IsMarkerVisible(sf::Vector2<double> position);

// Test seams of the debug keys. While set: the mouse's state for the keys
// that need it (whether it is in the window, and its world point); the
// clock of the teleport key in seconds (setting it, even to empty, also
// forgets the last teleport); the hand-over to the crash reporting, in
// place of ending the process.
using DebugMouseFunction = std::function<bool(sf::Vector2<double>& worldPoint)>;
void SetDebugMouseForTests(DebugMouseFunction function);
void SetTeleportClockForTests(std::function<double()> clock);
void SetSystemCrashForTests(std::function<void()> function);
// editor painting: test seams. While set: the clock in seconds behind the
// editor's rate limits (the paint tools' 100 ms gate, the fog reset's 2 s
// and the placing sound's 0.5 s; setting it, even to empty, also reopens
// all three), and which mouse buttons (sf::Mouse::Button) are held.
void SetPaintClockForTests(std::function<double()> clock);
void SetPaintMouseButtonsForTests(std::function<bool(int button)> held);
// While set: the clock in seconds the queued player actions are retried by
// (a tenth of a second apart), in place of the process's running time; for
// drivers that play faster than real time.
void SetQueuedActionClockForTests(std::function<double()> clock);
// The editor's process-wide rate limits: true when more than period seconds
// passed since the limit last let a call through (it restarts then).
enum PaintThrottle : int { kPaintGateThrottle, kFogResetThrottle, kPlaceSoundThrottle, kPaintThrottleCount };
bool PassPaintThrottle(PaintThrottle which, double period);
// Test seam of the stress test: while set, its 25 ms clock reads the time in
// seconds from here instead of mStressTestClock.
void SetStressClockForTests(std::function<double()> clock);

class RegionScene : public Scene, public EventStreamer, public RegionEventHost {
 public:
  explicit RegionScene(GameServices* game);
  ~RegionScene() override;
  RegionScene(const RegionScene&) = delete;
  RegionScene& operator=(const RegionScene&) = delete;

  // --- Scene operations -------------------------------------------------
  bool start() override { return true; }
  bool shutdown() override;
  bool isRunning() override { return true; }
  void setActive(bool active) override;
  void update(float seconds) override;
  void draw(RenderContext& context, int layer) override;
  void handleEvent(const sf::Event& event) override;
  void onWindowResized(unsigned width, unsigned height) override;
  void onInputDeviceChanged() override;
  bool showsMouseCursor() override { return true; }

  // --- Lifecycle and frame ----------------------------------------------
  void reset();
  bool requestPauseMenu();
  void setGamePaused(bool paused);
  void setPaused(bool paused);
  void refreshPlayerControls();
  bool isModalOpen() const;
  // The aim lock back to its defaults, and no controller interactables.
  void forgetControllerTargets();
  // Runs the action once, in the first update whose game time is past the
  // time of this call plus the delay.
  void addTimer(std::function<void()> action, double delay);
  Region& getRegion();
  void processEvents();
  void installDelayedCalls();
  // The pumped sources in their order (the entity system, the systems, the
  // spawner, fluid, fire, item factory, this scene).
  std::vector<EventSource> eventSources();

  // --- Set-up and entry -------------------------------------------------
  void initialise();
  void prepare();
  void enter();
  void setUpPlayer();
  void unlockDoor(Interactive& door);
  void buildMiniMap();
  void setArrivalDoor(int doorId);

  // --- Player state records ---------------------------------------------
  void savePlayerState(std::ostream& out);
  void loadPlayerState(std::istream& in);
  void savePlayerInventory(std::ostream& out);
  void loadPlayerInventory(std::istream& in);

  // --- Arrival and safety -------------------------------------------------
  void placePlayer();
  // tight: the narrow box; (x, y) a second place to test, (0, 0) for none.
  void checkPlayerSafe(PlayerSafety& result, bool tight, double x, double y);

  // --- Death stash -----------------------------------------------------------
  // At the player's death: part of the inventory goes into a hidden stash
  // near the body, part is destroyed, a worn heavy armour may break; the
  // three lists say what went where.
  void dropItemsOnDeath();
  // Every death stash with its items, or only those made before the last
  // death (expiry below the game's deaths).
  void removeDeathStashes(bool onlyExpired);
  // Every emptied death stash goes, each with a puff.
  void removeEmptyDeathStashes();
  std::vector<LostItemEntry> mDroppedItems;
  std::vector<LostItemEntry> mDestroyedItems;
  std::vector<LostItemEntry> mBrokenItems;
  EntityID mDeathStash;  // the stash of the last death

  // --- Camera and world drawing -----------------------------------------
  void initCamera() override;
  void setAimLookAhead(bool on, double distance, double lookAheadStrength) override;
  void resetCamera();
  bool updateCamera(float seconds);
  void drawWorld(float seconds, RenderContext& context);
  void drawPlaceFlash(RenderContext& context);
  // The frame time as the world runs it: the time scale, and slow motion.
  // The frame time as the world sees it: times the time scale, and the
  // slow-motion factor while slow motion runs.
  float scaledFrameTime(float seconds) const;
  // The game's current region; the world's without a game; null without both.
  const Region* currentRegion() const;

  // --- Weather and ambience ---------------------------------------------
  void setUpWeather();
  void updateAmbience(float seconds);

  // --- Reactions to items and blocks ------------------------------------
  void updateFluidStatuses(EntityID entity);
  void applyActivationImpulse(EntityID entity, sf::Vector2f direction, double strength) override;
  void recoilEntity(EntityID entity, sf::Vector2f direction);
  void startHitFreeze(float strength);
  void shakeCamera(double strength, double decay) override;
  void shakeCameraLight() override;
  bool isPlayerBusy() override;
  bool isPlayerActionBlocked();
  bool isPlayerAirborne() override;
  void markMapCellChanged(int x, int y);
  void updateMiniMap();
  void fillMiniMapCell(int cx, int cy);
  void refreshItemWidgets();
  void spawnBreakParticles(const BlockParticleRequest& request);

  // --- Services for the event pump --------------------------------------
  void postSpawnItemOther(ResourceID item, int count, double x, double y, float vx, float vy, std::uint8_t delay);
  void postSpawnBlockParticles(int count, std::uint32_t x, std::uint32_t y, sf::Color colour, std::uint8_t delay);
  void postClearBlock(std::uint32_t x, std::uint32_t y, bool wall, std::uint8_t delay);
  void postSetWater(std::uint32_t x, std::uint32_t y, int amount, int type, std::uint8_t delay);
  void postSpawnGib(double x, double y, float vx, float vy, std::uint32_t bloodColour, int type, bool bones,
                    std::uint8_t delay);
  // Calls the action for every live Mob component (enabled, not being removed).
  void forEachLiveMob(const std::function<void(EntityID)>& action);

  // --- The handlers' host ----------------------------------------------
  RegionEventState& eventState() override { return mEventState; }
  gui::InGameGUI* inGameGui() override { return mInGameGUI.get(); }
  void flashHitBlock(int x, int y) override;
  void triggerMeleeFreeze(double strength) override { startHitFreeze(static_cast<float>(strength)); }
  bool isInPlayerSight(EntityID ignore, double x, double y) override;
  void queueMinimapCell(int x, int y) override { markMapCellChanged(x, y); }
  void refreshMapItems() override { refreshItemWidgets(); }
  void spawnDebris(int kind, const sf::Color* colours, int colourCount, int count, bool flag, double x, double y,
                   float dx, float dy) override;
  void updateBlockEmitter(int x, int y) override { CreateBlockEmitters(x, y); }
  GameMenu* gameMenu() override { return mGameMenu.get(); }
  void addDelayedAction(std::function<void()> action, double delay) override { addTimer(std::move(action), delay); }
  void dropDelayedActions() override { mTimers.clear(); }
  void buildDeathStash() override;
  bool canActivate(sf::Vector2<double> position, bool near, std::string& reason) override;
  void destroyPlayerStashes(bool onlyOld) override;
  void endSpawnProtection() override;
  bool isOnScreen(sf::Vector2<double> position) override;
  void savePlayerInventory(std::string& out) override;
  void loadPlayerInventory(const std::string& saved) override;
  void openInventoryScreen(bool open, EntityID object, int sound) override;
  void recoilEntity(EntityID entity, sf::Vector2<double> offset) override;
  void refreshTargetMarks(bool force) override;
  void reportDeathDamage() override;
  bool debugMode() override;
  bool characterSwap() override;
  void endCharacterSwap() override;
  void showGameMenu(bool show) override;
  void startStoryDialogue(int number) override;
  void respawnPlayer(const ExitState& exit) override;
  void createRespawnedPlayer() override;
  void updateFluidEffects(EntityID entity) override { updateFluidStatuses(entity); }
  void spawnBlockDebris(int x, int y) override;

  // --- Wounds, death and respawn --------------------------------------------
  // The player's death: explosion, sentence, wounds, remains, the death or
  // game-over screen (the host's reportDeathDamage).
  void onPlayerDeath();
  // Posts the removal of the player's wound statuses (only while alive).
  void healWounds();
  // The give-up command: the player dies of cause 12.
  void killPlayer();
  // Leaves the region through the exit; with the iris the request waits in
  // mPendingExit until the iris-out cutscene ends.
  void respawnPlayer(const ExitState& exit, bool withIris);

  // --- Player input ---------------------------------------------------------
  struct QueuedAction {
    int kind = 0;  // 0 hotbar, 1 quick use
    int action = 0;
    int age = 0;
  };
  void updatePlayerInput(float seconds);
  // 0 no player, 1 nothing or a mining tool, 2 another item, 3 a weapon,
  // 4 a block, wall block or attachable item.
  int getPlayerToolKind() override;
  void updateQueuedActions(bool force);
  // The pointer-target record and hover entities as the humanoid's block
  // target and its two entity targets (the end of the input step).
  void handPointerTargetsToPlayer();
  // The mouse's part of the input step: the aim, the hover entities and the
  // block target at the pointer, handed to the player.
  void aimAtPointer();

  // --- Story texts and cutscenes ---------------------------------------------
  // At most one runs; a start closes the game menu and the inventory screen
  // and replaces mCutscene.
  void startCutscene(int kind);
  // Once a frame while one runs, with the real frame time.
  void updateCutscene(float seconds);
  // The confirm press during a cutscene: true when the press was used.
  bool advanceStoryText();
  // Ends the running one with its kind's consequences (some chain on).
  void endCutscene();
  // Layer 0 main (with the letterbox), 1 UI.
  void drawCutscene(RenderContext& context, int layer);
  // The text cutscenes' prompt once its delay has run out; drawn unless the
  // menu is up.
  void buildCutsceneHints(gui::HintBar& bar);
  void drawCutsceneHints(RenderContext& context);

  // --- Dispatch and debug keys ----------------------------------------------
  bool performInputAction(int action, bool fromQueue);
  void handleKeyPress(const sf::Event& event);
  void handleMouseButton(const sf::Event& event);
  bool handleDebugKey(const sf::Event& event);

  // --- Pointer targets and hover --------------------------------------------
  struct Interactable {
    EntityID entity;
    sf::Vector2<double> point{0.0, 0.0};
    double distance = 0.0;
    bool stale = false;
    bool approaching = false;
    bool usable = false;
  };
  void updateMouseHover();
  void updateMouseBlockTarget();
  // The same for a pointer at that world point; none while the region is
  // paused (hover only) or the mouse is outside the window.
  void updateMouseHover(std::optional<sf::Vector2<double>> mouse);
  void updateMouseBlockTarget(std::optional<sf::Vector2<double>> mouse);
  void updateInteractables();
  void updateControllerHover();
  void updateTargetInfo(int foregroundX, int foregroundY, int backgroundX, int backgroundY);
  void setHoverFromLock(EntityID entity, EntityID second, bool keepCombatTarget);
  bool isHoverEntityInReach(EntityID entity, sf::Vector2<double> point);
  void clearPointerTarget();
  // Whether the hovered entity gives the pointer up to the block target (a
  // door, a wall decoration, a loose item).
  bool hoverYieldsToBlock() const;
  // Nothing hovered, every hover flag off and no combat target.
  void clearHover();

  // --- Auto-targeting -------------------------------------------------------
  struct AutoTargetResults {
    bool block = false;
    bool background = false;
    bool entity = false;
    bool place = false;
    bool attach = false;
    sf::Vector2<double> point{0.0, 0.0};
    sf::Vector2i cell{0, 0};
    AttachSpot attachSpot;
    EntityID entityId;
    EntityID secondEntityId;
  };
  struct TargetEntity {
    EntityID primary;
    EntityID secondary;
    bool found = false;
    sf::Vector2<double> point{0.0, 0.0};
  };
  AutoTargetResults autoTarget(int toolKind, int mode, sf::Vector2<double> origin, sf::Vector2<double> point);
  TargetEntity findTargetEntity(bool holdingItem, bool skipTalkers, sf::Vector2<double> playerPosition,
                                sf::Vector2<double> point, double radius);
  // The ring point nearest to the point, or (-1, -1).
  sf::Vector2<double> nearestRingCandidate(int rings, bool foreground, sf::Vector2<double> point);
  // The query's world ray: the fraction of the segment at which it meets a
  // collidable world fixture, or -1. Empty: the physics world's ray cast
  // (tests put a recording one here).
  std::function<double(sf::Vector2<double> from, sf::Vector2<double> to)> mAutoTargetRayCast;
  // What the ring search of the running query reads: the player's position
  // and the rows a ring point must lie in (all rows unless a button asks).
  sf::Vector2<double> mRingPlayerPosition{0.0, 0.0};
  int mRingLowRow = INT_MIN;
  int mRingHighRow = INT_MAX;

 private:
  using RingPoints = vek::inlined_vector<sf::Vector2<double>, 32, false>;
  // For each position at Chebyshev distance 0 .. rings - 1 around the point
  // (column by column from the left, each upward) that finds a block of the
  // layer (FindEdgeSnapCell): the position, or the centre of the neighbour it
  // snaps to, when its row lies in the row band and the player reaches its
  // cell. At most 32.
  void collectRingCandidates(int rings, bool foreground, sf::Vector2<double> point, RingPoints& out);
  double castAutoTargetRay(sf::Vector2<double> from, sf::Vector2<double> to);

 public:

  // --- Controller aim lock --------------------------------------------------
  using AimLock = tq::AimLock;
  // The aim-lock step of the input: yields the frame's cursor point.
  sf::Vector2<double> updateAimLock(float seconds, bool left, bool right);
  void setAimState(int state, bool quiet) override;
  void lockBlock(sf::Vector2<double> origin, sf::Vector2<double> point, sf::Vector2i cell, bool foreground);
  void lockPlace(sf::Vector2<double> origin, sf::Vector2<double> point, sf::Vector2i cell);
  void lockAttach(sf::Vector2<double> origin, sf::Vector2<double> point, const AttachSpot& spot);
  void lockEntity(sf::Vector2<double> origin, sf::Vector2<double> point, EntityID entity, EntityID second);
  void retargetBlock() override;
  void retargetEntity();
  void retargetPlace() override;
  void retargetAttach() override;
  // What the aim lock asks of the scene's other parts, replaceable in tests:
  // the player's tool kind (empty: getPlayerToolKind) and the target query
  // (empty: autoTarget).
  std::function<int()> mAimToolKind;
  // The right stick pushed past 0.85 of its shaped length this frame.
  bool mAimStickFull = false;
  std::function<AutoTargetResults(int toolKind, int mode, sf::Vector2<double> origin, sf::Vector2<double> point)>
      mAimQuery;

  // --- Inventory screen and game menu ---------------------------------------
  // The frame's in-game GUI, game menu and cutscene step.
  void updateScreens(float seconds);
  // The inventory screen opened, or closed with the external panel's entity
  // it showed; the sound (0 none) is played.
  void onInventoryScreenToggled(bool open, EntityID panelEntity, int sound);
  // After a step of the in-game GUI that found the screen open or not and
  // showing that panel: reacts when the step opened or closed the screen.
  void noticeInventoryScreen(bool wasOpen, EntityID panelBefore);
  void toggleGameMenu(bool open);
  // The menu state the last toggle reacted to: a page closed by a cutscene
  // that one of its entries started is not reacted to twice.
  bool mMenuShownHandled = false;

  // --- Markers, hints and overlays ------------------------------------------
  void updateHoverText();
  std::string describeEntity(EntityID entity);
  void drawWorldMarkers(float seconds, RenderContext& context);
  sf::Sprite aimMarkerSprite(int attachKind, const AttachSpot& spot) const;
  void drawHud(RenderContext& context);
  void drawBlockCursor(RenderContext& context, int x, int y, bool large);
  void startPlaceFlash(int x, int y);
  void updateCursor();
  void drawTooltip();
  void drawDebugLabels(RenderContext& context);
  // The markers of this frame in drawing order, placed in window pixels
  // (drawWorldMarkers draws them).
  void collectWorldMarkers(float seconds);
  // The block cursor over the cell; false while the placement flash runs there.
  bool blockCursorSprite(int x, int y, bool large, sf::Sprite& out) const;
  // The control hints of this frame.
  void buildHintBar(gui::HintBar& bar);
  void drawMobPanel();

  // --- State ----------------------------------------------------------------
  // The fields the handlers share with the scene: the player (mPlayerEntity,
  // mAlive), slow motion, the death rules, the aim lock.
  RegionEventState mEventState;

  // Links and owned objects.
  GameServices* mGame = nullptr;
  int mRegionIndex = 0;
  std::unique_ptr<gui::InGameGUI> mInGameGUI;
  std::unique_ptr<GameMenu> mGameMenu;
  std::vector<ComponentSystem*> mSystems;
  EventPump mPump{*this};
  const sf::Texture* mGUITexture = nullptr;
  CameraController mCameraController;
  sf::View mView;
  int mZoomLevel = 0;  // the setting "zoom"

  // The marker sprites cut from the GUI sheet at reset.
  enum MarkerSprite : int {
    kSelectionMarker,
    kTargetMarker,
    kBlockTargetSmall,
    kBlockTargetLarge,
    kAimPoint3,
    kAimPoint4,
    kDirectionMarker1,
    kDirectionMarker2,
    kDirectionMarker3,
    kDirectionMarker4,
    kAimMarkerGeneral,
    kAimMarkerKind5,
    kBlockCursorSmall,
    kBlockCursorLarge,
    kMarkerSpriteCount
  };
  sf::Sprite mMarkerSprites[kMarkerSpriteCount];

  // Player.
  EntityID mPlayerRemains;  // what the death handling keeps of the player
  std::vector<StatusEffect> mKeptInjuries;

  // Wounds, death and respawn.
  // Set while the editor re-creates the player as another character: that
  // death has no explosion, wound or death screen.
  bool mCharacterSwap = false;
  bool mFinalDeath = false;  // this death ends the game
  // The setting "debug_disable_death", read at the first give-up: -1 unread.
  int mDisableDeathSetting = -1;

  // Pause and modes.
  bool mGamePaused = false;
  bool mSystemsPaused = false;
  bool mEditorOn = false;
  float mEditorWorldStep = 0.0f;
  bool mEditorCloseRequest = false;
  bool mFluidsFrozen = false;
  bool mDebugMode = false;
  bool mShowSystemMessages = false;
  bool mLogSeparatorDone = false;
  bool mDebugTextEntry = false;
  bool mDebugStress = false;
  bool mInCutscene = false;
  int mCutsceneKind = 0;
  CutsceneState mCutscene;
  // What the death page last drew: why, what it cost, the new wound and
  // the deaths left (made on first use).
  std::unique_ptr<gui::RichLabel> mDeathLabel;
  // The rich text of the death page: the death text and, with the wounds
  // modifier, the deaths left.
  std::string deathPageMarkup() const;
  // The respawn that the iris-out carries out when it ends.
  ExitState mPendingExit;
  double mWheelDelta = 0.0;
  double mWheelCooldown = 0.0;
  bool mShowHUD = true;
  bool mWaitForPadRelease = false;

  // Time.
  double mTimeScale = 1.0;
  // The slow-motion ramp value of its phases 1 and 2.
  double mSlowMotionRamp = 0.0;
  // The scene takes the tq::CallDelayed calls while it runs a region.
  bool mDelayedCallsInstalled = false;
  bool mHitFreeze = false;
  bool mHitFreezeStarted = false;
  double mHitFreezeTime = 0.0;
  double mGameTime = 0.0;
  double mWorldClock = 0.0;
  float mLastFrameTime = 1.0f / 60.0f;
  int mFrameCount = 0;
  struct Timer {
    double stamp = 0.0;
    std::function<bool(double stamp, double now, double scaled)> call;
  };
  std::vector<Timer> mTimers;
  double mFluidClock = 0.0;
  double mFlowParticleClock = 0.0;
  float mHoverSuppressTime = 0.0f;
  float mPlaceFlashTime = 0.2f;
  sf::Vector2i mPlaceFlashCell{0, 0};
  double mParticleAllowance = 999.0;
  double mEventMeter = 0.0;

  // Region state.
  bool mAmbientDirty = true;
  std::deque<sf::Vector2i> mSafePositions;
  float mSafeSampleTime = 10.0f;
  float mSafeTrailTime = 10.0f;
  sf::Vector2i mSafeCandidate{0, 0};
  bool mSafeCandidateValid = false;
  // The ground under the player becomes the safe candidate when they stand
  // on it and it is safe.
  void takeSafeCandidate();
  sf::IntRect mCameraBounds;  // left, top (highest row), width, height
  std::vector<UnlockedDoor> mUnlockedDoors;

  // Arrival.
  bool mArrivedFresh = false;
  bool mArrivedAfterDeath = false;
  bool mArrivedByDoor = false;
  int mArrivalDoorId = -1;
  bool mArrivedByCheckpoint = false;
  int mArrivalCheckpoint = -1;
  bool mHasDeathPosition = false;
  bool mAvoidDeathArea = false;
  sf::Vector2<double> mDeathPosition{0.0, 0.0};

  // Set-up.
  float mLoadProgress = 0.0f;
  bool mShowHints = true;
  std::vector<std::uint16_t> mForegroundPalette;
  std::vector<std::uint16_t> mBackgroundPalette;
  const BlockInfo* mBrushBlockInfo = nullptr;
  // What hands the pump's broadcasts to the component systems of mSystems.
  std::vector<std::unique_ptr<EventReceiver>> mSystemReceivers;
  // The in-game GUI as the pump sees it.
  std::unique_ptr<InGameGuiEventReceiver> mGuiReceiver;

  // Camera.
  bool mCameraFollow = true;
  bool mCameraHold = false;
  double mLookAheadStrength = 0.0;
  double mPeekValue = 0.0;
  bool mPeekActive = false;
  double mPeekDirection = 0.0;
  double mLookDirection = 0.0;
  double mEntryBlackTime = 0.0;
  bool mShowInteractionIcons = true;

  // Mini-map cells to fill again (duplicates allowed).
  std::vector<sf::Vector2i> mChangedMapCells;

  // Player input. The selected hotbar slot is mEventState.mSelectedHotbarIndex.
  std::vector<QueuedAction> mQueuedActions;
  // Test seams of the input step: while set, the input actions it asks for
  // (answered by the seam) and the actions it sends the player controller
  // go here instead.
  std::function<bool(int action, bool fromQueue)> mInputActionSeam;
  std::function<void(int action)> mPlayerActionSeam;

  // The pointer-target record, rebuilt every frame.
  bool mTargetInReach = false;
  bool mTargetCellSet = false;
  bool mTargetBackground = false;
  bool mTargetHasBlock = false;
  bool mTargetIsCover = false;
  bool mTargetPlaceable = false;
  // The foreground target is a block beside the pointer's own cell (edge
  // snapping), not one under the pointer.
  bool mTargetSnapped = false;
  sf::Vector2i mTargetCell{0, 0};
  bool mAttachTargetSet = false;
  AttachSpot mAttachTarget;
  // What a right press would do with the held block or attachable item
  // (mouse only): place it (the hint row offers "Place"), or be refused on
  // the pointer's cell by a placing rule (the cell is marked refused).
  bool mPlaceOffered = false;
  bool mPlaceRefused = false;
  sf::Vector2i mPlaceRefusedCell{0, 0};
  EntityID mHoverEntity;
  bool mHoverInteractive = false;
  bool mHoverInReach = false;
  bool mHoverPrefersBlock = false;
  bool mHoverTargetable = false;
  bool mHoverInteractiveKind3 = false;
  EntityID mHoverSecondary;
  bool mHoverSecondaryInReach = false;
  // The controller's interactables and the nearest of them.
  std::vector<Interactable> mInteractables;
  EntityID mNearestInteractable;
  float mNearestInteractableTime = 0.0f;
  // The targeted cells' descriptions (rich-text markup).
  sf::Vector2i mTargetInfoForegroundCell{-1, -1};
  sf::Vector2i mTargetInfoBackgroundCell{-1, -1};
  bool mTargetInfoChanged = false;
  std::string mTargetInfoForeground;
  std::string mTargetInfoBackground;

  // What the aim lock holds, for the control hints: 0 nothing, 1 a block,
  // 2 an entity, 3 an entity for tool kinds 2 and 4, 4 a placement or
  // attachment point, 5 a weapon aim.
  int mLockHintKind = 0;

  // Markers and overlays.
  std::string mHoverText;
  std::string mHoverText2;
  bool mHoverTextMoved = false;
  sf::Vector2<double> mHoverAnchor{0.0, 0.0};
  // The right button goes to an interaction target (not to placing), and
  // whether it would act on it now: in reach and, but for doors, not in
  // mid-jump. A target out of reach takes the press and does nothing.
  bool mInteractHint = false;
  bool mInteractActs = false;
  bool mShowMouseCell = false;
  std::string mTooltipText;
  bool mShowMobPanel = false;
  bool mShowMobPanelLog = false;
  std::vector<sf::Sprite> mMarkerDraws;  // collectWorldMarkers' result
  // The debug console as its labels show it: the typed line, the completion
  // list, the indices of the matching names, the selected match (-1 none)
  // and the mouse's window position when the console was opened.
  std::string mConsoleText;
  std::vector<std::string> mConsoleNames;
  std::vector<int> mConsoleMatches;
  int mConsoleSelection = -1;
  sf::Vector2i mConsoleMouse{0, 0};

  // Dispatch and debug keys.
  bool mShowProfiler = false;
  sf::Clock mStressTestClock;
  int mEditorTool = 0;  // a tq::EditorTool
  bool mEditorFlipHorizontal = false;
  bool mEditorFlipVertical = false;
  Block mBrushBlock;
  bool mFlipObject = false;
  bool mFlipTemplate = false;

  // Region editor: tools, brushes and palettes.
  sf::Vector2<double> mFreeCamera{0.0, 0.0};  // the editor's camera, in blocks
  bool mPaintForeground = true;
  Block mForegroundBrush;
  Block mBackgroundBrush;
  static constexpr int kPaletteSize = 400;
  std::vector<PaletteEntry> mPalette = std::vector<PaletteEntry>(kPaletteSize);
  // The block palette as an item grid of 40 x 10 cells, made anew at entry.
  static constexpr int kPaletteGridColumns = 40;
  static constexpr int kPaletteGridRows = 10;
  std::unique_ptr<gui::ItemGrid> mPaletteGrid;
  BrushShape mBrushShape;
  int mBrushSize = 1;
  bool mFloodFill = false;
  bool mLooseFill = false;
  bool mRecomputeFow = false;
  // Set after every painting frame and cleared on release or a brush change,
  // so a held button does not keep cycling the cell's variant or orientation.
  bool mKeepVariant = false;
  bool mKeepOrientation = false;
  // Actions a click arms; the editor step carries them out.
  bool mPaintArmed = false;
  bool mPlaceArmed = false;
  bool mSpawnArmed = false;
  bool mItemArmed = false;
  bool mSoundArmed = false;
  bool mStampArmed = false;
  ObjectChoice mObjectChoice;
  // The objects tool's placement preview.
  bool mPlacementValid = false;
  sf::Vector2i mPlacementCell{0, 0};
  sf::Vector2i mPlacementSide{0, 0};
  std::uint8_t mFluidKind = 0;  // 0 water, 1 swamp, 2 lava, 4 mud
  bool mFluidPaint = true;
  bool mFluidFill = false;
  bool mMobCreate = true;
  bool mMobSelect = false;
  bool mMakeNpc = false;
  ResourceID mMobKind;          // invalid: none
  std::string mCustomMobName;   // a spawner name chosen instead of a mob kind
  EntityID mSelectedMob;
  bool mMobMove = false;
  ResourceID mChosenItem;       // the items tool's choice
  bool mItemSpawn = true;
  bool mItemGive = false;
  int mSoundId = 0;             // 0: none
  ResourceID mRawSound;         // invalid: none
  SoundChoice mSoundMode;
  int mSoundMaterial = 0;
  std::string mTemplateName;    // empty: none
  bool mTemplateFromPackage = false;
  const Template* mTemplate = nullptr;

  // Region editor: elements.
  char mNameEdit[32] = {};
  char mNoteEdit[256] = {};
  int mSelectedElement = -1;
  int mSelectedKind = 0;
  bool mDragging = false;
  int mDragCorner = 0;  // 0 move, 1 top-left, 2 top-right, 3 bottom-left, 4 bottom-right
  sf::Vector2<double> mDragOffset{0.0, 0.0};
  std::vector<EditorElement> mEditorElements;
  // The templates of the latest export, read back from their files.
  std::vector<std::unique_ptr<Template, std::function<void(Template*)>>> mExportedTemplates;

  // Region editor: the colour levels the editor hands the renderer.
  ColourLevels mEditLevels;
  bool mEditLevelsValid = false;
  float mEditDesaturation = 0.0f;
  float mEditAmbient = 0.0f;
  bool mEditAmbientOverride = false;
  float mEditSkyColour[3] = {0.0f, 0.0f, 0.0f};
  float mEditBlend = 0.0f;
  float mEditHorizon = 0.0f;
  float mEditFogHeight = 0.0f;

  // Debug console and spawner.
  std::vector<std::string> mKindNames;
  std::map<std::string, std::uint16_t> mCharacterNames;
  // The spawn point and the side of its cell (the stamp uses it too).
  sf::Vector2<double> mCursorPosition{0.0, 0.0};
  sf::Vector2i mCursorSide{0, 0};
  // console: the mob type names as the spawner takes them ("mob/" cut off,
  // sorted; built with the completion list) and the stress test's item
  // names (built once); the town folk's outfit counters, which live as long
  // as the scene does (the whole run); the stress clock's last restart while
  // the test clock runs it.
  std::vector<std::string> mSpawnerMobNames;
  std::vector<std::string> mStressItemNames;
  int mTownFolkCount = 0;
  int mTownFolkVariant = 0;
  double mStressClockStart = 0.0;

  // Placement tools: the tools spawn and stamp through these when set (tests),
  // else through spawnByName and stampTemplate.
  std::function<std::vector<EntityID>(const std::string& text, ResourceID item, bool flip)> mToolSpawnSeam;
  std::function<void(const Template& t)> mToolStampSeam;
  std::vector<EntityID> spawnForTool(const ToolSpawn& spawn);
  // The spawn cursor: the mouse's window position, the point and its side.
  void writeSpawnCursor(sf::Vector2<double> point, sf::Vector2i side);
  void placeSpecialDoor(const std::string& name, sf::Vector2<double> mouse);

  // Region editor palettes: each palette's "Filter" text and fuzzy switch
  // by tool (ET_BLOCKS .. ET_TEMPLATES; "Edit" draws them with the tool's
  // controls), the items' "item_type" group and the block grid's columns.
  static constexpr int kPaletteFilterSize = 128;
  char mPaletteFilter[ET_TEMPLATES + 1][kPaletteFilterSize] = {};
  bool mPaletteFuzzy[ET_TEMPLATES + 1] = {};
  int mItemTypeFilter = ITG_ALL;
  int mPaletteColumns = 0;
  // The objects and items lists, built on first use and kept with the scene
  // (a new package always comes with a new scene).
  std::optional<std::vector<ObjectPaletteEntry>> mObjectPaletteEntries;
  std::optional<std::vector<ItemPaletteEntry>> mItemPaletteEntries;
  // A palette click: the entry becomes its tool's choice and the tool's
  // armed flag is cleared. The sounds play the new choice at once.
  void choosePaletteBlock(int index);
  void chooseObject(const ObjectChoice& choice);
  void chooseMob(ResourceID mob, const std::string& customName);
  void chooseItem(ResourceID item);
  void chooseSound(int sfx, ResourceID rawSound);
  // The sounds tool's choice plays at the listener.
  void playPaletteSound();
  void chooseMiningFail(bool fail);
  // A column of the mining table: 0 weapon material, 1 weapon type, 2 target material.
  void chooseMiningColumn(int column, int value);
  void chooseBlockSound(bool placing, int material);
  void chooseTemplate(const std::string& name, bool fromPackage);
  void chooseElement(int index);
  void moveElement(int index, ElementMove move);

  // Region editor operations.
  bool handleEditorMouse(const sf::Event& event);
  void selectEditorElement(int index);
  std::string makeElementName(int kind);
  // The buttons "Object", "Note", "Anchor", "HBounds" (an EditorElementKind).
  void createEditorElement(int kind);
  // The "Name" field's text after a change: the element's name and the field.
  void renameSelectedElement(const char* text);
  // The selected element follows the mouse (the editor step's element drag).
  void dragEditorElement();
  // editor core: the free camera's step, the brush layer switch, and the
  // elements' click boxes from the camera (the overlay refreshes them as it
  // draws).
  void updateEditorCamera(float seconds);
  void switchPaintLayer(bool flip);
  void refreshEditorHitBoxes();
  // The editor's own overlay on the UI layer.
  void drawEditorOverlay(RenderContext& context);
  // editor core: a left click of the mobs tool and of the elements tool.
  void pickEditorMob();
  void grabEditorElement();

  void paintBrush();
  void paintCell(int dx, int dy);
  void smoothCell(int dx, int dy);
  void applyObjectTool();
  void applyMobTool();
  void applyItemTool();
  void applySoundTool(sf::Vector2<double> position);
  void applyTemplateTool();
  // The editor window's palette beside "Edit" for the active tool.
  void drawEditorPalette();
  // Begins a tool window (palettes, "Regions", ...) below "Edit": left 0,
  // top at its height, its width, the rest of the window's height. Ended
  // with ImGui::End by the caller.
  void beginToolWindow(const char* title);
  sf::Vector2f mEditWindowSize{0.0f, 0.0f};  // "Edit" as last drawn
  // editor window: its actions (the palettes' filters it draws are
  // mPaletteFilter, mPaletteFuzzy and mItemTypeFilter).
  // "World Name" on Enter: renames the save after the buffer's safe name and
  // saves the game; a failed rename puts the current name back. The buffer
  // shows the name either way.
  bool renameWorld(char* buffer, std::size_t capacity);
  // "Export": a backup, the region saved, then the export.
  bool runEditorExport();
  // "Regions": a click on the region of that index.
  void chooseEditorRegion(int index);
  // "Recording": a preset's click, with the preset's character and its
  // weapon, hat, armour and shield (empty: none).
  void startRecording(int character, const std::vector<std::string>& kit, bool destroyItems);
  // The selected mob's buttons, by label ("Remove helm", "Halt##mob", ...).
  void editorMobAction(const std::string& action);
  // The Options buttons, by label ("Light", "FOW", "FG", "Guide",
  // "Fire/Fluid", "Pause").
  void editorOption(const std::string& option);
  // Parts of "Edit": the active tool's controls, and the RE colour levels.
  void drawEditorToolControls();
  void drawColourLevelsEditor();
  // The region the editor edits: the game's current one, else the world's.
  Region* editedRegion();
  // Fills mPalette and a new mPaletteGrid from the two palette lists (region
  // entry).
  void fillBlockPalette();
  bool exportTemplate();
  void stampTemplate(const Template& t);
  std::vector<EntityID> spawnByName(const std::string& text, ResourceID item, bool flip);

  // editor painting: the per-frame editor step (the armed action of the
  // active tool) and the fluid and fire painting with the objects tool's
  // placement preview; the scene's update calls both.
  void updateEditorActions();
  void updatePaintTools();

 private:
  // Dispatch: the open menu page, or the overworld map, takes the key or
  // button; true when it used it (the game pauses while a page stays open).
  bool routeToMenu(const sf::Event& event);
  void toggleEditor(int key);
  void removeEntityAt(sf::Vector2<double> point);
  void shootTestArrow(sf::Vector2<double> mouse, bool flaming);
  // Player input.
  bool requestInputAction(int action, bool fromQueue);
  void sendPlayerAction(int action);
  struct InputStep;
  void readPadButtons(InputStep& step);

  void stepWorld(float seconds);
  void advanceSlowMotion(double dt);
  void updateAmbientLight();
  void runFlowParticlePass(int parity);
  void sampleSafePosition(float seconds);

  // The editor's item grid, stepped with the in-game GUI in editor mode.
  void updateEditorItemGrid(float seconds);
  // Centres the palette grid 12 pixels above the window's bottom edge.
  void placePaletteGrid(int width, int height);
  // Owned by later work; empty until it arrives (listed in core_systems.cpp).
  void runStressTest();
  // The editor's ImGui window.
  void drawEditorWindow();
  void buildConsoleNames();
  // The debug console (the editor issue's).
  void openConsole();
  // The open console's keys.
  void handleConsoleKey(const sf::Event& event);
  // The cutscenes' parts: a talk's frame, one gift of a list thrown out of
  // the talker at from, the iris on the main layer.
  void updateTalk(float seconds);
  void throwGift(const std::vector<const char*>& items, sf::Vector2<double> from);
  void drawIris(RenderContext& context);
  void drawDeathPage(RenderContext& context);

  // The aim lock's helpers.
  int aimToolKind();
  AutoTargetResults aimQuery(int toolKind, int mode, sf::Vector2<double> origin, sf::Vector2<double> point);
  // The lock point and its offset from the origin; the drawn copies follow
  // while the lock is fresh.
  void storeLockPoint(sf::Vector2<double> origin, sf::Vector2<double> point);
  // Back to idle without a find: the default record, cursor and hint off.
  void dropAimLock();
};

}  // namespace tq
