#pragma once
// The generator of the built underground regions: tombs (type 16), ruins
// and castles (13; a castle is a ruins region of structure style 8) and
// cathedrals (19). It lays the structure out as a graph of rectangular
// rooms, gives the rooms their uses (the region's feature rooms first),
// turns the cells into blocks, joins the parts, and furnishes and lights the
// rooms. Type 15 is made with this class too and refused when generated.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <set>
#include <vector>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/common/strongalias.h"
#include "tq/generator/toolkit/dungeonlayout.h"
#include "tq/generator/framework/worldgeneratorimpl.h"

namespace tq {

class Archive;

class DungeonGenerator : public WorldGeneratorImpl {
 public:
  // One cell of the plan grid, 4 x 4 blocks: the room over it, its
  // connected group, whether a room covers it and whether a tunnel does.
  struct PlanCell {
    std::int32_t room = -1;
    std::int32_t component = -1;
    std::uint8_t inRoom = 0;
    std::uint8_t tunnel = 0;

    void serialise(Archive& archive, std::uint32_t version);
    friend bool operator==(const PlanCell&, const PlanCell&) = default;
  };

  using UserBlock = std::uint8_t;

  // The stored plan record: no data of its own.
  struct Plan {
    void serialise(Archive& archive, std::uint32_t version);
  };

  // What a room of mDungeon.rooms (same index) is used for.
  struct RoomInfo {
    RoomType type = RoomType::None;
    int room = -1;
    int feature = -1;  // index in mFeatures of the feature placed here
    std::uint8_t raisedExit = 0;  // a side passage starts above the floor
    std::uint8_t raisedRight = 0;
    std::uint8_t raisedLeft = 0;
    int rightExitY = 0;  // lowest opening row of the right-side passages
    int leftExitY = 0;
    sf::IntRect rect;  // in grid cells
    int furnishStyle = 0;
  };

  DungeonGenerator(WorldGenerator* worldGenerator, Random* random);
  ~DungeonGenerator() override;

  void generate() override;
  void printWorld() override;
  void freePlan() override;
  sf::Vector2<int> getPosition(RegionPosition type, int x, int y, int nearIndex) override;
  MobSpawnRequestList getMobSpawnRequests(int chunkX, int chunkY, int subX, int subY) override;
  void loadPlan(std::istream& in) override;
  void savePlan(std::ostream& out) override;
  void onEvent(EventType kind, const void* record) override;

  // The kind of dungeon, from the region being generated.
  bool isTomb() const;
  bool isRuins() const;
  bool isCastle() const;
  bool isCathedral() const;

  // The layout and its own passes.
  void layout();
  void buildFloorsAndStairs();
  void growRuinPlants();
  void decorateRooms();
  void placeFeatureObjects();

  // Room uses: the feature rooms first, then the rest.
  void assignFeatureRooms();
  bool roomsNear(const RoomInfo& a, const RoomInfo& b, int margin) const;

  // Blocks: the cells into blocks and plan cells, then the ruined walls.
  void rasteriseDungeon();
  void ruinWalls();
  void slopeRuinedWalls();

  // Joining the separate open parts by tunnels.
  void connectPaths();
  void digTunnel(Random& random, int x0, int y0, int x1, int y1, float dirX, float dirY);

  // Doors, ladders and trap doors of the layout's doors.
  void placeRoomDoors();

  // Furnishing one room by kind and use; the antechamber's own dressing.
  void DecorateRoom(RoomInfo& info);
  void decorateAntechamber(const DungeonRoom& room);

  // Lights by kind and furnishing style; bone dust in a tomb's rooms.
  void placeLights();
  void scatterBoneDust();

  // Background wall variants, mushrooms and crystals.
  void varyBluestoneWalls();
  void decorateWalls();

  Array2D<PlanCell> mPlan;
  Dungeon mDungeon;
  int mDungeonX = 0;
  int mDungeonY = 0;
  std::vector<RoomInfo> mRoomInfos;
  std::set<EntityID> mTombGuards;
  // Lives as long as the generator: a guard callback that outlives it finds
  // this gone and does nothing.
  std::shared_ptr<const bool> mAlive = std::make_shared<const bool>(true);
  Array2D<UserBlock> mUserBlocks;
  sf::Vector2i mEntrance{0, 0};
  // The dungeon's inner area in grid cells (the base's mBounds is the
  // region's playable area).
  sf::IntRect mDungeonBounds;
  std::uint16_t mBackWall = 17;
  std::uint16_t mBackWallAlt = 12;
  std::uint16_t mWallBlock = 214;
  std::uint16_t mWallBlockAlt = 81;
};

// Sets the mask cells of rect (rows top - 1 down to top - height) to value;
// cells outside the mask are skipped.
void FillMaskRect(Array2D<DungeonMask>& mask, const sf::IntRect& rect, DungeonMask value);

// Whether the layout's attempt keeps a drawn dungeon: a room count within
// bounds, at least minRooms intact rooms and, before attempt 512, between a
// tenth of the rooms and all of them on the paths.
bool KeepDungeonLayout(const Dungeon& dungeon, int minRooms, int maxRooms, int attempt);

}  // namespace tq
