// The region graph around the player's way in: thinning the plan of caves and
// connectors that hold nothing but their doors (so two games of one plan
// differ in length), the own starting cave of three characters, and the
// start region by character.

#include <algorithm>
#include <utility>

#include "tq/common/data/resourceid.h"
#include "tq/common/log.h"
#include "tq/game/objects/customregions.h"
#include "tq/game/planner/gameplanner.h"

namespace tq {

namespace {

using RP = RegionPosition;
using RT = RegionType;

bool IsPruningCandidate(RT type) {
  switch (type) {
    case RT::GenericCave:
    case RT::SubRuins:
    case RT::SubCaveCustom:
    case RT::SubTomb:
    case RT::SubSurfaceCustom:
    case RT::ConnectorTunnel:
    case RT::ConnectorSurface:
    case RT::ConnectorCorridor:
    case RT::ConnectorHive: return true;
    default: return false;
  }
}

bool IsUnderground(RT type) {
  switch (type) {
    case RT::GenericCave:
    case RT::SubStonecove:
    case RT::SubCastle:
    case RT::SubRuins:
    case RT::SubCaveCustom:
    case RT::SubCathedral:
    case RT::SubTomb:
    case RT::ConnectorTunnel:
    case RT::ConnectorCorridor: return true;
    default: return false;
  }
}

bool IsCaveKind(CustomRegionType type) {
  const auto value = static_cast<int>(type);
  return value >= static_cast<int>(CustomRegionType::CaveIce) && value <= static_cast<int>(CustomRegionType::CaveHouse);
}

// What a region holds, as far as pruning cares.
struct Contents {
  int signposts = 0;
  int internalDoors = 0;
  int others = 0;
  bool locked = false;
};

}  // namespace

bool GamePlanner::isCorridorRegion(const Region& region) {
  switch (region.type) {
    case RT::SubCastle:
    case RT::SubRuins:
    case RT::SubCathedral:
    case RT::SubTomb:
    case RT::ConnectorCorridor: return true;
    case RT::SubCaveCustom: return !IsCaveKind(region.attributes.customRegionType);
    default: return false;
  }
}

bool GamePlanner::isTunnelRegion(const Region& region) {
  switch (region.type) {
    case RT::GenericCave:
    case RT::SubStonecove:
    case RT::ConnectorTunnel: return true;
    case RT::SubCaveCustom: return IsCaveKind(region.attributes.customRegionType);
    default: return false;
  }
}

void GamePlanner::removeOptionalRegions() {
  const auto candidates = std::count_if(mRegions.begin(), mRegions.end(),
                                        [](const Region& region) { return IsPruningCandidate(region.type); });
  const int attempts = static_cast<int>(candidates / 4);
  const ResourceID signpost = GetResourceID("wo/signpost");

  for (int attempt = 0; attempt < attempts; ++attempt) {
    const std::vector<int> order = mRandom.shuffledRange(0, static_cast<int>(mRegions.size()) - 1);
    int chosen = -1;
    for (const int index : order) {
      const Region& region = regionAtIndex(index);
      if (!IsPruningCandidate(region.type)) continue;
      Contents contents;
      for (const Situation* situation : situationsAtIndex(index)) {
        for (const PlanFeature& feature : situation->features) {
          if (feature.removed) continue;
          if (feature.type == PlanFeatureType::Door) {
            ++(feature.door.wo == signpost ? contents.signposts : contents.internalDoors);
            if (feature.door.locked) contents.locked = true;
          } else if (feature.type != PlanFeatureType::RegionFeature || feature.feature.type != 2) {
            ++contents.others;
          }
        }
      }
      if (contents.others > 0 || contents.locked) continue;
      const bool surface = region.type == RT::SubSurfaceCustom || region.type == RT::ConnectorSurface;
      if (surface ? contents.internalDoors > 0 || contents.signposts > 2 : contents.internalDoors > 2) continue;
      bool joined = true;
      for (const DoorRef& door : doorsAtIndex(index)) {
        if (getTargetDoor(*door.second) == nullptr) {
          TQ_LOG(WARN) << "Couldn't find target door!";
          joined = false;
          break;
        }
      }
      if (!joined) continue;
      chosen = index;
      break;
    }
    if (chosen < 0) return;

    std::vector<PlanFeature*> sourceDoors;
    std::vector<PlanFeature*> targetDoors;
    for (const DoorRef& door : doorsAtIndex(chosen)) {
      sourceDoors.push_back(door.second);
      targetDoors.push_back(getTargetDoor(*door.second));
    }
    TQ_CHECK(sourceDoors.size() <= 2);
    TQ_CHECK(targetDoors.size() == sourceDoors.size());
    // The neighbours now lead to each other; a dead end's neighbour loses
    // its door.
    if (sourceDoors.size() == 2) {
      targetDoors[0]->door.toRegion = sourceDoors[1]->door.toRegion;
      targetDoors[0]->door.toRegionDoor = sourceDoors[1]->door.toRegionDoor;
      targetDoors[1]->door.toRegion = sourceDoors[0]->door.toRegion;
      targetDoors[1]->door.toRegionDoor = sourceDoors[0]->door.toRegionDoor;
    } else if (sourceDoors.size() == 1) {
      removeDoor(sourceDoors[0]->door.toRegion, sourceDoors[0]->door.toRegionDoor);
    }
    removeRegion(chosen);
  }
}

void GamePlanner::addCharacterStartCave() {
  const int character = mSeed.character;
  if (character != 16 && character != 272 && character != 273) return;

  std::vector<std::pair<int, int>> adjacentRegions;
  for (const int neighbour : neighbourRegions(mStartRegionIndex)) adjacentRegions.emplace_back(mStartRegionIndex, neighbour);
  TQ_CHECK(!adjacentRegions.empty());
  if (adjacentRegions.empty()) return;
  mRandom.shuffle(adjacentRegions);
  const auto [first, second] = adjacentRegions.front();
  const Region& secondRegion = regionAtIndex(second);
  const bool tunnel = IsUnderground(secondRegion.type) && situationsAtIndex(second).size() == 3;

  PlanFeature* doorOfFirstRegion = doorTowards(first, second);
  TQ_CHECK(doorOfFirstRegion != nullptr);
  if (doorOfFirstRegion == nullptr) return;
  PlanFeature* doorOfSecondRegion = getTargetDoor(*doorOfFirstRegion);
  TQ_CHECK(doorOfSecondRegion != nullptr);
  if (doorOfSecondRegion == nullptr) return;
  TQ_CHECK(!doorOfFirstRegion->door.locked);
  TQ_CHECK(!doorOfSecondRegion->door.locked);

  Region& connector = appendRegion(isCorridorRegion(secondRegion) ? RT::ConnectorCorridor : RT::ConnectorTunnel);
  const int connectorIndex = connector.i;
  connector.stringList.push_back("Additional Connector");
  const ConnectorSituations connectorSits = appendConnectorSituations(connectorIndex);

  // Next to a three-part tunnel the connector takes the side the tunnel's
  // door points to.
  RP side;
  if (tunnel) {
    side = doorOfSecondRegion->door.position == RP::TunnelLeft ? RP::TunnelLeft : RP::TunnelRight;
  } else {
    side = mRandom.pick({RP::TunnelLeft, RP::TunnelLeft, RP::TunnelRight});
  }
  const RP otherSide = side == RP::TunnelLeft ? RP::TunnelRight : RP::TunnelLeft;
  const bool left = side == RP::TunnelLeft;
  auto [towardsFirst, towardsSecond] =
      addDoorsBetweenDoors(*doorOfFirstRegion, *doorOfSecondRegion, left ? *connectorSits.left : *connectorSits.right,
                           left ? *connectorSits.right : *connectorSits.left);
  towardsFirst->door.position = side;
  towardsFirst->door.wo = GetResourceID("wo/door_internal");
  towardsSecond->door.position = otherSide;
  towardsSecond->door.wo = GetResourceID("wo/door_internal");

  Region& cave = appendRegion(RT::SubCaveCustom);
  const int newRegionIndex = cave.i;
  const CustomRegionType caveType = character == 16 ? CustomRegionType::StartFibb : CustomRegionType::StartWizardHouse;
  cave.attributes.customRegionType = caveType;
  const ResourceID caveTemplate = CustomRegionTemplate(caveType, mRandom);
  AddTemplateFeature(cave, mRandom.uniform() < 0.5, caveTemplate);
  appendSituation(newRegionIndex, ST_STANDARD);

  TQ_CHECK(doorsAtIndex(newRegionIndex).size() == 0);
  const int number =
      addDoorToSituation(*connectorSits.centre, doorFeature(newRegionIndex, 0, RP::TunnelCenter, "wo/door_internal"));
  const std::vector<Situation*> sits = situationsAtIndex(newRegionIndex);
  TQ_CHECK(sits.size() == 1);
  addDoorToSituation(*sits.front(), doorFeature(connectorIndex, number, RP::Entrance, "wo/door_internal"));
  verifyDoors();

  mAdjacentStartRegionIndex = newRegionIndex;
}

void GamePlanner::chooseStartRegion() {
  const int character = mSeed.character;
  if (character == 128 || character == 131 || character == 132 || character == 276 || character == 290) {
    if (!mRespiteRegions.empty()) mStartRegionIndex = *mRespiteRegions.begin();
  }
  if (character == 264) {
    for (const Region& region : mRegions) {
      if (region.type == RT::Ember) {
        mStartRegionIndex = region.i;
        break;
      }
    }
  }
  if (mAdjacentStartRegionIndex != -1) mStartRegionIndex = mAdjacentStartRegionIndex;
}

}  // namespace tq
