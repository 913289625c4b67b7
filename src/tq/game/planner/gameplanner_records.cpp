// The plan written into the regions: every live feature of every live
// situation becomes the region records the region's generator places (doors,
// NPCs, world objects and their items, region features, seam blocks), in plan
// order. The order matters: positions that mean "near that door, NPC, object
// or feature" carry an index into these lists.
//
// Features of one region that share a feature index form a group: the first
// one written anchors it, and the others are placed near it.

#include <atomic>
#include <iterator>
#include <list>
#include <map>
#include <utility>
#include <vector>

#include "tq/common/data/resourceid.h"
#include "tq/common/log.h"
#include "tq/common/random/random_names.h"
#include "tq/game/planner/gameplanner.h"

namespace tq {

namespace {

using RP = RegionPosition;
using T = PlanFeatureType;

struct FeatureGroup {
  bool anchored = false;  // the first member has been written
  RP position = RP::Standard;  // where later members go
  int index = 0;  // the first member's index in its region list
  bool hasFeature = false;  // the first member is a region feature
  bool spawnNearFeature = false;  // ... a house or template: NPCs by its spawn points
  bool woNearFeature = false;  // ... and objects by its object points
};

void Anchor(FeatureGroup& group, RP position, int index) {
  group.anchored = true;
  group.position = position;
  group.index = index;
}

std::atomic<bool> gTemplateNoted{false};
std::atomic<bool> gContainerNoted{false};

// A workshop template for a home in a connector, by the home's style.
ResourceID WorkshopTemplate(int homeStyle, Random& random) {
  static constexpr const char* kStone[] = {"template/merchants/stone_workshop1",
                                           "template/merchants/stone_workshop2"};
  static constexpr const char* kWood[] = {
      "template/merchants/wood_workshop1", "template/merchants/wood_workshop2", "template/merchants/wood_workshop3",
      "template/merchants/wood_workshop4", "template/merchants/wood_workshop5"};
  if (homeStyle == 2) return GetResourceID(kStone[random.uniformInt(0, 1)]);
  if (homeStyle == 3) return GetResourceID(kWood[random.uniformInt(0, 4)]);
  return GetResourceID(kWood[random.uniformInt(0, 2)]);
}

// Tree kinds by region type: mountains favour iron-oak, forests ordinary
// trees.
int DrawTreeKind(RegionType type, Random& random) {
  if (type == RegionType::Mountain) {
    return random.chooseWeighted({std::pair{8, 3.0f}, std::pair{10, 2.0f}, std::pair{9, 1.0f}, std::pair{0, 1.0f}});
  }
  if (type == RegionType::ForestNew) {
    return random.chooseWeighted({std::pair{0, 3.0f}, std::pair{8, 0.5f}, std::pair{9, 1.0f}, std::pair{10, 1.0f}});
  }
  return random.chooseWeighted({std::pair{0, 2.0f}, std::pair{8, 1.0f}, std::pair{9, 0.5f}, std::pair{10, 0.5f}});
}

bool IsKey(ResourceID item) {
  for (const char* key : {"item/key_bone", "item/key_iron", "item/key_gold", "item/key_silver"}) {
    if (item == GetResourceID(key)) return true;
  }
  return false;
}

// Writes the features of one situation into its region.
class SituationWriter {
 public:
  SituationWriter(GamePlanner& planner, Region& region, const Situation& situation,
                  std::map<std::pair<int, int>, FeatureGroup>& groups)
      : mPlanner(planner),
        mRegion(region),
        mSituation(situation),
        mGroups(groups),
        mCategory(DefaultNPCCategory(region)) {}

  void write(PlanFeature& feature) {
    FeatureGroup* group = nullptr;
    if (feature.index != -1) group = &mGroups[{mRegion.i, feature.index}];
    const Situation& owningSituation = owning();
    TQ_CHECK(!owningSituation.removed) << "Owning situation has been removed!";
    if (feature.type == T::Home) makeHome(feature);

    switch (feature.type) {
      case T::RegionFeature: writeRegionFeature(feature, owningSituation, group); break;
      case T::Door: writeDoor(feature, group); break;
      case T::Bones: {
        warnUngrouped(group, "PlanFeatureType::Bones");
        RegionFeature bones = placed(owningSituation, feature);
        bones.type = 32;
        bones.subType = feature.subType;
        mRegion.features.push_back(bones);
        break;
      }
      case T::Trees: {
        warnUngrouped(group, "PlanFeatureType::Trees");
        RegionFeature trees = placed(owningSituation, feature);
        trees.type = 16;
        trees.subType = DrawTreeKind(mRegion.type, mPlanner.mRandom);
        mRegion.features.push_back(trees);
        break;
      }
      case T::Ore: {
        warnUngrouped(group, "PlanFeatureType::Ore");
        RegionFeature ore = placed(owningSituation, feature);
        ore.type = 20;
        ore.oreType = feature.oreType;
        ore.oreFrequency = feature.oreFrequency;
        mRegion.features.push_back(ore);
        break;
      }
      case T::MobGroup: writeMobGroup(feature, owningSituation, group); break;
      case T::Npc: writeNpc(feature, owningSituation, group); break;
      case T::Obstruction: {
        warnUngrouped(group, "PFT_OBSTRUCTION");
        RegionFeature obstruction = placed(owningSituation, feature);
        obstruction.type = 24;
        obstruction.block = feature.obstructionBlock;
        mRegion.features.push_back(obstruction);
        break;
      }
      case T::Seam: writeSeam(feature, group); break;
      case T::Template:
        if (!gTemplateNoted.exchange(true)) TQ_LOG(DEBUG) << "PFT_TEMPLATES are deprecated";
        break;
      case T::Container:
        if (!gContainerNoted.exchange(true)) TQ_LOG(WARN) << "Stage 1 containers are not yet implemented!";
        writeObject(feature, owningSituation, group);
        break;
      case T::Wo: writeObject(feature, owningSituation, group); break;
      case T::GiveToPlayer: giveToPlayer(feature); break;
      default: break;  // moonstones and the like are placed by other passes
    }
  }

 private:
  // A child situation's features are placed as its parent's.
  const Situation& owning() const {
    if (mSituation.type != ST_CHILD) return mSituation;
    const std::list<Situation>& situations = mPlanner.mPlan.situations;
    const int parent = mSituation.parentIndex;
    TQ_CHECK(parent >= 0 && parent < (int) situations.size()) << "Child situation without parent!";
    if (parent < 0 || parent >= static_cast<int>(situations.size())) return mSituation;
    return *std::next(situations.begin(), parent);
  }

  RegionFeature placed(const Situation& owner, const PlanFeature& feature) const {
    RegionFeature record;
    const auto [position, index] = PlanFeaturePosition(mRegion, owner, feature);
    record.position = position;
    record.positionIndex = index;
    return record;
  }

  void warnUngrouped(const FeatureGroup* group, const char* kind) const {
    if (group != nullptr) TQ_LOG(WARN) << "RegionGroup unsupported for " << kind;
  }

  // Where a later member that spawns (an NPC, a mob) goes; the default place
  // when there is no anchor yet.
  std::pair<RP, int> spawnPlace(const Situation& owner, const PlanFeature& feature, const FeatureGroup* group) const {
    if (group != nullptr && group->anchored) {
      return {group->spawnNearFeature ? RP::NearFeatureSpawn : group->position, group->index};
    }
    return PlanFeaturePosition(mRegion, owner, feature);
  }

  // A home becomes the region feature that houses it, by the region's type.
  void makeHome(PlanFeature& feature) {
    feature.type = T::RegionFeature;
    feature.feature = RegionFeature();
    RegionFeature& home = feature.feature;
    switch (mRegion.type) {
      case RegionType::Mountain:
        home.type = 142;  // a blacksmith room
        if (mSituation.type == ST_MOUNTAIN_UPPER) {
          home.position = RP::MountainUpper;
        } else {
          if (mSituation.type != ST_MOUNTAIN_LOWER) {
            TQ_LOG(WARN) << "Unsupported situation " << SituationDescription(mPlanner.mRegions, mSituation)
                         << " for blacksmith room";
          }
          home.position = RP::MountainLower;
        }
        break;
      case RegionType::SubRuins:
      case RegionType::SubCathedral:
      case RegionType::SubTomb:
      case RegionType::SubPyreCathedral:
        home.type = 322;  // a merchant room
        home.position = RP::Standard;
        break;
      case RegionType::ConnectorTunnel:
      case RegionType::ConnectorSurface:
      case RegionType::ConnectorCorridor:
        feature.templateId = WorkshopTemplate(feature.homeStyle, mPlanner.mRandom);
        home.type = 1;
        home.templateId = feature.templateId;
        home.position = RP::House;
        break;
      default:
        home.type = 1;
        home.position = RP::House;
        if (feature.homeStyle == 2) home.houseType = 3;  // shown as a blacksmith's
        if (feature.homeStyle == 3) home.houseType = 10;  // shown as a merchant's
        break;
    }
  }

  void writeRegionFeature(const PlanFeature& feature, const Situation& owner, FeatureGroup* group) {
    RegionFeature record = feature.feature;
    if (group != nullptr && group->anchored) {
      record.position = group->position;
      record.positionIndex = group->index;
    } else {
      if (group != nullptr) {
        Anchor(*group, RP::NearFeature, static_cast<int>(mRegion.features.size()));
        group->hasFeature = true;
        group->spawnNearFeature = group->woNearFeature = record.type == 1 || record.type == 2;
      }
      const auto [position, index] = PlanFeaturePosition(mRegion, owner, feature);
      record.position = position;
      record.positionIndex = index;
    }
    mRegion.features.push_back(record);
  }

  void writeDoor(const PlanFeature& feature, FeatureGroup* group) {
    RegionDoor door = feature.door;
    bool numbered = true;
    if (group != nullptr) {
      if (group->anchored && group->hasFeature) {
        door.position = RP::NearFeatureDoor;
        door.positionIndex = group->index;
        numbered = false;
      } else if (group->anchored) {
        TQ_LOG(WARN) << "Door isn't near a RegionFeature!";
      } else {
        Anchor(*group, RP::NearDoor, static_cast<int>(mRegion.doors.size()));
      }
    }
    if (numbered && door.position == RP::Entrance) {
      int entrances = 0;
      for (const RegionDoor& other : mRegion.doors) {
        if (other.position == RP::Entrance) ++entrances;
      }
      door.positionIndex = entrances;
    }
    mRegion.doors.push_back(door);
  }

  void writeMobGroup(const PlanFeature& feature, const Situation& owner, FeatureGroup* group) {
    const auto [position, index] = spawnPlace(owner, feature, group);
    if (group != nullptr && !group->anchored) Anchor(*group, RP::NearNpc, static_cast<int>(mRegion.npcs.size()));
    if (feature.mobGroup != 0) return;
    const ResourceID slug = GetResourceID("mob/stone_slug");
    for (int k = 0; k < 8; ++k) {
      RegionNPC npc;
      npc.kind = 8;
      npc.mob = slug;
      npc.position = position;
      npc.positionIndex = index;
      mRegion.npcs.push_back(npc);
    }
  }

  void writeNpc(const PlanFeature& feature, const Situation& owner, FeatureGroup* group) {
    RegionNPC npc;
    npc.kind = 16;
    npc.mobType = feature.mobType;
    int humanType = 0;
    if (feature.mobType == 32) {
      humanType = HumanTypeForRecipeList(feature.recipeList);
      if (humanType == 0) {
        TQ_LOG(WARN) << "Couldn't determine human type for recipe list: " << RecipeListTypeToString(feature.recipeList);
      }
    }
    npc.humanType = static_cast<HumanType>(humanType);
    npc.category = humanType != 0 ? 2 : mCategory;
    npc.recipeList = feature.recipeList;
    npc.fromPlan = true;
    npc.nameList = mPlanner.mRandom.uniform() <= 0.5;
    const auto [position, index] = spawnPlace(owner, feature, group);
    npc.position = position;
    npc.positionIndex = index;
    if (group != nullptr && !group->anchored) Anchor(*group, RP::NearNpc, static_cast<int>(mRegion.npcs.size()));
    const int nameIndex = mPlanner.mPersonNameCounter++;
    npc.setName(PickPersonName(static_cast<int>(mPlanner.mSeed.number), static_cast<unsigned>(nameIndex),
                               npc.nameList ? 1 : 2));
    mRegion.npcs.push_back(npc);
  }

  void writeSeam(const PlanFeature& feature, const FeatureGroup* group) {
    warnUngrouped(group, "PFT_SEAM");
    if (mRegion.type == RegionType::ForestNew) {
      mRegion.attributes.forestSeamBlock = feature.seamBlock;
    } else if (mRegion.type == RegionType::Mountain) {
      mRegion.attributes.mountainSeamBlock = feature.seamBlock;
    } else {
      TQ_LOG(WARN) << "Seam found in bad place! " << RegionTypeToString(mRegion.type);
    }
  }

  void writeObject(const PlanFeature& feature, const Situation& owner, FeatureGroup* group) {
    RegionWO wo;
    wo.attachment = 2;
    if (feature.type == T::Container) {
      static constexpr const char* kChests[] = {"wo/chest_stone", "wo/chest_wooden", "wo/chest_iron"};
      wo.wo = GetResourceID(kChests[mPlanner.mRandom.uniformInt(0, 2)]);
    } else {
      wo.wo = feature.wo;
      wo.recipeList = feature.recipeList;
    }
    const auto [position, index] = PlanFeaturePosition(mRegion, owner, feature);
    wo.position = position;
    wo.positionIndex = index;
    if (group != nullptr && !group->anchored) {
      Anchor(*group, RP::NearWo, static_cast<int>(mRegion.wos.size()));
    } else if (group != nullptr) {
      wo.position = group->woNearFeature ? RP::NearFeatureWo : group->position;
      wo.positionIndex = group->index;
    }
    if (feature.type == T::Container) {
      int slot = 0;
      for (const RegionWOItem& item : feature.containerItems) mRegion.addWOItem(wo, item, slot++);
    }
    mRegion.wos.push_back(wo);
  }

  void giveToPlayer(const PlanFeature& feature) {
    std::vector<RegionWOItem>& given = mPlanner.mStage1GiveToPlayerItems;
    const ResourceID lumber = GetResourceID("item/lumber");
    for (RegionWOItem item : feature.giveItems) {
      // The plan's keys are placed by the door passes.
      if (item.kind == 2 && IsKey(item.item)) continue;
      if (item.kind == 2 && item.count == 16 && item.item == lumber) {
        // The starting lumber: a start house that has no trees of its own
        // gets trees instead.
        Region& start = mPlanner.regionAtIndex(mPlanner.mStartRegionIndex);
        bool hasTrees = false;
        for (const RegionFeature& other : start.features) hasTrees = hasTrees || other.type == 16;
        if (start.type == RegionType::SolomonsHouse &&
            start.attributes.customRegionType == CustomRegionType::StartSolomonsHouse && !hasTrees) {
          RegionFeature trees;
          trees.type = 16;
          start.features.push_back(trees);
          continue;
        }
        item.count = mPlanner.mRandom.uniformInt(14, 20);
      }
      given.push_back(item);
      // The start chest holds them all.
      if (!(static_cast<int>(given.size()) < RegionWO::MaxInventorySize)) {
        TQ_LOG(FATAL) << "Check failed: ((int) mStage1GiveToPlayerItems.size() < RegionWO::MaxInventorySize): ";
        return;
      }
    }
  }

  GamePlanner& mPlanner;
  Region& mRegion;
  const Situation& mSituation;
  std::map<std::pair<int, int>, FeatureGroup>& mGroups;
  const int mCategory;
};

}  // namespace

void GamePlanner::applyPlanToRegions() {
  std::map<std::pair<int, int>, FeatureGroup> groups;
  for (Situation& situation : mPlan.situations) {
    if (situation.removed) continue;
    if (situation.regionIndex < 0 || situation.regionIndex >= static_cast<int>(mRegions.size())) {
      TQ_LOG(WARN) << "Situation " << SituationDescription(mRegions, situation) << " in invalid region!";
      continue;
    }
    SituationWriter writer(*this, regionAtIndex(situation.regionIndex), situation, groups);
    for (PlanFeature& feature : situation.features) {
      if (!feature.removed) writer.write(feature);
    }
  }
}

void GamePlanner::addStartHouseTrees() {
  if (mStartRegionIndex < 0 || mStartRegionIndex >= static_cast<int>(mRegions.size())) return;
  Region& start = regionAtIndex(mStartRegionIndex);
  if (start.type != RegionType::SolomonsHouse ||
      start.attributes.customRegionType != CustomRegionType::StartSolomonsHouse) {
    return;
  }
  for (const RegionFeature& feature : start.features) {
    if (feature.type == 16) return;
  }
  RegionFeature trees;
  trees.type = 16;
  start.features.push_back(trees);
}

}  // namespace tq
