// The seed region's dressing: corals grown out of the deep rock with coral
// plants on them, flowers along the surface, and patches of pod and cup
// plants on the rock floors of the caves.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tq/common/random/random.h"
#include "tq/generator/seed/seedgenerator.h"
#include "tq/generator/toolkit/plantplacement.h"
#include "tq/generator/toolkit/scatter.h"
#include "tq/system/resources/plantmanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"

namespace tq {

namespace {

bool IsCoralBlock(std::uint16_t type) {
  const auto& corals = SeedGenerator::kCoralBlocks;
  return std::find(std::begin(corals), std::end(corals), type) != std::end(corals);
}

// A plant record at (x, y) from a drawn id of the list; none for an empty
// list or an id the plant table does not know.
std::pair<bool, WorldObjectInfo> PlantFromList(Random& random, const std::vector<int>& plants, unsigned x,
                                               unsigned y) {
  if (plants.empty()) return {false, WorldObjectInfo()};
  const int id = plants[static_cast<std::size_t>(random.uniformInt(0, static_cast<int>(plants.size()) - 1))];
  if (GetPlantInfo(id) == nullptr) return {false, WorldObjectInfo()};
  WorldObjectInfo woi;
  woi.kind = WorldObjectType::Plant;
  woi.plant = ResourceID(static_cast<unsigned>(id));
  woi.x = static_cast<int>(x);
  woi.y = static_cast<int>(y);
  woi.layer = 2;
  woi.plantValue = static_cast<float>(random.uniformReal(0.45, 0.55));
  return {true, woi};
}

bool HoldsEmptyBlock(const Array2D<BlockData>& blocks, int x, int y) { return blocks.at(x, y).foreground == Block(); }

}  // namespace

void SeedGenerator::placeCorals() {
  for (int x = 0; x < mSeedBlocks.width(); ++x) {
    for (int y = 0; y < mSeedBlocks.height(); ++y) {
      if (HoldsEmptyBlock(mBlocks, x, y) || mSeedBlocks.at(x, y).kind != kCoralRock) continue;
      const double f = mRandom->fractalNoise(0.1 * x, 0.1 * y, 0.0, 2, 1.0);
      const int coral = std::clamp(static_cast<int>((f * 0.5 + 0.5) * 5.0), 0, 4);
      const auto grow = [&](int cx, int cy) {
        SeedBlock& user = mSeedBlocks.at(cx, cy);
        user.coral = coral;
        user.kind = kCoral;
        mBlocks.at(cx, cy).writeForeground(Block(kCoralBlocks[coral]));
        mPlanCells.at(cx / 4, cy / 4).hasCoral = true;
      };
      if (mRandom->uniform() > 0.95) {
        // A blob grows only into the open cells of its disc.
        const int rx = mRandom->uniformInt(2, 4);
        const int ry = mRandom->uniformInt(3, 8);
        const int r = std::max(rx, ry);
        for (int dx = -rx; dx <= rx; ++dx) {
          for (int dy = -ry; dy <= ry; ++dy) {
            if (dx * dx + dy * dy > r * r || !mSeedBlocks.inBounds(x + dx, y + dy)) continue;
            if (HoldsEmptyBlock(mBlocks, x + dx, y + dy)) grow(x + dx, y + dy);
          }
        }
      } else {
        grow(x, y);
      }
    }
  }
}

void SeedGenerator::placeCoralPlants() {
  for (int i = 0; i < mPlanCells.width(); ++i) {
    for (int j = 0; j < mPlanCells.height(); ++j) {
      if (!mPlanCells.at(i, j).hasCoral) continue;
      const double s = std::clamp((mRandom->noise(0.04 * i, 0.04 * j, 0.0) + 0.3) / 0.7, 0.0, 1.0);
      if (s <= 0.2) continue;
      const ScatterObjects placed = Scatter(mBlocks, *mRandom, 4 * i, 4 * i + 4, 4 * j, 4 * j + 4, 2.0 - 3.0 * s,
                                            0.2, &SeedGenerator::placeCoral);
      for (const WorldObjectInfo& woi : placed.objects) insertWorldObject(2, woi);
    }
  }
}

void SeedGenerator::placeFlowers() {
  for (int j = 0; j < mTerrain.width(); ++j) {
    for (int k = 1; k < mTerrain.height(); ++k) {
      if (!mTerrain.at(j, k - 1).flag1 || mTerrain.at(j, k).flag1) continue;
      if (mRandom->uniform() <= 0.8) continue;
      const unsigned bottom = static_cast<unsigned>(4 * (k - 1));
      const ScatterObjects placed = Scatter(mBlocks, *mRandom, 4 * j, 4 * j + 4, bottom, bottom + 7, 5.0, 2.0,
                                            &SeedGenerator::placeSeedFlower);
      for (const WorldObjectInfo& woi : placed.objects) insertWorldObject(2, woi);
    }
  }
}

std::pair<bool, WorldObjectInfo> SeedGenerator::placeCoral(Array2D<BlockData>& blocks, Random& random, unsigned x,
                                                           unsigned y) {
  const int cx = static_cast<int>(x);
  const int cy = static_cast<int>(y);
  if (!HoldsEmptyBlock(blocks, cx, cy)) return {false, WorldObjectInfo()};
  static const char* const kSpecies[5] = {"coral1", "coral2", "coral3", "coral4", "coral5"};
  const std::uint16_t below = blocks.at(cx, cy - 1).foreground.type;
  for (int c = 0; c < 5; ++c) {
    if (below == kCoralBlocks[c]) return PlantFromList(random, SpeciesPlants(kSpecies[c]), x, y);
  }
  return {false, WorldObjectInfo()};
}

std::pair<bool, WorldObjectInfo> SeedGenerator::placeSeedFlower(Array2D<BlockData>& blocks, Random& random,
                                                                unsigned x, unsigned y) {
  const int cx = static_cast<int>(x);
  const int cy = static_cast<int>(y);
  if (!HoldsEmptyBlock(blocks, cx, cy)) return {false, WorldObjectInfo()};
  Block& below = blocks.at(cx, cy - 1).foreground;
  const bool sloped = GetBlockInfo(below.type, true).geometry == GEOMETRY_TYPE_SLOPED;
  const std::uint16_t type = sloped ? ResolveSlopedBlock(below.type) : below.type;
  if (type != kSeedRock && !IsCoralBlock(type)) return {false, WorldObjectInfo()};
  // A flower squares off the slope it stands on, unless it hangs upside down.
  if (sloped && !below.flipV && blocks.inBounds(cx, cy - 1)) blocks.at(cx, cy - 1).writeForeground(Block(type));
  return PlantFromList(random, SpeciesPlants("seed_flower"), x, y);
}

bool SeedGenerator::hasFloorBelow(const Array2D<BlockData>& blocks, int x, int y) {
  const BlockData& cell = blocks.at(x, y);
  if (cell.foreground.type != 0 || cell.background.type == 0) return false;
  const Block ground = y > 0 ? blocks.at(x, y - 1).foreground : Block();
  if (ground.type == 0) return false;
  const BlockInfo& info = GetBlockInfo(ground.type, true);
  if (info.id == 0) return false;
  if (info.geometry == GEOMETRY_TYPE_FULL) return true;
  return info.geometry == GEOMETRY_TYPE_SLOPED && info.isFlippableVertically && ground.flipV;
}

void SeedGenerator::decorateSubChunks(const Caves<SeedBlock>& caves) {
  for (int i = 0; i < caves.subChunks.width(); ++i) {
    for (int j = 0; j < caves.subChunks.height(); ++j) {
      if (!caves.subChunks.at(i, j).touched) continue;
      std::vector<sf::Vector2i> floors;
      for (int x = 16 * i; x < 16 * i + 16; ++x) {
        for (int y = 16 * j; y < 16 * j + 16; ++y) {
          if (hasFloorBelow(mBlocks, x, y)) floors.push_back({x, y});
        }
      }
      mRandom->shuffle(floors);
      placeWallPlants(floors);
    }
  }
}

void SeedGenerator::placeWallPlants(const std::vector<sf::Vector2i>& cells) {
  const int n = FloorToInt(mRandom->normal(2.0, 2.0));
  const int used = n < 0 ? 0 : std::min(n, static_cast<int>(cells.size()) - 1);

  struct Patch {
    bool pod = false;
    std::vector<sf::Vector2i> cells;
  };
  std::vector<Patch> patches;
  const auto restsOnSeedRock = [this](int x, int y) {
    return ResolveSlopedBlock(mBlocks.at(x, y - 1).foreground.type) == kSeedRock;
  };
  for (int u = 0; u < used; ++u) {
    const sf::Vector2i at = cells[static_cast<std::size_t>(u)];
    Patch patch;
    patch.pod = mRandom->noise(0.01 * at.x, 0.01 * at.y, 0.0) > 0.0;
    if (!restsOnSeedRock(at.x, at.y)) continue;
    const int w = patch.pod ? mRandom->uniformInt(1, 3) : mRandom->uniformInt(2, 6);
    for (int c = at.x - w / 2; c <= at.x - w / 2 + w - 1; ++c) {
      for (int r = at.y - 1; r <= at.y + 1; ++r) {
        if (!mBlocks.inBounds(c, r) || !mBlocks.inBounds(c, r - 1)) continue;
        const BlockData& cell = mBlocks.at(c, r);
        if (cell.foreground.type != 0 || cell.fluid) continue;
        if (restsOnSeedRock(c, r)) patch.cells.push_back({c, r});
        break;
      }
    }
    patches.push_back(std::move(patch));
  }

  for (const Patch& patch : patches) {
    const std::vector<int>& plants = SpeciesPlants(patch.pod ? "seed_wpod" : "seed_wcup");
    for (const sf::Vector2i& at : patch.cells) {
      Block& below = mBlocks.at(at.x, at.y - 1).foreground;
      const BlockInfo& info = GetBlockInfo(below.type, true);
      if (info.geometry == GEOMETRY_TYPE_SLOPED && below.flipV) {
        mBlocks.at(at.x, at.y - 1).writeForeground(Block(info.parent != 0 ? info.parent : below.type));
      }
      placeSpeciesPlant(plants, at.x, at.y);
    }
  }
}

void SeedGenerator::placeSpeciesPlant(const std::vector<int>& plants, int x, int y) {
  if (plants.empty()) return;
  const int id = plants[static_cast<std::size_t>(mRandom->uniformInt(0, static_cast<int>(plants.size()) - 1))];
  if (id == 0 || GetPlantInfo(id) == nullptr) return;
  WorldObjectInfo woi;
  woi.kind = WorldObjectType::Plant;
  woi.plant = ResourceID(static_cast<unsigned>(id));
  woi.x = x;
  woi.y = y;
  woi.layer = 2;
  woi.plantValue = static_cast<float>(mRandom->normal(0.5, 0.125));
  insertWorldObject(2, woi);
}

}  // namespace tq
