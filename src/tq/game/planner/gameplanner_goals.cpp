// How the doors between regions look, where the moonstones lie and where the
// two character objectives wait (the heart in a hive, the knight doll in a
// castle chest).

#include <string>
#include <vector>

#include "tq/common/data/resourceid.h"
#include "tq/common/log.h"
#include "tq/game/planner/gameplanner.h"

namespace tq {

namespace {

// Region kinds whose internal doors have a look of their own.
bool HasOwnDoorLook(RegionType type) {
  switch (type) {
    case RegionType::SolomonsHouse:
    case RegionType::SubCastle:
    case RegionType::SubRuins:
    case RegionType::SubCaveCustom:
    case RegionType::SubCathedral:
    case RegionType::SubTomb:
    case RegionType::SubPyreCathedral:
    case RegionType::ConnectorCorridor: return true;
    default: return false;
  }
}

struct DoorLook {
  const char* wo;
  const char* sprite;
};

// The first look more often than the second (one draw).
const char* EitherSprite(Random& random, const char* often, const char* sometimes) {
  return random.uniform() < 0.6 ? often : sometimes;
}

// The internal door of a region kind; custom is the custom kind of the
// region on the door's side, which may not be the kind's region.
DoorLook InternalDoorLook(Random& random, RegionType kind, CustomRegionType custom) {
  static constexpr const char* kInternal = "wo/door_internal";
  static constexpr const char* kCave = "wo/door_internal_cave";
  const auto caveDoor = [&random] {
    return DoorLook{kCave, EitherSprite(random, "sprite/wo/door_internal_cave", "sprite/wo/door_internal_cave_2")};
  };
  const auto woodenOrPortcullis = [&random] {
    return DoorLook{kInternal, EitherSprite(random, "sprite/wo/door_internal_wooden_bluestone",
                                            "sprite/wo/door_internal_portcullis")};
  };
  const int c = static_cast<int>(custom);
  switch (kind) {
    case RegionType::SolomonsHouse:
      if (custom == CustomRegionType::StartTemple || custom == CustomRegionType::StartContractHouse) {
        return {kInternal, "sprite/wo/door_internal_wooden_bluestone"};
      }
      return caveDoor();
    case RegionType::SubCastle: return {kInternal, "sprite/wo/door_internal_royal"};
    case RegionType::SubRuins:
    case RegionType::ConnectorCorridor: return woodenOrPortcullis();
    case RegionType::SubCaveCustom:
      if (c >= 90 && c <= 94) return caveDoor();
      switch (custom) {
        case CustomRegionType::RoomGaol: return {kInternal, "sprite/wo/door_internal_portcullis"};
        case CustomRegionType::RoomBarracks: return {kInternal, "sprite/wo/door_internal_royal"};
        case CustomRegionType::RoomBellTower:
        case CustomRegionType::RoomCathedralSewer: return {kInternal, "sprite/wo/door_internal_cathedral"};
        case CustomRegionType::RoomMachine: return {kInternal, "sprite/wo/door_internal_veil"};
        default: return woodenOrPortcullis();
      }
    case RegionType::SubCathedral:
    case RegionType::SubPyreCathedral: return {kInternal, "sprite/wo/door_internal_cathedral"};
    case RegionType::SubTomb: return {kInternal, "sprite/wo/door_internal_golden_tomb"};
    default: return caveDoor();
  }
}

const char* MoonstoneObject(MoonstoneType type) {
  switch (type) {
    case MoonstoneType::Pale: return "wo/moonstone_pale";
    case MoonstoneType::Mesa: return "wo/moonstone_mesa";
    case MoonstoneType::Pyre: return "wo/moonstone_pyre";
    default: return nullptr;
  }
}

}  // namespace

void GamePlanner::chooseDoorObjects() {
  verifyDoors();
  const ResourceID signpost = GetResourceID("wo/signpost");
  const ResourceID internalDoor = GetResourceID("wo/door_internal");
  const ResourceID caveDoor = GetResourceID("wo/door_internal_cave");
  for (Situation& situation : mPlan.situations) {
    if (situation.removed) continue;
    const Region& region = regionAtIndex(situation.regionIndex);
    for (PlanFeature& feature : situation.features) {
      // Each pair once, from the side of the lower region index.
      if (feature.type != PlanFeatureType::Door || feature.removed) continue;
      if (feature.door.toRegion < situation.regionIndex) continue;
      const RegionType target = regionAtIndex(feature.door.toRegion).type;
      PlanFeature* partner = getTargetDoor(feature);
      if (partner == nullptr) {
        TQ_LOG(FATAL) << "Couldn't find matching door!";
        continue;
      }
      RegionDoor& door = feature.door;
      if (door.wo == signpost) {
        // A signpost shows where it leads.
        const char* sprite = target == RegionType::ForestNew  ? "sprite/wo/signpost_pale"
                             : target == RegionType::Mountain ? "sprite/wo/signpost_mesa"
                                                              : "sprite/wo/signpost";
        door.woSprite = GetResourceID(sprite);
      } else if (door.wo == internalDoor || door.wo == caveDoor) {
        const RegionType kind = HasOwnDoorLook(region.type) ? region.type
                                : HasOwnDoorLook(target)    ? target
                                                            : region.type;
        const DoorLook look = InternalDoorLook(mRandom, kind, region.attributes.customRegionType);
        door.wo = GetResourceID(look.wo);
        door.woSprite = GetResourceID(look.sprite);
        // A locked internal door is a portcullis, whatever the region.
        if (door.wo == internalDoor && door.locked) door.woSprite = GetResourceID("sprite/wo/door_internal_portcullis");
      } else {
        continue;
      }
      partner->door.wo = door.wo;
      partner->door.woSprite = door.woSprite;
    }
  }
}

void GamePlanner::addMoonstones() {
  const int n = static_cast<int>(mRegions.size());
  const auto markGoal = [this](Region& region) {
    mGoalRegions.insert(region.i);
    region.respawnOutside = true;
    region.isGoal = true;
  };
  bool placed[4] = {};  // by MoonstoneType

  // These characters seek the pyre moonstone elsewhere: the region asking for
  // the mesa stone becomes a goal without one of its own, and no pyre stone
  // is laid.
  if (mSeed.character == 268 || mSeed.character == 269) {
    bool found = false;
    for (const int index : mRandom.shuffledRange(0, n - 1)) {
      for (const Situation* situation : situationsAtIndex(index)) {
        for (const PlanFeature& feature : situation->features) {
          if (feature.type == PlanFeatureType::Moonstone && feature.moonstoneType == MoonstoneType::Mesa) {
            found = true;
            break;
          }
        }
        if (found) break;
      }
      if (found) {
        markGoal(regionAtIndex(index));
        break;
      }
    }
    placed[static_cast<int>(MoonstoneType::Pyre)] = true;
  }

  // A region receives at most one moonstone: the first kind its features ask
  // for that is still to be laid.
  for (const int index : mRandom.shuffledRange(0, n - 1)) {
    Region& region = regionAtIndex(index);
    bool laid = false;
    for (const Situation* situation : situationsAtIndex(index)) {
      for (const PlanFeature& feature : situation->features) {
        if (feature.type != PlanFeatureType::Moonstone) continue;
        const int kind = static_cast<int>(feature.moonstoneType);
        const char* wo = MoonstoneObject(feature.moonstoneType);
        if (wo == nullptr) {
          TQ_LOG(FATAL) << "MoonstoneType(" << kind << ") isn't implemented yet!";
          continue;
        }
        if (placed[kind]) continue;
        RegionWO moonstone;
        moonstone.attachment = 2;
        moonstone.wo = GetResourceID(wo);
        moonstone.position = RegionPosition::Moonstone;
        region.wos.push_back(moonstone);
        placed[kind] = true;
        markGoal(region);
        laid = true;
        break;
      }
      if (laid) break;
    }
  }
}

void GamePlanner::addGoalObjects() {
  enum Objective { kHeart, kDoll };
  std::vector<Objective> objectives;
  // An objective once reached is not offered again.
  if (mSeed.unlockFlags[4] == 0) objectives.push_back(kHeart);
  if (mSeed.unlockFlags[5] == 0) objectives.push_back(kDoll);

  const int n = static_cast<int>(mRegions.size());
  for (const Objective objective : objectives) {
    const RegionType wanted = objective == kHeart ? RegionType::SubHive : RegionType::SubCastle;
    for (const int index : mRandom.shuffledRange(0, n - 1)) {
      Region& region = regionAtIndex(index);
      if (region.type != wanted || situationsAtIndex(index).empty()) continue;
      if (objective == kHeart) {
        RegionWO heart;
        heart.attachment = 2;
        heart.wo = GetResourceID("wo/halcyon_heart");
        heart.position = RegionPosition::Standard;
        region.wos.push_back(heart);
      } else {
        RegionWO chest;
        chest.attachment = 2;
        chest.wo = GetResourceID("wo/chest_wooden");
        chest.position = RegionPosition::Standard;
        region.addWOItem(chest, RegionWOItem(GetResourceID("item/doll_knight"), 1), 0);
        region.wos.push_back(chest);
      }
      mObjectiveRegions.insert(index);
      break;
    }
  }
}

}  // namespace tq
