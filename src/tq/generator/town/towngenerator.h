#pragma once
// The town: a flat strip of ground 32 blocks high across the whole region
// with a row of houses around the middle, small decorations between and
// beside them (flowerbeds, wells, lamps, walls, pot plants, bumps and dips,
// plants at both ends), a few townsfolk per new house, optionally a winding
// tunnel from an entrance below the ground up to the surface beside the
// town, a varied underground back wall, an optional flood and named
// checkpoints on both sides.
//
// Grids are y-up. The plan grid has one cell per 8 by 8 blocks. The plan
// file keeps the plan cells and the plan record; that is all the positions
// need after a region is read back.
//
// Every draw during generate comes from the region's Random; the C library's
// generator serves only the coven's butterflies, asked for during play.

#include <cstdint>
#include <iosfwd>
#include <vector>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/generator/template/regiontemplate.h"
#include "tq/world/array2d.h"

namespace tq {

class Archive;
struct Template;

class TownGenerator : public MobSetGenerator {
 public:
  // The plan file's format and the record versions of its two parts.
  static constexpr std::int32_t kPlanFormat = 1;
  static constexpr std::uint32_t kPlanCellVersion = 1;
  static constexpr std::uint32_t kPlanVersion = 3;
  static constexpr int kGroundLevel = 32;

  struct Plan {
    std::int32_t groundLevel = 0;  // the first row above the ground
    std::int32_t style = 1;        // house family: 1 plain, 2 the alternative one
    sf::Vector2i tunnelEntrance{0, 0};  // the entrance's door cell; (0, 0) without a tunnel

    void serialise(Archive& archive, std::uint32_t version);
    friend bool operator==(const Plan&, const Plan&) = default;
  };

  // One cell per 8 by 8 blocks: some house stands on or beside it.
  struct PlanCell {
    bool house = false;

    void serialise(Archive& archive, std::uint32_t version);
    friend bool operator==(const PlanCell&, const PlanCell&) = default;
  };

  // The town keeps nothing per block.
  struct UserBlock {};

  enum DecorationKind : std::int32_t {
    DK_FLOWERBED = 0,
    DK_WELL = 1,
    DK_GROUND = 2,
    DK_EDGE = 3,
    DK_WALL = 4,
    DK_LAMP = 5,
    DK_POT_PLANT = 6,
  };

  // One planned decoration: left column, the row it stands on, its width.
  struct Decoration {
    std::int32_t kind = DK_GROUND;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 1;

    friend bool operator==(const Decoration&, const Decoration&) = default;
  };

  // One carved step of the tunnel.
  struct TunnelCell {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t radius = 0;  // the outer radius, truncated
    bool horizontal = false;  // the step belongs to a mostly level stretch
  };

  // Where the tunnel goes, as buildTown draws it.
  struct TunnelPlan {
    sf::Vector2i entrance{0, 0};
    sf::Vector2i start{0, 0};
    sf::Vector2i end{0, 0};
    int side = 1;
    float dirY = 0.0f;
  };

  TownGenerator(WorldGenerator* worldGenerator, Random* random);
  ~TownGenerator() override;

  void generate() override;
  void printWorld() override;
  sf::Vector2<int> getPosition(RegionPosition type, int x, int y, int nearIndex) override;
  MobSpawnRequestList getFeatureSpawnRequests(const SerialisedFeature& feature, const sf::IntRect& area) override;
  // Only plan format 1 is read; another leaves the plan as it is. A damaged
  // plan, or one whose positions lie outside the world, leaves an empty plan.
  void loadPlan(std::istream& in) override;
  void savePlan(std::ostream& out) override;

  // ---- The town (towngenerator_houses.cpp) ----

  void buildTown();
  // The footprints of the houses placed, left to right.
  std::vector<sf::IntRect> placeHouses();
  // The decorations beside and between the houses, in building order.
  std::vector<Decoration> planDecorations(const std::vector<sf::IntRect>& houses, int left, int right);
  void buildDecoration(const Decoration& decoration, bool glass);

  // ---- The tunnel and the underground (towngenerator_tunnel.cpp) ----

  // The entrance template the region's features ask for (or the stock one);
  // null without a tunnel.
  const Template* findEntranceTemplate(bool tunnel);
  // Draws the entrance beside the town, stamps it and aims the tunnel.
  TunnelPlan planTunnel(const Template* entrance, int left, int right);
  // The door cell of the stamped entrance; (0, 0) when the stamp fails.
  sf::Vector2i placeTunnelEntrance(const Template* tmpl, int x, int y);
  void digTunnel(Random& random, int startX, int startY, int endX, int endY, float dirX, float dirY);
  void dressUnderground(const sf::IntRect& area);

  // The answer of a side position: (x, the row above the highest colliding
  // block of the column), or (x, groundLevel) when it has none.
  sf::Vector2i scanColumn(int x) const;

  // ---- Members ----

  Array2D<PlanCell> mPlanCells;
  Plan mPlan;
  Array2D<UserBlock> mUserBlocks;
};

}  // namespace tq
