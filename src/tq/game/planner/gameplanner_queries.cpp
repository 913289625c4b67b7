// What the planner's passes ask of the regions: neighbours and distances
// through doors, how remote a region lies, how much loot it should get, which
// region holds a feature, and the small tables several passes share.

#include <algorithm>
#include <deque>
#include <functional>
#include <unordered_map>

#include "tq/game/planner/gameplanner.h"

namespace tq {

namespace {

constexpr int kUnreachable = 99;

using NeighbourTable = std::vector<std::vector<int>>;

// Door distance from start to the nearest region that is a goal, passing
// through no region of visited (the start itself excepted); 99 for none. The
// shortest route is always one that visits no region twice.
int DoorDistance(const NeighbourTable& neighbours, int start, const std::set<int>& visited,
                 const std::function<bool(int)>& isGoal) {
  if (isGoal(start)) return 0;
  const int count = static_cast<int>(neighbours.size());
  if (start < 0 || start >= count) return kUnreachable;
  std::vector<int> distance(neighbours.size(), -1);
  for (const int blocked : visited) {
    if (blocked >= 0 && blocked < count) distance[static_cast<std::size_t>(blocked)] = -2;
  }
  distance[static_cast<std::size_t>(start)] = 0;
  std::deque<int> queue{start};
  while (!queue.empty()) {
    const int region = queue.front();
    queue.pop_front();
    const int next = distance[static_cast<std::size_t>(region)] + 1;
    for (const int neighbour : neighbours[static_cast<std::size_t>(region)]) {
      int& known = distance[static_cast<std::size_t>(neighbour)];
      if (known != -1) continue;
      if (isGoal(neighbour)) return std::min(next, kUnreachable);
      known = next;
      queue.push_back(neighbour);
    }
  }
  return kUnreachable;
}

// Depth first in neighbour order; onPath holds the regions the route may not
// enter again.
bool FindPath(const NeighbourTable& neighbours, int from, int to, std::vector<char>& onPath, std::vector<int>& path) {
  path.push_back(from);
  if (from == to) return true;
  if (from >= 0 && from < static_cast<int>(neighbours.size())) {
    onPath[static_cast<std::size_t>(from)] = 1;
    for (const int neighbour : neighbours[static_cast<std::size_t>(from)]) {
      if (onPath[static_cast<std::size_t>(neighbour)] != 0) continue;
      if (FindPath(neighbours, neighbour, to, onPath, path)) return true;
    }
    onPath[static_cast<std::size_t>(from)] = 0;
  }
  path.pop_back();
  return false;
}

// 0 up to a quarter, 1 up to a half, 2 beyond (and for a value that is not a
// number).
int RemotenessBand(float remoteness) {
  if (remoteness <= 0.25f) return 0;
  if (remoteness <= 0.5f) return 1;
  return 2;
}

bool IsConnector(RegionType type) {
  return type == RegionType::ConnectorTunnel || type == RegionType::ConnectorSurface ||
         type == RegionType::ConnectorCorridor || type == RegionType::ConnectorTunnelSurface;
}

bool IsCustomCave(RegionType type) {
  return type == RegionType::SubStonecove || type == RegionType::SubCaveCustom ||
         type == RegionType::SubSurfaceCustom;
}

bool IsDungeon(RegionType type) {
  return type == RegionType::SubHive || type == RegionType::SubCastle || type == RegionType::SubRuins ||
         type == RegionType::SubCathedral || type == RegionType::SubTomb || type == RegionType::SubPyreCathedral;
}

// Weights by type and band; forests and mountains weigh a share of the whole
// game (total) when relative, else their fixed number.
float LootWeight(int group, RegionType type, int band, bool relative, float total) {
  const auto share = [&](float fraction, float fixed) { return relative ? total * fraction : fixed; };
  const auto byBand = [band](float b0, float b1, float b2) { return band == 0 ? b0 : band == 1 ? b1 : b2; };
  if (group == 1) {
    if (type == RegionType::ForestNew) return share(0.25f, 0.5f);
    if (type == RegionType::Mountain) return share(0.5f, 1.0f);
    if (IsCustomCave(type)) return byBand(0.2f, 1.0f, 0.5f);
    if (IsDungeon(type)) return byBand(0.1f, 0.5f, 0.1f);
    if (IsConnector(type)) return byBand(0.1f, 0.6f, 0.3f);
    return byBand(0.0f, 0.5f, 0.2f);
  }
  if (group == 2) {
    if (type == RegionType::ForestNew) return share(0.1f, 0.2f);
    if (type == RegionType::Mountain) return share(0.33f, 1.3f);
    if (IsCustomCave(type)) return byBand(0.0f, 0.1f, 0.3f);
    if (IsDungeon(type)) return byBand(0.0f, 0.5f, 0.9f);
    if (IsConnector(type)) return byBand(0.0f, 0.1f, 0.3f);
    return 0.0f;
  }
  if (type == RegionType::SolomonsHouse) return 0.1f;
  if (type == RegionType::Town) return 0.4f;
  if (type == RegionType::ForestNew) return share(0.4f, 1.0f);
  if (type == RegionType::Mountain) return share(0.1f, 0.3f);
  // Cheap loot stays out of dungeons (the ruins excepted).
  if (IsDungeon(type) && type != RegionType::SubRuins) return 0.0f;
  return byBand(0.25f, 0.1f, 0.1f);
}

// Every region's distance as a fraction of the largest; all 0 when the
// largest is 0.
void FillRemoteness(const std::list<Region>& regions, std::map<int, float>& cache,
                    const std::function<int(int)>& distance) {
  std::vector<std::pair<int, int>> distances;
  int largest = 0;
  for (const Region& region : regions) {
    const int d = distance(region.i);
    distances.emplace_back(region.i, d);
    largest = std::max(largest, d);
  }
  for (const auto& [index, d] : distances) {
    cache[index] = largest > 0 ? static_cast<float>(d) / static_cast<float>(largest) : 0.0f;
  }
}

}  // namespace

NeighbourTable GamePlanner::neighbourTable() const {
  const int count = static_cast<int>(mRegions.size());
  std::vector<std::vector<char>> owns(mRegions.size(), std::vector<char>(mRegions.size(), 0));
  for (const Situation& situation : mPlan.situations) {
    const int owner = situation.regionIndex;
    if (situation.removed || owner < 0 || owner >= count) continue;
    for (const PlanFeature& feature : situation.features) {
      const int target = feature.door.toRegion;
      if (feature.type != PlanFeatureType::Door || feature.removed || target < 0 || target >= count) continue;
      if (target != owner) owns[static_cast<std::size_t>(target)][static_cast<std::size_t>(owner)] = 1;
    }
  }
  NeighbourTable table(mRegions.size());
  for (std::size_t target = 0; target < owns.size(); ++target) {
    for (std::size_t owner = 0; owner < owns.size(); ++owner) {
      if (owns[target][owner] != 0) table[target].push_back(static_cast<int>(owner));
    }
  }
  return table;
}

std::vector<int> GamePlanner::neighbourRegions(int regionIndex) const {
  if (regionIndex < 0 || regionIndex >= static_cast<int>(mRegions.size())) return {};
  return neighbourTable()[static_cast<std::size_t>(regionIndex)];
}

int GamePlanner::distanceToRegionType(int regionIndex, RegionType type, std::set<int> visited) const {
  if (regionAtIndex(regionIndex).type == type) return 0;
  std::vector<RegionType> types;
  for (const Region& region : mRegions) types.push_back(region.type);
  return DoorDistance(neighbourTable(), regionIndex, visited,
                      [&types, type](int index) { return types[static_cast<std::size_t>(index)] == type; });
}

int GamePlanner::distanceBetweenRegions(int from, int to, std::set<int> visited) const {
  if (from == to) return 0;
  return DoorDistance(neighbourTable(), from, visited, [to](int index) { return index == to; });
}

std::vector<int> GamePlanner::findRegionPath(int from, int to, std::set<int> visited) const {
  const NeighbourTable neighbours = neighbourTable();
  std::vector<char> onPath(neighbours.size(), 0);
  for (const int blocked : visited) {
    if (blocked >= 0 && blocked < static_cast<int>(onPath.size())) onPath[static_cast<std::size_t>(blocked)] = 1;
  }
  std::vector<int> path;
  FindPath(neighbours, from, to, onPath, path);
  return path;
}

float GamePlanner::regionRemoteness(int regionIndex) {
  if (mSafetyRemoteness.empty()) {
    const NeighbourTable neighbours = neighbourTable();
    std::vector<RegionType> types;
    for (const Region& region : mRegions) types.push_back(region.type);
    const int start = mStartRegionIndex;
    FillRemoteness(mRegions, mSafetyRemoteness, [&](int index) {
      const int toSafety = DoorDistance(neighbours, index, {}, [&types](int i) {
        return types[static_cast<std::size_t>(i)] == RegionType::SolomonsHouse;
      });
      const int toStart = DoorDistance(neighbours, index, {}, [start](int i) { return i == start; });
      return std::min(toSafety, toStart);
    });
  }
  const auto it = mSafetyRemoteness.find(regionIndex);
  return it != mSafetyRemoteness.end() ? it->second : 1.0f;
}

float GamePlanner::regionStartRemoteness(int regionIndex) {
  if (mStartRemoteness.empty()) {
    const NeighbourTable neighbours = neighbourTable();
    const int start = mStartRegionIndex;
    FillRemoteness(mRegions, mStartRemoteness, [&](int index) {
      return DoorDistance(neighbours, index, {}, [start](int i) { return i == start; });
    });
  }
  const auto it = mStartRemoteness.find(regionIndex);
  return it != mStartRemoteness.end() ? it->second : 1.0f;
}

float GamePlanner::regionLootWeight(int lootGroup, const Region& region, bool relative) {
  const int group = lootGroup == 1 || lootGroup == 2 ? lootGroup : 0;
  float total = 0.0f;
  if (relative) {
    for (const Region& other : mRegions) total += regionLootWeight(group, other, false);
  }
  const float remoteness = regionRemoteness(region.i);
  // The start and the houses of safety: cheap loot only.
  if (remoteness == 0.0f) return group == 0 ? 0.25f : 0.0f;
  return LootWeight(group, region.type, RemotenessBand(remoteness), relative, total);
}

int GamePlanner::findWORegion(ResourceID wo, int recipeList) const {
  for (const Region& region : mRegions) {
    for (const Situation* situation : situationsAtIndex(region.i)) {
      for (const PlanFeature& feature : situation->features) {
        if (!feature.removed && feature.type == PlanFeatureType::Wo && feature.wo == wo &&
            feature.recipeList == recipeList) {
          return region.i;
        }
      }
    }
  }
  return -1;
}

int GamePlanner::findMerchantRegion(int recipeList) const {
  for (const Region& region : mRegions) {
    for (const Situation* situation : situationsAtIndex(region.i)) {
      for (const PlanFeature& feature : situation->features) {
        if (!feature.removed && feature.type == PlanFeatureType::Npc && feature.mobType == 32 &&
            feature.recipeList == recipeList) {
          return region.i;
        }
      }
    }
  }
  return -1;
}

int GamePlanner::findOreRegion(int oreType) const {
  for (const Region& region : mRegions) {
    for (const Situation* situation : situationsAtIndex(region.i)) {
      for (const PlanFeature& feature : situation->features) {
        if (!feature.removed && feature.type == PlanFeatureType::Ore && feature.oreType == oreType) return region.i;
      }
    }
  }
  return -1;
}

PlanFeature* GamePlanner::firstTreesFeature(const Region& region) {
  for (Situation* situation : situationsAtIndex(region.i)) {
    for (PlanFeature& feature : situation->features) {
      if (!feature.removed && feature.type == PlanFeatureType::Trees) return &feature;
    }
  }
  return nullptr;
}

PlanFeature* GamePlanner::findHomeFeature(const Region& region, int featureIndex) {
  for (Situation* situation : situationsAtIndex(region.i)) {
    for (PlanFeature& feature : situation->features) {
      if (!feature.removed && feature.type == PlanFeatureType::Home && feature.index == featureIndex) {
        return &feature;
      }
    }
  }
  return nullptr;
}

int GamePlanner::safetyDistance(int regionIndex) const {
  return std::min(distanceBetweenRegions(regionIndex, mStartRegionIndex, {}),
                  distanceToRegionType(regionIndex, RegionType::SolomonsHouse, {}));
}

bool GamePlanner::isProtectedRegion(int regionIndex) const { return mRespiteRegions.count(regionIndex) != 0; }

bool GamePlanner::planHasTag(int code) const {
  return std::find(mPlan.tags.begin(), mPlan.tags.end(), code) != mPlan.tags.end();
}

bool GamePlanner::isGentleCharacter() const {
  const int c = mSeed.character;
  return (c >= 32 && c <= 34) || (c >= 40 && c <= 42);
}

int HumanTypeForRecipeList(int recipeList) {
  using H = HumanType;
  static constexpr std::pair<int, HumanType> kSellers[] = {
      {RL_TOOL_MERCHANT, H::MerchantTool},
      {RL_CARPENTER, H::MerchantCarpenter},
      {RL_STONEMASON, H::MerchantStonemason},
      {RL_IRON_WEAPON_MASTER, H::BlacksmithIronWeaponMaster},
      {RL_IRON_ARMOURSMITH, H::BlacksmithIronArmoursmith},
      {RL_BONE_CARVER, H::BoneCarver},
      {RL_BONE_CARVER_MINER, H::BoneCarver},
      {RL_BONE_MASTER, H::BoneMaster},
      {RL_SILVERSMITH, H::BlacksmithSilverWeaponMaster},
      {RL_ADVANCED_SILVERSMITH, H::BlacksmithSilverArmoursmith},
      {RL_GOLDSMITH, H::BlacksmithGoldWeaponMaster},
      {RL_ADVANCED_GOLDSMITH, H::BlacksmithGoldArmoursmith},
      {RL_MERCHANT_BASIC, H::MerchantNormal},
      {RL_MERCHANT_RANGER, H::MerchantNormal},
      {RL_MASK_MAKER, H::MerchantMaskMaker},
      {RL_HAT_MAKER, H::MerchantHatMaker},
      {RL_CLOAK_MAKER, H::MerchantCloakMaker},
      {RL_LEATHER_MAKER, H::MerchantLeatherMaker},
      {RL_LOCKSMITH, H::MerchantLocksmith},
      {RL_TRADER, H::MerchantTrader},
      {RL_LOOTER_1, H::MerchantLooter},
      {RL_LOOTER_2, H::MerchantLooter},
      {RL_GROVE_WEAVER, H::MerchantForestWeaver},
      {RL_FOREST_WEAVER, H::MerchantForestWeaver},
      {RL_SHIELDSMITH, H::BlacksmithIronArmoursmith},
      {RL_TINKERER, H::MerchantWizard},
      {RL_SINISTER_MERCHANT, H::MerchantPoison},
      {RL_WIZARD, H::MerchantWizard},
      {RL_WIZARD_FISH, H::MerchantFishWizard},
      {RL_FRUIT_SELLER, H::MerchantFruit},
      {RL_BONE_SELLER, H::MerchantBoneSeller},
      {RL_CRYSTAL_SELLER, H::MerchantCrystalSeller},
      {RL_COAL_SELLER, H::MerchantCoalSeller},
      {RL_SALT_SELLER, H::MerchantSaltSeller},
      {RL_SUGAR_SELLER, H::MerchantSugarSeller},
      {RL_WOOD_SELLER, H::MerchantWoodSeller},
  };
  for (const auto& [list, human] : kSellers) {
    if (list == recipeList) return static_cast<int>(human);
  }
  return 0;
}

int DefaultNPCCategory(const Region& region) {
  static const std::unordered_map<int, int> kByVariant = {{0, 2}, {33, 64}, {34, 32}, {35, 256}, {36, 257}, {37, 258}};
  const auto it = kByVariant.find(region.attributes.variant);
  return it != kByVariant.end() ? it->second : 2;
}

}  // namespace tq
