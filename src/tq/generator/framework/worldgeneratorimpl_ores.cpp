// Ore in a region's rock after the generator has laid it down: the processes
// that shape the veins and weather the walls behind them, and the balancing
// that keeps each ore kind between its minimum and maximum amount (missing
// ore goes into wooden chests, excess ore decays to dun ore).

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/toolkit/blockprocess.h"
#include "tq/generator/framework/oreblocks.h"
#include "tq/generator/toolkit/placementsearch.h"
#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/generator/framework/worldobjectpopulation.h"
#include "tq/world/blockdatabase.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"

namespace tq {

namespace {

constexpr int kOreTypes = 8;

bool IsOreType(int type) { return type >= 0 && type < kOreTypes; }

BlockProcess MakeProcess(int kind, std::uint16_t block, bool foreground, int count, double chance, double spread,
                         std::uint16_t veinBlock) {
  BlockProcess process;
  process.kind = kind;
  process.block = block;
  process.foreground = foreground;
  process.count = count;
  process.chance = chance;
  process.spread = spread;
  process.veinBlock = veinBlock;
  return process;
}

// Coal and jade are left as the noise made them.
const std::vector<BlockProcess>& OreVeinProcesses() {
  static const std::vector<BlockProcess> processes = [] {
    const std::uint16_t iron = FindForegroundBlockId("IRON_ORE");
    const std::uint16_t gold = FindForegroundBlockId("GOLD_ORE");
    const std::uint16_t silver = FindForegroundBlockId("SILVER_ORE");
    const std::uint16_t salt = FindForegroundBlockId("SALT_ORE");
    const std::uint16_t candy = FindForegroundBlockId("CANDY_ORE");
    return std::vector<BlockProcess>{
        MakeProcess(BlockProcess::Erode, iron, true, 4, 0.25, 1.0, 0),
        MakeProcess(BlockProcess::Erode, gold, true, 2, 0.5, 1.0, 0),
        MakeProcess(BlockProcess::Erode, silver, true, 2, 0.5, 1.0, 0),
        MakeProcess(BlockProcess::Grow, salt, true, 3, 0.5, 1.0, 0),
        MakeProcess(BlockProcess::Grow, candy, true, 3, 0.5, 1.0, 0),
        MakeProcess(BlockProcess::Veins, gold, true, 1, 1.0, 1.0, gold),
        MakeProcess(BlockProcess::Veins, iron, true, 1, 1.0, 1.0, iron),
        MakeProcess(BlockProcess::Veins, silver, true, 1, 1.0, 1.0, silver),
        MakeProcess(BlockProcess::Veins, salt, true, 1, 1.0, 1.0, salt),
    };
  }();
  return processes;
}

const std::vector<BlockProcess>& WallProcesses() {
  static const std::vector<BlockProcess> processes = [] {
    std::vector<std::uint16_t> walls = {FindWallBlockId("CLAY_VINE_WALL"),
                                        FindWallBlockId("CLAY_VINE_WALL_DENSE"),
                                        FindWallBlockId("CLAY_WALL"),
                                        FindWallBlockId("CLAY_WALL_PATCHY"),
                                        FindWallBlockId("CLAY_WALL_REALLY_PATCHY"),
                                        FindWallBlockId("HEARTH_WALL"),
                                        FindWallBlockId("MOSS_WALL"),
                                        FindWallBlockId("VULCANITE_WALL")};
    // Walked in id order.
    std::sort(walls.begin(), walls.end());
    std::vector<BlockProcess> list;
    for (std::uint16_t wall : walls) list.push_back(MakeProcess(BlockProcess::Grow, wall, false, 2, 0.125, 1.0, 0));
    for (std::uint16_t wall : walls) list.push_back(MakeProcess(BlockProcess::Erode, wall, false, 2, 0.125, 1.0, 0));
    list.push_back(MakeProcess(BlockProcess::Erode, FindWallBlockId("SNAKE_STONE_WALL"), false, 2, 0.25, 1.0, 0));
    return list;
  }();
  return processes;
}


// Ore left over from the balancing that is put in a chest.
struct OrePile {
  std::uint16_t block = 0;
  int amount = 0;
};

}  // namespace

void WorldGeneratorImpl::applyBlockProcesses(const sf::IntRect& rect) {
  PerformProcessesOnBlocks(mBlocks, rect, OreVeinProcesses(), *mRandom);
}

void WorldGeneratorImpl::applyProcessToBlockSet(const sf::IntRect& rect) {
  PerformProcessesOnBlocks(mBlocks, rect, WallProcesses(), *mRandom);
}

std::array<int, 8> WorldGeneratorImpl::countOres(const std::vector<OreSpec>& specs, const sf::IntRect& rect) const {
  std::array<int, kOreTypes> result{};
  // A type listed twice counts once per cell: the first spec of a block wins.
  std::vector<std::pair<std::uint16_t, int>> kinds;
  for (const OreSpec& spec : specs) {
    if (IsOreType(spec.type)) kinds.emplace_back(GetOreBlock(spec.type), spec.type);
  }
  if (kinds.empty()) return result;
  for (int x = rect.left; x < rect.left + rect.width; ++x) {
    for (int y = rect.top - rect.height + 1; y <= rect.top; ++y) {
      if (!mBlocks.inBounds(x, y)) continue;
      const std::uint16_t type = mBlocks.at(x, y).foreground.type;
      const auto kind = std::find_if(kinds.begin(), kinds.end(), [type](const auto& k) { return k.first == type; });
      if (kind != kinds.end()) ++result[static_cast<std::size_t>(kind->second)];
    }
  }
  return result;
}

std::array<int, 8> WorldGeneratorImpl::computeMissingOres(const std::vector<OreSpec>& specs,
                                                          const sf::IntRect& rect) {
  std::array<int, kOreTypes> missing{};
  std::array<int, kOreTypes> excess{};
  if (specs.empty()) return missing;
  const std::array<int, kOreTypes> counts = countOres(specs, rect);
  // The amounts scale with the rectangle's area (in single precision).
  const float g = std::clamp(static_cast<float>(rect.width * rect.height) / 21000.0f, 0.5f, 1.25f);
  for (const OreSpec& spec : specs) {
    if (!IsOreType(spec.type)) continue;
    const OreRarity rarity = GetOreRarity(spec.rarity);
    const int minimum = static_cast<int>(std::floor(static_cast<float>(rarity.minimumCells) * g));
    const int maximum = static_cast<int>(std::floor(static_cast<float>(rarity.maximumCells) * g));
    const std::size_t t = static_cast<std::size_t>(spec.type);
    if (counts[t] < minimum) {
      missing[t] += minimum - counts[t];
    } else if (counts[t] > maximum) {
      excess[t] += counts[t] - maximum;
    }
  }

  // Each excess cell: the first cell of the ore from a random starting point
  // becomes dun ore, and most of the stone around it too.
  static const std::uint16_t dunOre = FindForegroundBlockId("DUN_ORE");
  static const std::uint16_t stone = FindForegroundBlockId("STONE");
  auto setForeground = [this](int x, int y, std::uint16_t type) {
    BlockData& cell = mBlocks.at(x, y);
    cell.foreground = Block(type);
    cell.foregroundExtra = 0;
  };
  for (int t = 1; t < kOreTypes; ++t) {
    const std::uint16_t ore = GetOreBlock(t);
    for (int n = 0; n < excess[static_cast<std::size_t>(t)]; ++n) {
      const int ox = mRandom->uniformInt(0, rect.width - 1);
      const int oy = mRandom->uniformInt(0, rect.height - 1);
      bool found = false;
      int x = 0;
      int y = 0;
      for (int ii = 0; ii < rect.width && !found; ++ii) {
        for (int jj = 0; jj < rect.height; ++jj) {
          x = (ii + ox) % rect.width + rect.left;
          y = rect.top - (jj + oy) % rect.height;
          if (mBlocks.inBounds(x, y) && mBlocks.at(x, y).foreground.type == ore) {
            found = true;
            break;
          }
        }
      }
      if (!found) continue;
      setForeground(x, y, dunOre);
      for (int k = -1; k <= 1; ++k) {
        for (int ny = y - 1; ny <= y + 1; ++ny) {
          if (k == 0 && ny == y) continue;
          const double u = mRandom->uniform();
          if (u >= 0.25 && mBlocks.inBounds(x + k, ny) && mBlocks.at(x + k, ny).foreground.type == stone) {
            setForeground(x + k, ny, dunOre);
          }
        }
      }
    }
  }
  return missing;
}

void WorldGeneratorImpl::addContainersForMissingOres(const std::vector<OreSpec>& specs, const sf::IntRect& rect,
                                                     int nearX, int nearY, const sf::IntRect& area) {
  std::array<int, kOreTypes> missing = computeMissingOres(specs, rect);
  // Larger rectangles have more rock to mine, so a smaller share is handed
  // out: half at or below 10500 cells, a fifth at 21000 and above.
  const double c = std::clamp(static_cast<double>(rect.width * rect.height) / 21000.0, 0.5, 1.0);
  const double d = 1.0 - ((c - 0.5) * 2.0 * 0.3 + 0.5);
  for (int t = 1; t < kOreTypes; ++t) {
    int& m = missing[static_cast<std::size_t>(t)];
    if (m > 0) m = static_cast<int>(std::floor(m * d));
  }
  placeOreContainers(area, missing, nearX, nearY);
}

namespace {
constexpr long long kMaxOreChestStack = std::numeric_limits<int>::max();
}  // namespace

void WorldGeneratorImpl::placeOreContainers(const sf::IntRect& area, const std::array<int, 8>& missing, int nearX,
                                            int nearY) {
  std::vector<OrePile> piles;
  for (int t = 1; t < kOreTypes; ++t) {
    for (int remaining = missing[static_cast<std::size_t>(t)]; remaining >= 1;) {
      const int n = mRandom->uniformInt(20, 60);
      piles.push_back({GetOreBlock(t), std::min(n, remaining)});
      remaining -= n;
    }
  }

  // A chest takes 16 entries; the next entry opens a new one.
  std::vector<WorldObjectInfo> chests;
  WorldObjectInfo chest;
  int held = 0;
  auto add = [&](const RegionWOItem& item) {
    if (held == WorldObjectInfo::kInventorySize) {
      chests.push_back(chest);
      chest = WorldObjectInfo();
      held = 0;
    }
    AddItemToWorldObjectInfo(chest, item);
    ++held;
  };
  for (const OrePile& pile : piles) {
    const BlockInfo& info = GetBlockInfo(pile.block, true);
    if (info.spawnBlockOnDestroy) {
      RegionWOItem item(pile.block);
      item.count = pile.amount;
      if (info.hasSpawnFgBlock) {
        item.block = info.spawnFgBlock;
        item.layer = 0;
      } else if (info.hasSpawnBgBlock) {
        item.block = info.spawnBgBlock;
        item.layer = 1;
      }
      add(item);
    }
    // In 64 bits, and a chest stack at most the int range (the block loader
    // keeps counts to 1 to 99, and piles hold at most 60).
    const long long count = static_cast<long long>(info.spawnItemCount) * pile.amount;
    if (info.hasSpawnItem && count >= 1) {
      add(RegionWOItem(info.spawnItemOnDestroy, static_cast<int>(std::min<long long>(count, kMaxOreChestStack))));
    }
  }
  if (held > 0) chests.push_back(chest);
  if (chests.empty()) return;

  sf::IntRect box;
  box.left = std::max(area.left, nearX - 8);
  box.top = std::min(area.top, nearY + 12);
  box.width = std::min(area.left + area.width, nearX + 8) - box.left;
  box.height = box.top - std::max(area.top - area.height, nearY - 12);
  std::vector<sf::Vector2<int>> positions = FindFloorPositions(mBlocks, box, false);
  mRandom->shuffle(positions);

  static const ResourceID chestType = GetResourceID("wo/chest_wooden");
  std::size_t placed = 0;
  for (const sf::Vector2<int>& p : positions) {
    if (placed == chests.size()) break;
    WorldObjectInfo& next = chests[placed];
    next.kind = WorldObjectType::WorldObject;
    next.type = chestType;
    next.x = p.x;
    next.y = p.y;
    next.attachX = p.x;
    next.attachY = p.y - 1;
    if (canAttach(p.x, p.y, 0, -1, 0) && canPlaceWorldObject(3, next).ok) {
      insertWorldObject(3, next);
      ++placed;
    }
  }
  if (placed < chests.size()) TQ_LOG(WARN) << "Couldn't add all containers for missing ores.";
}

}  // namespace tq
