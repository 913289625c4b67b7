// The volcano's cave features: warp clumps stamped at cave walls, ember
// plants on cave floors and ember warp under ceilings, crystals in the deep
// caves, and the region's checkpoint.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <SFML/Graphics/Rect.hpp>

#include "tq/common/data/resourceid.h"
#include "tq/common/random/random.h"
#include "tq/generator/toolkit/plantplacement.h"
#include "tq/generator/toolkit/templateset.h"
#include "tq/generator/toolkit/templatestamp.h"
#include "tq/generator/volcano/volcanogenerator.h"
#include "tq/system/resources/plantmanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/region.h"

namespace tq {

namespace {

constexpr double kPi = 3.14159265358979323846;

constexpr std::uint16_t kBasaltCap = 5;
constexpr std::uint16_t kHearth = 96;
constexpr std::uint16_t kHangingMoss = 95;
constexpr std::uint16_t kVine = 241;
constexpr std::uint16_t kVulcanite = 245;
constexpr std::uint16_t kWarp = 247;
constexpr int kMaxClumps = 20;
constexpr int kCrystalTarget = 16;

const TemplateSet& WarpClumps() {
  static const TemplateSet set{"template/volcano_features/warp_clump_1", "template/volcano_features/warp_clump_2",
                               "template/volcano_features/warp_clump_3", "template/volcano_features/warp_clump_4",
                               "template/volcano_features/warp_clump_5", "template/volcano_features/warp_clump_6"};
  return set;
}

// Crystals never hang on roots or ore.
bool RefusesCrystals(std::uint16_t type) { return type == 266 || type == 238 || type == 119 || type == 77; }

std::uint16_t TypeAt(const Array2D<BlockData>& blocks, int x, int y) {
  return blocks.inBounds(x, y) ? blocks.at(x, y).foreground.type : 0;
}

bool IsSlopedType(std::uint16_t type) { return type != 0 && GetBlockInfo(type, true).geometry == GEOMETRY_TYPE_SLOPED; }

// A sloped block becomes its plain parent with fresh state.
void Unslope(BlockData& cell) {
  if (IsSlopedType(cell.foreground.type)) cell.writeForeground(Block(ResolveSlopedBlock(cell.foreground.type)));
}

// Whether a block is ground to stand on (upright is false for a ceiling):
// full, or a slope flipped the right way.
bool Holds(const Block& block, bool upright) {
  if (block.type == 0) return false;
  const BlockInfo& info = GetBlockInfo(block.type, true);
  if (info.id == 0) return false;
  if (info.geometry == GEOMETRY_TYPE_FULL) return true;
  return info.geometry == GEOMETRY_TYPE_SLOPED && info.isFlippableVertically && block.flipV == upright;
}

}  // namespace

void VolcanoGenerator::placeWarpClumps() {
  const TemplateSet& clumps = WarpClumps();
  const std::vector<BlockCluster>& caves = mCaves.caves;
  int placed = 0;
  for (const int index : mRandom->shuffledRange(0, static_cast<int>(caves.size()) - 1)) {
    if (placed >= kMaxClumps) break;
    const BlockCluster& cave = caves[static_cast<std::size_t>(index)];
    if (cave.count < 20 && mRandom->uniform() < 0.5) continue;
    if (!mUserBlocks.inBounds(cave.x, cave.y)) continue;
    const int r = CeilToInt(std::sqrt(static_cast<double>(cave.count)));
    const int attempts = r <= 6 ? 1 : r <= 10 ? 2 : r / 10 + 1;
    for (int attempt = 0; attempt < attempts && placed < kMaxClumps; ++attempt) {
      const double ox = mRandom->uniformReal(-1, 1) * r / 3;
      const double oy = mRandom->uniformReal(-1, 1) * r / 3;
      const int px = static_cast<int>(cave.x + ox);
      const int py = static_cast<int>(cave.y + oy);
      const double angle = mRandom->uniformReal(-kPi / 4, kPi / 4) + kPi / 2;
      const float c = std::cos(static_cast<float>(angle));
      const float s = std::sin(static_cast<float>(angle));
      bool stamped = false;
      for (int j = 0; j <= r && !stamped; ++j) {
        const int cx = px + static_cast<int>(j * c);
        const int cy = py + static_cast<int>(j * s);
        if (TypeAt(mBlocks, cx, cy) != 0) continue;
        static constexpr int kNeighbours[4][2] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
        for (const auto& n : kNeighbours) {
          if (TypeAt(mBlocks, cx + n[0], cy + n[1]) == 0) continue;
          const Template* clump = clumps.at(static_cast<std::size_t>(mRandom->uniformInt(0, 5)));
          StampResult stamp = StampTemplate(mBlocks, *mRandom, clump, cx, cy, StampMode::Normal, StampOptions{});
          if (!stamp.success) continue;
          for (WorldObjectInfo& object : stamp.objects) {
            if (canPlaceWorldObject(object.layer, object).ok) insertWorldObject(object.layer, object);
          }
          stamped = true;
          break;
        }
      }
      if (stamped) ++placed;
    }
  }
}

void VolcanoGenerator::placeCaveGrowth() {
  const int width = mBlocks.width();
  const int height = mBlocks.height();
  for (int a = 0; a < width / 16; ++a) {
    for (int b = 0; b < height / 16; ++b) {
      if (!mCaves.subChunks.inBounds(a, b) || !mCaves.subChunks.at(a, b).touched) continue;
      std::vector<sf::Vector2i> floors;
      std::vector<sf::Vector2i> ceilings;
      for (int x = 16 * a; x < 16 * a + 16; ++x) {
        for (int y = 16 * b; y < 16 * b + 16; ++y) {
          if (mBlocks.at(x, y).foreground.type != 0) continue;
          const Block below = y < 1 ? Block() : mBlocks.at(x, y - 1).foreground;
          const Block above = y >= height - 2 ? Block() : mBlocks.at(x, y + 1).foreground;
          if (Holds(below, true)) floors.push_back({x, y});
          if (Holds(above, false)) ceilings.push_back({x, y});
        }
      }
      mRandom->shuffle(ceilings);
      mRandom->shuffle(floors);
      growFloorPlants(floors);
      growCeilingWarp(ceilings);
    }
  }
  placeCrystals();
}

void VolcanoGenerator::growFloorPlants(const std::vector<sf::Vector2i>& floors) {
  const int n = static_cast<int>(floors.size());
  const int k = FloorToInt(mRandom->normal(2, 2));
  const int groups = n <= 1 ? 0 : std::min(n - 1, std::max(0, k));
  const auto supportAt = [this](int x, int y) { return ResolveSlopedBlock(mBlocks.at(x, y).foreground.type); };
  const auto suits = [](GrowthKind kind, std::uint16_t support) {
    switch (kind) {
      case GrowthKind::Bw: return support == kWarp;
      case GrowthKind::Potakin: return support == kVulcanite || support == kHearth;
      default: return true;
    }
  };

  std::vector<PlantGroup> made;
  for (int i = 0; i < groups; ++i) {
    const sf::Vector2i at = floors[static_cast<std::size_t>(i)];
    const std::uint16_t support = supportAt(at.x, at.y - 1);
    if (support == kBasaltCap) continue;
    PlantGroup group;
    if (mRandom->uniform() < 0.25) {
      group.kind = GrowthKind::Midas;
    } else if (support == kWarp) {
      group.kind = GrowthKind::Bw;
    } else if (support == kVulcanite || support == kHearth) {
      group.kind = GrowthKind::Potakin;
    } else {
      continue;
    }
    int groupWidth = 1;
    if (group.kind == GrowthKind::Bw) groupWidth = mRandom->uniformInt(2, 6);
    if (group.kind == GrowthKind::Potakin) groupWidth = mRandom->uniformInt(1, 4);
    const int left = at.x - groupWidth / 2;
    for (int c = left; c < left + groupWidth; ++c) {
      for (int r = at.y - 1; r <= at.y + 1; ++r) {
        if (!mBlocks.inBounds(c, r) || !mBlocks.inBounds(c, r - 1)) continue;
        const BlockData& cell = mBlocks.at(c, r);
        if (cell.foreground.type != 0 || cell.fluid) continue;
        if (suits(group.kind, supportAt(c, r - 1))) group.cells.push_back({c, r});
        break;
      }
    }
    made.push_back(std::move(group));
  }

  for (const PlantGroup& group : made) {
    for (const sf::Vector2i& cell : group.cells) {
      BlockData& below = mBlocks.at(cell.x, cell.y - 1);
      if (below.foreground.flipV) Unslope(below);
      switch (group.kind) {
        case GrowthKind::Bw: placePlantOfSpecies("ember_bw", cell.x, cell.y); break;
        case GrowthKind::Midas: placePlantOfSpecies("ember_midas", cell.x, cell.y); break;
        default:
          placePlantOfSpecies(mRandom->uniform() > 0.95 ? "ember_potakin_big" : "ember_potakin", cell.x, cell.y);
          break;
      }
    }
  }
}

void VolcanoGenerator::growCeilingWarp(const std::vector<sf::Vector2i>& ceilings) {
  const int n = static_cast<int>(ceilings.size());
  const int k = FloorToInt(mRandom->normal(6, 2));
  const int groups = n <= 1 ? 0 : std::min(n - 1, std::max(0, k));
  const auto supportAt = [this](int x, int y) { return ResolveSlopedBlock(mBlocks.at(x, y).foreground.type); };

  std::vector<PlantGroup> made;
  for (int i = 0; i < groups; ++i) {
    const sf::Vector2i at = ceilings[static_cast<std::size_t>(i)];
    if (supportAt(at.x, at.y + 1) != kWarp) continue;
    PlantGroup group;
    group.kind = GrowthKind::Warp;
    const int groupWidth = mRandom->uniformInt(2, 6);
    const int left = at.x - groupWidth / 2;
    for (int c = left; c < left + groupWidth; ++c) {
      // The highest open cell of the three decides, as the lowest does on a
      // floor: searched from below, the open cell under a ceiling cell would
      // decide first and never take a plant.
      for (int r = at.y + 1; r >= at.y - 1; --r) {
        if (!mBlocks.inBounds(c, r) || !mBlocks.inBounds(c, r + 1)) continue;
        const BlockData& cell = mBlocks.at(c, r);
        if (cell.foreground.type != 0 || cell.fluid) continue;
        if (supportAt(c, r + 1) == kWarp) group.cells.push_back({c, r});
        break;
      }
    }
    made.push_back(std::move(group));
  }

  for (const PlantGroup& group : made) {
    for (const sf::Vector2i& cell : group.cells) {
      BlockData& above = mBlocks.at(cell.x, cell.y + 1);
      if (!above.foreground.flipV) Unslope(above);
      placePlantOfSpecies("ember_warp", cell.x, cell.y);
    }
  }
}

void VolcanoGenerator::placePlantOfSpecies(const char* species, int x, int y) {
  const std::vector<int>& plants = SpeciesPlants(species);
  if (plants.empty()) return;
  const int id = plants[static_cast<std::size_t>(mRandom->uniformInt(0, static_cast<int>(plants.size()) - 1))];
  const PlantInfo* info = GetPlantInfo(id);
  if (info == nullptr) return;
  WorldObjectInfo woi;
  woi.kind = WorldObjectType::Plant;
  woi.x = x;
  woi.y = y;
  woi.layer = 2;
  woi.plant = ResourceID(static_cast<unsigned>(info->id));
  woi.plantValue = static_cast<float>(mRandom->normal(0.5, 0.125));
  insertWorldObject(2, woi);
}

void VolcanoGenerator::placeCrystals() {
  std::vector<BlockCluster> caves = mCaves.caves;
  mRandom->shuffle(caves);
  int crystals = 0;
  for (const BlockCluster& cave : caves) {
    if (!mUserBlocks.inBounds(cave.x, cave.y) || crystals >= kCrystalTarget) continue;
    if (mUserBlocks.at(cave.x, cave.y).kind != kDeepRock) continue;
    const int r = CeilToInt(std::sqrt(static_cast<double>(cave.count)));
    const int e = mRandom->uniformInt(0, 3);
    const int count = std::max(1, e + r);
    addDebugLabel(cave.x, cave.y, "CRYSTALS", "#ffffff");
    crystals += placeCrystalCluster(cave.x, cave.y, r, count);
  }
}

int VolcanoGenerator::placeCrystalCluster(int x, int y, int radius, int count) {
  static const ResourceID floorCrystal = GetResourceID("wo/crystal_floor");
  static const ResourceID roofCrystal = GetResourceID("wo/crystal_roof");
  static const ResourceID sideCrystal = GetResourceID("wo/crystal_side");
  int placed = 0;
  for (int attempt = 0; attempt < 3 * count && placed < count; ++attempt) {
    sf::Vector2i start(0, 0);
    for (int t = 0; t < 64; ++t) {
      const double ox = mRandom->uniformReal(-1, 1) * radius * 0.5;
      const double oy = mRandom->uniformReal(-1, 1) * radius * 0.5;
      start = sf::Vector2i(static_cast<int>(x + ox), static_cast<int>(y + oy));
      if (mBlocks.inBounds(start.x, start.y) && mBlocks.at(start.x, start.y).foreground.type == 0) break;
    }
    if (start == sf::Vector2i(0, 0)) continue;
    // Any heading but the ones near straight up.
    const double angle = mRandom->uniformReal(-kPi / 4, 5 * kPi / 4) + kPi;
    const float c = std::cos(static_cast<float>(angle));
    const float s = std::sin(static_cast<float>(angle));
    for (int j = 0; j < radius; ++j) {
      const int cx = start.x + static_cast<int>(j * c);
      const int cy = start.y + static_cast<int>(j * s);
      if (mRandom->noise(0.1f * cx, 0.1f * cy, 0) < 0) continue;
      if (!mBlocks.inBounds(cx, cy)) break;
      const std::uint16_t own = mBlocks.at(cx, cy).foreground.type;
      if (own != 0 && own != kHangingMoss && own != kVine) break;
      bool candidate = false;
      bool crystal = false;
      static constexpr int kNeighbours[4][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
      for (const auto& n : kNeighbours) {
        const int nx = cx + n[0];
        const int ny = cy + n[1];
        const std::uint16_t type = TypeAt(mBlocks, nx, ny);
        if (type == 0) continue;
        const std::uint16_t parent = ResolveSlopedBlock(type);
        if (GetBlockInfo(parent, true).collision != COLLISION_TYPE_FULL || RefusesCrystals(parent)) continue;
        candidate = true;
        const ResourceID kind = n[1] == -1 ? floorCrystal : n[1] == 1 ? roofCrystal : sideCrystal;
        WorldObjectInfo woi = MakeWorldObject(kind, cx, cy, nx, ny, 0);
        Unslope(mBlocks.at(nx, ny));
        if (!canAttach(cx, cy, n[0], n[1], 0)) continue;
        updateBlockSpan(woi);
        if (!canPlaceWorldObject(0, woi).ok) continue;
        insertWorldObject(0, woi);
        crystal = true;
        break;
      }
      if (crystal) ++placed;
      if (candidate) break;
    }
  }
  return placed;
}

void VolcanoGenerator::addVolcanoCheckpoint() {
  if (region().attributes.checkpointMode == 0) return;
  const std::string name = getRegionNameWithoutArticle();
  const sf::IntRect anywhere(0, 0, 0, 0);
  if (mRandom->uniform() < 0.5) {
    addCheckpoint(RegionPosition::VolcanoSurfaceLeft, 0, "Western " + name, 0, 0, anywhere);
  } else {
    addCheckpoint(RegionPosition::VolcanoSurfaceRight, 0, "Eastern " + name, 0, 0, anywhere);
  }
}

}  // namespace tq
