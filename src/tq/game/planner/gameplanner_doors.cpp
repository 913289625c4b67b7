// Doors between regions: their numbering, the operations that add, remove
// and splice doors or remove regions while every pair stays intact, and the
// check of the pairs.
//
// A door's number is its position among its region's live doors: the live
// situations of the region in list order, and inside each its live door
// features in order. Numbers are never stored, so whoever adds or removes a
// door renumbers the partners of the doors after it.

#include <algorithm>
#include <iterator>

#include "tq/common/gameerror.h"
#include "tq/common/log.h"
#include "tq/game/planner/gameplanner.h"

namespace tq {

namespace {

bool IsLiveDoor(const PlanFeature& feature) { return feature.type == PlanFeatureType::Door && !feature.removed; }

template <class Result, class Situations>
Result DoorsOf(const Situations& situations) {
  Result doors;
  int number = 0;
  for (auto* situation : situations) {
    if (situation->removed) continue;
    for (auto& feature : situation->features) {
      if (IsLiveDoor(feature)) doors.emplace_back(number++, &feature);
    }
  }
  return doors;
}

// Region indices past the removed one move down; the removed one is dropped.
std::set<int> WithoutRegion(const std::set<int>& indices, int removed) {
  std::set<int> kept;
  for (const int index : indices) {
    if (index > removed) {
      kept.insert(index - 1);
    } else if (index < removed) {
      kept.insert(index);
    }
  }
  return kept;
}

}  // namespace

std::vector<Situation*> GamePlanner::situationsAtIndex(int regionIndex) {
  std::vector<Situation*> situations;
  for (Situation& situation : mPlan.situations) {
    if (situation.regionIndex == regionIndex && !situation.removed) situations.push_back(&situation);
  }
  return situations;
}

std::vector<const Situation*> GamePlanner::situationsAtIndex(int regionIndex) const {
  std::vector<const Situation*> situations;
  for (const Situation& situation : mPlan.situations) {
    if (situation.regionIndex == regionIndex && !situation.removed) situations.push_back(&situation);
  }
  return situations;
}

std::vector<DoorRef> GamePlanner::doorsAtIndex(int regionIndex) {
  return DoorsOf<std::vector<DoorRef>>(situationsAtIndex(regionIndex));
}

std::vector<std::pair<int, const PlanFeature*>> GamePlanner::doorsAtIndex(int regionIndex) const {
  return DoorsOf<std::vector<std::pair<int, const PlanFeature*>>>(situationsAtIndex(regionIndex));
}

PlanFeature* GamePlanner::getTargetDoor(const PlanFeature& door) {
  for (const DoorRef& target : doorsAtIndex(door.door.toRegion)) {
    if (target.first == door.door.toRegionDoor) return target.second;
  }
  return nullptr;
}

DoorRef GamePlanner::doorAtIndex(int regionIndex, int doorNumber) {
  for (const DoorRef& door : doorsAtIndex(regionIndex)) {
    if (door.first == doorNumber) return door;
  }
  TQ_LOG(WARN) << "GamePlanner::doorAtIndex got bad indices";
  throw GameError();
}

int GamePlanner::doorNumber(int regionIndex, const PlanFeature* door) {
  for (const DoorRef& entry : doorsAtIndex(regionIndex)) {
    if (entry.second == door) return entry.first;
  }
  return -1;
}

int GamePlanner::addDoorToSituation(Situation& sit, const PlanFeature& pf) {
  TQ_CHECK(pf.door.toRegion != sit.regionIndex)
      << "addDoorToSituation doesn't support adding two doors to same region!";
  sit.features.push_back(pf);
  const PlanFeature* added = &sit.features.back();

  // The new door is numbered before every door of the later situations, so
  // their partners point one further.
  for (Situation* later : situationsAtIndex(sit.regionIndex)) {
    if (later->index <= sit.index) continue;
    for (PlanFeature& door : later->features) {
      if (!IsLiveDoor(door)) continue;
      PlanFeature* tdoor = getTargetDoor(door);
      TQ_CHECK(tdoor != nullptr);
      if (tdoor != nullptr) tdoor->door.toRegionDoor += 1;
    }
  }

  const std::vector<DoorRef> doors = doorsAtIndex(sit.regionIndex);
  const auto doorIter =
      std::find_if(doors.begin(), doors.end(), [added](const DoorRef& door) { return door.second == added; });
  TQ_CHECK(doorIter != doors.end());
  return doorIter != doors.end() ? doorIter->first : -1;
}

void GamePlanner::removeDoor(int regionIndex, int doorNumber) {
  PlanFeature* removed = doorAtIndex(regionIndex, doorNumber).second;
  for (const DoorRef& p : doorsAtIndex(regionIndex)) {
    if (p.first <= doorNumber) continue;
    PlanFeature* tdoor = getTargetDoor(*p.second);
    TQ_CHECK(tdoor != nullptr);
    if (tdoor == nullptr) continue;
    TQ_CHECK(tdoor->door.toRegion == regionIndex);
    TQ_CHECK(tdoor->door.toRegionDoor == p.first);
    tdoor->door.toRegionDoor -= 1;
  }
  removed->removed = true;
}

void GamePlanner::removeRegion(int regionIndex) {
  const int r = regionIndex;
  auto erased = mRegions.erase(std::next(mRegions.begin(), r));
  for (; erased != mRegions.end(); ++erased) erased->i -= 1;

  for (Situation& situation : mPlan.situations) {
    if (situation.regionIndex == r) {
      situation.removed = true;
    } else if (situation.regionIndex > r) {
      situation.regionIndex -= 1;
    }
  }
  for (Situation& situation : mPlan.situations) {
    if (situation.removed) continue;
    for (PlanFeature& feature : situation.features) {
      if (feature.removed) continue;
      // Features other than doors hold -1 here.
      if (feature.door.toRegion == r) TQ_LOG(FATAL) << "Removing a region that is targetted by a door!";
      if (feature.door.toRegion > r) feature.door.toRegion -= 1;
    }
  }

  if (mStartRegionIndex == r) TQ_LOG(FATAL) << "Removing the start region!";
  if (mStartRegionIndex > r) mStartRegionIndex -= 1;
  if (mAdjacentStartRegionIndex == r) TQ_LOG(FATAL) << "Removing adjacent start region!";
  if (mAdjacentStartRegionIndex > r) mAdjacentStartRegionIndex -= 1;

  if (mGoalRegions.count(r) > 0) TQ_LOG(FATAL) << "Removing a goal region!";
  mGoalRegions = WithoutRegion(mGoalRegions, r);
  mObjectiveRegions = WithoutRegion(mObjectiveRegions, r);
  mCastleRegions = WithoutRegion(mCastleRegions, r);
  mRespiteRegions = WithoutRegion(mRespiteRegions, r);
}

std::pair<PlanFeature*, PlanFeature*> GamePlanner::addDoorsBetweenDoors(PlanFeature& doorA, PlanFeature& doorB,
                                                                         Situation& sitA, Situation& sitB) {
  const int regionA = doorB.door.toRegion;
  const int regionB = doorA.door.toRegion;
  const int numberA = doorB.door.toRegionDoor;
  const int numberB = doorA.door.toRegionDoor;
  const int sitRegion = sitA.regionIndex;
  TQ_CHECK(sitA.regionIndex == sitB.regionIndex) << "addDoorsBetweenDoors expects situations to be in the same region";
  TQ_CHECK(sitRegion != regionA && sitRegion != regionB)
      << "addDoorsBetweenDoors expects situations to not be in parent door region";
  TQ_CHECK(getTargetDoor(doorA) == &doorB) << "addDoorsBetweenDoors door parameters aren't connected!";

  PlanFeature towardsA(PlanFeatureType::Door);
  towardsA.door.toRegion = regionA;
  towardsA.door.toRegionDoor = numberA;
  int a = addDoorToSituation(sitA, towardsA);
  PlanFeature towardsB(PlanFeatureType::Door);
  towardsB.door.toRegion = regionB;
  towardsB.door.toRegionDoor = numberB;
  const int b = addDoorToSituation(sitB, towardsB);

  // The second door may have come before the first and moved it on.
  const std::vector<DoorRef> doors = doorsAtIndex(sitRegion);
  for (const DoorRef& door : doors) {
    if (door.second->door.toRegion == regionA && door.second->door.toRegionDoor == numberA) {
      a = door.first;
      break;
    }
  }
  doorA.door.toRegion = sitRegion;
  doorA.door.toRegionDoor = a;
  doorB.door.toRegion = sitRegion;
  doorB.door.toRegionDoor = b;
  verifyDoors();

  PlanFeature* doorA_ = nullptr;
  PlanFeature* doorB_ = nullptr;
  for (const DoorRef& door : doors) {
    if (door.first == a) doorA_ = door.second;
    if (door.first == b) doorB_ = door.second;
  }
  TQ_CHECK(doorA_ != nullptr && doorB_ != nullptr) << "addDoorsBetweenDoors failed!";
  return {doorA_, doorB_};
}

void GamePlanner::verifyDoors() {
  for (const Region& r : mRegions) {
    for (const DoorRef& sourceDoor : doorsAtIndex(r.i)) {
      TQ_CHECK(sourceDoor.second->door.toRegion != r.i) << "Door targets own region!";
      const std::vector<DoorRef> targetDoors = doorsAtIndex(sourceDoor.second->door.toRegion);
      const auto it = std::find_if(targetDoors.begin(), targetDoors.end(), [&sourceDoor](const DoorRef& door) {
        return door.first == sourceDoor.second->door.toRegionDoor;
      });
      TQ_CHECK(it != targetDoors.end()) << "Couldn't find target door!";
      if (it == targetDoors.end()) continue;
      TQ_CHECK(it->second->door.toRegion == r.i) << "Door region mismatch!";
      TQ_CHECK(it->second->door.toRegionDoor == sourceDoor.first) << "Door index mismatch!";
      TQ_CHECK(it->second->door.locked == sourceDoor.second->door.locked) << "Door lock mismatch!";
    }
  }
}

}  // namespace tq
