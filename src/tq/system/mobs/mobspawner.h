#pragma once
// The mob spawner: the one place where mobs come into a region. It carries
// out spawn requests (building animal-like mobs and humanoids), spawns single
// mobs, gives items to entities, keeps the six spawn budgets and the tracked
// mobs, and fills the area around the player on region entry and, in some
// region types, every two seconds. It is an event source: what it posts for
// new mobs and given items goes on its stream. Main thread only.
//
// Its operations are defined next to what they build: the spawner itself in
// mobspawner.cpp, budgets in mobspawner_budgets.cpp, passes in
// mobspawner_passes.cpp, mob creation in mobfactory.cpp, humanoids in
// humanoidbuilder.cpp, loadouts in mobloadouts.cpp, playable characters in
// characterentities.cpp.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <SFML/System/Vector2.hpp>

#include "tq/common/gametypes.h"
#include "tq/common/strongalias.h"
#include "tq/system/events/eventstreamer.h"
#include "tq/system/mobs/spawnposition.h"
#include "tq/world/mobspawnrequest.h"

namespace tq {

class Random;
class World;
struct GameSeed;

// One spawn category's budget.
struct SpawnBudget {
  float live = 0.0f;                // cost of its tracked mobs alive now
  float capacity = 0.0f;            // its maximum budget
  float available = 0.0f;           // usable now: capacity by the cycle, less spent
  float subchunkCap = 0.0f;         // the most live cost one sub-chunk may hold
  float currentSubchunkCap = 0.0f;  // subchunkCap by the cycle
  float totalSpent = 0.0f;          // cost of what the player killed, over all visits
  float spent = 0.0f;               // the part of totalSpent still counted; shrinks
  float recovery = 0.0f;            // how fast spent shrinks, per second
  float passCap = 0.0f;             // the most one periodic pass may spawn
};

// Where a pass may put what it spawns.
enum class SpawnPlacement : std::int32_t { Anywhere = 0, OutsideFieldOfView = 1, AwayFromPlayer = 2 };

// A playable character put into the world as an AI-driven villager.
struct CharacterNpcRequest {
  sf::Vector2<double> position{0.0, 0.0};
  int characterId = 0;
  MobSpawnRequest request;  // its seed and dialogue index are read
  std::vector<int> setUp;   // handed on to the character's set-up
};

class MobSpawner : public EventStreamer {
 public:
  static constexpr int kCategories = 6;
  static constexpr int kHistorySize = 32;

  MobSpawner();
  ~MobSpawner() override;
  MobSpawner(const MobSpawner&) = delete;
  MobSpawner& operator=(const MobSpawner&) = delete;

  // ---- the spawner (mobspawner.cpp) ----
  // Prepares for the region whose world the core holds.
  void setupRegion();
  void setViewSize(int wide, int high);
  void setPlayerPosition(sf::Vector2<double> position);
  // The distance of a position's sub-chunk from the player's, per axis.
  sf::Vector2<int> subchunkDistance(sf::Vector2<double> position) const;
  bool isOutsideActiveArea(sf::Vector2<double> position) const;
  void update(double seconds);
  // The new mob and the cost charged for it; (invalid, 0) when none was
  // made. first: the first request carried out from its batch.
  std::pair<EntityID, float> processSpawnRequest(const MobSpawnRequest& request, bool first = true);
  void onEvent(EventType kind, void* record);
  // Forgets the region's mobs and the spawn log.
  void clear();
  std::vector<std::string> getSpawnLog() const;
  // Makes the item from random and gives it to the target: slot -1 gives and
  // wears it; any other slot sets it there and wears it as the part (0 hat,
  // 1 armour, 2 shield), the slot reserved. The item, or the invalid id.
  EntityID giveItem(Random& random, EntityID target, ResourceID item, int slot, int part);
  // A mob of the type made at once at the position with the start velocity;
  // not charged or tracked. The invalid id when none was made.
  EntityID spawnMob(ResourceID mobId, sf::Vector2<double> position, sf::Vector2<double> velocity);
  // A human made at once from a request of type 16 or 32 at the request's
  // position; not charged or tracked. The invalid id for any other type.
  EntityID spawnHuman(const MobSpawnRequest& request);
  // A playable character as an AI-driven villager at the position, its kit
  // set up (createCharacterNpc); not charged or tracked.
  EntityID spawnCharacter(const MobSpawnRequest& request, sf::Vector2<double> position, int characterId);

  // Free standing spots for moving a creature (the teleport wand). Both are
  // the box searches of spawnposition.h and read the core's world.
  // A spot in one box of boxWidth x boxHeight cells around the position for
  // a creature height cells tall.
  static SpawnSpot findFreeSpot(Random& random, int height, int boxWidth, int boxHeight,
                                sf::Vector2<double> position, const sf::IntRect& bounds);
  // A spot near the cell for a creature height cells tall, in five ever
  // larger boxes, the first firstBox cells wide.
  static SpawnSpot findFreeSpotNear(Random& random, sf::Vector2<int> cell, const sf::IntRect& bounds, int height,
                                    int firstBox);

  // ---- budgets and despawning (mobspawner_budgets.cpp) ----
  void updateBudgets(double seconds);
  void trackMob(EntityID entity, int sx, int sy, SpawnCategory category, float cost);
  void untrackMob(EntityID entity);
  void registerKill(EntityID entity);
  void trackExistingMob(EntityID entity);
  SpawnBudget& getBudget(SpawnCategory category);

  // ---- spawn passes (mobspawner_passes.cpp) ----
  void spawnRegionEntities();
  void spawnPass(bool initial);
  // A sub-chunk near (centreX, centreY), or (-1, -1).
  sf::Vector2<int> findNearbySubchunk(Random& random, int centreX, int centreY, int dirX, int dirY,
                                      bool outsideView);

  // ---- creation (mobfactory.cpp, humanoidbuilder.cpp, characterentities.cpp) ----
  // The invalid id when nothing could be made.
  EntityID createMob(MobSpawnRequest request);
  // Always a new entity.
  EntityID createHumanoid(MobSpawnRequest request);
  EntityID createPlayerCharacter(std::int16_t characterId, const GameSeed& seed, sf::Vector2<double> position);
  EntityID createCharacterNpc(const CharacterNpcRequest& request);

  // ---- loadouts (mobloadouts.cpp) ----
  // Outfits a humanoid made by createHumanoid (it carries Humanoid, Mob,
  // AIControl, Health, Physics, Effectable and Inventory).
  void equipMob(Random& random, EntityID entity, int mobType, int humanType, int culture, bool giveWeapon,
                bool giveClothes, bool nameEmpty);

  // ---- state ----
  World* mWorld = nullptr;  // the current region's; not owned
  std::uint8_t mMoonType = 0;
  bool mDynamicSpawning = true;  // TOWN, FOREST_NEW and MOUNTAIN regions
  float mClock = 0.0f;
  bool mSpawningEnabled = true;
  int mSubchunksWide = 0;
  int mSubchunksHigh = 0;
  double mCyclePhase = 0.0;
  std::unordered_set<EntityID> mTrackedMobs;
  sf::Vector2<double> mPlayerPosition{0.0, 0.0};
  sf::Vector2<int> mPlayerSubchunk{0, 0};
  bool mActive = false;
  sf::Vector2<double> mPlayerVelocity{0.0, 0.0};
  // The player's position sampled every half second, a ring of 32.
  struct PositionHistory {
    sf::Vector2<int> entries[kHistorySize];
    int count = 0;
    int start = 0;
  } mPositionHistory;
  double mHistoryTimer = 0.0;
  double mPassTimer = 0.0;
  double mStartDelay = 0.0;
  SpawnBudget mBudgets[kCategories];
  struct SubchunkCosts {
    float cost[kCategories] = {};
  };
  std::vector<SubchunkCosts> mSubchunkCosts;  // x + y * mSubchunksWide
  std::unordered_map<EntityID, sf::Vector2<int>> mMobSubchunks;
  sf::Vector2<int> mViewRadius{1, 1};
  sf::Vector2<int> mViewMargin{2, 2};
  sf::Vector2<int> mActiveRadius{3, 2};
  struct LogEntry {
    float time = 0.0f;
    std::string text;
  };
  std::deque<LogEntry> mSpawnLog;

 private:
  void resetState();
};

// Test seams for code that asks the spawner without building mobs (unit
// tests have no mob tables): while set, each answers with its function.
using SpawnMobFunction = std::function<EntityID(ResourceID, sf::Vector2<double>, sf::Vector2<double>)>;
void SetSpawnMobForTests(SpawnMobFunction function);
using ProcessSpawnRequestFunction = std::function<EntityID(const MobSpawnRequest&, bool)>;
void SetProcessSpawnRequestForTests(ProcessSpawnRequestFunction function);
using GiveItemFunction = std::function<EntityID(Random&, EntityID, ResourceID, int, int)>;
void SetGiveItemForTests(GiveItemFunction function);
using SpawnHumanFunction = std::function<EntityID(const MobSpawnRequest&)>;
void SetSpawnHumanForTests(SpawnHumanFunction function);
using SpawnCharacterFunction = std::function<EntityID(const MobSpawnRequest&, sf::Vector2<double>, int)>;
void SetSpawnCharacterForTests(SpawnCharacterFunction function);

}  // namespace tq
