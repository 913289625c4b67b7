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
#include <vector>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/generator/shapes/rectangles.h"
#include "tq/generator/framework/worldgeneratorimpl.h"

namespace tq {

class Archive;
class Random;
class Template;
class TemplateSet;
struct RegionDoor;

// The bone growths of surface connectors, which forests scatter over their
// surface too.
const TemplateSet& BoneGrowthTemplates();

// ---- Tunnels ----

// The walk of a dug tunnel: every cell it visited from the source on, and
// the cells about eight columns apart where its lights go.
struct TunnelDigResult {
  std::vector<sf::Vector2i> path;
  std::vector<sf::Vector2i> markers;
};

enum class TunnelTheme : int { Plain = 0, Domed = 1, Mossy = 2, Sewer = 3, Mine = 4, Flooded = 5 };
enum class TunnelLights : int { None = 0, Torches = 1, Bluecaps = 2, Lanterns = 3 };

// The measures of a tunnel that its theme, ore and obstruction passes share.
struct TunnelLayout {
  int width = 8;             // the tunnel's width A (sizeA)
  sf::IntRect fill;          // the rock block the tunnel is cut through
  sf::Vector2i centre;       // the grid's middle cell
  int midY = 0;              // between the heights of the two ends
  int floorLeft = 0;         // the dig's source x + 2
  int floorRight = 0;        // the dig's target x - 2
  int courseKind = 0;        // 3: the sagging course of a flooded tunnel
  TunnelTheme theme = TunnelTheme::Plain;
};

// Rounds a rock corner: a cell at (x, y) with exactly one open horizontal
// and one open vertical neighbour becomes the sloped block, mirrored towards
// the open sides. Any other cell is left as it is.
void SlopeRockCorner(Array2D<BlockData>& blocks, int x, int y, std::uint16_t slopedBlock);

// ---- Surface paths ----

// One stretch of level ground: columns left..right, ground rows 0..height-1;
// the insets keep clods and decorations away from the ends.
struct SurfaceSegment {
  int left = 0;
  int right = 0;
  int insetLeft = 0;
  int insetRight = 0;
  int height = 0;
};

enum class SurfaceShape : int { Flat = 0, Step = 1, Pit = 2 };
enum class SurfaceDecoration : int { None = 0, Ruins = 1, Huts = 2, Graves = 3 };
// TintedDirt clods take the caller's surface block for their soil.
enum class ClodKind : int { TintedDirt = 0, Dirt = 1, Stone = 2 };
enum class SignpostStyle : int { Pale = 0, Town = 1, Mesa = 2, Pyre = 3, Veil = 4 };

struct SignpostChoice {
  SignpostStyle style = SignpostStyle::Pale;
  const Template* postTemplate = nullptr;
};

// The post template and ground style a signpost door asks for, by its sprite.
SignpostChoice ChooseSignpostTemplate(Random& random, const RegionDoor& door);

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

  // Tunnels. digTunnel walks from source to target (left to right) and cuts
  // a round tunnel of the given width lined with the rock block;
  // placeTunnelEntrance stamps an entrance template and answers its door
  // cell, (0, 0) when the stamp fails.
  TunnelDigResult digTunnel(int courseKind, sf::Vector2i source, sf::Vector2i target, float amplitude, int width);
  sf::Vector2i placeTunnelEntrance(const Template* entrance, int x, int y);
  // The theme's dressing of a fresh tunnel: domes, or the moss, sewer and
  // mine scatters (nothing for the plain and flooded themes).
  void decorateTunnelTheme(const TunnelLayout& layout, const TunnelDigResult& dig);
  // Small platforms on the water of a flooded tunnel.
  void placeFloodedPlatforms(const TunnelLayout& layout, const TunnelDigResult& dig);
  // Opens four rows around every path cell, five columns wide, wavering
  // with the noise and moved by rowShift rows.
  void clearTunnelPath(const TunnelDigResult& dig, int rowShift);
  // Two ore deposits grown into the tunnel's rock, left and right of the middle.
  void placeTunnelOre(const TunnelLayout& layout, const TunnelDigResult& dig);
  // Blocks the tunnel at column x by the obstruction block: a wyrmroot
  // tangle (266), a boulder pile (214) or a plug with a narrow passage.
  void placeObstruction(int x, int y, int width, const sf::IntRect& fill, std::uint16_t block);
  // Fills the empty cells of the disc of the given radius with the block.
  void fillCircleWithBlock(int x, int y, int radius, std::uint16_t block);

  // Surface paths: clods, ruins, huts and graves, bone growths and trees on
  // a stretch of ground; ladders up steps and pit walls, the bridge over a
  // pit, the signposts at the ends, and the tunnel from a cave entrance up
  // to the surface.
  void scatterClods(const sf::IntRect& rect, ClodKind kind, int depth, int spacingClass, std::uint16_t surfaceBlock,
                    std::uint16_t slopedBlock);
  void scatterSurfaceStructures(const sf::IntRect& rect, SurfaceDecoration decoration);
  void growBones(const sf::IntRect& rect);
  int plantTrees(const sf::IntRect& rect, int treeType, double density);
  void buildLadder(int x, int y0, int y1, bool facesRight, std::uint16_t block, std::uint16_t slopedBlock,
                   bool plainAllowed, int maxOffset);
  void buildBridge(int leftX, int rightX, int row, std::uint16_t leftBlock, std::uint16_t leftSloped,
                   std::uint16_t rightBlock, std::uint16_t rightSloped, bool woodenBridge, bool noBridgeObject,
                   bool bridgeLadders);
  bool setBlockIfEmpty(int x, int y, std::uint16_t type);
  sf::Vector2i placeSignpost(const Template* postTemplate, sf::Vector2i cell);
  void digSurfaceTunnel(Random& random, int x0, int y0, int x1, int y1, float dx, float dy);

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
