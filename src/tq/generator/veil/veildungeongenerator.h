#pragma once
// The veil dungeon (type 17): a sandstone dungeon of rooms cut into solid
// stone in the middle of the grid, closed in by a rim of indestructible rock.
// The room-and-corridor engine lays it out; the rooms become sandstone-walled
// chambers joined into one walkable whole by straight corridors, and get
// floors, corner trim, stairs up to raised side exits, wooden doors, stone
// ladders, traps, torches and skeletons.
//
// Grids are y-up. The plan grid has one cell per 4 by 4 blocks: plan cell
// (i, j) covers blocks 4i..4i+3 by 4j..4j+3. The plan file keeps the plan
// grid and the (empty) plan record.
//
// Every draw during generate comes from the region's Random.

#include <cstdint>
#include <iosfwd>
#include <vector>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/generator/toolkit/dungeonlayout.h"
#include "tq/world/array2d.h"

namespace tq {

class Archive;

class VeilDungeonGenerator : public WorldGeneratorImpl {
 public:
  // The plan file's format and the record versions of its two parts.
  static constexpr std::int32_t kPlanFormat = 1;
  static constexpr std::uint32_t kPlanCellVersion = 1;
  static constexpr std::uint32_t kPlanVersion = 1;

  // The dungeon's size in cells (one cell a block) and the layout attempts.
  static constexpr int kDungeonWidth = 176;
  static constexpr int kDungeonHeight = 112;
  static constexpr int kMaxAttempts = 1024;
  // From this attempt on a layout is taken on its room counts alone.
  static constexpr int kCountsOnlyAttempt = 512;

  // Room-info kinds.
  static constexpr int kNotFurnished = 0;
  static constexpr int kRoom = 1;  // at most one open exit
  static constexpr int kHall = 2;  // two or more

  struct PlanCell {
    bool room = false;  // holds a block of a used room
    std::int32_t roomIndex = -1;
    bool corridor = false;  // carved by connectRegions
    std::int32_t component = -1;

    void serialise(Archive& archive, std::uint32_t version);
    friend bool operator==(const PlanCell&, const PlanCell&) = default;
  };

  // Nothing of its own; kept for the plan file.
  struct Plan {
    std::int32_t value = 0;

    void serialise(Archive& archive, std::uint32_t version);
    friend bool operator==(const Plan&, const Plan&) = default;
  };

  struct RoomInfo {
    std::int32_t kind = kNotFurnished;
    std::int32_t roomIndex = 0;
    bool raised = false;
    bool raisedRight = false;  // an open right exit's floor lies above the room's floor
    bool raisedLeft = false;
    std::int32_t rightExitFloor = 0;  // block row of the lowest open right exit
    std::int32_t leftExitFloor = 0;
  };

  // Holds nothing; the block grid's companion for the picture.
  struct UserBlock {};

  VeilDungeonGenerator(WorldGenerator* worldGenerator, Random* random);
  ~VeilDungeonGenerator() override;

  void generate() override;
  void printWorld() override;
  // Drops the user blocks; the plan grid, the dungeon and the room infos stay.
  void freePlan() override;
  sf::Vector2<int> getPosition(RegionPosition type, int x, int y, int nearIndex) override;
  // Only plan format 1 is read; another leaves the plan as it is. A damaged
  // plan leaves an empty one.
  void loadPlan(std::istream& in) override;
  void savePlan(std::ostream& out) override;

  // ---- Layout (veildungeongenerator_layout.cpp) ----

  void buildDungeon();
  // Up to kMaxAttempts layouts; the last one stays when none is accepted.
  // Answers the number of layouts made.
  int layOutDungeon();
  void classifyRooms();
  void rasteriseDungeon();
  // The stone box and its indestructible rim around the dungeon.
  void surroundDungeon();
  void connectRegions();
  // Empties the foregrounds of the plan cell's blocks.
  void clearPlanCell(int px, int py);
  // Empty or moss for the tunnel cell (i, j) of the dungeon, by the noise.
  Block mossOrEmpty(int i, int j) const;

  // ---- Furnishing (veildungeongenerator_furnishing.cpp) ----

  void furnishRooms();
  void openPassages();
  void chooseEntrance();
  void decorateRooms();
  void placeTraps(int room);
  void placeTorches(int room, bool right, bool left);
  void addSkeletons();
  // An empty foreground becomes a stone ladder; false otherwise.
  bool placeLadderBlock(int x, int y);

  // The room's block rectangle {left, top, width, height}, y-up.
  sf::IntRect roomBlocks(int room) const;
  // The room of dungeon cell (i, j), -1 for none or outside the dungeon.
  int roomAt(int i, int j) const;
  bool intactRoom(int room) const;

  // ---- Members ----

  Array2D<PlanCell> mPlanGrid;
  Plan mPlan;
  Dungeon mDungeon;
  sf::Vector2i mDungeonOrigin{0, 0};  // block cell of dungeon cell (0, 0)
  std::vector<RoomInfo> mRoomInfos;   // by room id
  Array2D<UserBlock> mUserBlocks;
  sf::Vector2i mEntrance{0, 0};
  // How many layouts the last generation made (for the benchmark's figures).
  int mLayoutAttempts = 0;
};

// Whether a layout is kept at the attempt: 20 to 200 rooms with at least 16
// intact ones and, before kCountsOnlyAttempt, from 0.4 of the rooms to all of
// them on the paths.
bool AcceptVeilLayout(const Dungeon& dungeon, int attempt);

}  // namespace tq
