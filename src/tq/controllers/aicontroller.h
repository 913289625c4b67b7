#pragma once
// tq::AIController: the component system of every tq::AIControl, the
// non-player humanoids of a region. Per frame it keeps the AIs' clocks, puts
// those far from the camera to sleep and wakes them, runs each awake AI's
// thinking (friendly, wander or guard behaviour, plan execution and
// engagement) and hands its buttons to its humanoid; it keeps a trail of the
// player's recent positions so that AIs react with a delay, and owns the
// path grid over the live chunk that its plans are found on. Main thread only.
//
// Sources: aicontroller.cpp (the system, set-up, sleep, events, perception,
// special attacks, dig targets), aipathgrid.cpp (the path grid), aipath.cpp
// (jump planning and the path search, aipath.h), aithinking.cpp (thinking,
// the friendly behaviour, jump calibration, reactions), aiwanderguard.cpp
// (the wander and guard machines), aiplan.cpp (planning and plan execution,
// ledge steps) and aiengagement.cpp (attack ranges, engaging, approaching,
// fleeing).

#include <cstdint>
#include <memory>
#include <string>

#include <SFML/System/Vector2.hpp>

#include "tq/common/strongalias.h"
#include "tq/controllers/aipath.h"
#include "tq/system/entity/componentsystem.h"
#include "tq/world/array2d.h"
#include "vek/inlined_vector.h"

namespace tq {

class Entity;
struct AIControl;
struct Humanoid;
struct Physics;

// The request of planPathTo.
struct PlanRequest {
  double holdTimeNoise = 0.0;  // relative deviation of a jump's hold time; <= 0 none
  double moveTimeNoise = 0.0;  // and of its move time
  std::int32_t goalColumns = 3;  // columns searched on each side of the goal, counting it
  std::int32_t goalRows = 2;     // goalRows + 1 rows searched around the goal
  sf::Vector2i searchWindow{-1, -1};  // x of -1: gPlanSearchWindow
};

// What followPlan reports for a frame.
struct PlanStatus {
  bool finished = false;
  bool failed = false;
  bool goalMoved = false;
};

struct EngageResult {
  bool attack = false;
  bool blocked = false;
  bool lost = false;
  bool far = false;
  bool jumpAttack = false;
};

struct EngageRequest {
  bool targetKnown = false;
  sf::Vector2<double> target{0.0, 0.0};
  bool checkBox = false;
  std::int32_t targetKind = 3;
  bool pressOn = false;
};

struct ApproachRequest {
  bool hasTarget = false;
  bool checkReach = false;
  sf::Vector2<double> target{0.0, 0.0};
  float reach = 1.0f;
  sf::Vector2<double> origin{0.0, 0.0};
  double maxDx = 0.0;
  double maxDy = 0.0;
};

struct ApproachResult {
  bool near = false;
  bool outside = false;
  bool finished = false;
  bool failed = false;
  bool goalMoved = false;
};

// The largest offset from an AI to a plan's target, and the largest column
// and row offsets between a plan's start and goal (the default search window).
inline const sf::Vector2<double> gMaxPlanOffset{30.0, 12.0};
inline const sf::Vector2i gPlanSearchWindow{32, 32};

class AIController final : public ComponentSystem {
 public:
  AIController();
  ~AIController() override;
  AIController(const AIController&) = delete;
  AIController& operator=(const AIController&) = delete;

  // ---- the component system (aicontroller.cpp) ----
  bool handlesComponentType(int typeIndex) override;
  void onComponentEnabled(Entity& entity, ComponentID id) override;
  void onComponentDisabled(Entity& entity, ComponentID id) override;
  void update(int phase, double dt) override;
  void clearFrameState() override;
  void onEvent(EventType kind, void* record) override;
  std::string getName() override { return "ai controller"; }

  // ---- set-up, sleep, perception, special attacks (aicontroller.cpp) ----
  void setUpAI(Entity& entity, AIControl& ai);
  void setAsleep(Entity& entity, AIControl& ai, bool asleep);
  // The player's position delay seconds ago, from the trail.
  sf::Vector2<double> getPlayerPositionAt(float delay) const;
  // Where the AI sees the player, lagging by its reaction level.
  sf::Vector2<double> getPerceivedPlayerPosition(const AIControl& ai) const;
  bool startSpecialAttack(Entity& entity, AIControl& ai);
  // Half-size of the box in which a wandering AI notices the player.
  static sf::Vector2<double> sensingBox(const AIControl& ai);
  // The point a chase aims at: the perceived player, else a chosen cell's
  // centre, else the fallback point.
  sf::Vector2<double> chaseAimPoint(const AIControl& ai, bool followsPlayer, const sf::Vector2i* cell) const;
  // A block to dig through on the line from one cell towards another; (0, 0)
  // when there is none.
  sf::Vector2i findDigTarget(Entity& entity, sf::Vector2i from, sf::Vector2i to) const;
  bool isDiggableCell(Entity& entity, int x, int y) const;

  // ---- path grid (aipathgrid.cpp) ----
  // A region's world is ready: the next update rebuilds the whole grid.
  void resetPathGrid();
  // The game is over: the grid is emptied and the cell records the regions
  // filled are given back (the next region's build takes fresh ones).
  void releasePathGrid();
  // A block, wall, fluid or fire cell changed (byObject false), or the
  // world-object system entered or cleared an object's cell (byObject true).
  void onBlockChanged(int x, int y, bool byObject);
  // The refresh the update runs once a second of changes has gathered: the
  // whole grid or the windows of the changed cells.
  void refreshPathGrid();
  const PathCell& getPathCell(sf::Vector2i gridCell) const;
  bool hasPathCell(sf::Vector2i gridCell) const;
  PathCell& addPathCell(sf::Vector2i gridCell);
  PathCell& addPathCell(sf::Vector2i gridCell, const PathCell& computed);
  void removePathCell(sf::Vector2i gridCell);
  void rebuildPathGrid();
  void updatePathGridCell(const ChangedCell& cell, bool byObject);
  void computePathCell(int i, int j);
  void linkJumps(int i, int j);
  void linkFalls(int i, int j);
  void linkDrops(int i, int j);
  void clearPathGrid();

  // ---- thinking (aithinking.cpp) ----
  void think(Entity& entity, AIControl& ai, double dt);
  void jumpCalibration(Entity& entity, AIControl& ai, double dt);
  // Now and then a line or a grunt (wander and guard states).
  void react(Entity& entity, const Humanoid& h);
  // There is a player and nothing hides it from AIs.
  bool isPlayerVisible() const;

  // ---- wander and guard (aiwanderguard.cpp) ----
  void wander(Entity& entity, AIControl& ai, double dt);
  void guard(Entity& entity, AIControl& ai, double dt);

  // ---- planning and plan execution (aiplan.cpp) ----
  bool planPathTo(AIControl& ai, const PlanRequest& request, sf::Vector2<double> target);
  void followPlan(PlanStatus& status, AIControl& ai, double dt);
  bool tryLedgeStep(AIControl& ai);
  // The world cell is standable with a headroom of at least 3 cells.
  bool canStandAt(int x, int y) const;

  // ---- engagement (aiengagement.cpp) ----
  void setAttackRanges(AIControl& ai);
  void engagePlayer(EngageResult& out, Entity& entity, Humanoid& h, AIControl& ai, Physics& physics, double dt);
  void engage(EngageResult& out, Entity& entity, Humanoid& h, AIControl& ai, Physics& physics,
              EngageRequest request, double dt);
  void approach(ApproachResult& out, Entity& entity, AIControl& ai, double dt, const ApproachRequest& request);
  double attackInterval(const AIControl& ai) const;
  // The player's humanoid is off the ground.
  bool isPlayerAirborne() const;

  // ---- members ----
  EntityID mPlayer = InvalidID;  // set by the region scene
  bool mPlayerPresent = false;   // written by the region scene every frame
  sf::Vector2<double> mPlayerPosition{0.0, 0.0};
  // Where the player's mouse points (world), written by the region scene in
  // keyboard-and-mouse mode.
  sf::Vector2<double> mPlayerPointer{0.0, 0.0};
  float mTrailTimer = 0.0f;
  static constexpr int kTrailSize = 100;
  sf::Vector2<double> mPlayerTrail[kTrailSize] = {};
  std::int32_t mPlayerTrailCount = 0;
  std::int32_t mPlayerTrailStart = 0;
  bool mHasFallbackPoint = false;
  sf::Vector2<double> mFallbackPoint{0.0, 0.0};
  double mAttackBudget = 0.0;  // shared by all AIs: attacks while below 1
  std::int32_t mCrowdCellSize = 16;
  Array2D<double> mCrowdGrid;
  PathGrid mPathGrid;
  bool mWorldChanged = true;
  bool mWholeWorldChanged = true;
  float mRefreshTimer = 0.0f;
  vek::inlined_vector<ChangedCell, 256> mChangedCells;
  std::int32_t mGridVersion = 0;
  // The path-cell records (take, give back, reset all).
  struct PathCellPool;
  std::unique_ptr<PathCellPool> mPathCellPool;
};

// The crowd square of a world position.
sf::Vector2i CrowdSquareOf(sf::Vector2<double> position);

// A hurt AI runs off for a while (the health system).
void MakeAIFlee(EntityID entity);

// An actor in world cell (ax, ay) can reach cell (bx, by).
bool IsWithinReach(int ax, int ay, int bx, int by);

// Test hooks: the 2-second sleep tick and the jump calibration's shared
// state start afresh.
void ResetAITimersForTests();
// The jump calibration's shared hold and move indices, done flag and log
// start afresh (ResetAITimersForTests runs it).
void ResetJumpCalibrationForTests();
// The whole jump calibration log so far.
std::string JumpCalibrationLog();

}  // namespace tq
