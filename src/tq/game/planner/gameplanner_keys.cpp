// Locked doors and their keys: a few doors that lead away from the start are
// locked, each with a key of its own kind, and the key waits in a chest or in
// the hands of a bearer standing by the door.

#include <algorithm>
#include <utility>
#include <vector>

#include "tq/common/data/resourceid.h"
#include "tq/game/planner/gameplanner.h"

namespace tq {

namespace {

// How likely a door of a lockable region is to be locked; 0 for regions
// whose doors stay open.
float LockWeight(RegionType type) {
  switch (type) {
    case RegionType::SolomonsHouse: return 1.0f;
    case RegionType::ConnectorTunnel:
    case RegionType::ConnectorCorridor: return 0.5f;
    case RegionType::SubRuins:
    case RegionType::SubCaveCustom:
    case RegionType::SubPyreCathedral: return 2.0f;
    default: return 0.0f;
  }
}

// Regions whose generators give a chest a place by a feature object.
bool ChestStandsByAFeature(RegionType type) {
  return type == RegionType::SolomonsHouse || type == RegionType::SubCaveCustom || type == RegionType::SubSurfaceCustom;
}

}  // namespace

void GamePlanner::addLockedDoorsAndKeys() {
  // Doors that lead farther from the start, by region and door number.
  std::vector<std::pair<int, int>> candidates;
  std::vector<std::pair<int, float>> weights;  // position in candidates, weight
  for (const Region& region : mRegions) {
    const float weight = LockWeight(region.type);
    if (weight == 0.0f) continue;
    const float remoteness = regionStartRemoteness(region.i);
    for (const auto& [number, door] : doorsAtIndex(region.i)) {
      if (door->door.locked) continue;
      if (regionStartRemoteness(door->door.toRegion) > remoteness) {
        weights.emplace_back(static_cast<int>(candidates.size()), weight);
        candidates.emplace_back(region.i, number);
      }
    }
  }

  const int locks = std::min(static_cast<int>(candidates.size()), mRandom.uniformInt(2, 4));
  ResourceID keys[] = {GetResourceID("item/key_bone"), GetResourceID("item/key_eye"), GetResourceID("item/key_glass"),
                       GetResourceID("item/key_witch")};
  mRandom.shuffle(keys);

  static constexpr HumanType kBearers[] = {HumanType::IronKnightMedium, HumanType::PrimalSavageMedium,
                                           HumanType::Hunter,           HumanType::Princess,
                                           HumanType::Zombie,           HumanType::Werewolf};
  static constexpr const char* kBearerNames[] = {"key bearer", "guard", "captain"};
  for (int k = 0; k < locks; ++k) {
    const int chosen = mRandom.chooseWeighted(weights);
    weights.erase(std::find_if(weights.begin(), weights.end(),
                               [chosen](const std::pair<int, float>& entry) { return entry.first == chosen; }));
    const auto [regionIndex, number] = candidates[static_cast<std::size_t>(chosen)];
    const ResourceID key = keys[k];

    const int fromStart = distanceBetweenRegions(regionIndex, mStartRegionIndex, {});
    const int fromHouse = distanceToRegionType(regionIndex, RegionType::SolomonsHouse, {});
    const int near = std::min(fromStart, fromHouse);

    PlanFeature* door = doorAtIndex(regionIndex, number).second;
    door->door.locked = true;
    door->door.key = key;
    if (PlanFeature* partner = getTargetDoor(*door)) partner->door.locked = true;

    Region& region = regionAtIndex(regionIndex);
    // Close to safety nobody guards the key: it lies in a chest.
    if (near == 0 || fromStart < 3 || mRandom.uniform() < 0.33) {
      RegionWO chest;
      chest.attachment = 2;
      chest.wo = GetResourceID(mRandom.uniformInt(0, 1) == 0 ? "wo/chest_wooden" : "wo/chest_iron");
      chest.position = ChestStandsByAFeature(region.type) ? RegionPosition::NearFeatureWo : RegionPosition::Standard;
      chest.positionIndex = 0;
      region.addWOItem(chest, RegionWOItem(key, 1), 0);
      region.wos.push_back(chest);
    } else {
      RegionNPC bearer;
      bearer.kind = 32;
      bearer.nameList = mRandom.uniform() < 0.7;
      bearer.humanType = kBearers[mRandom.uniformInt(0, 5)];
      bearer.fromPlan = true;
      bearer.position = RegionPosition::NearDoor;
      bearer.positionIndex = number;
      bearer.guard = 1;
      bearer.equipment[0] = key;
      bearer.setName(kBearerNames[mRandom.uniformInt(0, 2)]);
      region.npcs.push_back(bearer);
    }
  }
}

}  // namespace tq
