#pragma once
// The base of every region generator. It owns what generation shares: the
// region's block grid, four layers of placed world objects with an
// occupancy grid each, the spawn position, horizon and fog rows, the playable
// bounds, the region's NPCs and features. A generator fills this state in its
// generate(); the front (WorldGenerator) resets it before every attempt, runs
// the shared passes, copies the result into the world, shrinks the grids and
// keeps the generator for spawn requests, events and the region plan.
//
// Coordinates are generator cells: x from 0 to mWidth * 256 - 1, y from 0 to
// mHeight * 256 - 1, rows growing upwards. Generator cell (x, y) is world
// cell (x + 256, y + 256). Rectangles are {left, top, width, height} with top
// the largest row.
//
// What a generator's generate() may rely on (the front has reset it): mBlocks
// is mWidth * 256 by mHeight * 256 default cells, the four occupancy grids
// have that size and hold -1, the object lists are empty, mSpawnPosition is
// (mWidth * 128, 16), mHorizon 64, mFogHeight -1 (not set), mAttempt the
// attempt number, the region's checkpoint list is empty and mRandom is
// seeded with the attempt's seed. It draws every random number from mRandom
// (never from the cosmetic source) and abandons an attempt only by throwing
// WorldGeneratorError.

#include <array>
#include <cstddef>
#include <iosfwd>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/generator/framework/worldgenrecords.h"
#include "tq/generator/framework/worldobjectlayers.h"
#include "tq/generator/framework/worldprint.h"
#include "tq/system/events/eventtype.h"
#include "tq/world/array2d.h"
#include "tq/world/mobspawnrequest.h"
#include "tq/world/regiontype.h"
#include "tq/world/wgarch.h"
#include "tq/world/worldobjectinfo.h"

namespace tq {

class Entity;
class EventStreamer;
class FireManager;
class FluidManager;
class Random;
class World;
class WorldGenerator;
struct OreSpec;
struct Region;
struct RegionDoor;

// Generator cell (x, y) is world cell (x + kWorldFrame, y + kWorldFrame): the
// world's outer ring of chunks lies around the region.
constexpr int kWorldFrame = 256;

// Thrown by a generator to abandon one attempt; the front logs it and tries
// again with the next seed.
class WorldGeneratorError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What the door search asks of a cell's surroundings.
struct DoorFlags {
  bool requireFloor = false;       // at least two floor cells under the door
  bool requireBackground = false;  // at most a quarter of the window without a back wall
  bool requireOpenSpace = false;   // at least 80 % of the window without a back wall
  bool reportReasons = false;      // log why the last failing candidates failed
};

// A door of the region and the layer-3 record placed for it (valid until
// layer 3 grows).
struct DoorInfo {
  RegionDoor door;
  WorldObjectInfo* record = nullptr;
};

// The cells round a front object (layer 3) that populating the world clears
// of blocks (for a door) and of other objects, and widens the bounds over: a
// signpost's five by six, another door's three by three, any other object's
// three by two (generator cells, top row first).
sf::IntRect PopulationClearance(const WorldObjectInfo& woi);

class WorldGeneratorImpl {
 public:
  static constexpr int kObjectLayers = 4;
  // The versions this build writes into the generator save.
  static constexpr std::int32_t kSaveVersion = 1;

  // Stores the front and its random source; FATAL unless the region is one
  // chunk by one.
  WorldGeneratorImpl(WorldGenerator* worldGenerator, Random* random);
  virtual ~WorldGeneratorImpl();
  WorldGeneratorImpl(const WorldGeneratorImpl&) = delete;
  WorldGeneratorImpl& operator=(const WorldGeneratorImpl&) = delete;

  // ---- Virtual operations (the base behaviour unless a generator differs) ----

  virtual void generate() = 0;
  // Generators that have one print a glyph picture of their plan to the log.
  virtual void printWorld() {}
  // Writes the planned region as an HTML page into the debug folder.
  virtual void dumpWorldHtml();
  // A generator releases its planning grids here once the world is filled.
  virtual void freePlan() {}
  virtual sf::Vector2<int> getPosition(RegionPosition type, int x, int y, int nearIndex);
  virtual bool supportsPosition(RegionPosition type);
  // Requests for the living NPCs of mNpcs.
  virtual MobSpawnRequestList getNPCSpawnRequests();
  virtual MobSpawnRequestList getMobSpawnRequests(int chunkX, int chunkY, int subX, int subY);
  virtual MobSpawnRequestList getFeatureSpawnRequests(const SerialisedFeature& feature, const sf::IntRect& area);
  virtual void customiseNPCSpawn(MobSpawnRequest& request, const SerialisedNPC& npc, Random& random);
  virtual void onMobSpawned(Entity& entity, SerialisedNPC& npc, Random& random, EventStreamer* streamer);
  virtual sf::Vector2<double> getSpawnPosition();
  // A generator's own plan, appended to (and read back from) its save.
  virtual void loadPlan(std::istream& in);
  virtual void savePlan(std::ostream& out);
  // KillEntity marks the killed NPC dead; in a town the last death unlocks
  // the villagers achievement.
  virtual void onEvent(EventType kind, const void* record);

  // ---- Queries ----

  // The region being generated (the front's).
  Region& region() const;
  // The region's name without a leading "The " or "A ".
  std::string getRegionNameWithoutArticle() const;

  // ---- Generator save ----

  // Writes the generator save: header, the retired sub-chunk grid, the NPCs
  // (refreshed from their live entities first), the features, then the
  // generator's own plan. Runs where the game prepares saves (main thread):
  // it reads live entities.
  void writeSave(std::ostream& out);
  // Reads a generator save written by writeSave; a save of another version
  // is skipped without a word. A save that fails to read is a warning and
  // leaves no NPCs and no features (nothing of it is taken, and the
  // generator's own plan is not read); NPC cells, last positions and feature
  // areas outside the world are warnings and go back to their defaults.
  void readSave(std::istream& in);

  // ---- Shared passes, doors and features ----
  // The front runs decorateRegion, addRegionWOs, placeMoonstones and
  // buildRegionBorder after every generation, in that order.

  void decorateRegion();
  void addRegionWOs();
  void placeMoonstones();
  void buildRegionBorder();
  void populateWorld(World* world, FluidManager* fluidManager, FireManager* fireManager);
  // The bounds as populating the world leaves them: widened over the cells
  // each door, sign and other front object clears round itself.
  sf::IntRect populatedBounds() const;
  MobSpawnRequestList getSpawnRequests(int chunkX, int chunkY, int subX, int subY);
  MobSpawnRequestList spawnRequestsFromSpawnSet(int setId);
  void placeDoors();
  void addDoor(const RegionDoor& door, int doorIndex, int x, int y);
  void loadFeatures();
  void buildMoonstoneShrine(ResourceID moonstoneType, int x, int y);
  void floodColumns(int offset, sf::IntRect floodRect, sf::IntRect surfaceRect);
  // The most common row of the first solid cell inside rect met scanning
  // each column down from the second row from the top; the lowest such row
  // on a tie, 0 when no column meets one.
  int findSurfaceRow(sf::IntRect rect);

  // Doors and checkpoints, on object layer 3. placeDoors places every door of
  // the region near its planned cell (at a fallback cell beside the grid's
  // centre when none qualifies) and records the door cells of features.
  //
  // findInternalDoorPosition searches growing boxes (half-side 0, 1, ...)
  // round (x, y). `boxes` keeps each box's placement candidates for the next
  // search round the same centre, while the grid does not change.
  using DoorSearchBoxes = std::vector<std::vector<sf::Vector2<int>>>;
  sf::Vector2<int> findInternalDoorPosition(int maxRadius, DoorFlags flags, int x, int y,
                                            DoorSearchBoxes* boxes = nullptr);
  std::vector<DoorInfo> collectDoorInfo();
  // Moves a placed door record (of layer 3) to (x, y), its cells on the
  // layer with it, and clears the objects of layers 0 to 2 and the blocks of
  // the 5 by 5 area above it, as placing a door there would.
  void moveDoorTo(WorldObjectInfo& door, int x, int y);
  // The clearing a door gets: objects of layers 0 to 2 and blocks of the 5
  // by 5 area from (x - 2, y) up.
  void clearAboveDoor(int x, int y);
  // Ten tries near the resolved position; false (and a warning) when all fail.
  // An empty name is the region's; an area of width 0 is the playable bounds
  // less 4 cells on every side.
  bool addCheckpoint(RegionPosition type, int nearIndex, std::string name, int x, int y, sf::IntRect area);
  bool tryPlaceCheckpoint(std::string name, int x, int y, sf::IntRect area);

  // Decoration helpers. growIceSpike grows an icicle of one to three cells
  // from (x, y), up or down, until a block with collision. clusterPositions
  // takes groups off the front of positions: each group keeps positions
  // within distance cells of its first one, up to a normally drawn size
  // around mean; at most maxGroups groups (0: no limit).
  void growIceSpike(int x, int y, bool upwards);
  std::vector<std::vector<sf::Vector2<int>>> clusterPositions(const std::vector<sf::Vector2<int>>& positions,
                                                              int maxGroups, double mean, float distance = 5.0f);

  // Ores. applyBlockProcesses grows and shapes the ore veins inside rect,
  // applyProcessToBlockSet weathers the rock walls behind them. The counts
  // are per ore type (index 0 unused by the balancing). computeMissingOres
  // also turns ore above a kind's maximum into dun ore; the containers step
  // puts a share of the missing ore in wooden chests on the floor near
  // (nearX, nearY), inside area.
  void applyBlockProcesses(const sf::IntRect& rect);
  void applyProcessToBlockSet(const sf::IntRect& rect);
  std::array<int, 8> countOres(const std::vector<OreSpec>& specs, const sf::IntRect& rect) const;
  std::array<int, 8> computeMissingOres(const std::vector<OreSpec>& specs, const sf::IntRect& rect);
  void addContainersForMissingOres(const std::vector<OreSpec>& specs, const sf::IntRect& rect, int nearX, int nearY,
                                   const sf::IntRect& area);
  void placeOreContainers(const sf::IntRect& area, const std::array<int, 8>& missing, int nearX, int nearY);

  // Puts the state back as each generation attempt finds it: the spawn in
  // the middle near the bottom, the horizon at 64, no fog line, an empty
  // grid of the region's size and empty object layers.
  void resetForAttempt();

  // World-object placement: the object layers, their tests and searches.
  void updateBlockSpan(WorldObjectInfo& woi);
  void insertWorldObject(int layer, const WorldObjectInfo& woi);
  void insertWorldObjects(const std::vector<WorldObjectInfo>& list);
  void removeWorldObject(int layer, int index);
  void removeObjectsInRect(int layer, sf::IntRect rect);
  void clearAroundWorldObject(int mode, WorldObjectInfo& woi, int margin);
  void clearBlocksInRect(sf::IntRect rect, bool force);
  PlacementCheck canPlaceWorldObject(int layer, WorldObjectInfo& woi);
  bool isLayerOccupied(int layer, int x, int y) const;
  bool isOccupied(int x, int y) const;
  bool isRectOccupied(int layer, sf::IntRect rect) const;
  // Whether any cell the object's block span covers (updateBlockSpan first)
  // is taken in the layer.
  bool isSpanOccupied(int layer, const WorldObjectInfo& woi) const;
  bool isSpanInsideMargin(sf::IntRect span, int x, int y) const;
  bool canAttach(int x, int y, int dx, int dy, int minFoundation) const;
  bool hasBackground(int x, int y) const;
  PlacementResult tryPlaceWorldObject(WorldObjectInfo& woi, AttachmentType at, int x, int y, sf::IntRect allowed);

  // Region positions. The cell of a plan's placement (type, index among
  // several matching places, cell values), or (0, 0) when it cannot be
  // found; always draws four numbers first. The second form takes a plan
  // record's placement.
  sf::Vector2<int> resolveRegionPosition(RegionPosition type, int nearIndex, int x, int y);
  template <class Placed>
  sf::Vector2<int> resolveRegionPosition(const Placed& placed) {
    return resolveRegionPosition(placed.position, placed.positionIndex, placed.positionOffset.x,
                                 placed.positionOffset.y);
  }

  // Appends a label for the HTML dump.
  void addDebugLabel(int x, int y, std::string text, std::string colour);

  // ---- Members ----

  WorldGenerator* mWorldGenerator;
  Random* mRandom;
  Array2D<BlockData> mBlocks;
  int mAttempt = 0;
  int mWidth = 0;  // chunks
  int mHeight = 0;
  sf::Vector2<double> mSpawnPosition{0.0, 0.0};
  int mHorizon = 0;
  int mFogHeight = -1;  // -1: the front computes it from the spawn position
  sf::IntRect mBounds;  // in world cells
  Array2D<int> mObjectGrids[kObjectLayers];
  std::vector<WorldObjectInfo> mObjects[kObjectLayers];
  int mNpcCount = 0;
  std::vector<SerialisedNPC> mNpcs;
  std::vector<sf::Vector2<int>> mRegionWOPositions;
  std::vector<sf::Vector2<int>> mDoorPositions;
  std::vector<SerialisedFeature> mFeatures;
  std::map<std::pair<int, int>, int> mAnchorCounts;
  bool mInternalDoorsCreated = false;
  int mCheckpointCount = 0;
  std::vector<DebugLabel> mDebugLabels;

 private:
  // The save's NPC records take the live state of their entities.
  void refreshNpcsFromEntities();

  // The spawn callback of the request for mNpcs[npcIndex].
  void onNpcSpawned(Entity& entity, MobSpawner* spawner, std::size_t npcIndex, bool spawned);
};

}  // namespace tq
