#pragma once
// The generator of the connector regions, the short passages between two
// larger regions: a tunnel through rock (type 22), a stretch of surface (23),
// a furnished corridor (24), a surface stretch with a cave entrance in its
// middle (25) and a hand-made hive passage (26). The region type picks the
// layout; everything around it (the features read before the layout, the
// rock and wall blocks, the positions, houses, spawns and the stored plan) is
// shared by all five kinds.

#include <cstdint>
#include <iosfwd>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/generator/rectangles.h"
#include "tq/generator/worldgeneratorimpl.h"

namespace tq {

class Archive;

class ConnectorGenerator : public WorldGeneratorImpl {
 public:
  // What the layouts leave for the positions; stored with the region.
  struct Plan {
    static constexpr std::uint32_t kVersion = 3;

    sf::IntRect rect;             // the open area (tunnel, corridor, hive)
    sf::Vector2i centre;          // (tunnel, corridor, hive)
    sf::Vector2i left;            // left door, or the left signpost of a surface
    sf::Vector2i right;           // right door or signpost
    std::int32_t surfaceY = 0;    // the surface row of the surface kinds
    sf::Vector2i middle;          // middle door or signpost (from version 2)
    sf::Vector2i surfaceTunnel;   // the cave entrance of type 25 (from version 3)

    void serialise(Archive& archive, std::uint32_t version);
    friend bool operator==(const Plan&, const Plan&) = default;
  };

  ConnectorGenerator(WorldGenerator* worldGenerator, Random* random);
  ~ConnectorGenerator() override;

  void generate() override;
  void printWorld() override;
  sf::Vector2<int> getPosition(RegionPosition type, int x, int y, int nearIndex) override;
  bool supportsPosition(RegionPosition type) override;
  MobSpawnRequestList getMobSpawnRequests(int chunkX, int chunkY, int subX, int subY) override;
  void loadPlan(std::istream& in) override;
  void savePlan(std::ostream& out) override;

  // Places the region's houses in a row; the last step of the tunnel,
  // corridor and surface layouts.
  void generateBuildings();
  // Whether the region plans a house at RP_HOUSE.
  bool hasHouseFeature() const;

  // The layouts, by region type.
  void generateTunnel();    // 22
  void generateSurface();   // 23 and 25
  void generateCorridor();  // 24
  void generateHive();      // 26

  // The corridor's back walls in raised, wide and decorated variants.
  void varyCorridorWalls();
  // The barrier across a corridor at column x, by the obstruction block: a
  // wyrmroot curtain (266), a graystone lattice (81), or a plug of the block.
  // y is a row inside the passage of height h there; the start cell is
  // looked for inside bounds.
  void placeCorridorObstruction(int x, int y, int h, const sf::IntRect& bounds, int thickness, std::uint16_t block);
  // Varies the back walls of type wall inside rect (its top and bottom rows
  // excepted) by noise and nearness to rock, and hangs mushrooms on moss or
  // crystals on clay; only the moss and clay wall blocks are decorated.
  void decorateWalls(const sf::Rect<int>& rect, std::uint16_t wall);

  Plan mPlan;
  bool mHasOre = false;
  int mOreType = 0;
  int mOreAmount = 0;
  bool mHasObstruction = false;
  std::uint16_t mObstructionBlock = 0;
  std::uint16_t mRockBlock = 0;
  std::uint16_t mWallBlock = 0;
};

}  // namespace tq
