// The decoration pass every region gets after its generator: bright crystals,
// frozen water and snow, the moons' block make-overs, the odd graveyard and
// the final snow, moss and lichen.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/framework/blockdecoration.h"
#include "tq/generator/toolkit/epitaph.h"
#include "tq/generator/toolkit/placementsearch.h"
#include "tq/generator/toolkit/snowmoss.h"
#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/world/blockdatabase.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/region.h"

namespace tq {

namespace {

constexpr int kDeathMoon = 10;
constexpr int kSnowMoon = 11;
constexpr int kFireMoon = 18;

struct DecorationBlocks {
  std::uint16_t ice = FindForegroundBlockId("ICE");
  std::uint16_t iceWeak = FindForegroundBlockId("ICE_WEAK");
  std::uint16_t iceStalactite = FindForegroundBlockId("ICE_STALACTITE");
  std::uint16_t iceStalagmite = FindForegroundBlockId("ICE_STALAGMITE");
  std::uint16_t boneSkulls = FindForegroundBlockId("BONE_SKULLS");
  std::uint16_t flamingRock = FindForegroundBlockId("VOLANIC_ROCK_FLAMING");
  std::vector<std::uint16_t> snowSet = Ids({"STONE", "STONE_W_LICHEN", "MOSS", "SOIL", "CLAY", "SNAKE_STONE"});
  std::vector<std::uint16_t> deathSet =
      Ids({"GRAYSTONE", "STONE_BRICK", "STONE", "MOSS", "SOIL", "CLAY", "SNAKE_STONE"});
  std::vector<std::uint16_t> fireSet = Ids({"GRAYSTONE", "REDSTONE", "STONE_BRICK", "STONE", "MOSS", "SOIL", "CLAY",
                                            "SNAKE_STONE", "VULCANITE", "HEARTH"});

  static std::vector<std::uint16_t> Ids(std::initializer_list<const char*> names) {
    std::vector<std::uint16_t> ids;
    for (const char* name : names) ids.push_back(FindForegroundBlockId(name));
    return ids;
  }
};

const DecorationBlocks& Blocks() {
  static const DecorationBlocks blocks;
  return blocks;
}

bool InSet(const std::vector<std::uint16_t>& set, std::uint16_t type) {
  return std::find(set.begin(), set.end(), type) != set.end();
}

// The moon passes also take the members' relatives.
bool MatchesSet(const std::vector<std::uint16_t>& set, std::uint16_t type) {
  if (InSet(set, ResolveSlopedBlock(type))) return true;
  return std::any_of(set.begin(), set.end(), [type](std::uint16_t s) { return BlocksMatch(s, type, true); });
}

CollisionType Collision(const Block& block) { return GetBlockInfo(block.type, true).collision; }

// A fresh block of the type in the cell's foreground.
void PlaceBlock(BlockData& cell, std::uint16_t type, bool keepExtra) {
  cell.foreground = Block(type);
  if (!keepExtra) cell.foregroundExtra = 0;
}

const std::array<const char*, 32>& Epitaphs() {
  static const std::array<const char*, 32> texts = {"Here lies.",
                                                    "Resting peacefully.",
                                                    "Asleep.",
                                                    "Beloved.",
                                                    "Loved.",
                                                    "Remembered.",
                                                    "Never forgotten.",
                                                    "Was consistent.",
                                                    "Was an inspiration.",
                                                    "Crafted many things.",
                                                    "Faded into moonlight.",
                                                    "Back to the soil.",
                                                    "(unreadable inscription)",
                                                    "(faded inscription)",
                                                    "(a crumbled tombstone)",
                                                    "Went adventuring.",
                                                    "Went out for lunch one day.",
                                                    "Died of old age.",
                                                    "Was broken hearted.",
                                                    "Was poisoned.",
                                                    "Was too adventurous.",
                                                    "Forgot to eat.",
                                                    "Was squished by a big rock.",
                                                    "Ate too many snail pies.",
                                                    "Tripped and fell.",
                                                    "Fell into a spider pit.",
                                                    "Was lost in the woods.",
                                                    "Was found in the mountains.",
                                                    "Tried to kill a brute.",
                                                    "Was frozen solid.",
                                                    "Was vanquished by a hunter.",
                                                    "Was broken-hearted."};
  return texts;
}

}  // namespace

void WorldGeneratorImpl::decorateRegion() {
  static const ResourceID crystals = GetResourceID("wo/rock_wall_crystals");
  static const ResourceID brightCrystals = GetResourceID("wo/rock_wall_crystals_bright");
  static const ResourceID tombstone = GetResourceID("wo/tombstone");
  static const std::vector<ResourceID> fancyTombstones = {GetResourceID("sprite/wo/tombstone_5"),
                                                          GetResourceID("sprite/wo/tombstone_6"),
                                                          GetResourceID("sprite/wo/tombstone_8")};
  static const std::vector<ResourceID> plainTombstones = {GetResourceID("sprite/wo/tombstone_7")};
  const DecorationBlocks& ids = Blocks();
  Random& random = *mRandom;
  const Region& info = region();
  const int width = mBlocks.width();
  const int height = mBlocks.height();

  for (WorldObjectInfo& woi : mObjects[1]) {
    if (woi.kind != WorldObjectType::WorldObject || woi.type != crystals) continue;
    if (random.uniform() < 0.2) {
      woi.type = brightCrystals;
      woi.sprite = ResourceID();  // one of the new type's is chosen later
    }
  }

  if (info.attributes.snowing) {
    for (int x = 0; x < width; ++x) {
      for (int y = 0; y < height; ++y) {
        BlockData& cell = mBlocks.at(x, y);
        if (!cell.fluid || cell.fluidKind == 2) continue;  // lava never freezes
        const BlockData& up = mBlocks.at(x, y + 1);
        if (!up.fluid && Collision(up.foreground) != COLLISION_TYPE_FULL) {
          const double n = random.noise(0.1 * x, 0.1 * y, 0.0);
          if (n < 0.2) {
            cell.fluid = false;
            PlaceBlock(cell, n < -0.1 ? ids.iceWeak : ids.ice, false);
            SetRandomVariant(random, cell.foreground, true);
            if (up.foreground.type == 0 && random.noise(0.0, 0.1 * x, 0.1 * y) > -0.3) {
              PlaceSnowCover(mBlocks, random, x, y + 1);
            }
          }
        } else if (random.noise(0.2 * x, 0.2 * y, 0.0) < -0.3) {
          cell.fluid = false;
          PlaceBlock(cell, ids.iceWeak, false);
          SetRandomVariant(random, cell.foreground, true);
        }
      }
    }
    CoverSurfaceWithSnow(mBlocks, random);
  }

  if (info.moonType == kSnowMoon) {
    for (int x = 0; x < width; ++x) {
      for (int y = 0; y < height; ++y) {
        BlockData& cell = mBlocks.at(x, y);
        const std::uint16_t type = cell.foreground.type;
        if (cell.fluid || type == 0 || !InSet(ids.snowSet, ResolveSlopedBlock(type))) continue;
        const double n = random.noise(0.2 * x, 0.2 * y, 0.0);
        if (n >= -0.25 || random.noise(0.04 * x, 0.04 * y, 0.0) >= 0.0) continue;
        PlaceBlock(cell, n < -0.35 ? ids.iceWeak : ids.ice, true);
        if (mBlocks.at(x, y - 1).foreground.type == 0 && random.uniform() < 0.5) growIceSpike(x, y - 1, false);
        if (mBlocks.at(x, y + 1).foreground.type == 0 && random.uniform() < 0.2) growIceSpike(x, y + 1, true);
      }
    }
  }

  if (info.moonType == kDeathMoon) {
    for (int x = 0; x < width; ++x) {
      for (int y = 0; y < height; ++y) {
        BlockData& cell = mBlocks.at(x, y);
        if (cell.fluid || cell.foreground.type == 0 || !MatchesSet(ids.deathSet, cell.foreground.type)) continue;
        if (random.noise(0.2 * x, 0.2 * y, 0.0) < -0.25 && random.noise(0.04 * x, 0.04 * y, 0.0) < 0.0) {
          PlaceBlock(cell, ids.boneSkulls, true);
        }
      }
    }
  }

  if (info.moonType == kFireMoon) {
    for (int x = 0; x < width; ++x) {
      for (int y = 0; y < height - 1; ++y) {  // the top row burns no block
        BlockData& cell = mBlocks.at(x, y);
        if (cell.fluid || cell.foreground.type == 0 || !MatchesSet(ids.fireSet, cell.foreground.type)) continue;
        if (random.noise(0.2 * x, 0.2 * y, 0.0) < -0.55 && random.noise(0.04 * x, 0.04 * y, 0.0) < 0.0) {
          PlaceBlock(cell, ids.flamingRock, true);
          if (mBlocks.at(x, y + 1).foreground.type == 0) cell.fire = true;
        }
      }
    }
  }

  if (random.uniform() < 0.05) {
    const sf::IntRect bounds{mBounds.left - kWorldFrame, mBounds.top - kWorldFrame, mBounds.width, mBounds.height};
    std::vector<sf::Vector2<int>> positions = FindFloorPositions(mBlocks, bounds, true);
    random.shuffle(positions);
    const int maxGroups = random.uniformInt(2, 4);
    for (const std::vector<sf::Vector2<int>>& group : clusterPositions(positions, maxGroups, 5.0)) {
      for (std::size_t i = 0; i < group.size(); ++i) {
        WorldObjectInfo woi;
        woi.kind = WorldObjectType::WorldObject;
        woi.type = tombstone;
        woi.x = group[i].x;
        woi.y = group[i].y;
        bool fancy = false;
        if (i == 0) {
          fancy = group.size() > 1 || random.uniform() > 0.25;
        } else {
          fancy = !(random.uniform() > 0.1);
        }
        const std::vector<ResourceID>& sprites = fancy ? fancyTombstones : plainTombstones;
        woi.sprite = sprites[static_cast<std::size_t>(random.uniformInt(0, static_cast<int>(sprites.size()) - 1))];
        if (!canAttach(woi.x, woi.y, 0, -1, 2) || !canPlaceWorldObject(0, woi).ok) continue;
        if (random.uniform() < 0.75) {
          woi.fixedText = Epitaphs()[static_cast<std::size_t>(random.uniformInt(0, 31))];
        } else {
          woi.fixedText = GenerateEpitaph(random);
        }
        insertWorldObject(0, woi);
        // The stone stands on a flat block.
        BlockData& below = mBlocks.at(woi.x, woi.y - 1);
        const BlockInfo& belowInfo = GetBlockInfo(below.foreground.type, true);
        if (belowInfo.id != 0 && belowInfo.geometry == GEOMETRY_TYPE_SLOPED) {
          PlaceBlock(below, ResolveSlopedBlock(below.foreground.type), false);
        }
      }
    }
  }

  const RegionType type = info.type;
  std::uint8_t patches = 0;
  if (type == RegionType::Town || type == RegionType::SubRuins || type == RegionType::ConnectorSurface) {
    patches = random.uniform() < 0.5 ? 1 : 0;
  } else if (type == RegionType::ForestNew || type == RegionType::SubSurfaceCustom ||
             type == RegionType::FreebuildEmpty) {
    patches = 1;
  }
  FinishBlockDecoration(mBlocks, random, {1, 1, patches});
}

void WorldGeneratorImpl::growIceSpike(int x, int y, bool upwards) {
  const DecorationBlocks& ids = Blocks();
  const int length = mRandom->uniformInt(1, 3);
  const std::uint16_t type = upwards ? ids.iceStalagmite : ids.iceStalactite;
  for (int k = 0; k < length; ++k) {
    const int row = upwards ? y + k : y - k;
    // Past the grid's edge a write would land in the shared outside cell.
    if (!mBlocks.inBounds(x, row)) return;
    BlockData& cell = mBlocks.at(x, row);
    if (Collision(cell.foreground) != COLLISION_TYPE_NONE) return;
    PlaceBlock(cell, type, false);
    // Variant 3 is the thick root end of a stalactite, 0 that of a stalagmite.
    const int i = 4 - length + k;
    cell.foreground.variant = static_cast<std::uint8_t>(upwards ? 3 - i : i);
    cell.foreground.packedValid = false;
  }
}

std::vector<std::vector<sf::Vector2<int>>> WorldGeneratorImpl::clusterPositions(
    const std::vector<sf::Vector2<int>>& positions, int maxGroups, double mean, float distance) {
  std::vector<sf::Vector2<int>> left = positions;
  std::vector<std::vector<sf::Vector2<int>>> groups;
  while ((maxGroups == 0 || static_cast<int>(groups.size()) < maxGroups) && !left.empty()) {
    const sf::Vector2<int> first = left.front();
    left.erase(left.begin());
    std::vector<sf::Vector2<int>> group{first};
    int size = static_cast<int>(mRandom->normal(mean, mean * 0.25));
    if (size <= 0) size = 1;
    while (static_cast<int>(group.size()) < size) {
      const auto near = std::find_if(left.begin(), left.end(), [first, distance](sf::Vector2<int> q) {
        return std::hypot(static_cast<float>(q.x - first.x), static_cast<float>(q.y - first.y)) <= distance;
      });
      if (near == left.end()) break;
      group.push_back(*near);
      left.erase(near);
    }
    groups.push_back(std::move(group));
  }
  return groups;
}

}  // namespace tq
